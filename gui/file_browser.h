#pragma once
// The folder and file choosers of the dialogs: a place chooser (DriveComboBox1:
// the program's folder, the home folder, the file-system root and the mounted
// volumes), a folder list (DirectoryListBox1: the path from the root down to the
// current folder, then its subfolders; a double click or Enter opens a folder)
// and, optionally, a file list with a mask (FileListBox1; a click chooses a file).
#include <QString>
#include <QWidget>
#include <filesystem>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QLabel;

namespace quorvel {

class FileBrowser final : public QWidget {
  Q_OBJECT
 public:
  // The file list is left out when `withFiles` is false (the save panel).
  FileBrowser(const std::filesystem::path& programFolder, bool withFiles, QWidget* parent = nullptr);

  std::filesystem::path folder() const { return folder_; }
  void setFolder(const std::filesystem::path& folder);
  QString mask() const { return mask_; }
  // Masks are separated by ";" or blanks ("*.pddl;*.txt"); an empty mask shows every file.
  void setMask(const QString& mask);
  // Rereads the current folder.
  void refresh();

  QComboBox* places() const { return places_; }
  QListWidget* folders() const { return folders_; }
  QListWidget* files() const { return files_; }

 signals:
  void fileChosen(const QString& path);
  void folderChanged(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillPlaces();
  void selectPlaceFor(const std::filesystem::path& folder);
  void onFolderActivated(QListWidgetItem* item);
  void onFileChosen(QListWidgetItem* item);

  std::filesystem::path programFolder_;
  std::filesystem::path folder_;
  QString mask_ = QStringLiteral("*");
  QComboBox* places_;
  QLabel* path_;
  QListWidget* folders_;
  QListWidget* files_ = nullptr;
};

}  // namespace quorvel
