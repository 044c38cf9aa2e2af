#pragma once
// The Planning Execution panel (Panel15): the planning type, the repetition of the
// planning, the monitors, the case-based and SQUIRE settings, and the "Run" and
// "Estimate" commands with their results.
//
// Every change of a control goes into the workspace's PlanningExecution through its
// interaction rules (a click on the type, the coupling of "Show Retrieval Time" and
// "Repeat automatically"), and the panel then shows what the workspace holds. "Run"
// and "Estimate" call the shell commands; the messages, the question and the
// monitors go through the workspace's ports, and the panel shows the labels the
// command left in PlanningResults.
#include <QWidget>
#include <functional>
#include <memory>

#include "ports/messages.h"
#include "shell/planning_run.h"

class QPlainTextEdit;

namespace Ui {
class PlanningExecutionPanel;
}

namespace quorvel {

class ClickLabel;
class CommandRunner;
class PanelFrame;
class RadioGroup;
class Workspace;

class PlanningExecutionPanel final : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls into the body of `frame` and puts " ? " (Label62) and "X"
  // (Button30) on its title bar.
  PlanningExecutionPanel(Workspace& ws, PanelFrame* frame);
  ~PlanningExecutionPanel() override;

  // Shows the workspace's settings in the controls (after openPlanningExecution, say).
  void showSettings();
  // Shows what the last command left: Label36, Label40, Label7 and the monitor.
  void showResults();

  // "Run" goes through `runner` when one is set (the main window's); without one
  // it runs on the calling thread.
  void setRunner(CommandRunner* runner) { runner_ = runner; }
  // The controls that write the workspace or start a command: none of them may act
  // while a command runs.
  QList<QWidget*> workspaceControls() const;

  void run();       // "Run" (Button31)
  void estimate();  // "Estimate" (Panel16)
  // "Pictures" beside the result: the last run's h profile and search progress in a
  // window of their own (objectName "runPictures"). Available once a run has a plan or
  // a search to show.
  void showPictures();
  bool busy() const { return busy_; }

  // Seams for the tests: called after every planning of a run.
  void setRunHooks(RunHooks hooks) { hooks_ = std::move(hooks); }

  PanelFrame* frame() const { return frame_; }
  QPlainTextEdit* monitor() const;

 signals:
  void helpRequested(const QString& fileName);
  // Button30: the panel hid itself; the problem panels go with it.
  void closed();
  // A run ended; `saveWanted` when the save question was answered Yes.
  void runFinished(bool completed, bool saveWanted);
  void estimateFinished();
  // "Create New Random States" (Button32).
  void randomStatesRequested();

 private:
  void typeClicked(int index);
  void showRetrievalTimeClicked(bool on);
  void repeatAutomaticallyClicked(bool on);

  std::unique_ptr<Ui::PlanningExecutionPanel> ui_;
  Workspace& ws_;
  PanelFrame* frame_;
  RunHooks hooks_;
  CommandRunner* runner_ = nullptr;
  bool busy_ = false;

  // Built in code into the form's placeholders.
  RadioGroup* type_ = nullptr;
  RadioGroup* monitor_ = nullptr;
  RadioGroup* similarity_ = nullptr;
};

// Messages that let the windows catch up before a message box or a question
// appears: a command that runs without returning to the event loop (a planning run)
// shows its labels before its result message, as the user reads them together.
class CatchUpMessages final : public Messages {
 public:
  explicit CatchUpMessages(Messages& inner) : inner_(inner) {}
  std::function<void()> beforeMessage;

  void show(const std::string& text) override;
  Answer ask(const std::string& text, Question kind) override;
  void beep(int times) override { inner_.beep(times); }

 private:
  Messages& inner_;
};

}  // namespace quorvel
