#pragma once
// The case-base dialog (objectName "TLoadCB", "Case-Bases"): choose a case-base file, look at what
// it holds (domain, cases, footprint cases, whether it is extensible) and load it.
// Loading runs on the command runner; a cancelled or refused load leaves the
// workspace's case base as it was.
#include <QDialog>
#include <filesystem>
#include <memory>

#include "casebase/case_base_file.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace Ui {
class TLoadCB;
}

namespace quorvel {

class CommandRunner;
class FileBrowser;
class Workspace;

class LoadCaseBaseDialog final : public QDialog {
  Q_OBJECT
 public:
  LoadCaseBaseDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadCaseBaseDialog() override;

  // Without a runner the load runs at once on the calling thread.
  void setRunner(CommandRunner* runner) { runner_ = runner; }
  // The gauge and label that the workspace's Progress port drives: while the file
  // is read, each step reported there moves the dialog's gauge of that phase.
  void followProgress(QProgressBar* gauge, QLabel* label);
  FileBrowser* browser() const { return browser_; }
  QPushButton* loadButton() const;
  // What selecting a file in the file list does: the preview.
  void chooseFile(const std::filesystem::path& file);
  // "Load" (Button1).
  void load();
  // Points the folder list at the case bases of the loaded domain, refreshes the
  // file list and sets the gauges to 0 (what opening the dialog does).
  void prepare();
  // Whether the file chosen last uses `gauge` (painted white) or not (background).
  static bool gaugeUsed(const QProgressBar* gauge);

 signals:
  // A case base was put in place.
  void caseBaseLoaded();

 protected:
  // The main window gets the activation back, and with it its refresh.
  void hideEvent(QHideEvent* e) override;

 private:
  void showPreview();
  void onProgress(int value);
  void finishLoad(CaseBaseLoadResult result, bool cancelled);

  std::unique_ptr<Ui::TLoadCB> ui_;
  Workspace& ws_;
  std::filesystem::path programFolder_;
  std::filesystem::path file_;
  CaseBasePreview preview_;
  FileBrowser* browser_;
  CommandRunner* runner_ = nullptr;
  QProgressBar* stripGauge_ = nullptr;
  QLabel* stripLabel_ = nullptr;
  bool loading_ = false;
};

}  // namespace quorvel
