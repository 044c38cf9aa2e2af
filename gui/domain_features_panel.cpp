/*
 * Shows the loaded domain's actions, object groups and predicates and turns user clicks into
 * row-numbered signals. showDomain refills all three widgets. Each reset method clears the widgets
 * the user did not just use, and moves the group box back to its first item under a signal
 * blocker.
 */
#include "domain_features_panel.h"

#include <QSignalBlocker>

#include "ui_domain_features_panel.h"

namespace quorvel {

DomainFeaturesPanel::DomainFeaturesPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::DomainFeaturesPanel>()) {
  ui_->setupUi(this);
  // Each item is turned into its row, which indexes the vectors last given to showDomain in the
  // same order.
  connect(ui_->actionList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit actionClicked(ui_->actionList->row(item)); });
  connect(ui_->groupCombo, &QComboBox::activated, this, &DomainFeaturesPanel::groupChosen);
  connect(ui_->predicateList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { emit predicateClicked(ui_->predicateList->row(item)); });
}

DomainFeaturesPanel::~DomainFeaturesPanel() = default;

void DomainFeaturesPanel::showDomain(const std::vector<std::string>& actions,
                                     const std::vector<std::string>& groups,
                                     const std::vector<std::string>& predicates) {
  ui_->actionList->clear();
  for (const auto& a : actions) ui_->actionList->addItem(QString::fromStdString(a));
  {
    // Clearing and refilling change the box's current index; the blocker keeps that and its other
    // signals from reaching listeners while the box is rebuilt.
    const QSignalBlocker block(ui_->groupCombo);
    ui_->groupCombo->clear();
    for (const auto& g : groups) ui_->groupCombo->addItem(QString::fromStdString(g));
  }
  ui_->predicateList->clear();
  for (const auto& p : predicates) ui_->predicateList->addItem(QString::fromStdString(p));
}

QString DomainFeaturesPanel::groupText(int index) const { return ui_->groupCombo->itemText(index); }

void DomainFeaturesPanel::resetAfterAction() {
  {
    const QSignalBlocker block(ui_->groupCombo);
    // An empty group box is left as it is.
    if (ui_->groupCombo->count() > 0) ui_->groupCombo->setCurrentIndex(0);
  }
  ui_->predicateList->clearSelection();
}

void DomainFeaturesPanel::clearListSelections() {
  ui_->actionList->clearSelection();
  ui_->predicateList->clearSelection();
}

void DomainFeaturesPanel::resetAfterPredicate() {
  {
    const QSignalBlocker block(ui_->groupCombo);
    if (ui_->groupCombo->count() > 0) ui_->groupCombo->setCurrentIndex(0);
  }
  ui_->actionList->clearSelection();
}

QList<QWidget*> DomainFeaturesPanel::workspaceControls() const {
  return {ui_->actionList, ui_->groupCombo, ui_->predicateList};
}

}  // namespace quorvel
