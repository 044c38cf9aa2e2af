#pragma once
// The domain dialog TLoadDomain ("Load Domain"): choose a PDDL domain file, look at
// what was read, and load it into the workspace.
#include <QDialog>
#include <filesystem>

#include "form_style.h"
#include "pddl/domain_reader.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class FileBrowser;
class Workspace;

class TLoadDomain final : public QDialog {
  Q_OBJECT
 public:
  TLoadDomain(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);

  FileBrowser* browser() const { return browser_; }
  // Reads a file as a click in the file list does.
  void chooseFile(const std::filesystem::path& file);
  // "Load" (Button2) and "Cancel" (Button1).
  void load();
  QPushButton* loadButton() const { return load_; }

 signals:
  // A domain was committed into the workspace.
  void domainLoaded();

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  void showStaged();
  void showStagedAction(int row);

  Workspace& ws_;
  StagedDomain staged_;
  FileBrowser* browser_;
  QLineEdit* mask_;
  QLineEdit* name_;
  QCheckBox* strips_;
  QCheckBox* adl_;
  QCheckBox* typed_;
  QPlainTextEdit* types_;
  QPlainTextEdit* constants_;
  QPlainTextEdit* predicates_;
  QListWidget* actions_;
  QPushButton* load_;
};

// The lines of a memo as the commands read them (a trailing empty line is no line).
std::vector<std::string> memoLines(const QPlainTextEdit* memo);
// The title line at the top of a dialog.
QLabel* dialogHeading(const QString& title, QWidget* parent);

}  // namespace quorvel
