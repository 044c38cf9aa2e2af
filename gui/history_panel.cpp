/*
 * Wires the report's buttons: "Print" is only passed on as printRequested for the owner to handle,
 * while "Clear Hist" empties the report text itself.
 */
#include "history_panel.h"

#include "ui_history_panel.h"

namespace quorvel {

HistoryPanel::HistoryPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::HistoryPanel>()) {
  ui_->setupUi(this);
  connect(ui_->printButton, &QPushButton::clicked, this, &HistoryPanel::printRequested);
  connect(ui_->clearButton, &QPushButton::clicked, ui_->historyText, &QTextEdit::clear);
}

HistoryPanel::~HistoryPanel() = default;

QTextEdit* HistoryPanel::report() const { return ui_->historyText; }

}  // namespace quorvel
