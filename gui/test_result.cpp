/*
 * Builds the batch test window: three file browsers (problems, case bases, output folder), two
 * pairing lists filled from them, the planning-type and similarity radio groups, and the run
 * controls. Each of the four command buttons goes through runCommand. It reads settings() once,
 * starts a batch or comparison job on the command runner (or runs it inline without one), and ends
 * in finishBatch or finishComparison. While a job runs, its panel reports reach showPanel through
 * the lane that setRunner opens, and running_ blocks a second start.
 */
#include "test_result.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "command_runner.h"
#include "comparison_report.h"
#include "experiments/comparison.h"
#include "file_browser.h"
#include "form_style.h"
#include "numeric_edit.h"
#include "panel_frame.h"
#include "radio_group.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"
#include "ui_test_result.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

// Index i of the type group maps to kTypes[i], in the same order as the group's three captions.
// kRules maps the similarity group the same way.
const PlanningType kTypes[] = {PlanningType::Generative, PlanningType::Quorvel, PlanningType::OnlyCbp};
const SimilarityRule kRules[] = {SimilarityRule::Adg, SimilarityRule::Snn, SimilarityRule::FootprintProdigy};

// Enter on a file list appends its current file, as the arrow button does.
class EnterFilter final : public QObject {
 public:
  EnterFilter(QObject* parent, std::function<void()> onEnter)
      : QObject(parent), onEnter_(std::move(onEnter)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) onEnter_();
    }
    // The base call returns false, so the list still receives the Enter key after the callback has
    // run.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
};

// The batch window's browsers carry the names of its own lists.
void nameBrowser(FileBrowser* b, int n) {
  // With n = 2 the case-base browser's parts become DriveComboBox2, DirectoryListBox2 and
  // FileListBox2. The file list is named only when files() is non-null.
  b->places()->setObjectName(QStringLiteral("DriveComboBox%1").arg(n));
  b->folders()->setObjectName(QStringLiteral("DirectoryListBox%1").arg(n));
  if (b->files()) b->files()->setObjectName(QStringLiteral("FileListBox%1").arg(n));
}

// The browser fills its placeholder with no margins. The output browser is built with withFiles
// false, which is why nameBrowser checks files().
FileBrowser* placeBrowserIn(QWidget* placeholder, const fs::path& programFolder, bool withFiles) {
  auto* l = new QVBoxLayout(placeholder);
  l->setContentsMargins(0, 0, 0, 0);
  auto* browser = new FileBrowser(programFolder, withFiles, placeholder);
  l->addWidget(browser);
  return browser;
}

std::string localDateTime() {
  // Local time in year-month-day hour:minute:second form. It is handed to the commands as their
  // dateTime hook.
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

}  // namespace

BatchTestWindow::BatchTestWindow(Workspace& ws, const fs::path& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui_(std::make_unique<Ui::TTestResult>()),
      ws_(ws),
      programFolder_(programFolder) {
  ui_->setupUi(this);
  scaleFont(ui_->titleLabel, 1.5, true);
  problemBrowser_ = placeBrowserIn(ui_->problemBrowserPlaceholder, programFolder, true);
  caseBaseBrowser_ = placeBrowserIn(ui_->caseBaseBrowserPlaceholder, programFolder, true);
  outputBrowser_ = placeBrowserIn(ui_->outputBrowserPlaceholder, programFolder, false);
  nameBrowser(problemBrowser_, 1);
  nameBrowser(caseBaseBrowser_, 2);
  nameBrowser(outputBrowser_, 3);
  problemBrowser_->setMask(ui_->problemMaskEdit->text());
  caseBaseBrowser_->setMask(ui_->caseBaseMaskEdit->text());

  // A radio group takes its items when it is built, so it goes into its placeholder in code.
  auto place = [](QWidget* placeholder, RadioGroup* group) {
    auto* l = new QVBoxLayout(placeholder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(group);
    l->addStretch(1);
    return group;
  };
  typeGroup_ = place(ui_->typePlaceholder,
                     new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Type of Planning Process"),
                                    {QStringLiteral("Generative FF planner"), QStringLiteral("Quorvel"),
                                     QStringLiteral("Only CBP")},
                                    ui_->typePlaceholder));
  similarityGroup_ = place(
      ui_->similarityPlaceholder,
      new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("Similarity Metric"),
                     {QStringLiteral("ADG"), QStringLiteral("SNN"), QStringLiteral("FootPrint Prodigy")},
                     ui_->similarityPlaceholder));
  // Both groups start on their first item, which maps to generative planning and ADG through
  // kTypes and kRules.
  typeGroup_->setItemIndex(0);
  similarityGroup_->setItemIndex(0);
  makeNumeric(ui_->profundEdit);

  // The file panels and their pairing lists.
  connect(ui_->problemChangeButton, &QPushButton::clicked, this,
          [this] { problemBrowser_->setMask(ui_->problemMaskEdit->text()); });
  connect(ui_->caseBaseChangeButton, &QPushButton::clicked, this,
          [this] { caseBaseBrowser_->setMask(ui_->caseBaseMaskEdit->text()); });
  connect(ui_->addProblemButton, &QPushButton::clicked, this,
          [this] { appendSelected(problemBrowser_, ui_->problemList); });
  connect(ui_->addCaseBaseButton, &QPushButton::clicked, this,
          [this] { appendSelected(caseBaseBrowser_, ui_->caseBaseList); });
  // The filters are parented to the window, so they live exactly as long as it does.
  problemBrowser_->files()->installEventFilter(
      new EnterFilter(this, [this] { appendSelected(problemBrowser_, ui_->problemList); }));
  caseBaseBrowser_->files()->installEventFilter(
      new EnterFilter(this, [this] { appendSelected(caseBaseBrowser_, ui_->caseBaseList); }));
  // A row is removed only when there is a current item and it is actually selected, so Remove with
  // nothing highlighted does nothing. The taken item is deleted here.
  auto removeSelected = [](QListWidget* list) {
    const int row = list->currentRow();
    if (row >= 0 && list->currentItem() && list->currentItem()->isSelected()) delete list->takeItem(row);
  };
  connect(ui_->removeProblemButton, &QPushButton::clicked, this,
          [this, removeSelected] { removeSelected(ui_->problemList); });
  connect(ui_->removeCaseBaseButton, &QPushButton::clicked, this,
          [this, removeSelected] { removeSelected(ui_->caseBaseList); });
  connect(ui_->clearProblemsButton, &QPushButton::clicked, ui_->problemList, &QListWidget::clear);
  connect(ui_->clearCaseBasesButton, &QPushButton::clicked, ui_->caseBaseList, &QListWidget::clear);
  connect(ui_->allProblemsButton, &QPushButton::clicked, this,
          [this] { appendAll(problemBrowser_, ui_->problemList); });
  connect(ui_->allCaseBasesButton, &QPushButton::clicked, this,
          [this] { appendAll(caseBaseBrowser_, ui_->caseBaseList); });

  // Leaving "Number of Retrieved Cases": a number above 100 becomes "100".
  connect(ui_->retrievedEdit, &QLineEdit::editingFinished, this, [this] {
    // The clamp is BatchSettings::leaveRetrievedCases, the same rule settings() applies, so the
    // field and the settings a run reads always agree.
    BatchSettings s;
    s.retrievedCases = ui_->retrievedEdit->text().toStdString();
    s.leaveRetrievedCases();
    ui_->retrievedEdit->setText(QString::fromStdString(s.retrievedCases));
  });

  // The output folder, shown in Label8.
  auto showOutput = [this] {
    ui_->outputPathLabel->setText(QString::fromStdString(outputBrowser_->folder().string()));
  };
  connect(outputBrowser_, &FileBrowser::folderChanged, this, showOutput);
  // Called once here so the label shows the starting folder before any folderChanged arrives.
  showOutput();

  connect(ui_->startButton, &QPushButton::clicked, this, &BatchTestWindow::start);
  connect(ui_->thesisButton, &QPushButton::clicked, this, &BatchTestWindow::thesisTests);
  connect(ui_->generativeVsCbpButton, &QPushButton::clicked, this, &BatchTestWindow::generativeVsCbp);
  connect(ui_->ruleComparisonButton, &QPushButton::clicked, this, &BatchTestWindow::ruleComparison);
  connect(ui_->helpLabel, &ClickLabel::clicked, this,
          [this] { emit helpRequested(QStringLiteral("BatchTest.rtf")); });
  connect(ui_->cancelButton, &QPushButton::clicked, this, [this] {
    // Cancel only asks the runner to stop. The button stays disabled until the next beginRun, and
    // without a runner it is never enabled.
    if (runner_) runner_->cancel();
    ui_->cancelButton->setEnabled(false);
    ui_->runCaption->setText(tr("Stopping after the test that is running..."));
  });

  ui_->progressPanel->hide();
  ui_->runStrip->hide();
  resize(1180, 820);
  hide();
}

BatchTestWindow::~BatchTestWindow() = default;

void BatchTestWindow::setRunner(CommandRunner* runner) {
  runner_ = runner;
  // Each window opens its own lane on the runner's channel. Without a runner the lane is reset to
  // null and hooks() paints directly.
  lane_ = runner ? &runner->channel().openLane(this) : nullptr;
  // The four command buttons are handed to the runner to be disabled whenever it is busy.
  if (runner_)
    for (QWidget* w : commandControls()) runner_->disableWhileBusy(w);
}

QListWidget* BatchTestWindow::problemList() const { return ui_->problemList; }
QListWidget* BatchTestWindow::caseBaseList() const { return ui_->caseBaseList; }

QList<QWidget*> BatchTestWindow::commandControls() const {
  return {ui_->startButton, ui_->thesisButton, ui_->generativeVsCbpButton, ui_->ruleComparisonButton};
}

void BatchTestWindow::pointAtWorkingDirs() {
  // The domain row's caption picks the working folders. Each browser moves to what
  // resolveWorkingDir returns for "problems" or "casebases" under that domain, with its current
  // folder passed along.
  const std::string domain = statusPanel(ws_).domainRow.caption;
  problemBrowser_->setFolder(
      resolveWorkingDir(programFolder_, "problems", domain, problemBrowser_->folder()).folder);
  caseBaseBrowser_->setFolder(
      resolveWorkingDir(programFolder_, "casebases", domain, caseBaseBrowser_->folder()).folder);
}

void BatchTestWindow::appendSelected(FileBrowser* browser, QListWidget* list) {
  const QListWidgetItem* item = browser->files()->currentItem();
  // Only a highlighted current file is appended. No duplicate check is made, so the same file can
  // be listed more than once.
  if (item && item->isSelected()) list->addItem(item->text());
}

void BatchTestWindow::appendAll(FileBrowser* browser, QListWidget* list) {
  // Appends every file the browser currently lists, in its order, again without a duplicate check.
  for (int i = 0; i < browser->files()->count(); ++i) list->addItem(browser->files()->item(i)->text());
}

BatchSettings BatchTestWindow::settings() const {
  BatchSettings s;
  s.problemFolder = problemBrowser_->folder();
  s.caseBaseFolder = caseBaseBrowser_->folder();
  for (int i = 0; i < ui_->problemList->count(); ++i)
    s.problems.push_back(ui_->problemList->item(i)->text().toStdString());
  for (int i = 0; i < ui_->caseBaseList->count(); ++i)
    s.caseBases.push_back(ui_->caseBaseList->item(i)->text().toStdString());
  s.problemMask = ui_->problemMaskEdit->text().toStdString();
  s.caseBaseMask = ui_->caseBaseMaskEdit->text().toStdString();
  // A negative item index maps to the first entry instead of reading before the array.
  s.type = kTypes[std::max(0, typeGroup_->itemIndex())];
  s.similarity = kRules[std::max(0, similarityGroup_->itemIndex())];
  // The text is trimmed here, unlike in the editing-finished handler, before the same clamp is
  // applied.
  s.retrievedCases = ui_->retrievedEdit->text().trimmed().toStdString();
  s.leaveRetrievedCases();
  s.footprintCases = ui_->footprintCasesRadio->isChecked();
  s.applySquire = ui_->squireCheck->isChecked();
  s.maxProfund = ui_->profundEdit->text().toStdString();
  s.outputFolder = outputBrowser_->folder();
  s.resultName = ui_->resultNameEdit->text().toStdString();
  return s;
}

void BatchTestWindow::start() { runCommand(Command::Start); }
void BatchTestWindow::thesisTests() { runCommand(Command::Thesis); }
void BatchTestWindow::generativeVsCbp() { runCommand(Command::GenerativeVsCbp); }
void BatchTestWindow::ruleComparison() { runCommand(Command::Rules); }

void BatchTestWindow::showPanel(const BatchPanel& p) {
  ui_->progressPanel->setVisible(p.visible);
  ui_->testNumberLabel->setText(QString::fromStdString(p.testNumber));
  ui_->configuredLabel->setText(QString::fromStdString(p.label));
  setMemoLines(ui_->configurationMemo, p.configuration);
  // A row outside the list, such as -1, clears both the selection and the current row, so no stale
  // highlight remains.
  auto select = [](QListWidget* list, int row) {
    if (row >= 0 && row < list->count()) {
      list->setCurrentRow(row);
    } else {
      list->clearSelection();
      list->setCurrentRow(-1);
    }
  };
  select(ui_->problemList, p.selectedProblem);
  select(ui_->caseBaseList, p.selectedCaseBase);
  if (running_ && tests_ > 0) {
    // The higher of the two selected rows counts as the tests done. With tests_ = 8 and row 3
    // selected, the gauge shows 3 * 100 / 8 = 37 (integer division).
    const int done = std::max(0, std::max(p.selectedProblem, p.selectedCaseBase));
    ui_->batchGauge->setValue(done * 100 / tests_);
  }
}

// The command reports from the worker thread: the newest report is shown on the
// GUI thread through the window channel (at once when the command runs on the GUI
// thread itself, without a runner).
BatchHooks BatchTestWindow::hooks() {
  BatchHooks h;
  if (runner_)
    h.panel = [this, &channel = runner_->channel(), &lane = *lane_](const BatchPanel& p) {
      channel.sendLatest(lane, 0, [this, p] { showPanel(p); });
    };
  else
    h.panel = [this](const BatchPanel& p) { showPanel(p); };
  h.dateTime = localDateTime;
  return h;
}

void BatchTestWindow::beginRun(const QString& caption) {
  running_ = true;
  ui_->runCaption->setText(caption);
  ui_->batchGauge->setValue(0);
  // Cancel is offered only with a runner, because an inline run blocks the GUI thread until it
  // ends.
  ui_->cancelButton->setEnabled(runner_ != nullptr);
  ui_->runStrip->show();
}

void BatchTestWindow::endRun() {
  running_ = false;
  ui_->runStrip->hide();
  ui_->progressPanel->hide();
  // The selections of both lists are removed.
  for (QListWidget* list : {ui_->problemList, ui_->caseBaseList}) {
    list->clearSelection();
    list->setCurrentRow(-1);
  }
}

void BatchTestWindow::runCommand(Command command) {
  // A click while this window runs, or while the runner is busy with any command, is ignored.
  if (running_ || (runner_ && runner_->busy())) return;
  ui_->progressPanel->hide();
  const BatchSettings s = settings();
  // Only START with the generative planner counts problems alone. Every other case pairs the
  // lists, so the longer one sets the count: 5 problems and 3 case bases under Quorvel give tests_
  // = 5.
  const bool caseBased = command != Command::Start || s.type != PlanningType::Generative;
  tests_ = static_cast<int>(caseBased ? std::max(s.problems.size(), s.caseBases.size()) : s.problems.size());
  const bool comparison = command == Command::GenerativeVsCbp || command == Command::Rules;
  // Any command not named earlier, which here is GenerativeVsCbp, gets the last caption.
  const QString caption = command == Command::Start    ? tr("START")
                          : command == Command::Thesis ? tr("THESIS TESTS")
                          : command == Command::Rules  ? tr("ADG x SNN x FP")
                                                       : tr("Generative X CBP");
  // The comparisons refuse lists of different length before anything runs.
  if (comparison && s.problems.size() != s.caseBases.size()) {
    ws_.ports.messages.show(kListsDiffer);
    return;
  }
  beginRun(caption);
  const BatchHooks h = hooks();
  if (comparison) {
    // The job copies the settings and hooks, so it reads no widget from the worker thread. The
    // CancelScope pairs the workspace's progress port with the token for the whole job.
    auto job = [this, s, h, command](const CancelToken& token) {
      const CancelScope scope(ws_.ports.progress, token);
      return command == Command::Rules ? runRuleComparison(ws_, s, h) : runGenerativeVsCbp(ws_, s, h);
    };
    if (runner_ == nullptr) {
      // Inline runs get a default-constructed token that nothing can cancel.
      finishComparison(job(CancelToken{}));
      return;
    }
    const bool started = runner_->startFor<ComparisonOutcome>(
        caption, job, [this](ComparisonOutcome outcome, bool) { finishComparison(std::move(outcome)); });
    // When the runner refuses to start, endRun clears the running state and hides the strip that
    // beginRun showed.
    if (!started) endRun();
    return;
  }
  auto job = [this, s, h, command](const CancelToken& token) {
    const CancelScope scope(ws_.ports.progress, token);
    return command == Command::Thesis ? runThesisTests(ws_, s, h) : runBatchStart(ws_, s, h);
  };
  if (runner_ == nullptr) {
    finishBatch(job(CancelToken{}), command == Command::Start);
    return;
  }
  const bool start = command == Command::Start;
  const bool started = runner_->startFor<BatchOutcome>(
      caption, job, [this, start](BatchOutcome outcome, bool) { finishBatch(outcome, start); });
  if (!started) endRun();
}

void BatchTestWindow::finishBatch(const BatchOutcome& outcome, bool start) {
  // endRun runs first, so the window is out of its running state before it is raised and the
  // messages are presented.
  endRun();
  // START shows the result file's final name in Edit3.
  if (start && !outcome.resultName.empty())
    ui_->resultNameEdit->setText(QString::fromStdString(outcome.resultName));
  // The argument is false for a batch and true for a comparison, which lets listeners tell which
  // kind ended.
  emit commandFinished(false);
  show();
  raise();
  activateWindow();
  presentMessages(ws_, outcome.messages);
}

void BatchTestWindow::finishComparison(ComparisonOutcome outcome) {
  endRun();
  emit commandFinished(true);
  show();
  raise();
  // A comparison that did not run shows no report. Without a report_ set, nothing is shown either.
  if (!outcome.ran) return;
  if (report_) report_->showReport(outcome);
}

}  // namespace quorvel
