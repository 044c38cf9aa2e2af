#pragma once
// The domain dialog (objectName "TLoadDomain", "Load Domain"): choose a PDDL domain file, look at
// what was read, and load it into the workspace. The file browser is built in code
// into the form's placeholder.
#include <filesystem>
#include <memory>

#include "form_style.h"
#include "load_file_dialog.h"
#include "pddl/domain_reader.h"

class QPushButton;

namespace Ui {
class TLoadDomain;
}

namespace quorvel {

class LoadDomainDialog final : public LoadFileDialog {
  Q_OBJECT
 public:
  LoadDomainDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadDomainDialog() override;

  // Reads a file as a click in the file list does.
  void chooseFile(const std::filesystem::path& file) override;
  // "Load" (Button2) and "Cancel" (Button1).
  void load();
  QPushButton* loadButton() const;

 signals:
  // A domain was committed into the workspace.
  void domainLoaded();

 private:
  void showStaged();
  void showStagedAction(int row);

  std::unique_ptr<Ui::TLoadDomain> ui_;
  StagedDomain staged_;
};

}  // namespace quorvel
