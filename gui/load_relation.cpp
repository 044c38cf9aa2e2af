#include "load_relation.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "file_browser.h"
#include "form_style.h"
#include "load_domain.h"
#include "shell/relation_commands.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"
#include "ui_load_relation.h"

namespace quorvel {

LoadRelationDialog::LoadRelationDialog(Workspace& ws, const std::filesystem::path& programFolder,
                                       QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TLoadRelat>()), ws_(ws), programFolder_(programFolder) {
  ui_->setupUi(this);
  scaleFont(ui_->titleLabel, 1.5, true);
  browser_ = placeBrowser(ui_->browserPlaceholder, programFolder);

  connect(ui_->changeButton, &QPushButton::clicked, this,
          [this] { browser_->setMask(ui_->maskEdit->text()); });
  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(ui_->okButton, &QPushButton::clicked, this, &LoadRelationDialog::load);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::close);
  connect(ui_->clearButton, &QPushButton::clicked, this, &LoadRelationDialog::clearRelation);

  browser_->setMask(ui_->maskEdit->text());
}

LoadRelationDialog::~LoadRelationDialog() = default;

QPushButton* LoadRelationDialog::okButton() const { return ui_->okButton; }

void LoadRelationDialog::prepare() {
  ui_->okButton->setEnabled(false);
  file_.clear();
  ui_->domainEdit->clear();
  browser_->setFolder(
      resolveWorkingDir(programFolder_, "casebases", statusPanel(ws_).domainRow.caption, browser_->folder())
          .folder);
}

void LoadRelationDialog::chooseFile(const std::filesystem::path& file) {
  file_ = file;
  const std::optional<std::string> domain = relationDomainLine(ws_, file);
  ui_->domainEdit->setText(QString::fromStdString(domain.value_or(std::string())));
  // A file whose first line cannot be read cannot be loaded either.
  ui_->okButton->setEnabled(domain.has_value());
}

void LoadRelationDialog::load() {
  if (file_.empty() || !ui_->okButton->isEnabled()) return;
  // A refused file leaves the relation in use; the dialog stays for another choice.
  if (!loadRelationFile(ws_, file_)) return;
  emit relationChanged();
  close();
}

void LoadRelationDialog::clearRelation() {
  quorvel::clearRelation(ws_);
  emit relationChanged();
  close();
}

void LoadRelationDialog::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) browser_->refresh();
}

void LoadRelationDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  browser_->refresh();
}

void LoadRelationDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
