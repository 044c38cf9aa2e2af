#pragma once
// The Planning Setup panel (Panel17): the planner's options. Every change goes
// straight into the workspace's PlanningSetup; each run reads it from there. The
// panel's " ? " (Label61) asks for the help file "Plansetup.rtf", its "X" (Button25)
// hides it. The controls come from a form; the radio group is built in code into
// the form's placeholder.
#include <QWidget>
#include <memory>

namespace Ui {
class PlanningSetupPanel;
}

namespace quorvel {

class ClickLabel;
class PanelFrame;
class RadioGroup;
class Workspace;

class PlanningSetupPanel final : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls into the body of `frame` and puts " ? " and "X" on its title bar.
  PlanningSetupPanel(Workspace& ws, PanelFrame* frame);
  ~PlanningSetupPanel() override;

  // Shows the workspace's settings in the controls.
  void showSettings();
  PanelFrame* frame() const { return frame_; }

 signals:
  void helpRequested(const QString& fileName);

 private:
  void readHashKeyEdit();

  std::unique_ptr<Ui::PlanningSetupPanel> ui_;
  Workspace& ws_;
  PanelFrame* frame_;
  RadioGroup* adgFinal_;
};

}  // namespace quorvel
