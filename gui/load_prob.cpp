/*
 * Shows a problem file as the load commands stage it and commits or clears the workspace's
 * problem. Each choice is read into a StagedProblem that showStaged copies into the form. "Load"
 * commits it with the init and goal lines as they stand in the form, and "None" clears the
 * problem; both emit problemChanged and close the dialog.
 */
#include "load_prob.h"

#include "form_style.h"
#include "shell/load_commands.h"
#include "shell/workspace.h"
#include "ui_load_prob.h"

namespace quorvel {

LoadProblemDialog::LoadProblemDialog(Workspace& ws, const std::filesystem::path& programFolder,
                                     QWidget* parent)
    : LoadFileDialog(ws, programFolder, parent), ui_(std::make_unique<Ui::TLoadProb>()) {
  ui_->setupUi(this);
  setUpFileChoice(
      {ui_->titleLabel, ui_->browserPlaceholder, ui_->maskEdit, ui_->changeButton, ui_->cancelButton});
  connect(ui_->loadButton, &QPushButton::clicked, this, &LoadProblemDialog::load);
  connect(ui_->noneButton, &QPushButton::clicked, this, &LoadProblemDialog::none);
  pointAtProblems();
}

LoadProblemDialog::~LoadProblemDialog() = default;

QPushButton* LoadProblemDialog::loadButton() const { return ui_->loadButton; }

void LoadProblemDialog::pointAtProblems() { pointAtWorkingDir("problems"); }

void LoadProblemDialog::chooseFile(const std::filesystem::path& file) {
  // The form is blanked and "Load" disabled before the read, so a refused file shows empty fields,
  // never the previous file's.
  ui_->loadButton->setEnabled(false);
  staged_ = StagedProblem{};
  showStaged();
  staged_ = chooseProblemFile(ws_, file);
  showStaged();
}

void LoadProblemDialog::showStaged() {
  ui_->fileEdit->setText(QString::fromStdString(staged_.problemName));
  ui_->domainEdit->setText(QString::fromStdString(staged_.domainName));
  ui_->requirementsEdit->setText(QString::fromStdString(staged_.requirements));
  setMemoLines(ui_->objectsMemo, staged_.objLines);
  setMemoLines(ui_->initMemo, staged_.initLines);
  setMemoLines(ui_->goalMemo, staged_.goalLines);
  // Only an accepted staging enables "Load", and load checks accepted again for calls that do not
  // come through the button.
  ui_->loadButton->setEnabled(staged_.accepted);
}

void LoadProblemDialog::load() {
  if (!staged_.accepted) return;
  // Init and goal are taken from the memos, so edits there are committed; "Load" stays off
  // afterwards until another file is chosen.
  commitProblem(ws_, staged_, memoLines(ui_->initMemo), memoLines(ui_->goalMemo));
  ui_->loadButton->setEnabled(false);
  emit problemChanged();
  close();
}

void LoadProblemDialog::none() {
  clearProblem(ws_);
  emit problemChanged();
  close();
}

}  // namespace quorvel
