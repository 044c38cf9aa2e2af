#pragma once
// The main window (objectName "TMainForm"): the holder of the workspace and the composition
// root of the workbench. It makes the workspace's ports and the command runner,
// the desk with its pictures and panels (desk_controller.h), the status panel
// (status_panel_controller.h), the save panel's saves (save_controller.h) and the
// other windows, and wires them to each other. Every activation of the window runs
// the activation refresh (shell/activation.h) and applies what it decides.
#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "gui_ports.h"
#include "planning_execution_panel.h"
#include "ports/clock.h"
#include "ports/random.h"
#include "shell/activation.h"
#include "shell/save_panel.h"

class QPrinter;

namespace quorvel {

class BatchTestWindow;
class BuildCaseBaseDialog;
class CaseBaseInvestigationWindow;
class CommandProgressPanel;
class CommandRunner;
class ComparisonReportWindow;
class CompetencePanel;
class DeskController;
class HelpWindow;
class LoadCaseBaseDialog;
class LoadDomainDialog;
class LoadProblemDialog;
class LoadRelationDialog;
class PlanningSetupPanel;
class ProgressWindow;
class RelationEditor;
class SaveController;
class SeedingProgressWindow;
class SeedingSetupPanel;
class StatusPanelController;
class Workspace;

struct MainFormOptions {
  // The folder below which DOMAINS, PROBLEMS, CASEBASES and HELP are found; empty
  // means the program's own folder.
  std::filesystem::path programFolder;
  // Answers the memory status query; empty means the operating system.
  std::function<MemoryStatus()> memory;
  // The clock of the planning runs; empty means the system clock. The tests pass a
  // fake one, so that a planning "takes" a known time.
  Clock* clock = nullptr;
};

class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  // `messages` shows the message boxes and answers the questions of every command;
  // the tests pass one that records them.
  explicit MainWindow(Messages& messages, MainFormOptions options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  Workspace& workspace() { return *ws_; }
  const std::filesystem::path& programFolder() const { return programFolder_; }
  LoadDomainDialog* loadDomainDialog() const { return loadDomainDialog_; }
  LoadProblemDialog* loadProbDialog() const { return loadProblemDialog_; }
  HelpWindow* helpWindow() const { return helpWindow_; }
  LoadCaseBaseDialog* loadCaseBaseDialog() const { return loadCaseBaseDialog_; }
  CaseBaseInvestigationWindow* caseBrowser() const { return caseBaseWindow_; }
  CompetencePanel* competencePanel() const;
  LoadRelationDialog* loadRelationDialog() const { return loadRelationDialog_; }
  RelationEditor* relationEditor() const;
  SeedingSetupPanel* seedingSetupPanel() const;
  // The general progress window and the seeding window.
  ProgressWindow* indicator() const { return progressWindow_; }
  SeedingProgressWindow* seedingWindow() const { return seedingWindow_; }
  // The batch test window and the comparison report window.
  BatchTestWindow* batchTestWindow() const { return batchTestWindow_; }
  ComparisonReportWindow* reportWindow() const { return reportWindow_; }
  // Runs the long commands (preprocessing, planning) off the GUI thread.
  CommandRunner* commandRunner() const { return runner_.get(); }

  // The activation refresh, applied to the window. Runs on every activation.
  // When deferred work (propagation, preprocessing) is pending, it runs on the
  // command runner and the view is applied when it is done; a refresh asked for
  // while a command runs follows that command.
  void refreshOnActivation();
  // Shows the status rows, ProbName and the problem memos as the workspace holds them.
  void refreshStatusPanel();
  // Opens a help file of the HELP folder in the help window.
  bool showHelp(const QString& fileName);
  // Prints the history report on `printer` under the document title "Hist Report".
  void printHist(QPrinter& printer);
  // Loads a domain file and a problem file as the dialogs do (the start option --load).
  bool loadFiles(const std::filesystem::path& domainFile, const std::filesystem::path& problemFile);
  // The save panel: shows what the workspace's save panel holds.
  void showSavePanel();
  // A click on the available "Planning" picture (Image4).
  void openPlanningPanel();
  // "Planning Setup" in the menu bar (Label47).
  void openPlanningSetup();
  // A click on the available "Seeding" picture (Image1): the seeding setup panel.
  void openSeedingSetup();
  // "Create New Random States" (Button32 of the planning panel).
  void createRandomStates();
  // "Seeding" (Button44 of the seeding setup panel).
  void startSeeding();
  PlanningExecutionPanel* planningPanel() const;
  PlanningSetupPanel* planningSetupPanel() const;

  // How often the preprocessing sign has been shown.
  int preprocessingSignShows() const;

  // Windows that later parts of the workbench provide; until one is set its command
  // says that it is not available.
  std::function<void()> openBatchTests;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  QWidget* buildBody();
  void buildMenu(QWidget* root);
  void wireDesk();
  void createWindows();
  void wireWindows();
  void wireStatusPanel();
  void applyView(const ActivationView& v);
  // The commands and pictures that the workspace's state makes available.
  void applyAvailability(const ActivationView& v);
  // The same, decided again after a change inside the main window.
  void refreshAvailability();
  void guardWhileBusy();
  void notAvailable(const QString& what);
  void onPlanningFinished(bool saveWanted);
  void onActionClicked(int row);
  void onDomainLoaded();
  void onCaseBaseChanged();
  void onRelationChanged();
  // Puts a top-level window of the workbench over the middle of the main window.
  void centreOver(QWidget* w);
  // A batch or comparison command of the batch window ended.
  void onBatchFinished(bool comparison);

  Messages& messages_;
  // The workspace's messages: before a box appears during a run, the planning
  // panel shows what the run has done so far.
  CatchUpMessages catchUp_;
  WidgetTrace trace_;
  WidgetProgress progress_;
  SystemClock clock_;
  MersenneRandom random_;
  // What the workspace's commands talk to, from whichever thread they run on.
  GuiThreadPorts threadPorts_;
  std::unique_ptr<Workspace> ws_;
  std::filesystem::path programFolder_;
  std::function<MemoryStatus()> memory_;
  bool refreshing_ = false;
  bool refreshAgain_ = false;

  DeskController* desk_ = nullptr;
  StatusPanelController* status_ = nullptr;
  SaveController* saves_ = nullptr;
  // The other windows, created hidden.
  LoadProblemDialog* loadProblemDialog_ = nullptr;
  LoadDomainDialog* loadDomainDialog_ = nullptr;
  HelpWindow* helpWindow_ = nullptr;
  LoadCaseBaseDialog* loadCaseBaseDialog_ = nullptr;
  CaseBaseInvestigationWindow* caseBaseWindow_ = nullptr;
  LoadRelationDialog* loadRelationDialog_ = nullptr;
  ProgressWindow* progressWindow_ = nullptr;
  SeedingProgressWindow* seedingWindow_ = nullptr;
  BatchTestWindow* batchTestWindow_ = nullptr;
  ComparisonReportWindow* reportWindow_ = nullptr;
  BuildCaseBaseDialog* buildCaseBaseDialog_ = nullptr;
  CommandProgressPanel* progressPanel_ = nullptr;
  // Last, so that it goes first: a running command still uses the workspace.
  std::unique_ptr<CommandRunner> runner_;
};

}  // namespace quorvel
