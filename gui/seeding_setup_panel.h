#pragma once
// The seeding setup panel, Panel20 ("CASE BASE  SEEDING - Setup"): when seeding stops
// (a number of cases or a share of footprint cases), whether case competence is
// considered and with which similarity limit, the reduction after seeding, the
// history and the goals' relevant-only option. Every change goes into the
// workspace's SeedingSetup through its panel events, and the panel then shows what
// the workspace holds. "Seeding" asks the main window to run the command.
#include <QWidget>
#include <memory>

class QLineEdit;

namespace Ui {
class SeedingSetupPanel;
}

namespace quorvel {

class PanelFrame;
class RadioGroup;
class Workspace;

class SeedingSetupPanel final : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls into the body of `frame` and puts " ? " (Label63) on its title bar.
  SeedingSetupPanel(Workspace& ws, PanelFrame* frame);
  ~SeedingSetupPanel() override;

  // Shows the workspace's setup in the controls.
  void showSettings();
  // The controls that write the workspace or start a command.
  QList<QWidget*> workspaceControls() const;

 signals:
  void helpRequested(const QString& fileName);
  // "Seeding" (Button44).
  void seedingRequested();

 private:
  std::unique_ptr<Ui::SeedingSetupPanel> ui_;
  Workspace& ws_;
  PanelFrame* frame_;
  RadioGroup* reduction_ = nullptr;
};

}  // namespace quorvel
