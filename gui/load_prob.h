#pragma once
// The problem dialog (objectName "TLoadProb", "Load Problem"): choose a PDDL problem file for the
// loaded domain, look at what was read, and load it, or clear the problem ("None").
#include <QDialog>
#include <filesystem>
#include <memory>

#include "pddl/problem_reader.h"

class QPushButton;

namespace Ui {
class TLoadProb;
}

namespace quorvel {

class FileBrowser;
class Workspace;

class LoadProblemDialog final : public QDialog {
  Q_OBJECT
 public:
  LoadProblemDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadProblemDialog() override;

  FileBrowser* browser() const { return browser_; }
  void chooseFile(const std::filesystem::path& file);
  void load();  // "Load" (Button1)
  void none();  // "None"
  QPushButton* loadButton() const;
  // Points the folder list at the problems folder of the loaded domain.
  void pointAtProblems();

 signals:
  // The workspace's problem changed (loaded or cleared).
  void problemChanged();

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  void showStaged();

  std::unique_ptr<Ui::TLoadProb> ui_;
  Workspace& ws_;
  std::filesystem::path programFolder_;
  StagedProblem staged_;
  FileBrowser* browser_;
};

}  // namespace quorvel
