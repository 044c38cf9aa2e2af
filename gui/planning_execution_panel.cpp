#include "planning_execution_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "command_runner.h"
#include "numeric_edit.h"
#include "panel_frame.h"
#include "radio_group.h"
#include "shell/workspace.h"

namespace quorvel {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  return c;
}

QLineEdit* numericEdit(const QString& name, QWidget* parent, int width = 56) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(9);
  e->setFixedWidth(width);
  e->setAlignment(Qt::AlignRight);
  makeNumeric(e);
  return e;
}

QGroupBox* groupBox(const QString& name, const QString& title, QWidget* parent) {
  auto* g = new QGroupBox(title, parent);
  g->setObjectName(name);
  return g;
}

// A figure of the results strip: a small caption over a large value.
QLabel* figure(const QString& name, const QString& caption, QGridLayout* grid, int column, QWidget* parent) {
  auto* c = new QLabel(caption, parent);
  c->setStyleSheet(QStringLiteral("color: #4a5870;"));
  auto* v = new QLabel(parent);
  v->setObjectName(name);
  QFont f = v->font();
  f.setPointSizeF(f.pointSizeF() * 1.6);
  f.setBold(true);
  v->setFont(f);
  v->setStyleSheet(QStringLiteral("color: #16407a;"));
  v->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(c, 0, column);
  grid->addWidget(v, 1, column);
  return v;
}

void setLine(QLineEdit* e, const std::string& text) {
  if (e->text().toStdString() != text) e->setText(qs(text));
}

// Whether the loaded case base has footprint cases: none can be loaded yet.
bool hasFootprintCases(const Workspace&) { return false; }

}  // namespace

PlanningExecutionPanel::PlanningExecutionPanel(Workspace& ws, PanelFrame* frame)
    : QWidget(frame->body()), ws_(ws), frame_(frame) {
  setObjectName(QStringLiteral("PlanningExecutionControls"));
  ClickLabel* help = frame->addHelpLabel(QStringLiteral("Label62"), QStringLiteral(" ? "));
  QPushButton* close = frame->addCloseButton(QStringLiteral("Button30"), QStringLiteral("X"));
  connect(help, &ClickLabel::clicked, this, [this] { emit helpRequested(QStringLiteral("Planning.rtf")); });
  connect(close, &QPushButton::clicked, this, &PlanningExecutionPanel::closed);

  auto* bodyLayout = new QVBoxLayout(frame->body());
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(this);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(12, 10, 12, 12);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // Planning type and monitor.
  type_ = new RadioGroup(
      QStringLiteral("RadioGroup3"), QStringLiteral("Type "),
      {QStringLiteral("Generative"), QStringLiteral("Quorvel"), QStringLiteral("only CBP")}, this);
  type_->setToolTip(QStringLiteral("Case-based planning needs a loaded case base"));
  monitor_ = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Monitor Setup"),
                            {QStringLiteral("All Processes"), QStringLiteral("Minimal "),
                             QStringLiteral("Only Heuristic"), QStringLiteral("None")},
                            this);
  grid->addWidget(type_, 0, 0);
  grid->addWidget(monitor_, 0, 1);

  // Repetition and statistics.
  auto* repetition = groupBox(QStringLiteral("RepetitionBox"), QStringLiteral("Execution"), this);
  {
    auto* l = new QGridLayout(repetition);
    l->setContentsMargins(8, 4, 8, 6);
    l->setVerticalSpacing(3);
    auto* times = new QLabel(QStringLiteral("Times to repeat"), repetition);
    repeatTimes_ = numericEdit(QStringLiteral("Edit1"), repetition);
    repeatTimes_->setToolTip(QStringLiteral("How many times the planning is repeated to measure its time"));
    times->setBuddy(repeatTimes_);
    repeatAutomatically_ =
        checkBox(QStringLiteral("CheckBox10"), QStringLiteral("Repeat automatically"), repetition);
    repeatAutomatically_->setToolTip(
        QStringLiteral("Repeat the planning 10 or 100 times when one planning takes less than 200 ms"));
    showRetrievalTime_ =
        checkBox(QStringLiteral("CheckBox13"), QStringLiteral("Show Retrieval Time"), repetition);
    showRetrievalTime_->setToolTip(QStringLiteral("Case-based planning reports its retrieval time"));
    retrievalTimes_ = numericEdit(QStringLiteral("Edit35"), repetition);
    retrievalTimes_->setText(QStringLiteral("1"));
    showStatistic_ =
        checkBox(QStringLiteral("CheckBox15"), QStringLiteral("Show Execution Statistic"), repetition);
    showStatistic_->setToolTip(QStringLiteral("Show the statistics table after the run"));
    l->addWidget(times, 0, 0);
    l->addWidget(repeatTimes_, 0, 1, Qt::AlignRight);
    l->addWidget(repeatAutomatically_, 1, 0, 1, 2);
    l->addWidget(showRetrievalTime_, 2, 0);
    l->addWidget(retrievalTimes_, 2, 1, Qt::AlignRight);
    l->addWidget(showStatistic_, 3, 0, 1, 2);
  }
  grid->addWidget(repetition, 1, 0);

  // SQUIRE.
  squire_ = groupBox(QStringLiteral("GroupBox1"), QStringLiteral("Method SQUIRE"), this);
  {
    auto* l = new QGridLayout(squire_);
    l->setContentsMargins(8, 4, 8, 6);
    l->setVerticalSpacing(3);
    squireApply_ = checkBox(QStringLiteral("CheckBox21"), QStringLiteral("Apply"), squire_);
    squireApply_->setToolTip(QStringLiteral("Shorten the plan found by replacing its detours"));
    auto* depth = new QLabel(QStringLiteral("Max Profund"), squire_);
    maxProfund_ = numericEdit(QStringLiteral("Edit22"), squire_);
    maxProfund_->setToolTip(QStringLiteral("The longest plan segment that is searched for a shorter one"));
    depth->setBuddy(maxProfund_);
    squireMonitoring_ =
        checkBox(QStringLiteral("CheckBox20"), QStringLiteral("Monitoring SQUIRE Method"), squire_);
    squireMonitoring_->setToolTip(QStringLiteral("Write the refinement's steps to the monitor"));
    l->addWidget(squireApply_, 0, 0, 1, 2);
    l->addWidget(depth, 1, 0);
    l->addWidget(maxProfund_, 1, 1, Qt::AlignRight);
    l->addWidget(squireMonitoring_, 2, 0, 1, 2);
    l->setRowStretch(3, 1);
  }
  grid->addWidget(squire_, 1, 1);

  // Case-based planning.
  cbpDetails_ = groupBox(QStringLiteral("GroupBox4"), QStringLiteral("Details of the CBP"), this);
  {
    auto* l = new QGridLayout(cbpDetails_);
    l->setContentsMargins(8, 4, 8, 6);
    l->setVerticalSpacing(3);
    auto* retrieved = new QLabel(QStringLiteral("Num of Retrieved Cases"), cbpDetails_);
    retrievedCases_ = numericEdit(QStringLiteral("Edit23"), cbpDetails_);
    retrieved->setBuddy(retrievedCases_);
    auto* consider = new QLabel(QStringLiteral("Cases to consider in Searching"), cbpDetails_);
    casesToConsider_ = numericEdit(QStringLiteral("Edit24"), cbpDetails_);
    consider->setBuddy(casesToConsider_);
    retrieved->setWordWrap(true);
    consider->setWordWrap(true);
    useFootprint_ = checkBox(QStringLiteral("CheckBox8"), QStringLiteral("Use Footprint"), cbpDetails_);
    useRelatedSet_ = checkBox(QStringLiteral("CheckBox14"), QStringLiteral("Use Related Set"), cbpDetails_);
    l->addWidget(retrieved, 0, 0);
    l->addWidget(retrievedCases_, 0, 1, Qt::AlignRight);
    l->addWidget(consider, 1, 0);
    l->addWidget(casesToConsider_, 1, 1, Qt::AlignRight);
    l->addWidget(useFootprint_, 2, 0, 1, 2);
    l->addWidget(useRelatedSet_, 3, 0, 1, 2);
  }
  similarity_ = new RadioGroup(
      QStringLiteral("RadioGroup4"), QStringLiteral("Similarity Rule Type"),
      {QStringLiteral("ADG"), QStringLiteral("SNN "), QStringLiteral("FootPrint Prodigy")}, this);
  grid->addWidget(cbpDetails_, 2, 0);
  grid->addWidget(similarity_, 2, 1, Qt::AlignTop);

  // Results.
  auto* results = new QFrame(this);
  results->setObjectName(QStringLiteral("ResultsStrip"));
  results->setFrameShape(QFrame::StyledPanel);
  results->setStyleSheet(
      QStringLiteral("QFrame#ResultsStrip { background: white; border: 1px solid #b8c3d6; }"));
  {
    auto* l = new QGridLayout(results);
    l->setContentsMargins(10, 6, 10, 6);
    l->setHorizontalSpacing(18);
    l->setVerticalSpacing(0);
    estimate_ = figure(QStringLiteral("Label36"), QStringLiteral("Estimated actions"), l, 0, results);
    time_ = figure(QStringLiteral("Label40"), QStringLiteral("Planning Time (msec)"), l, 1, results);
    note_ = new QLabel(results);
    note_->setObjectName(QStringLiteral("Label7"));
    note_->setStyleSheet(QStringLiteral("color: #4a5870;"));
    l->addWidget(note_, 2, 0, 1, 3);
    l->setColumnStretch(2, 1);
  }
  grid->addWidget(results, 3, 0, 1, 2);

  // The minimal monitor.
  monitorCaption_ = new QLabel(QStringLiteral("Monitor"), this);
  QFont bold = monitorCaption_->font();
  bold.setBold(true);
  monitorCaption_->setFont(bold);
  QSizePolicy keepCaption = monitorCaption_->sizePolicy();
  keepCaption.setRetainSizeWhenHidden(true);
  monitorCaption_->setSizePolicy(keepCaption);
  grid->addWidget(monitorCaption_, 4, 0, 1, 2);
  visualmin_ = new QPlainTextEdit(this);
  visualmin_->setObjectName(QStringLiteral("visualmin"));
  visualmin_->setReadOnly(true);
  visualmin_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  visualmin_->setFont(mono);
  QSizePolicy keep = visualmin_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  visualmin_->setSizePolicy(keep);
  grid->addWidget(visualmin_, 5, 0, 1, 2);
  grid->setRowStretch(5, 1);

  // Commands.
  auto* commands = new QHBoxLayout;
  estimateButton_ = new ClickLabel(QStringLiteral("Estimate"), this);
  estimateButton_->setObjectName(QStringLiteral("Panel16"));
  estimateButton_->setAlignment(Qt::AlignCenter);
  estimateButton_->setFrameShape(QFrame::Panel);
  estimateButton_->setFrameShadow(QFrame::Raised);
  estimateButton_->setLineWidth(2);
  estimateButton_->setMinimumSize(96, 30);
  estimateButton_->setToolTip(QStringLiteral("Estimate the number of actions of a plan"));
  runButton_ = new QPushButton(QStringLiteral("Run"), this);
  runButton_->setObjectName(QStringLiteral("Button31"));
  runButton_->setMinimumSize(96, 30);
  runButton_->setDefault(true);
  runButton_->setToolTip(QStringLiteral("Plan the problem"));
  commands->addStretch(1);
  commands->addWidget(estimateButton_);
  commands->addWidget(runButton_);
  grid->addLayout(commands, 6, 0, 1, 2);

  // Every change into the workspace, then the workspace back into the controls.
  PlanningExecution& ex = ws_.settings.execution;
  auto edit = [this](QLineEdit* e, std::string PlanningExecution::*field) {
    connect(e, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { ws_.settings.execution.*field = text.toStdString(); });
  };
  auto tick = [this](QCheckBox* c, bool PlanningExecution::*field) {
    connect(c, &QCheckBox::toggled, this, [this, field](bool on) { ws_.settings.execution.*field = on; });
  };
  connect(type_, &RadioGroup::clicked, this, &PlanningExecutionPanel::typeClicked);
  edit(repeatTimes_, &PlanningExecution::repeatTimes);
  connect(repeatAutomatically_, &QCheckBox::clicked, this,
          &PlanningExecutionPanel::repeatAutomaticallyClicked);
  connect(showRetrievalTime_, &QCheckBox::clicked, this, &PlanningExecutionPanel::showRetrievalTimeClicked);
  tick(showStatistic_, &PlanningExecution::showExecutionStatistic);
  connect(monitor_, &RadioGroup::clicked, this,
          [&ex](int i) { ex.monitor = static_cast<MonitorLevel>(std::clamp(i, 0, 3)); });
  edit(retrievedCases_, &PlanningExecution::retrievedCases);
  edit(casesToConsider_, &PlanningExecution::casesToConsider);
  tick(useFootprint_, &PlanningExecution::useFootprint);
  tick(useRelatedSet_, &PlanningExecution::useRelatedSet);
  connect(similarity_, &RadioGroup::clicked, this,
          [&ex](int i) { ex.similarity = static_cast<SimilarityRule>(std::clamp(i, 0, 2)); });
  tick(squireApply_, &PlanningExecution::squireApply);
  edit(maxProfund_, &PlanningExecution::maxProfund);
  tick(squireMonitoring_, &PlanningExecution::squireMonitoring);
  connect(estimateButton_, &ClickLabel::clicked, this, &PlanningExecutionPanel::estimate);
  connect(runButton_, &QPushButton::clicked, this, &PlanningExecutionPanel::run);

  showSettings();
  showResults();
}

void PlanningExecutionPanel::showSettings() {
  const PlanningExecution& ex = ws_.settings.execution;
  const QSignalBlocker b1(repeatTimes_), b2(retrievedCases_), b3(casesToConsider_), b4(maxProfund_);
  const QSignalBlocker b5(showStatistic_), b6(useFootprint_), b7(useRelatedSet_), b8(squireApply_),
      b9(squireMonitoring_);
  type_->setItemIndex(static_cast<int>(ex.type));
  type_->setEnabled(ex.typeEnabled);
  setLine(repeatTimes_, ex.repeatTimes);
  repeatTimes_->setEnabled(ex.repeatTimesEnabled);
  repeatAutomatically_->setChecked(ex.repeatAutomatically);
  showRetrievalTime_->setChecked(ex.showRetrievalTime);
  showRetrievalTime_->setEnabled(ex.showRetrievalTimeEnabled);
  retrievalTimes_->setEnabled(ex.showRetrievalTimeEnabled);
  showStatistic_->setChecked(ex.showExecutionStatistic);
  monitor_->setItemIndex(static_cast<int>(ex.monitor));

  cbpDetails_->setVisible(ex.cbpGroupsVisible);
  similarity_->setVisible(ex.cbpGroupsVisible);
  setLine(retrievedCases_, ex.retrievedCases);
  setLine(casesToConsider_, ex.casesToConsider);
  casesToConsider_->setEnabled(ex.casesToConsiderEnabled);
  casesToConsider_->setStyleSheet(ex.casesToConsiderEnabled
                                      ? QStringLiteral("QLineEdit { background: white; }")
                                      : QStringLiteral("QLineEdit { background: #c8c8c8; }"));
  useFootprint_->setChecked(ex.useFootprint);
  useRelatedSet_->setChecked(ex.useRelatedSet);
  useFootprint_->setVisible(ex.footprintChecksVisible);
  useRelatedSet_->setVisible(ex.footprintChecksVisible);
  similarity_->setItemIndex(static_cast<int>(ex.similarity));

  squireApply_->setChecked(ex.squireApply);
  setLine(maxProfund_, ex.maxProfund);
  squireMonitoring_->setChecked(ex.squireMonitoring);
}

void PlanningExecutionPanel::showResults() {
  const PlanningResults& r = ws_.results.planning;
  estimate_->setText(qs(r.estimatedActions));
  time_->setText(qs(r.planningTime));
  note_->setText(qs(r.repetitionNote));
  visualmin_->setVisible(r.visualminVisible);
  monitorCaption_->setVisible(r.visualminVisible);
}

void PlanningExecutionPanel::typeClicked(int index) {
  ws_.settings.execution.selectType(static_cast<PlanningType>(std::clamp(index, 0, 2)),
                                    hasFootprintCases(ws_));
  showSettings();
}

void PlanningExecutionPanel::showRetrievalTimeClicked(bool on) {
  ws_.settings.execution.setShowRetrievalTime(on);
  showSettings();
}

void PlanningExecutionPanel::repeatAutomaticallyClicked(bool on) {
  ws_.settings.execution.setRepeatAutomatically(on);
  showSettings();
}

QList<QWidget*> PlanningExecutionPanel::workspaceControls() const {
  QList<QWidget*> controls{type_, monitor_, squire_, cbpDetails_, similarity_, estimateButton_, runButton_};
  controls << repeatTimes_->parentWidget();
  return controls;
}

void PlanningExecutionPanel::run() {
  // A message box of the run runs an event loop; a second click must not start a
  // second run inside the first.
  if (busy_) return;
  busy_ = true;
  if (!runner_) {
    const auto done = qScopeGuard([this] { busy_ = false; });
    const RunOutcome outcome = runPlanning(ws_, hooks_);
    showResults();
    const bool saveWanted = presentRun(ws_, outcome);
    emit runFinished(outcome.completed, saveWanted);
    return;
  }
  const bool started = runner_->startFor<RunOutcome>(
      tr("Planning"), [this, hooks = hooks_](const CancelToken&) { return runPlanning(ws_, hooks); },
      [this](RunOutcome outcome, bool) {
        busy_ = false;
        showResults();
        // A cancelled run changed nothing and presents nothing.
        const bool saveWanted = outcome.cancelled ? false : presentRun(ws_, outcome);
        emit runFinished(outcome.completed, saveWanted);
      });
  if (!started) busy_ = false;
}

void PlanningExecutionPanel::estimate() {
  if (busy_) return;
  busy_ = true;
  const auto done = qScopeGuard([this] { busy_ = false; });
  estimatePlanning(ws_);
  showResults();
  emit estimateFinished();
}

void CatchUpMessages::show(const std::string& text) {
  if (beforeMessage) beforeMessage();
  inner_.show(text);
}

Answer CatchUpMessages::ask(const std::string& text, Question kind) {
  if (beforeMessage) beforeMessage();
  return inner_.ask(text, kind);
}

}  // namespace quorvel
