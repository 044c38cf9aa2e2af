/*
 * Shows a domain file as the load commands stage it and commits it on "Load": each choice is read
 * into a StagedDomain, showStaged copies every field of it into the form, and load passes the
 * staged domain to commitDomain with the name and constants as they stand in the form. Clicking an
 * action in the list shows that action's text as a message.
 */
#include "load_domain.h"

#include "file_browser.h"
#include "shell/load_commands.h"
#include "shell/workspace.h"
#include "ui_load_domain.h"

namespace quorvel {

LoadDomainDialog::LoadDomainDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent)
    : LoadFileDialog(ws, programFolder, parent), ui_(std::make_unique<Ui::TLoadDomain>()) {
  ui_->setupUi(this);
  setUpFileChoice(
      {ui_->titleLabel, ui_->browserPlaceholder, ui_->maskEdit, ui_->changeButton, ui_->cancelButton});
  connect(ui_->actionsList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showStagedAction(ui_->actionsList->row(item)); });
  connect(ui_->loadButton, &QPushButton::clicked, this, &LoadDomainDialog::load);
  // The dialog opens in the domains folder.
  pointAtWorkingDir("domains");
}

LoadDomainDialog::~LoadDomainDialog() = default;

QPushButton* LoadDomainDialog::loadButton() const { return ui_->loadButton; }

void LoadDomainDialog::chooseFile(const std::filesystem::path& file) {
  // Clear first, so that a refused file never leaves the previous file's tables on show.
  ui_->loadButton->setEnabled(false);
  staged_ = StagedDomain{};
  showStaged();
  // The result replaces the blank staging, and its loadEnabled decides whether "Load" comes back
  // on.
  staged_ = chooseDomainFile(ws_, file);
  showStaged();
}

void LoadDomainDialog::showStaged() {
  ui_->nameEdit->setText(QString::fromStdString(staged_.nameEdit));
  ui_->stripsCheck->setChecked(staged_.strips);
  ui_->adlCheck->setChecked(staged_.adl);
  ui_->typedCheck->setChecked(staged_.typedDomain);
  setMemoLines(ui_->typesMemo, staged_.typeLines);
  setMemoLines(ui_->constantsMemo, staged_.constantLines);
  setMemoLines(ui_->predicatesMemo, staged_.predicateLines);
  ui_->actionsList->clear();
  for (const auto& a : staged_.actionNames) ui_->actionsList->addItem(QString::fromStdString(a));
  ui_->loadButton->setEnabled(staged_.loadEnabled);
}

void LoadDomainDialog::showStagedAction(int row) {
  // row() gives -1 for an item not in the list; an empty text from stagedActionText shows no
  // message.
  if (row < 0) return;
  // The list rows count from 0 and stagedActionText takes row + 1, so the first action is passed
  // as 1.
  const std::string text = stagedActionText(staged_, row + 1);
  if (!text.empty()) ws_.ports.messages.show(text);
}

void LoadDomainDialog::load() {
  if (!staged_.loadEnabled) return;
  // Name and constants are read from the form, so edits made there after the file was read are
  // what gets committed; the rest comes from the staged domain.
  commitDomain(ws_, staged_, ui_->nameEdit->text().toStdString(), memoLines(ui_->constantsMemo));
  emit domainLoaded();
  close();
}

}  // namespace quorvel
