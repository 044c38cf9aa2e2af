/*
 * Builds and wires the workbench's main window, which holds the workspace and routes every user
 * request that reads or changes it. The constructor creates the menu strip, the desk and the
 * status panel first, then the hidden dialogs and windows, connects their signals to the handlers
 * below, and registers every control that touches the workspace with the command runner so it is
 * disabled while a command runs. Long work (preprocessing, random states) runs on the runner's
 * worker thread; its messages, trace and progress reach the GUI through the thread ports. Handlers
 * that change the workspace end by refreshing the status panel and, where the availability may
 * change, by starting an activation refresh.
 */
#include "main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <optional>

#include "build_case_base_dialog.h"
#include "case_browser.h"
#include "command_picture.h"
#include "command_progress_panel.h"
#include "command_runner.h"
#include "comparison_report.h"
#include "competence_panel.h"
#include "desk_controller.h"
#include "domain_features_panel.h"
#include "file_browser.h"
#include "help_window.h"
#include "history_panel.h"
#include "indicator.h"
#include "load_case_base.h"
#include "load_domain.h"
#include "load_prob.h"
#include "load_relation.h"
#include "menu_strip.h"
#include "panel_frame.h"
#include "planning_execution_panel.h"
#include "planning_setup_panel.h"
#include "relation_editor.h"
#include "save_controller.h"
#include "seeding_setup_panel.h"
#include "seeding_window.h"
#include "shell/load_commands.h"
#include "shell/seeding_commands.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"
#include "status_panel_controller.h"
#include "test_result.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Converts a standard string to a QString; used for captions computed by the workspace.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Shows a top-level window of the workbench in front, with the focus.
void bringUp(QWidget* w) {
  // Showing alone would leave a window that was already open behind the main window; raise and
  // activate bring it in front with the focus.
  w->show();
  w->raise();
  w->activateWindow();
}

// The sheet is set on the root widget, so it reaches every widget below it; rules match either an
// object name (MenuStrip, PStateS, SIGN) or a dynamic property such as quorvelPanel="true", which
// the widgets have to carry for the rule to apply.
const char* kStyle = R"(
QWidget#MenuStrip { background: #0e1c36; }
QLabel[quorvelMenu="true"] { color: #dfe7f5; padding: 4px 12px; }
QLabel[quorvelMenu="true"]:hover { color: #ffffff; background: #2c4a78; }
QFrame[quorvelPanel="true"] { background: #f3f5f9; border: 1px solid #7d8ca6; }
QWidget[quorvelTitleBar="true"] { background: #2c4a78; border: none; }
QLabel[quorvelTitle="true"] { color: white; font-weight: bold; }
QLabel[quorvelHelp="true"] { color: #ffe680; font-weight: bold; padding: 0 6px; }
QFrame#PStateS { background: rgba(0, 0, 0, 90); border: none; }
QFrame#SIGN { background: #fff8d8; border: 3px solid #d00000; }
)";

}  // namespace

// The workspace talks to the GUI only through the thread ports: messages pass through catchUp_,
// and a clock given in the options replaces the window's own clock, which lets a caller fix the
// time.
MainWindow::MainWindow(Messages& messages, MainFormOptions options, QWidget* parent)
    : QMainWindow(parent),
      messages_(messages),
      catchUp_(messages),
      threadPorts_(catchUp_, trace_, progress_),
      ws_(std::make_unique<Workspace>(Ports{threadPorts_.messages(), threadPorts_.trace(),
                                            threadPorts_.progress(), options.clock ? *options.clock : clock_,
                                            random_})),
      programFolder_(options.programFolder),
      memory_(options.memory ? std::move(options.memory) : std::function<MemoryStatus()>(queryMemoryStatus)) {
  // Without a folder in the options, the help files, examples and PROBLEMS folder are looked for
  // beside the executable.
  if (programFolder_.empty()) programFolder_ = fs::path(QCoreApplication::applicationDirPath().toStdString());
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(QStringLiteral("Case-Based Planning "));
  // The runner reports through the same channel and messages as the workspace, and the progress
  // gauge checks the runner's token, so cancelling a command also stops the progress the workspace
  // reports.
  runner_ = std::make_unique<CommandRunner>();
  runner_->setChannel(threadPorts_.channel());
  runner_->setMessages(&threadPorts_.messages());
  threadPorts_.progress().setCancelToken(&runner_->token());
  // Called on the worker during preprocessing: the sign is shown by the GUI thread,
  // and the preprocessing goes on once it is on screen.
  ws_->preprocessingSign = [this](bool on) {
    // runAndWait blocks the worker until the GUI thread has run the lambda, so preprocessing
    // resumes only once the sign is actually shown or hidden.
    threadPorts_.runAndWait([this, on] { desk_->showPreprocessingSign(on); });
  };
  // Before a message of a running plan is shown, the planning panel shows its partial results and
  // the status panel is brought up to date, so the box appears over a window that matches it.
  catchUp_.beforeMessage = [this] {
    if (desk_ && desk_->planningPanel() && desk_->planningPanel()->busy()) {
      desk_->planningPanel()->showResults();
      refreshStatusPanel();
    }
  };

  // Order matters: buildBody creates desk_, status_ and saves_, which the trace, the windows and
  // the busy guard all use, and guardWhileBusy needs the dialogs made by createWindows.
  setCentralWidget(buildBody());
  trace_.attach(desk_->historyPanel()->report(), this);
  createWindows();
  wireWindows();
  wireStatusPanel();
  guardWhileBusy();
  batchTestWindow_->setRunner(runner_.get());

  resize(1240, 800);
  setMinimumSize(1100, 720);
  refreshStatusPanel();
}

// Runs in reverse of the set-up: the runner goes before the editor and the sign callback are let
// go, so no command still running can reach them.
MainWindow::~MainWindow() {
  // A command parked on a question is answered at once, so the runner can wait for it.
  threadPorts_.shutDown();
  runner_.reset();
  desk_->relationEditor()->forget();
  // The callback captures this and calls into desk_; clearing it means the workspace can no longer
  // reach the window once it is gone.
  ws_->preprocessingSign = nullptr;
}

// These accessors forward to the desk controller, which owns the panels.
CompetencePanel* MainWindow::competencePanel() const { return desk_->competencePanel(); }
RelationEditor* MainWindow::relationEditor() const { return desk_->relationEditor(); }
SeedingSetupPanel* MainWindow::seedingSetupPanel() const { return desk_->seedingSetupPanel(); }
PlanningExecutionPanel* MainWindow::planningPanel() const { return desk_->planningPanel(); }
PlanningSetupPanel* MainWindow::planningSetupPanel() const { return desk_->planningSetupPanel(); }
int MainWindow::preprocessingSignShows() const { return desk_->preprocessingSignShows(); }

// The menu bar over the desk and the status panel beside it.
QWidget* MainWindow::buildBody() {
  // The root holds a vertical layout: the menu strip on top, then a horizontal row with the desk
  // stretched and the status frame at its natural width.
  auto* root = new QWidget(this);
  root->setStyleSheet(QString::fromLatin1(kStyle));
  auto* rootLayout = new QVBoxLayout(root);
  rootLayout->setContentsMargins(0, 0, 0, 0);
  rootLayout->setSpacing(0);
  buildMenu(root);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  desk_ = new DeskController(*ws_, programFolder_, root, this);
  body->addWidget(desk_->desk(), 1);
  status_ = new StatusPanelController(*ws_, root, this);
  body->addWidget(status_->frame());
  rootLayout->addLayout(body, 1);
  // Panels are added once the desk is in its layout; the save controller uses the desk's save
  // frame and file-save panel, so it is made afterwards, and wireDesk last because it connects to
  // all of these.
  desk_->addPanels();
  saves_ = new SaveController(*ws_, desk_->saveFrame(), desk_->fileSavePanel(), this);
  wireDesk();
  return root;
}

// The strip is added to the root's layout before the body row, which places it at the top.
void MainWindow::buildMenu(QWidget* root) {
  auto* strip = new MenuStrip(root);
  root->layout()->addWidget(strip);
  connect(strip, &MenuStrip::aboutClicked, this, [this] { desk_->openAbout(); });
  connect(strip, &MenuStrip::helpClicked, this, [this] { showHelp(QStringLiteral("General.rtf")); });
  connect(strip, &MenuStrip::planningSetupClicked, this, &MainWindow::openPlanningSetup);
  connect(strip, &MenuStrip::statusClicked, this, [this] { status_->show(); });
}

// What the pictures and the panels over the desk ask of the window.
void MainWindow::wireDesk() {
  // Clicks on the desk's pictures open the planning panel, the seeding setup or the batch tests.
  connect(desk_, &DeskController::planningPictureClicked, this, &MainWindow::openPlanningPanel);
  connect(desk_, &DeskController::seedingPictureClicked, this, &MainWindow::openSeedingSetup);
  // openBatchTests is assigned later in wireWindows; because the lambda tests it at click time, an
  // unset function shows the not-available message instead of failing.
  connect(desk_, &DeskController::batchTestPictureClicked, this, [this] {
    if (openBatchTests)
      openBatchTests();
    else
      notAvailable(QStringLiteral("The batch test window"));
  });
  PlanningExecutionPanel* planning = desk_->planningPanel();
  connect(planning, &PlanningExecutionPanel::helpRequested, this, &MainWindow::showHelp);
  // The first argument of runFinished is not used here; only whether a save was asked for matters.
  connect(planning, &PlanningExecutionPanel::runFinished, this,
          [this](bool, bool saveWanted) { onPlanningFinished(saveWanted); });
  connect(planning, &PlanningExecutionPanel::estimateFinished, this, [this] { onPlanningFinished(false); });
  connect(planning, &PlanningExecutionPanel::randomStatesRequested, this, &MainWindow::createRandomStates);
  // The history report is printed only when the print dialog is accepted; cancelling prints
  // nothing.
  connect(desk_->historyPanel(), &HistoryPanel::printRequested, this, [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printHist(printer);
  });
  connect(desk_->planningSetupPanel(), &PlanningSetupPanel::helpRequested, this, &MainWindow::showHelp);
  connect(desk_->seedingSetupPanel(), &SeedingSetupPanel::helpRequested, this, &MainWindow::showHelp);
  connect(desk_->seedingSetupPanel(), &SeedingSetupPanel::seedingRequested, this, &MainWindow::startSeeding);
  connect(desk_->relationEditor(), &RelationEditor::helpRequested, this, &MainWindow::showHelp);
  // An edited relation can change which commands may run, so only the availability is recomputed,
  // without a full refresh.
  connect(desk_->relationEditor(), &RelationEditor::relationEdited, this, &MainWindow::refreshAvailability);
  connect(desk_->featuresPanel(), &DomainFeaturesPanel::actionClicked, this, &MainWindow::onActionClicked);
  connect(desk_->competencePanel(), &CompetencePanel::caseBaseChanged, this, &MainWindow::onCaseBaseChanged);
  connect(saves_, &SaveController::saveEnded, this, &MainWindow::refreshStatusPanel);
  connect(saves_, &SaveController::relationSaved, this, &MainWindow::onRelationChanged);
}

// The other windows, created hidden.
void MainWindow::createWindows() {
  // All are children of this window and start hidden; they are shown through bringUp or their own
  // handlers.
  seedingWindow_ = new SeedingProgressWindow(*ws_, this);
  loadProblemDialog_ = new LoadProblemDialog(*ws_, programFolder_, this);
  loadDomainDialog_ = new LoadDomainDialog(*ws_, programFolder_, this);
  helpWindow_ = new HelpWindow(messages_, this);
  loadCaseBaseDialog_ = new LoadCaseBaseDialog(*ws_, programFolder_, this);
  caseBaseWindow_ = new CaseBaseInvestigationWindow(*ws_, programFolder_, this);
  progressWindow_ = new ProgressWindow(threadPorts_.channel(), this);
  loadRelationDialog_ = new LoadRelationDialog(*ws_, programFolder_, this);
  batchTestWindow_ = new BatchTestWindow(*ws_, programFolder_, this);
  // The report window gets a function rather than a folder, so it always reads the batch window's
  // current output folder.
  reportWindow_ = new ComparisonReportWindow(
      messages_, [this] { return batchTestWindow_->outputBrowser()->folder(); }, this);
  batchTestWindow_->setReportWindow(reportWindow_);
  buildCaseBaseDialog_ = new BuildCaseBaseDialog(*ws_, this);
  // The build dialog starts with both of its folders set to the PROBLEMS folder under the program
  // folder.
  const QString problems = QString::fromStdString((programFolder_ / "PROBLEMS").string());
  buildCaseBaseDialog_->setFolders(problems, problems);
}

void MainWindow::wireWindows() {
  connect(batchTestWindow_, &BatchTestWindow::helpRequested, this, &MainWindow::showHelp);
  connect(reportWindow_, &ComparisonReportWindow::helpRequested, this, &MainWindow::showHelp);
  connect(batchTestWindow_, &BatchTestWindow::commandFinished, this, &MainWindow::onBatchFinished);
  // Set here, after the batch window exists, since the desk handler above calls it.
  openBatchTests = [this] { bringUp(batchTestWindow_); };
  connect(loadCaseBaseDialog_, &LoadCaseBaseDialog::caseBaseLoaded, this, &MainWindow::onCaseBaseChanged);
  connect(loadRelationDialog_, &LoadRelationDialog::relationChanged, this, &MainWindow::onRelationChanged);
  connect(seedingWindow_, &SeedingProgressWindow::closed, this, &MainWindow::onCaseBaseChanged);
  connect(buildCaseBaseDialog_, &BuildCaseBaseDialog::caseBaseBuilt, this, &MainWindow::onCaseBaseChanged);
  connect(buildCaseBaseDialog_, &BuildCaseBaseDialog::helpRequested, this, &MainWindow::showHelp);
  // A loaded domain needs more than a status refresh: onDomainLoaded repoints the loaders and
  // closes the relation editor.
  connect(loadDomainDialog_, &LoadDomainDialog::domainLoaded, this, &MainWindow::onDomainLoaded);
  connect(loadProblemDialog_, &LoadProblemDialog::problemChanged, this, &MainWindow::refreshStatusPanel);
}

// The buttons of the status panel open the dialogs and panels of their rows.
void MainWindow::wireStatusPanel() {
  // The load button starts disabled on each opening, so nothing is loaded before a file is chosen
  // anew in the dialog.
  connect(status_, &StatusPanelController::loadDomainClicked, this, [this] {
    loadDomainDialog_->loadButton()->setEnabled(false);
    bringUp(loadDomainDialog_);
  });
  connect(status_, &StatusPanelController::loadProblemClicked, this, [this] {
    loadProblemDialog_->loadButton()->setEnabled(false);
    bringUp(loadProblemDialog_);
  });
  connect(status_, &StatusPanelController::domainFeaturesClicked, this,
          [this] { desk_->openDomainFeatures(); });
  connect(status_, &StatusPanelController::loadRelationClicked, this, [this] {
    // The relation and case-base dialogs are prepared before they are shown; the case-base window
    // is activated before it appears.
    loadRelationDialog_->prepare();
    bringUp(loadRelationDialog_);
  });
  connect(status_, &StatusPanelController::loadCaseBaseClicked, this, [this] {
    loadCaseBaseDialog_->prepare();
    bringUp(loadCaseBaseDialog_);
  });
  connect(status_, &StatusPanelController::viewCaseBaseClicked, this, [this] {
    caseBaseWindow_->activate();
    bringUp(caseBaseWindow_);
  });
  connect(status_, &StatusPanelController::buildCaseBaseClicked, this,
          [this] { bringUp(buildCaseBaseDialog_); });
  connect(status_, &StatusPanelController::competenceClicked, this, [this] { desk_->openCompetence(); });
  // One save controller serves both saves; the mode picks what is written.
  connect(status_, &StatusPanelController::saveRelationClicked, this,
          [this] { saves_->openFor(SaveMode::Relation); });
  connect(status_, &StatusPanelController::saveCaseBaseClicked, this,
          [this] { saves_->openFor(SaveMode::CaseBase); });
}

// While a command runs, the workspace is the command's: nothing that reads or
// writes it may act.
void MainWindow::guardWhileBusy() {
  // The progress panel lies over the desk and shows the gauge and label of the progress port while
  // a command runs.
  progressPanel_ = new CommandProgressPanel(desk_->desk());
  runner_->setProgressPanel(progressPanel_);
  progress_.attach(progressPanel_->gauge(), progressPanel_->progressLabel());
  for (QWidget* w : status_->workspaceButtons()) runner_->disableWhileBusy(w);
  // "OK" of the save panel and "Create New Random States" of the planning panel.
  for (const char* name : {"Button42", "Button32"})
    runner_->disableWhileBusy(findChild<QPushButton*>(QString::fromLatin1(name)));
  // Whole dialogs and windows are disabled as well as single buttons, so none of them can load
  // into the workspace during a command.
  for (QWidget* w : std::initializer_list<QWidget*>{
           desk_->planningPicture(), desk_->seedingPicture(), desk_->batchTestPicture(),
           desk_->planningSetupPanel(), loadDomainDialog_, loadProblemDialog_, loadCaseBaseDialog_,
           caseBaseWindow_, loadRelationDialog_})
    runner_->disableWhileBusy(w);
  for (QWidget* w : desk_->featuresPanel()->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : desk_->planningPanel()->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : desk_->competencePanel()->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : desk_->relationEditor()->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : desk_->seedingSetupPanel()->workspaceControls()) runner_->disableWhileBusy(w);
  // A refresh asked for while busy was only noted in refreshAgain_; it runs when the runner
  // becomes idle, once, and the flag is cleared first so that refresh can note another.
  connect(runner_.get(), &CommandRunner::busyChanged, this, [this](bool busy) {
    if (!busy && refreshAgain_) {
      refreshAgain_ = false;
      refreshOnActivation();
    }
  });
  // Each window that starts commands gets the same runner, so at most one command at a time holds
  // the workspace.
  desk_->planningPanel()->setRunner(runner_.get());
  loadCaseBaseDialog_->setRunner(runner_.get());
  caseBaseWindow_->setRunner(runner_.get());
  loadCaseBaseDialog_->followProgress(progressPanel_->gauge(), progressPanel_->progressLabel());
  desk_->competencePanel()->setRunner(runner_.get());
  seedingWindow_->setRunner(runner_.get());
  buildCaseBaseDialog_->setRunner(runner_.get());
  saves_->setRunner(runner_.get());
  desk_->setProgressPanel(progressPanel_);
}

// Each time the window becomes active, the availability is recomputed, as the files or the
// workspace may have changed meanwhile.
void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) refreshOnActivation();
}

void MainWindow::refreshOnActivation() {
  // A message box shown during the refresh (a preprocessing error, say) takes the
  // activation away and gives it back: that must not start a second refresh.
  if (refreshing_) return;
  // While a command holds the workspace the refresh cannot read it; it is noted and run when the
  // runner goes idle.
  if (runner_->busy()) {
    refreshAgain_ = true;
    return;
  }
  refreshing_ = true;
  // With preprocessing done and no propagation pending, the refresh is cheap and runs at once on
  // the GUI thread; otherwise it runs on the runner, where it may preprocess.
  if (!ws_->grounding.propagationPending && ws_->grounding.preprocessDone) {
    applyView(activationRefresh(*ws_, memory_));
    refreshing_ = false;
    return;
  }
  // A refresh that stopped on an internal error has no view: the window then shows
  // what the workspace holds, which the failed refresh left as it was.
  const bool started = runner_->startFor<std::optional<ActivationView>>(
      tr("Preprocessing"),
      [this](const CancelToken&) { return std::optional<ActivationView>(activationRefresh(*ws_, memory_)); },
      [this](std::optional<ActivationView> v, bool) {
        // An empty result leaves the domain lists and caption as they were and recomputes only the
        // availability and the status.
        if (v) {
          applyView(*v);
        } else {
          refreshAvailability();
          refreshStatusPanel();
        }
        // The guard is cleared only when the command ends, so activations during the preprocessing
        // start nothing.
        refreshing_ = false;
      },
      std::nullopt);
  // When the runner refuses to start, no completion will clear the guard, so it is cleared here;
  // otherwise every later refresh would return at once.
  if (!started) refreshing_ = false;
}

void MainWindow::applyView(const ActivationView& v) {
  // Caption and domain lists are replaced only when the refresh rebuilt them; the memory report
  // and the availability are shown on every refresh.
  if (v.domainListsRefreshed) {
    setWindowTitle(qs(v.caption));
    desk_->featuresPanel()->showDomain(v.actList, v.groupList, v.predList);
  }
  status_->showReports(v.memoryReport);
  applyAvailability(v);
  refreshStatusPanel();
}

void MainWindow::applyAvailability(const ActivationView& v) {
  status_->showAvailability(v);
  desk_->showPictures(v);
}

// Recomputes availability from the workspace without preprocessing and without a memory report, so
// it can run at any time on the GUI thread.
void MainWindow::refreshAvailability() {
  ActivationView v;
  decideAvailability(*ws_, v);
  applyAvailability(v);
}

// The status panel's refresh returns the problem to show, which the desk then displays.
void MainWindow::refreshStatusPanel() { desk_->showProblem(status_->refresh()); }

void MainWindow::notAvailable(const QString& what) {
  messages_.show((what + QStringLiteral(" is not available in this version.")).toStdString());
}

// Returns what the help window reports for the file, looked up under the program folder; the
// command-line picture of a help file stops when this is false.
bool MainWindow::showHelp(const QString& fileName) {
  return helpWindow_->showFile(helpFilePath(programFolder_, fileName.toStdString()));
}

void MainWindow::printHist(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Hist Report"));
  desk_->historyPanel()->report()->document()->print(&printer);
}

// The workspace is prepared for execution before the panel shows its settings, so the settings and
// the status row reflect the prepared state.
void MainWindow::openPlanningPanel() {
  openPlanningExecution(*ws_);
  desk_->planningPanel()->showSettings();
  refreshStatusPanel();
  desk_->showPlanningPanel();
}

void MainWindow::openPlanningSetup() { desk_->openPlanningSetup(); }

void MainWindow::openSeedingSetup() { desk_->openSeedingSetup(); }

void MainWindow::showSavePanel() { saves_->showPanel(); }

// After "Run" or "Estimate": the problem panel, the history report when the monitor
// wrote to it, and the save panel when the solution is to be saved. The save panel
// comes last so that the history report does not cover it.
void MainWindow::onPlanningFinished(bool saveWanted) {
  // Without saveWanted, as after an estimate, the save panel stays closed even when the workspace
  // marks it visible.
  refreshStatusPanel();
  if (ws_->results.planning.histShown) desk_->showHistory();
  if (saveWanted && ws_->savePanel.visible) showSavePanel();
}

void MainWindow::onActionClicked(int row) {
  // A negative row means no action was picked, and nothing is shown.
  if (row < 0) return;
  desk_->featuresPanel()->resetAfterAction();
  // Rows count from 0 and actions from 1: row 0 asks for the text of action 1; an empty text shows
  // no message.
  const std::string text = loadedActionText(ws_->domain.model, row + 1);
  if (!text.empty()) messages_.show(text);
}

// A new domain: the loaders point at its folders, and the relation editor, which
// showed a predicate of the domain that was replaced, closes.
void MainWindow::onDomainLoaded() {
  // The problem dialog and batch window move to the new domain's folders; the editor's predicate
  // belonged to the old domain.
  loadProblemDialog_->pointAtProblems();
  batchTestWindow_->pointAtWorkingDirs();
  desk_->forgetRelation();
  refreshStatusPanel();
}

bool MainWindow::loadFiles(const fs::path& domainFile, const fs::path& problemFile) {
  // Refused while a command runs, since the commits below write the workspace directly.
  if (runner_->busy()) return false;
  const StagedDomain domain = chooseDomainFile(*ws_, domainFile);
  if (!domain.loadEnabled) return false;
  // The domain is committed before the problem is tried, so a problem that is not accepted leaves
  // the new domain loaded and returns false.
  commitDomain(*ws_, domain, domain.nameEdit, domain.constantLines);
  loadProblemDialog_->pointAtProblems();
  batchTestWindow_->pointAtWorkingDirs();
  desk_->forgetRelation();
  // An empty problem path loads the domain alone and still counts as success.
  if (!problemFile.empty()) {
    const StagedProblem problem = chooseProblemFile(*ws_, problemFile);
    if (!problem.accepted) {
      refreshStatusPanel();
      return false;
    }
    commitProblem(*ws_, problem, problem.initLines, problem.goalLines);
  }
  refreshStatusPanel();
  return true;
}

// A loaded, reduced or compacted case base: the status row, the commands it
// enables and the planning panel's case count follow it.
void MainWindow::onCaseBaseChanged() {
  // The case count and the commands it enables change, so the planning settings are redrawn and an
  // activation refresh is started, or noted when the runner is busy.
  refreshStatusPanel();
  desk_->planningPanel()->showSettings();
  refreshOnActivation();
}

void MainWindow::onRelationChanged() {
  refreshStatusPanel();
  // The editor shows the relation in place.
  desk_->showChangedRelation();
  refreshOnActivation();
}

// Centres w on this window: for a window at (100, 100) of 1240 by 800, the centre is (719, 499),
// and a 400 by 200 window moves to (519, 399).
void MainWindow::centreOver(QWidget* w) {
  const QRect area = geometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// The loaders are left pointing at the batch's folders; a comparison also resets
// their masks and closes the planning panel. The workspace now holds the last
// test's problem and case base.
void MainWindow::onBatchFinished(bool comparison) {
  // Both loaders take the folders the batch last used, so the next load starts where the tests
  // ran.
  loadProblemDialog_->browser()->setFolder(batchTestWindow_->problemBrowser()->folder());
  loadCaseBaseDialog_->browser()->setFolder(batchTestWindow_->caseBaseBrowser()->folder());
  // The dialog's mask edit and its browser's mask are set separately; setting only one would leave
  // the field and the listed files disagreeing.
  if (comparison) {
    // The mask edits: Edit4 of the problem dialog, Edit5 of the case-base dialog.
    if (auto* mask = loadProblemDialog_->findChild<QLineEdit*>(QStringLiteral("Edit4")))
      mask->setText(QStringLiteral("*.pddl"));
    if (auto* mask = loadCaseBaseDialog_->findChild<QLineEdit*>(QStringLiteral("Edit5")))
      mask->setText(QStringLiteral("*.ccb"));
    loadProblemDialog_->browser()->setMask(QStringLiteral("*.pddl"));
    loadCaseBaseDialog_->browser()->setMask(QStringLiteral("*.ccb"));
    desk_->closePlanning();
  }
  onCaseBaseChanged();
}

// Runs on the command runner with the general progress window as its gauge; the new
// pair replaces the problem's memos only when one was accepted.
void MainWindow::createRandomStates() {
  // A second request while a command runs is dropped rather than queued.
  if (runner_->busy()) return;
  progressWindow_->adjustSize();
  centreOver(progressWindow_);
  progressWindow_->begin();
  // The gauge is the progress window's own, so the computation reports there and not on the desk's
  // progress panel; it checks the runner's token, so cancelling stops it.
  Progress* gauge = &progressWindow_->progress();
  gauge->setCancelToken(&runner_->token());
  const bool started = runner_->startFor<RandomStatesResult>(
      tr("Create New Random States"),
      [this, gauge](const CancelToken&) { return computeRandomStates(*ws_, *gauge); },
      [this](RandomStatesResult result, bool) {
        // The progress window is hidden whatever the result; the problem panel and the status
        // change only when a pair was applied.
        progressWindow_->hide();
        if (!applyRandomStates(*ws_, std::move(result))) return;
        refreshStatusPanel();
        desk_->showProblemPanel();
      });
  // A command that did not start will never finish and hide the window, so it is hidden here.
  if (!started) progressWindow_->hide();
}

void MainWindow::startSeeding() {
  // Refused while any command runs or while the seeding window already runs one.
  if (runner_->busy() || seedingWindow_->running()) return;
  // What the command would refuse is refused here, before the window opens.
  if (!seedingAvailable(*ws_)) {
    messages_.show("Seeding needs a loaded domain, problem and predicate relation");
    return;
  }
  // The setup is read once, and the same parameters decide the refusal and whether the history is
  // shown afterwards.
  const SeedingParameters params = readSeedingSetup(ws_->seeding.setup);
  const std::string refusal = seedingRefusal(params);
  if (!refusal.empty()) {
    messages_.show(refusal);
    return;
  }
  // The history and the setup panel are hidden so the seeding window, centred over the main one,
  // is not covered.
  desk_->hideHistory();
  desk_->hideSeedingSetup();
  centreOver(seedingWindow_);
  // If the window does not start seeding, the history stays hidden.
  if (!seedingWindow_->start()) return;
  // The command clears the history first; it then shows what seeding writes.
  if (params.history) desk_->showHistory();
}

}  // namespace quorvel
