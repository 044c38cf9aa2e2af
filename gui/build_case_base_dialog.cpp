/*
 * Builds the "Build from problems" dialog. It collects problem and plan files into two lists,
 * where a plan pairs with the problem at the same position, and reads the limit and two options.
 * startBuild checks the request against the refusals first, then runs the build on the calling
 * thread or through the command runner. In the runner case, report lines come back through the
 * channel lane opened in setRunner. finish re-enables the buttons and writes the outcome to the
 * report. It applies the case base to the workspace only when at least one case was kept.
 */
#include "build_case_base_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "command_runner.h"
#include "numeric_edit.h"
#include "ports/text.h"
#include "shell/casebase_build.h"

namespace quorvel {

namespace {

// A list of files with its "Add…" and "Remove" buttons beside it.
QListWidget* fileList(QWidget* parent, QGridLayout* grid, int row, const QString& caption,
                      const QString& name, QPushButton*& add, QPushButton*& remove) {
  // Each list takes two grid rows, a caption row and a list row, which is why the problem list
  // starts at row 0 and the plan list at row 2.
  grid->addWidget(new QLabel(caption, parent), row, 0, 1, 2);
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(list, row + 1, 0);
  auto* buttons = new QVBoxLayout;
  add = new QPushButton(QObject::tr("Add…"), parent);
  remove = new QPushButton(QObject::tr("Remove"), parent);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  grid->addLayout(buttons, row + 1, 1);
  // Deleting a QListWidgetItem removes it from its list, so this drops every selected file.
  QObject::connect(remove, &QPushButton::clicked, list, [list] { qDeleteAll(list->selectedItems()); });
  return list;
}

// What the dialog does with a build that stopped on an error (its message was
// shown): what it does with a refused one.
CaseBaseBuildOutcome stoppedOnError() {
  // With refused set, finish returns right after re-enabling the buttons and adds nothing to the
  // report.
  CaseBaseBuildOutcome outcome;
  outcome.refused = true;
  return outcome;
}

// The files come back in list order, and that order is what pairs each plan with a problem.
QStringList filesOf(const QListWidget* list) {
  QStringList files;
  for (int k = 0; k < list->count(); ++k) files << list->item(k)->text();
  return files;
}

}  // namespace

BuildCaseBaseDialog::BuildCaseBaseDialog(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
  setObjectName(QStringLiteral("BuildCaseBase"));
  setWindowTitle(tr("Build from problems"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  QPushButton *addProblemsButton = nullptr, *removeProblem = nullptr, *addPlansButton = nullptr,
              *removePlan = nullptr;
  problems_ = fileList(this, grid, 0, tr("Problems (one case each)"), QStringLiteral("problemList"),
                       addProblemsButton, removeProblem);
  addProblemsButton->setObjectName(QStringLiteral("addProblemsButton"));
  removeProblem->setObjectName(QStringLiteral("removeProblemButton"));
  plans_ = fileList(this, grid, 2, tr("Plans (optional; the plan of the problem at the same position)"),
                    QStringLiteral("planList"), addPlansButton, removePlan);
  addPlansButton->setObjectName(QStringLiteral("addPlansButton"));
  removePlan->setObjectName(QStringLiteral("removePlanButton"));

  auto* options = new QHBoxLayout;
  options->addWidget(new QLabel(tr("Competence limit"), this));
  limit_ = new QLineEdit(QStringLiteral("5"), this);
  limit_->setObjectName(QStringLiteral("limitEdit"));
  limit_->setMaximumWidth(60);
  // Text that still fails to parse as a number gives a limit of 0 in startBuild.
  makeNumeric(limit_);
  options->addWidget(limit_);
  competence_ = new QCheckBox(tr("Competence insertion test"), this);
  competence_->setObjectName(QStringLiteral("competenceCheck"));
  competence_->setChecked(true);
  options->addWidget(competence_);
  footprint_ = new QCheckBox(tr("Footprint set"), this);
  footprint_->setObjectName(QStringLiteral("footprintCheck"));
  footprint_->setChecked(true);
  options->addWidget(footprint_);
  options->addStretch();
  grid->addLayout(options, 4, 0, 1, 2);

  report_ = new QPlainTextEdit(this);
  report_->setObjectName(QStringLiteral("reportMemo"));
  report_->setReadOnly(true);
  grid->addWidget(report_, 5, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(QStringLiteral(" ? "), this);
  help->setObjectName(QStringLiteral("helpButton"));
  buttons->addWidget(help);
  buttons->addStretch();
  build_ = new QPushButton(tr("Build"), this);
  build_->setObjectName(QStringLiteral("buildButton"));
  build_->setDefault(true);
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  buttons->addWidget(build_);
  buttons->addWidget(close_);
  grid->addLayout(buttons, 6, 0, 1, 2);
  resize(560, 520);

  connect(addProblemsButton, &QPushButton::clicked, this, [this] {
    addProblems(
        QFileDialog::getOpenFileNames(this, tr("Problems"), problemFolder_, tr("PDDL problems (*.pddl)")));
  });
  connect(addPlansButton, &QPushButton::clicked, this, [this] {
    addPlans(QFileDialog::getOpenFileNames(this, tr("Plans"), planFolder_,
                                           tr("Plans (*.plan *.sol *.txt);;All files (*)")));
  });
  connect(help, &QPushButton::clicked, this,
          [this] { emit helpRequested(QStringLiteral("BuildCaseBase.rtf")); });
  connect(build_, &QPushButton::clicked, this, [this] { startBuild(); });
  connect(close_, &QPushButton::clicked, this, [this] {
    // Close is ignored while a build runs, so the dialog cannot be hidden with a build in
    // progress.
    if (!running_) hide();
  });
}

BuildCaseBaseDialog::~BuildCaseBaseDialog() = default;

// Opens a lane on the runner's channel for this dialog's report lines. A null runner clears both
// the runner and the lane, which makes builds run synchronously.
void BuildCaseBaseDialog::setRunner(CommandRunner* runner) {
  runner_ = runner;
  lane_ = runner ? &runner->channel().openLane(this) : nullptr;
}

void BuildCaseBaseDialog::setFolders(const QString& problems, const QString& plans) {
  problemFolder_ = problems;
  planFolder_ = plans;
}

void BuildCaseBaseDialog::addProblems(const QStringList& files) { problems_->addItems(files); }
void BuildCaseBaseDialog::addPlans(const QStringList& files) { plans_->addItems(files); }

void BuildCaseBaseDialog::appendReport(const QString& line) { report_->appendPlainText(line); }

bool BuildCaseBaseDialog::startBuild() {
  // A second build is never started while one runs here, or while the runner is busy with any
  // other command.
  if (running_ || (runner_ && runner_->busy())) return false;
  CaseBaseBuildRequest request;
  for (const QString& f : filesOf(problems_)) request.problems.emplace_back(f.toStdString());
  for (const QString& f : filesOf(plans_)) request.plans.emplace_back(f.toStdString());
  request.limit = parseInt(limit_->text().toStdString()).value_or(0);
  request.competence = competence_->isChecked();
  request.footprint = footprint_->isChecked();
  // What the command would refuse is refused here, before it starts.
  std::string refusal = caseBaseBuildRefusal(ws_, request);
  if (refusal.empty())
    refusal =
        caseBaseBuildRefusal(static_cast<int>(request.problems.size()), request.limit, request.competence);
  if (!refusal.empty()) {
    ws_.ports.messages.show(refusal);
    return false;
  }
  // The report is cleared only once the build will really start, so a refused request leaves the
  // previous report in place.
  report_->clear();
  running_ = true;
  build_->setEnabled(false);
  close_->setEnabled(false);
  if (runner_ == nullptr) {
    // On the synchronous path each line is appended as the build produces it, and finish is always
    // told the build was not cancelled.
    finish(computeCaseBaseBuild(
               ws_, request,
               [this](const BuildLine& line) { appendReport(QString::fromStdString(line.text())); }),
           false);
    return true;
  }
  // Called on the command's thread for every problem.
  BuildLineObserver observer = [this, &channel = runner_->channel(), &lane = *lane_](const BuildLine& line) {
    channel.sendLine(lane, line.text(), [this](const std::vector<std::string>& lines) {
      for (const std::string& l : lines) appendReport(QString::fromStdString(l));
    });
  };
  const bool started = runner_->startFor<CaseBaseBuildOutcome>(
      tr("Building a case base"),
      [this, request, observer](const CancelToken& token) {
        // For the duration of the build, the scope ties the workspace's progress port to the
        // runner's token.
        const CancelScope scope(ws_.ports.progress, token);
        return computeCaseBaseBuild(ws_, request, observer);
      },
      [this](CaseBaseBuildOutcome outcome, bool cancelled) { finish(std::move(outcome), cancelled); },
      stoppedOnError());
  // If the runner did not start the command, finish will not be called, so the buttons are
  // restored here.
  if (!started) {
    running_ = false;
    build_->setEnabled(true);
    close_->setEnabled(true);
  }
  return started;
}

void BuildCaseBaseDialog::finish(CaseBaseBuildOutcome outcome, bool cancelled) {
  running_ = false;
  build_->setEnabled(true);
  close_->setEnabled(true);
  // The checks run in order: refused, then cancelled, then no kept cases, and only then is the
  // build applied.
  if (outcome.refused) return;  // its message was shown
  if (cancelled || outcome.result.status == BuildStatus::Cancelled) {
    appendReport(tr("Cancelled: the workspace case base was not changed"));
    return;
  }
  const CaseBaseBuildResult& r = outcome.result;
  // For example, kept 3, dropped 1, skipped 0 gives "3 kept, 1 dropped, 0 skipped".
  const QString counts = tr("%1 kept, %2 dropped, %3 skipped").arg(r.kept).arg(r.dropped).arg(r.skipped);
  if (r.kept == 0) {
    appendReport(tr("No case was kept (%1): the workspace case base was not changed").arg(counts));
    return;
  }
  // The kept count is copied out because outcome is moved into applyCaseBaseBuild on the next
  // line.
  const int cases = r.kept;
  // caseBaseBuilt is emitted only when applying succeeded. A failed apply adds no line here.
  if (applyCaseBaseBuild(ws_, std::move(outcome))) {
    appendReport(tr("A case base of %1 cases is the workspace case base (%2)").arg(cases).arg(counts));
    emit caseBaseBuilt();
  }
}

}  // namespace quorvel
