#pragma once
// The Planning Setup panel (Panel17): the planner's options. Every change goes
// straight into the workspace's PlanningSetup; each run reads it from there. The
// panel's " ? " (Label61) asks for the help file "Plansetup.rtf", its "X" (Button25)
// hides it.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

  // Shows the workspace's settings in the controls.
  void showSettings();
  PanelFrame* frame() const { return frame_; }

 signals:
  void helpRequested(const QString& fileName);

 private:
  void readHashKeyEdit();

  Workspace& ws_;
  PanelFrame* frame_;
  QCheckBox* goalOrdering_;
  QCheckBox* heuristicFinal_;
  QCheckBox* minhBfs_;
  QCheckBox* tryAllGroups_;
  QCheckBox* cutPlan_;
  QLineEdit* hashKey_;
  QLabel* hashKeyNote_;
  RadioGroup* adgFinal_;
};

}  // namespace quorvel
