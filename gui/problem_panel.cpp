/*
 * Shows a planning problem given by its caller: its name in a chosen colour, then the initial
 * state and the goal one line each in their memos.
 */
#include "problem_panel.h"

#include "form_style.h"
#include "ui_problem_panel.h"

namespace quorvel {

ProblemPanel::ProblemPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::ProblemPanel>()) {
  ui_->setupUi(this);
}

ProblemPanel::~ProblemPanel() = default;

// Each call replaces all three views; an empty vector leaves its memo empty.
void ProblemPanel::showProblem(const QString& name, const QColor& nameColour,
                               const std::vector<std::string>& initialState,
                               const std::vector<std::string>& goal) {
  ui_->problemNameLabel->setText(name);
  setTextColour(ui_->problemNameLabel, nameColour);
  setMemoLines(ui_->initialStateMemo, initialState);
  setMemoLines(ui_->goalMemo, goal);
}

}  // namespace quorvel
