#pragma once
// The body of the competence panel (Panel24): the competence limit (Edit19) and
// "Recalc. Competence" (Button51), the footprint and minimal-injury reductions
// (Button37, Edit18, Button38) with "Create New CB" (Button47), and the condition
// report (Memo3). Recalculation, footprint and minimal injury run on the command
// runner; a cancelled command leaves the case base as it was.
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace Ui {
class CompetencePanel;
}

namespace quorvel {

class CommandRunner;
class Workspace;

class CompetencePanel final : public QWidget {
  Q_OBJECT
 public:
  explicit CompetencePanel(Workspace& ws, QWidget* parent = nullptr);
  ~CompetencePanel() override;

  // Without a runner the commands run at once on the calling thread.
  void setRunner(CommandRunner* runner) { runner_ = runner; }
  // "Redef. Competence": the condition report into Memo3 and the panel's settings.
  void showReport();
  void recalc();       // "Recalc. Competence"
  void footprint();    // "Apply Footprint"
  void minInjury();    // "Apply Min-Injury"
  void createNewCB();  // "Create New CB"
  // "Pictures": a window with the competence bars and the ADG heat map of the case
  // base as it is now; a case base without competence data has none (a message says so).
  void showPictures();
  // The controls that read or change the workspace (disabled while a command runs).
  QList<QWidget*> workspaceControls() const;

 signals:
  // The case base changed (its cases or its count).
  void caseBaseChanged();

 private:
  using Command = bool (*)(Workspace&);
  void run(const QString& caption, Command command);
  void present(bool changed);

  std::unique_ptr<Ui::CompetencePanel> ui_;
  Workspace& ws_;
  CommandRunner* runner_ = nullptr;
};

}  // namespace quorvel
