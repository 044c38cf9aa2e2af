#pragma once
// The domain dialog (objectName "TLoadDomain", "Load Domain"): choose a PDDL domain file, look at
// what was read, and load it into the workspace. The file browser is built in code
// into the form's placeholder.
#include <QDialog>
#include <filesystem>
#include <memory>

#include "form_style.h"
#include "pddl/domain_reader.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TLoadDomain;
}

namespace quorvel {

class FileBrowser;
class Workspace;

class LoadDomainDialog final : public QDialog {
  Q_OBJECT
 public:
  LoadDomainDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadDomainDialog() override;

  FileBrowser* browser() const { return browser_; }
  // Reads a file as a click in the file list does.
  void chooseFile(const std::filesystem::path& file);
  // "Load" (Button2) and "Cancel" (Button1).
  void load();
  QPushButton* loadButton() const;

 signals:
  // A domain was committed into the workspace.
  void domainLoaded();

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  void showStaged();
  void showStagedAction(int row);

  std::unique_ptr<Ui::TLoadDomain> ui_;
  Workspace& ws_;
  StagedDomain staged_;
  FileBrowser* browser_;
};

// The lines of a memo as the commands read them (a trailing empty line is no line).
std::vector<std::string> memoLines(const QPlainTextEdit* memo);
// The title line at the top of a dialog.
QLabel* dialogHeading(const QString& title, QWidget* parent);
// A file browser with a file list, built into a dialog form's placeholder: the
// browser takes the program's folder when it is built, so no form can hold it.
FileBrowser* placeBrowser(QWidget* placeholder, const std::filesystem::path& programFolder);

}  // namespace quorvel
