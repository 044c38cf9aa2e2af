#pragma once
// The main window (objectName "TMainForm"): the holder of the workspace. Its status panel shows
// the four workspace items (domain, relation, problem, case base); its pictures are
// the main commands; its panels show the planning problem, the history report, the
// domain's features and the save panel. Every activation of the window runs the
// activation refresh (shell/activation.h) and applies what it decides.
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

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace quorvel {

class ClickLabel;
class CommandPictureWidget;
class CommandProgressPanel;
class CommandRunner;
class CompetencePanel;
class DomainFeaturesPanel;
class FileBrowser;
class FileSavePanel;
class HistoryPanel;
class ObjectGroupPanel;
class PanelFrame;
class PlanningSetupPanel;
class PreprocessingSign;
class ProblemPanel;
class RelationEditor;
class SeedingSetupPanel;
class StatusPanelWidget;
class ComparisonReportWindow;
class HelpWindow;
class SeedingProgressWindow;
class BuildCaseBaseDialog;
class ProgressWindow;
class LoadCaseBaseDialog;
class LoadDomainDialog;
class LoadProblemDialog;
class LoadRelationDialog;
class BatchTestWindow;
class CaseBaseInvestigationWindow;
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
  LoadDomainDialog* loadDomainDialog() const { return loadDomain_; }
  LoadProblemDialog* loadProbDialog() const { return loadProb_; }
  HelpWindow* helpWindow() const { return help_; }
  LoadCaseBaseDialog* loadCaseBaseDialog() const { return loadCB_; }
  CaseBaseInvestigationWindow* caseBrowser() const { return vercases_; }
  CompetencePanel* competencePanel() const { return competence_; }
  LoadRelationDialog* loadRelationDialog() const { return loadRelat_; }
  RelationEditor* relationEditor() const { return relationEditor_; }
  SeedingSetupPanel* seedingSetupPanel() const { return seedingSetup_; }
  // The general progress window and the seeding window.
  ProgressWindow* indicator() const { return indicator_; }
  SeedingProgressWindow* seedingWindow() const { return indicCB_; }
  // The batch test window and the comparison report window.
  BatchTestWindow* batchTestWindow() const { return testResult_; }
  ComparisonReportWindow* reportWindow() const { return form1_; }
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
  PlanningExecutionPanel* planningPanel() const { return exec_; }
  PlanningSetupPanel* planningSetupPanel() const { return setup_; }

  // How often the preprocessing sign has been shown.
  int preprocessingSignShows() const { return signShows_; }

  // Windows that later parts of the workbench provide; until one is set its command
  // says that it is not available.
  std::function<void()> openBatchTests;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  void buildMenu(QWidget* root);
  QWidget* buildDesk(QWidget* root);
  void buildStatusPanel(QWidget* root);
  void buildPanels();
  void placePanels();
  void applyView(const ActivationView& v);
  // The commands and pictures that the workspace's state makes available.
  void applyAvailability(const ActivationView& v);
  // The same, decided again after a change inside the main window.
  void refreshAvailability();
  void guardWhileBusy();
  void setPicture(CommandPictureWidget* picture, QLabel* label, const CommandPicture& state);
  void notAvailable(const QString& what);
  void showPreprocessingSign(bool on);
  void onPlanningFinished(bool saveWanted);
  void onActionClicked(int row);
  void onGroupChosen(int index);
  void openSaveMode(SaveMode mode);
  void onCaseBaseChanged();
  void onRelationChanged();
  void onPredicateClicked(int row);
  void onSaveOk();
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
  int signShows_ = 0;

  QWidget* desk_ = nullptr;
  // Status panel.
  PanelFrame* status_ = nullptr;
  StatusPanelWidget* statusBody_ = nullptr;
  QPushButton* button26_ = nullptr;
  QPushButton* button19_ = nullptr;
  QPushButton* button48_ = nullptr;
  QPushButton* button41_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button53_ = nullptr;
  QPushButton* buildButton_ = nullptr;  // "Build from problems…"
  // Pictures.
  CommandPictureWidget* image4_ = nullptr;
  CommandPictureWidget* image1_ = nullptr;
  CommandPictureWidget* image3_ = nullptr;
  QLabel* label100_ = nullptr;
  QLabel* label98_ = nullptr;
  QLabel* label99_ = nullptr;
  // Panels over the desk.
  PanelFrame* panel15_ = nullptr;
  PlanningExecutionPanel* exec_ = nullptr;
  PanelFrame* pState_ = nullptr;
  QFrame* pStateS_ = nullptr;
  ProblemPanel* problem_ = nullptr;
  PanelFrame* pHist_ = nullptr;
  HistoryPanel* history_ = nullptr;
  PanelFrame* panel17_ = nullptr;
  PlanningSetupPanel* setup_ = nullptr;
  PanelFrame* panel20_ = nullptr;
  SeedingSetupPanel* seedingSetup_ = nullptr;
  PanelFrame* panel5_ = nullptr;
  RelationEditor* relationEditor_ = nullptr;
  PanelFrame* panel2_ = nullptr;
  PanelFrame* panel1_ = nullptr;
  DomainFeaturesPanel* features_ = nullptr;
  PanelFrame* panel19_ = nullptr;
  ObjectGroupPanel* objectGroup_ = nullptr;
  PanelFrame* panel18_ = nullptr;
  FileSavePanel* fileSave_ = nullptr;
  PanelFrame* panel24_ = nullptr;
  CompetencePanel* competence_ = nullptr;
  PreprocessingSign* sign_ = nullptr;
  // Windows.
  LoadProblemDialog* loadProb_ = nullptr;
  LoadDomainDialog* loadDomain_ = nullptr;
  HelpWindow* help_ = nullptr;
  LoadCaseBaseDialog* loadCB_ = nullptr;
  CaseBaseInvestigationWindow* vercases_ = nullptr;
  LoadRelationDialog* loadRelat_ = nullptr;
  ProgressWindow* indicator_ = nullptr;
  SeedingProgressWindow* indicCB_ = nullptr;
  BatchTestWindow* testResult_ = nullptr;
  ComparisonReportWindow* form1_ = nullptr;
  BuildCaseBaseDialog* buildCB_ = nullptr;
  CommandProgressPanel* progressPanel_ = nullptr;
  // Last, so that it goes first: a running command still uses the workspace.
  std::unique_ptr<CommandRunner> runner_;
};

}  // namespace quorvel
