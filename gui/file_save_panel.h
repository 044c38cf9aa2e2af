#pragma once
// The body of the save panel (Panel18): the file name (Edit20), "Save as Extensible
// Case-Base" (CheckBox12), the folder, "OK" (Button42) and "Cancel" (Button36). The
// folder browser is built in code into the form's placeholder.
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

namespace Ui {
class FileSavePanel;
}

namespace quorvel {

class FileBrowser;

class FileSavePanel final : public QWidget {
  Q_OBJECT
 public:
  FileSavePanel(const std::filesystem::path& startFolder, QWidget* parent = nullptr);
  ~FileSavePanel() override;

  QString fileName() const;
  std::filesystem::path folder() const;
  bool extensibleChecked() const;
  // Shows the panel's data: name, folder (kept when empty) and the check box.
  void present(const QString& fileName, const std::string& folder, bool extensibleVisible,
               bool extensibleEnabled, bool extensibleChecked);
  FileBrowser* folderBrowser() const { return browser_; }

 signals:
  void okClicked();
  void cancelClicked();

 private:
  std::unique_ptr<Ui::FileSavePanel> ui_;
  FileBrowser* browser_;
};

}  // namespace quorvel
