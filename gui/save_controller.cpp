#include "save_controller.h"

#include <QLabel>

#include "command_runner.h"
#include "file_save_panel.h"
#include "panel_frame.h"
#include "shell/casebase_commands.h"
#include "shell/relation_commands.h"
#include "shell/solution_save.h"
#include "shell/workspace.h"

namespace quorvel {

namespace {

// The save of the panel's mode; true when a relation was written.
bool saveInMode(Workspace& ws, SaveMode mode) {
  switch (mode) {
    case SaveMode::Solution:
      saveSolution(ws);
      return false;
    case SaveMode::CaseBase:
      // The overwrite question is asked through the workspace's messages.
      saveCaseBase(ws);
      return false;
    case SaveMode::Relation:
      return saveRelation(ws) == RelationSaveOutcome::Saved;
  }
  return false;
}

}  // namespace

SaveController::SaveController(Workspace& ws, PanelFrame* frame, FileSavePanel* panel, QObject* parent)
    : QObject(parent), ws_(ws), frame_(frame), panel_(panel) {
  connect(panel_, &FileSavePanel::okClicked, this, &SaveController::save);
  connect(panel_, &FileSavePanel::cancelClicked, this, [this] {
    ws_.savePanel.cancel();
    frame_->hide();
  });
}

void SaveController::openFor(SaveMode mode) {
  if (mode == SaveMode::Relation)
    prepareRelationSave(ws_, panel_->folder().string());
  else
    prepareCaseBaseSave(ws_, panel_->folder().string());
  showPanel();
}

void SaveController::showPanel() {
  const SavePanel& panel = ws_.savePanel;
  frame_->titleLabel()->setText(QString::fromStdString(panel.title()));
  frame_->showInFront();
  panel_->present(QString::fromStdString(panel.fileName), panel.folder, panel.extensibleVisible,
                  panel.extensibleEnabled, panel.extensibleChecked);
}

void SaveController::save() {
  if (runner_ && runner_->busy()) return;
  SavePanel& panel = ws_.savePanel;
  panel.fileName = panel_->fileName().toStdString();
  panel.folder = panel_->folder().string();
  panel.extensibleChecked = panel_->extensibleChecked();
  ws_.CurrentFilePath = panel.fileName;
  const SaveMode mode = panel.mode;
  if (runner_ == nullptr) {
    finishSave(saveInMode(ws_, mode));
    return;
  }
  runner_->startFor<bool>(
      tr("Saving"), [this, mode](const CancelToken&) { return saveInMode(ws_, mode); },
      [this](bool relationWritten, bool) { finishSave(relationWritten); });
}

// A saved relation is a loaded one: seeding may become available. The panel stays
// open after a relation; after a solution or a case base it closes once saved.
void SaveController::finishSave(bool relationWritten) {
  if (!ws_.savePanel.visible) frame_->hide();
  emit saveEnded();
  if (relationWritten) emit relationSaved();
}

}  // namespace quorvel
