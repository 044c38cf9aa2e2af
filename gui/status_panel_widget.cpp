/*
 * Sets up the designer form and fills it from the views it is given. Each of the four rows gets
 * its light colour, caption text and caption colour, the preprocessing memo gets its lines, and
 * the memory list is rebuilt item by item. The getters hand the form's buttons out unchanged, so
 * the controller can wire them without seeing the form.
 */
#include "status_panel_widget.h"

#include "form_style.h"
#include "shell/status_panel.h"
#include "ui_status_panel_widget.h"

namespace quorvel {
namespace {

// The string goes through QColor's name parsing, so names such as "lime" or "#00ff00" both work.
// An unrecognised name gives an invalid colour.
QColor colourOf(const std::string& name) { return QColor(QString::fromStdString(name)); }

// One row's light, caption text and caption colour are all set from the same StatusRow, so the
// three never disagree.
void showRow(StatusLight* light, QLabel* caption, const StatusRow& row) {
  light->setBrushColour(colourOf(row.lightColour));
  caption->setText(QString::fromStdString(row.caption));
  setTextColour(caption, colourOf(row.captionColour));
}

}  // namespace

StatusPanelWidget::StatusPanelWidget(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::StatusPanelWidget>()) {
  ui_->setupUi(this);
}

StatusPanelWidget::~StatusPanelWidget() = default;

void StatusPanelWidget::showRows(const StatusPanelView& view) {
  showRow(ui_->domainLight, ui_->domainCaption, view.domainRow);
  showRow(ui_->relationLight, ui_->relationCaption, view.relationRow);
  showRow(ui_->problemLight, ui_->problemCaption, view.problemRow);
  showRow(ui_->caseBaseLight, ui_->caseBaseCaption, view.caseBaseRow);
}

void StatusPanelWidget::showPreprocessingReport(const std::vector<std::string>& lines) {
  setMemoLines(ui_->preprocessingMemo, lines);
}

void StatusPanelWidget::showMemoryReport(const std::vector<std::string>& lines) {
  // Clearing first makes each call replace the report instead of appending to the lines already
  // shown.
  ui_->memoryList->clear();
  for (const auto& line : lines) ui_->memoryList->addItem(QString::fromStdString(line));
}

QPushButton* StatusPanelWidget::domainLoadButton() const { return ui_->domainLoadButton; }
QPushButton* StatusPanelWidget::domainFeaturesButton() const { return ui_->domainFeaturesButton; }
QPushButton* StatusPanelWidget::relationLoadButton() const { return ui_->relationLoadButton; }
QPushButton* StatusPanelWidget::relationSaveButton() const { return ui_->relationSaveButton; }
QPushButton* StatusPanelWidget::problemLoadButton() const { return ui_->problemLoadButton; }
QPushButton* StatusPanelWidget::caseBaseLoadButton() const { return ui_->caseBaseLoadButton; }
QPushButton* StatusPanelWidget::caseBaseSaveButton() const { return ui_->caseBaseSaveButton; }
QPushButton* StatusPanelWidget::caseBaseViewButton() const { return ui_->caseBaseViewButton; }
QPushButton* StatusPanelWidget::caseBaseBuildButton() const { return ui_->caseBaseBuildButton; }
QPushButton* StatusPanelWidget::competenceButton() const { return ui_->competenceButton; }

}  // namespace quorvel
