#pragma once
// The problem dialog (objectName "TLoadProb", "Load Problem"): choose a PDDL problem file for the
// loaded domain, look at what was read, and load it, or clear the problem ("None").
#include <filesystem>
#include <memory>

#include "load_file_dialog.h"
#include "pddl/problem_reader.h"

class QPushButton;

namespace Ui {
class TLoadProb;
}

namespace quorvel {

class LoadProblemDialog final : public LoadFileDialog {
  Q_OBJECT
 public:
  LoadProblemDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadProblemDialog() override;

  void chooseFile(const std::filesystem::path& file) override;
  void load();  // "Load" (Button1)
  void none();  // "None"
  QPushButton* loadButton() const;
  // Points the folder list at the problems folder of the loaded domain.
  void pointAtProblems();

 signals:
  // The workspace's problem changed (loaded or cleared).
  void problemChanged();

 private:
  void showStaged();

  std::unique_ptr<Ui::TLoadProb> ui_;
  StagedProblem staged_;
};

}  // namespace quorvel
