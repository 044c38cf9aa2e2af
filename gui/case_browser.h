#pragma once
// The case-base investigation window (objectName "Tvercases"): browse the cases of the workspace's case base
// one by one (initial facts, deleted facts, plan, final facts), or, ticking "old",
// the lines of a case-base file chosen on its file panel.
#include <QDialog>
#include <filesystem>
#include <memory>

namespace Ui {
class Tvercases;
}

namespace quorvel {

class CommandRunner;
class FileBrowser;
class Workspace;

class CaseBaseInvestigationWindow final : public QDialog {
  Q_OBJECT
 public:
  CaseBaseInvestigationWindow(Workspace& ws, const std::filesystem::path& programFolder,
                              QWidget* parent = nullptr);
  ~CaseBaseInvestigationWindow() override;

  FileBrowser* browser() const { return browser_; }
  // The runner that reads the chosen file; without one the file is read at once.
  void setRunner(CommandRunner* runner) { runner_ = runner; }
  // What opening the window does: the workspace's cases, or the file panel when
  // there are none.
  void activate();
  void chooseFile(const std::filesystem::path& file);
  void ok();     // "OK" of the file panel
  void plus();   // "+"
  void minus();  // "-"
  void showNumber(int n);
  void seeActionDetails();  // "See Actions Details"
  int shown() const { return shown_; }

 protected:
  // The main window gets the activation back, and with it its refresh.
  void hideEvent(QHideEvent* e) override;

 private:
  void showRange();
  // The lines of the file just read, from the first case on.
  void showBrowsedLines();
  void onNumberEdited(const QString& text);

  std::unique_ptr<Ui::Tvercases> ui_;
  Workspace& ws_;
  std::filesystem::path file_;
  FileBrowser* browser_;
  CommandRunner* runner_ = nullptr;
  int first_ = 1;
  int last_ = 0;
  int shown_ = 0;
};

}  // namespace quorvel
