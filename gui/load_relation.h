#pragma once
// The relation dialog (objectName "TLoadRelat", "Load Predicate Relation"): choose a relation file
// (*.rsd), see the domain it was written for (Edit1), and load it into the workspace
// ("OK") or empty the workspace's relation ("Clear Relation"). A file that cannot be
// read completely is refused and the relation in use stays as it was.
#include <filesystem>
#include <memory>

#include "load_file_dialog.h"

class QPushButton;

namespace Ui {
class TLoadRelat;
}

namespace quorvel {

class LoadRelationDialog final : public LoadFileDialog {
  Q_OBJECT
 public:
  LoadRelationDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~LoadRelationDialog() override;

  QPushButton* okButton() const;
  // What "Load" of the relation row does before showing the dialog: "OK" disabled,
  // the folder list at the loaded domain's case bases (where relation files are kept).
  void prepare();
  // A click on a file in the file list (FileListBox1Click).
  void chooseFile(const std::filesystem::path& file) override;
  // "OK" (Button1Click).
  void load();
  // "Clear Relation" (Button3Click).
  void clearRelation();

 signals:
  // The relation or its status row changed (loaded or cleared).
  void relationChanged();

 protected:
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<Ui::TLoadRelat> ui_;
  std::filesystem::path file_;
};

}  // namespace quorvel
