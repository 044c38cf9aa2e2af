/*
 * Lets the user pick a relation file and load it into the workspace or clear the relation. prepare
 * resets the choice before the dialog is shown, chooseFile reads only the file's domain line and
 * enables "OK" when it can be read, and load closes the dialog only when loadRelationFile accepts
 * the file. The file list is refreshed each time the dialog is shown or becomes active, so files
 * written in the meantime appear.
 */
#include "load_relation.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "file_browser.h"
#include "shell/relation_commands.h"
#include "shell/workspace.h"
#include "ui_load_relation.h"

namespace quorvel {

LoadRelationDialog::LoadRelationDialog(Workspace& ws, const std::filesystem::path& programFolder,
                                       QWidget* parent)
    : LoadFileDialog(ws, programFolder, parent), ui_(std::make_unique<Ui::TLoadRelat>()) {
  ui_->setupUi(this);
  setUpFileChoice(
      {ui_->titleLabel, ui_->browserPlaceholder, ui_->maskEdit, ui_->changeButton, ui_->cancelButton});
  connect(ui_->okButton, &QPushButton::clicked, this, &LoadRelationDialog::load);
  connect(ui_->clearButton, &QPushButton::clicked, this, &LoadRelationDialog::clearRelation);
}

LoadRelationDialog::~LoadRelationDialog() = default;

QPushButton* LoadRelationDialog::okButton() const { return ui_->okButton; }

void LoadRelationDialog::prepare() {
  ui_->okButton->setEnabled(false);
  // With file_ empty and "OK" off, load does nothing until a file is chosen.
  file_.clear();
  ui_->domainEdit->clear();
  pointAtWorkingDir("casebases");
}

void LoadRelationDialog::chooseFile(const std::filesystem::path& file) {
  file_ = file;
  const std::optional<std::string> domain = relationDomainLine(ws_, file);
  ui_->domainEdit->setText(QString::fromStdString(domain.value_or(std::string())));
  // A file whose first line cannot be read cannot be loaded either.
  ui_->okButton->setEnabled(domain.has_value());
}

void LoadRelationDialog::load() {
  // Both checks are needed because load can be called directly, not only through the enabled
  // button.
  if (file_.empty() || !ui_->okButton->isEnabled()) return;
  // A refused file leaves the relation in use; the dialog stays for another choice.
  if (!loadRelationFile(ws_, file_)) return;
  emit relationChanged();
  close();
}

void LoadRelationDialog::clearRelation() {
  // The qualified name reaches the namespace's free function; unqualified, it would name this
  // member and call itself.
  quorvel::clearRelation(ws_);
  emit relationChanged();
  close();
}

void LoadRelationDialog::changeEvent(QEvent* e) {
  LoadFileDialog::changeEvent(e);
  // Only gaining activation refreshes the list; losing it does not.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) browser()->refresh();
}

void LoadRelationDialog::showEvent(QShowEvent* e) {
  LoadFileDialog::showEvent(e);
  browser()->refresh();
}

}  // namespace quorvel
