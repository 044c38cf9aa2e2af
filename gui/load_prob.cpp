#include "load_prob.h"

#include "file_browser.h"
#include "form_style.h"
#include "load_domain.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"
#include "ui_load_prob.h"

namespace quorvel {
LoadProblemDialog::LoadProblemDialog(Workspace& ws, const std::filesystem::path& programFolder,
                                     QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TLoadProb>()), ws_(ws), programFolder_(programFolder) {
  ui_->setupUi(this);
  scaleFont(ui_->titleLabel, 1.5, true);
  browser_ = placeBrowser(ui_->browserPlaceholder, programFolder);

  connect(ui_->changeButton, &QPushButton::clicked, this,
          [this] { browser_->setMask(ui_->maskEdit->text()); });
  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(ui_->loadButton, &QPushButton::clicked, this, &LoadProblemDialog::load);
  connect(ui_->noneButton, &QPushButton::clicked, this, &LoadProblemDialog::none);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::close);

  browser_->setMask(ui_->maskEdit->text());
  pointAtProblems();
}

LoadProblemDialog::~LoadProblemDialog() = default;

QPushButton* LoadProblemDialog::loadButton() const { return ui_->loadButton; }

void LoadProblemDialog::pointAtProblems() {
  browser_->setFolder(
      resolveWorkingDir(programFolder_, "problems", statusPanel(ws_).domainRow.caption, browser_->folder())
          .folder);
}

void LoadProblemDialog::chooseFile(const std::filesystem::path& file) {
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
  ui_->loadButton->setEnabled(staged_.accepted);
}

void LoadProblemDialog::load() {
  if (!staged_.accepted) return;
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

void LoadProblemDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
