/*
 * Hosts a FileBrowser without a file list in the form's placeholder and forwards OK and Cancel as
 * signals. present fills the name, folder and check box, and the listener then reads fileName,
 * folder and extensibleChecked.
 */
#include "file_save_panel.h"

#include <QVBoxLayout>

#include "file_browser.h"
#include "ui_file_save_panel.h"

namespace quorvel {

FileSavePanel::FileSavePanel(const std::filesystem::path& startFolder, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::FileSavePanel>()) {
  ui_->setupUi(this);
  auto* place = new QVBoxLayout(ui_->folderPlaceholder);
  place->setContentsMargins(0, 0, 0, 0);
  browser_ = new FileBrowser(startFolder, false, ui_->folderPlaceholder);
  place->addWidget(browser_);
  connect(ui_->okButton, &QPushButton::clicked, this, &FileSavePanel::okClicked);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &FileSavePanel::cancelClicked);
}

FileSavePanel::~FileSavePanel() = default;

QString FileSavePanel::fileName() const { return ui_->fileNameEdit->text(); }
std::filesystem::path FileSavePanel::folder() const { return browser_->folder(); }
bool FileSavePanel::extensibleChecked() const { return ui_->extensibleCheck->isChecked(); }

void FileSavePanel::present(const QString& fileName, const std::string& folder, bool extensibleVisible,
                            bool extensibleEnabled, bool extensibleChecked) {
  ui_->fileNameEdit->setText(fileName);
  // An empty folder keeps the browser where it is; a path that is not a directory is rejected by
  // setFolder and also leaves it there.
  if (!folder.empty()) browser_->setFolder(folder);
  ui_->extensibleCheck->setVisible(extensibleVisible);
  ui_->extensibleCheck->setEnabled(extensibleEnabled);
  ui_->extensibleCheck->setChecked(extensibleChecked);
  ui_->fileNameEdit->setFocus();
}

}  // namespace quorvel
