#pragma once
// What the four load dialogs (domain, problem, relation, case base) share: the file
// browser built into the form's placeholder, the mask edit and its "Change" button,
// "Cancel", a click in the file list choosing a file, the folder list pointed at a
// working folder of the loaded domain, and the activation handed back to the main
// window when the dialog closes. Each dialog keeps only what it shows of a file and
// what its "Load" does.
#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class FileBrowser;
class Workspace;

// The controls of a load dialog's form that the shared part wires.
struct FileChoiceControls {
  QLabel* title;
  QWidget* browserPlaceholder;
  QLineEdit* maskEdit;
  QPushButton* changeButton;
  QPushButton* cancelButton;
};

class LoadFileDialog : public QDialog {
  Q_OBJECT
 public:
  FileBrowser* browser() const { return browser_; }
  // What a click on a file in the file list does.
  virtual void chooseFile(const std::filesystem::path& file) = 0;

 protected:
  LoadFileDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent);
  // Builds the browser into the form (after setupUi) and wires the shared controls.
  void setUpFileChoice(const FileChoiceControls& controls);
  // Points the folder list at a working folder ("domains", "problems", "casebases")
  // of the loaded domain.
  void pointAtWorkingDir(const char* kind);
  // The main window gets the activation back, and with it its refresh.
  void hideEvent(QHideEvent* e) override;

  Workspace& ws_;
  std::filesystem::path programFolder_;

 private:
  FileBrowser* browser_ = nullptr;
};

// The lines of a memo as the commands read them (a trailing empty line is no line).
std::vector<std::string> memoLines(const QPlainTextEdit* memo);
// The title line at the top of a dialog.
QLabel* dialogHeading(const QString& title, QWidget* parent);
// A file browser with a file list, built into a dialog form's placeholder: the
// browser takes the program's folder when it is built, so no form can hold it.
FileBrowser* placeBrowser(QWidget* placeholder, const std::filesystem::path& programFolder);

}  // namespace quorvel
