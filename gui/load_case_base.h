#pragma once
// The case-base dialog (objectName "TLoadCB", "Case-Bases"): choose a case-base file, look at what
// it holds (domain, cases, footprint cases, whether it is extensible) and load it.
// Reading the chosen file for what it holds and loading it both run on the command
// runner; a cancelled or refused load leaves the workspace's case base as it was.
#include <filesystem>
#include <memory>

#include "casebase/case_base_file.h"
#include "load_file_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace Ui {
class TLoadCB;
}

namespace quorvel {

class CommandRunner;

class LoadCaseBaseDialog final : public LoadFileDialog {
  Q_OBJECT
 public:
  LoadCaseBaseDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadCaseBaseDialog() override;

  // Without a runner the file is read and loaded at once on the calling thread.
  void setRunner(CommandRunner* runner);
  // The gauge and label that the workspace's Progress port drives: while the file
  // is read, each step reported there moves the dialog's gauge of that phase.
  void followProgress(QProgressBar* gauge, QLabel* label);
  QPushButton* loadButton() const;
  // What selecting a file in the file list does: the fields are cleared and the file
  // is read on the runner; what it holds is shown when the read is done. A file chosen
  // while an earlier one is read supersedes it: only the newest is shown.
  void chooseFile(const std::filesystem::path& file) override;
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

 private:
  void showPreview();
  // Starts reading the chosen file when it waits to be read and the runner is free.
  void readChosenFile();
  void finishRead(const std::filesystem::path& file, CaseBasePreview preview, bool cancelled);
  void onProgress(int value);
  void finishLoad(CaseBaseLoadResult result, bool cancelled);

  std::unique_ptr<Ui::TLoadCB> ui_;
  std::filesystem::path file_;
  CaseBasePreview preview_;
  CommandRunner* runner_ = nullptr;
  // The chosen file waits to be read; a read of it (or of an older choice) runs.
  bool readWanted_ = false;
  bool reading_ = false;
  QProgressBar* stripGauge_ = nullptr;
  QLabel* stripLabel_ = nullptr;
  bool loading_ = false;
};

}  // namespace quorvel
