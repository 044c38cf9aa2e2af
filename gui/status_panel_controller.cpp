/*
 * Builds the STATUS panel frame around a StatusPanelWidget and keeps the widget's ten buttons.
 * Each button's click is re-emitted as a signal of this controller, so the main window listens
 * here and never to the widget. refresh asks statusPanel for the workspace's rows and paints them.
 * showAvailability sets the buttons that depend on state from an ActivationView. Until then only
 * domain load, domain features and relation load are enabled.
 */
#include "status_panel_controller.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "panel_frame.h"
#include "shell/activation.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"
#include "status_panel_widget.h"

namespace quorvel {

StatusPanelController::StatusPanelController(const Workspace& ws, QWidget* root, QObject* parent)
    : QObject(parent), ws_(ws) {
  frame_ = new PanelFrame(QStringLiteral("Panel23"), QStringLiteral("STATUS"), root);
  frame_->setFixedWidth(410);
  frame_->addCloseButton(QStringLiteral("Button4"), QStringLiteral("X"));
  rows_ = new StatusPanelWidget(frame_->body());
  auto* l = new QVBoxLayout(frame_->body());
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(rows_);
  loadDomainButton_ = rows_->domainLoadButton();
  domainFeaturesButton_ = rows_->domainFeaturesButton();
  loadRelationButton_ = rows_->relationLoadButton();
  saveRelationButton_ = rows_->relationSaveButton();
  loadProblemButton_ = rows_->problemLoadButton();
  loadCaseBaseButton_ = rows_->caseBaseLoadButton();
  saveCaseBaseButton_ = rows_->caseBaseSaveButton();
  viewCaseBaseButton_ = rows_->caseBaseViewButton();
  competenceButton_ = rows_->competenceButton();
  buildCaseBaseButton_ = rows_->caseBaseBuildButton();
  frame_->show();

  // Until the first refresh decides, only the domain can be loaded.
  for (QPushButton* b : {loadProblemButton_, loadCaseBaseButton_, saveCaseBaseButton_, saveRelationButton_,
                         viewCaseBaseButton_, competenceButton_, buildCaseBaseButton_})
    b->setEnabled(false);

  // Pairs each button with the signal of the same meaning. Connecting clicked straight to a signal
  // member forwards the click without a slot in between.
  const std::pair<QPushButton*, void (StatusPanelController::*)()> clicks[] = {
      {loadDomainButton_, &StatusPanelController::loadDomainClicked},
      {loadProblemButton_, &StatusPanelController::loadProblemClicked},
      {domainFeaturesButton_, &StatusPanelController::domainFeaturesClicked},
      {loadRelationButton_, &StatusPanelController::loadRelationClicked},
      {loadCaseBaseButton_, &StatusPanelController::loadCaseBaseClicked},
      {viewCaseBaseButton_, &StatusPanelController::viewCaseBaseClicked},
      {buildCaseBaseButton_, &StatusPanelController::buildCaseBaseClicked},
      {competenceButton_, &StatusPanelController::competenceClicked},
      {saveRelationButton_, &StatusPanelController::saveRelationClicked},
      {saveCaseBaseButton_, &StatusPanelController::saveCaseBaseClicked}};
  for (const auto& [button, signal] : clicks) connect(button, &QPushButton::clicked, this, signal);
}

void StatusPanelController::show() { frame_->show(); }

StatusPanelView StatusPanelController::refresh() {
  // The view is returned as well, so the caller can act on the same snapshot that was just painted
  // without calling statusPanel again.
  StatusPanelView view = statusPanel(ws_);
  rows_->showRows(view);
  return view;
}

void StatusPanelController::showReports(const std::vector<std::string>& memoryReport) {
  // The preprocessing lines are read from the workspace's grounding. The memory lines are whatever
  // the caller passes in.
  rows_->showPreprocessingReport(ws_.grounding.report);
  rows_->showMemoryReport(memoryReport);
}

void StatusPanelController::showAvailability(const ActivationView& view) {
  loadProblemButton_->setEnabled(view.problemLoad);
  loadCaseBaseButton_->setEnabled(view.caseBaseLoad);
  // A built case base is grounded against the loaded problem, as a loaded one is.
  buildCaseBaseButton_->setEnabled(view.caseBaseLoad);
  saveCaseBaseButton_->setEnabled(view.caseBaseSave);
  saveRelationButton_->setEnabled(view.relationSave);
  viewCaseBaseButton_->setEnabled(view.caseBaseView);
  // Competence follows caseBaseView, so it is available exactly when the case base can be viewed.
  competenceButton_->setEnabled(view.caseBaseView);
}

// Lists nine buttons, leaving domainFeaturesButton_ out. Whatever the caller disables through this
// list therefore leaves that button alone.
std::vector<QWidget*> StatusPanelController::workspaceButtons() const {
  return {loadDomainButton_,   loadProblemButton_,  loadRelationButton_,
          loadCaseBaseButton_, saveCaseBaseButton_, saveRelationButton_,
          viewCaseBaseButton_, competenceButton_,   buildCaseBaseButton_};
}

}  // namespace quorvel
