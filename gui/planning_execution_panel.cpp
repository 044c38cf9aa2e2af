/*
 * The panel keeps no settings of its own: each control's signal writes a field of
 * ws_.settings.execution, directly or through a rule method, and showSettings copies the whole
 * struct back into the controls with their signals blocked. showResults reads ws_.results.planning
 * after a command. run and estimate refuse to start while busy_ is set; run goes through the
 * runner when one is set and otherwise calls runPlanning in place. CatchUpMessages wraps another
 * Messages and calls beforeMessage ahead of each box and question.
 */
#include "planning_execution_panel.h"

#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "command_runner.h"
#include "form_style.h"
#include "numeric_edit.h"
#include "panel_frame.h"
#include "radio_group.h"
#include "run_pictures.h"
#include "shell/plan_profile.h"
#include "shell/workspace.h"
#include "ui_planning_execution_panel.h"

namespace quorvel {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Writes only a differing text, so that showing the same value again leaves the edit's cursor and
// undo history as they are.
void setLine(QLineEdit* e, const std::string& text) {
  if (e->text().toStdString() != text) e->setText(qs(text));
}

// Whether the loaded case base has footprint cases.
bool hasFootprintCases(const Workspace& ws) {
  // False when no case base is loaded (a null base) as well as when it holds no footprint cases.
  return ws.caseBase.base != nullptr && !ws.caseBase.base->FootprintCases.empty();
}

// A radio group takes its items when it is built, so it goes into its placeholder in code.
RadioGroup* placeRadioGroup(QWidget* placeholder, const QString& name, const QString& title,
                            const QStringList& items) {
  // The layout fills the placeholder with no margins, so the group takes the placeholder's whole
  // room.
  auto* l = new QVBoxLayout(placeholder);
  l->setContentsMargins(0, 0, 0, 0);
  auto* group = new RadioGroup(name, title, items, placeholder);
  l->addWidget(group);
  return group;
}

}  // namespace

PlanningExecutionPanel::PlanningExecutionPanel(Workspace& ws, PanelFrame* frame)
    : QWidget(frame->body()), ui_(std::make_unique<Ui::PlanningExecutionPanel>()), ws_(ws), frame_(frame) {
  ui_->setupUi(this);
  // Both calls return the control already on the bar under that name, so building a panel on a
  // frame that already has them reuses them.
  ClickLabel* help = frame->addHelpLabel(QStringLiteral("Label62"), QStringLiteral(" ? "));
  QPushButton* close = frame->addCloseButton(QStringLiteral("Button30"), QStringLiteral("X"));
  connect(help, &ClickLabel::clicked, this, [this] { emit helpRequested(QStringLiteral("Planning.rtf")); });
  // addCloseButton's own connection already hides the frame; this passes the click on as closed.
  connect(close, &QPushButton::clicked, this, &PlanningExecutionPanel::closed);

  auto* bodyLayout = new QVBoxLayout(frame->body());
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(this);

  // The item order must match the enums: a clicked index is cast to PlanningType, MonitorLevel or
  // SimilarityRule, and showSettings casts the field back to an index.
  type_ = placeRadioGroup(ui_->typePlaceholder, QStringLiteral("RadioGroup3"), QStringLiteral("Type "),
                          {QStringLiteral("Generative"), QStringLiteral("Quorvel"),
                           QStringLiteral("only CBP"), QStringLiteral("Adaptive")});
  type_->setToolTip(QStringLiteral("Case-based planning needs a loaded case base"));
  monitor_ =
      placeRadioGroup(ui_->monitorPlaceholder, QStringLiteral("RadioGroup1"), QStringLiteral("Monitor Setup"),
                      {QStringLiteral("All Processes"), QStringLiteral("Minimal "),
                       QStringLiteral("Only Heuristic"), QStringLiteral("None")});
  similarity_ = placeRadioGroup(
      ui_->similarityPlaceholder, QStringLiteral("RadioGroup4"), QStringLiteral("Similarity Rule Type"),
      {QStringLiteral("ADG"), QStringLiteral("SNN "), QStringLiteral("FootPrint Prodigy")});
  // Digits only; the validator also accepts an empty field.
  for (QLineEdit* e : {ui_->repeatTimesEdit, ui_->retrievalTimesEdit, ui_->retrievedCasesEdit,
                       ui_->casesToConsiderEdit, ui_->maxProfundEdit})
    makeNumeric(e);
  // Large figures beside the system font, whatever its size.
  scaleFont(ui_->estimateLabel, 1.6, true);
  scaleFont(ui_->timeLabel, 1.6, true);
  // The TypeWriter hint lets font matching choose a fixed-pitch font when no family named
  // Monospace exists.
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  ui_->monitorMemo->setFont(mono);
  // The monitor and its caption keep their room while hidden, so that Run stays put.
  for (QWidget* w : {static_cast<QWidget*>(ui_->monitorCaption), static_cast<QWidget*>(ui_->monitorMemo)}) {
    QSizePolicy keep = w->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    w->setSizePolicy(keep);
  }

  // Every change into the workspace, then the workspace back into the controls.
  PlanningExecution& ex = ws_.settings.execution;
  // edit and tick bind a control to a field through a member pointer and store every change with
  // no rule applied. Example: edit(repeatTimesEdit, &PlanningExecution::repeatTimes) stores the
  // text after each keystroke in repeatTimes.
  auto edit = [this](QLineEdit* e, std::string PlanningExecution::*field) {
    connect(e, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { ws_.settings.execution.*field = text.toStdString(); });
  };
  auto tick = [this](QCheckBox* c, bool PlanningExecution::*field) {
    connect(c, &QCheckBox::toggled, this, [this, field](bool on) { ws_.settings.execution.*field = on; });
  };
  // The type, the two coupled checks, retrieved cases and footprint go through rule methods
  // followed by showSettings, since their rules can change other fields; the plain fields are
  // written alone.
  connect(type_, &RadioGroup::clicked, this, &PlanningExecutionPanel::typeClicked);
  edit(ui_->repeatTimesEdit, &PlanningExecution::repeatTimes);
  // clicked, unlike toggled, is not emitted by setChecked, so the setChecked calls in showSettings
  // cannot re-enter the rule; that is why these two checks need no blocker there.
  connect(ui_->repeatAutomaticallyCheck, &QCheckBox::clicked, this,
          &PlanningExecutionPanel::repeatAutomaticallyClicked);
  connect(ui_->showRetrievalTimeCheck, &QCheckBox::clicked, this,
          &PlanningExecutionPanel::showRetrievalTimeClicked);
  tick(ui_->showStatisticCheck, &PlanningExecution::showExecutionStatistic);
  // The index is clamped to 0..3 before the cast, so an index outside the four items still gives a
  // MonitorLevel in range; ex is a reference into the workspace.
  connect(monitor_, &RadioGroup::clicked, this,
          [&ex](int i) { ex.monitor = static_cast<MonitorLevel>(std::clamp(i, 0, 3)); });
  edit(ui_->retrievalTimesEdit, &PlanningExecution::retrievalTimes);
  edit(ui_->retrievedCasesEdit, &PlanningExecution::retrievedCases);
  // Each keystroke is already stored by textChanged; on leaving the field leaveRetrievedCases
  // applies its rule to the stored text and showSettings shows the outcome.
  connect(ui_->retrievedCasesEdit, &QLineEdit::editingFinished, this, [this] {
    ws_.settings.execution.leaveRetrievedCases();
    showSettings();
  });
  edit(ui_->casesToConsiderEdit, &PlanningExecution::casesToConsider);
  connect(ui_->useFootprintCheck, &QCheckBox::clicked, this, [this](bool on) {
    ws_.settings.execution.setUseFootprint(on);
    showSettings();
  });
  tick(ui_->useRelatedSetCheck, &PlanningExecution::useRelatedSet);
  connect(similarity_, &RadioGroup::clicked, this,
          [&ex](int i) { ex.similarity = static_cast<SimilarityRule>(std::clamp(i, 0, 2)); });
  tick(ui_->squireApplyCheck, &PlanningExecution::squireApply);
  edit(ui_->maxProfundEdit, &PlanningExecution::maxProfund);
  tick(ui_->squireMonitoringCheck, &PlanningExecution::squireMonitoring);
  connect(ui_->estimateButton, &ClickLabel::clicked, this, &PlanningExecutionPanel::estimate);
  connect(ui_->runButton, &QPushButton::clicked, this, &PlanningExecutionPanel::run);
  connect(ui_->picturesButton, &QPushButton::clicked, this, &PlanningExecutionPanel::showPictures);
  connect(ui_->randomStatesButton, &QPushButton::clicked, this,
          &PlanningExecutionPanel::randomStatesRequested);

  // Filled at construction, so the controls show the workspace from the start rather than the
  // form's defaults.
  showSettings();
  showResults();
}

PlanningExecutionPanel::~PlanningExecutionPanel() = default;

QPlainTextEdit* PlanningExecutionPanel::monitor() const { return ui_->monitorMemo; }

void PlanningExecutionPanel::showSettings() {
  const PlanningExecution& ex = ws_.settings.execution;
  // Without the blockers, the edits' textChanged and the ticked checks' toggled would write each
  // value back into the workspace as it is shown; they release on return.
  const QSignalBlocker b1(ui_->repeatTimesEdit), b2(ui_->retrievedCasesEdit), b3(ui_->casesToConsiderEdit),
      b4(ui_->maxProfundEdit), b10(ui_->retrievalTimesEdit);
  const QSignalBlocker b5(ui_->showStatisticCheck), b6(ui_->useFootprintCheck), b7(ui_->useRelatedSetCheck),
      b8(ui_->squireApplyCheck), b9(ui_->squireMonitoringCheck);
  type_->setItemIndex(static_cast<int>(ex.type));
  type_->setEnabled(ex.typeEnabled);
  setLine(ui_->repeatTimesEdit, ex.repeatTimes);
  ui_->repeatTimesEdit->setEnabled(ex.repeatTimesEnabled);
  ui_->repeatAutomaticallyCheck->setChecked(ex.repeatAutomatically);
  ui_->showRetrievalTimeCheck->setChecked(ex.showRetrievalTime);
  ui_->showRetrievalTimeCheck->setEnabled(ex.showRetrievalTimeEnabled);
  setLine(ui_->retrievalTimesEdit, ex.retrievalTimes);
  ui_->retrievalTimesEdit->setEnabled(ex.showRetrievalTimeEnabled);
  ui_->showStatisticCheck->setChecked(ex.showExecutionStatistic);
  monitor_->setItemIndex(static_cast<int>(ex.monitor));

  ui_->cbpDetailsBox->setVisible(ex.cbpGroupsVisible);
  // The placeholder goes with its group, so that no empty cell takes room.
  ui_->similarityPlaceholder->setVisible(ex.cbpGroupsVisible);
  similarity_->setVisible(ex.cbpGroupsVisible);
  setLine(ui_->retrievedCasesEdit, ex.retrievedCases);
  setLine(ui_->casesToConsiderEdit, ex.casesToConsider);
  ui_->casesTotalLabel->setText(qs(ex.casesTotal));
  ui_->casesToConsiderEdit->setEnabled(ex.casesToConsiderEnabled);
  // The background follows the enabled state both ways, since the style sheet is set again on
  // every call.
  ui_->casesToConsiderEdit->setStyleSheet(ex.casesToConsiderEnabled
                                              ? QStringLiteral("QLineEdit { background: white; }")
                                              : QStringLiteral("QLineEdit { background: #c8c8c8; }"));
  ui_->useFootprintCheck->setChecked(ex.useFootprint);
  ui_->useRelatedSetCheck->setChecked(ex.useRelatedSet);
  ui_->useRelatedSetCheck->setEnabled(ex.useRelatedSetEnabled);
  ui_->useFootprintCheck->setVisible(ex.footprintChecksVisible);
  ui_->useRelatedSetCheck->setVisible(ex.footprintChecksVisible);
  similarity_->setItemIndex(static_cast<int>(ex.similarity));

  ui_->squireApplyCheck->setChecked(ex.squireApply);
  setLine(ui_->maxProfundEdit, ex.maxProfund);
  ui_->squireMonitoringCheck->setChecked(ex.squireMonitoring);
}

void PlanningExecutionPanel::showResults() {
  const PlanningResults& r = ws_.results.planning;
  ui_->estimateLabel->setText(qs(r.estimatedActions));
  ui_->timeLabel->setText(qs(r.planningTime));
  ui_->noteLabel->setText(qs(r.repetitionNote));
  ui_->monitorMemo->setVisible(r.visualminVisible);
  ui_->monitorCaption->setVisible(r.visualminVisible);
  // The code takes a plan count of zero or more as a found plan, so a plan of zero actions still
  // counts and a negative count means none; a run with at least one recorded search also enables
  // Pictures.
  ui_->picturesButton->setEnabled(r.foundPlan.count() >= 0 || r.searchTrace.searches > 0);
}

void PlanningExecutionPanel::showPictures() {
  // Ignored while a command runs.
  if (busy_) return;
  const PlanningResults& r = ws_.results.planning;
  const bool hasPlan = r.foundPlan.count() >= 0;
  // The button's condition is checked again, since the method can be called directly.
  if (!hasPlan && r.searchTrace.searches == 0) return;
  const PlanProfile profile = lastRunProfile(ws_);
  PictureDialog* pictures = makeRunPictures(hasPlan, profile.before, profile.after, r.searchTrace, this);
  pictures->setObjectName(QStringLiteral("runPictures"));
  // Each call makes a new window that is deleted on close; it is parented to the panel, and
  // Qt::Window makes it top-level rather than drawn inside the panel.
  pictures->setAttribute(Qt::WA_DeleteOnClose);
  pictures->setWindowFlag(Qt::Window);
  pictures->show();
}

void PlanningExecutionPanel::typeClicked(int index) {
  // The clamp keeps the index within the four types; selectType is also told whether footprint
  // cases exist, so the loaded case base takes part in the choice.
  ws_.settings.execution.selectType(static_cast<PlanningType>(std::clamp(index, 0, 3)),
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
  QList<QWidget*> controls{
      type_, monitor_, ui_->squireBox, ui_->cbpDetailsBox, similarity_, ui_->estimateButton, ui_->runButton};
  // The boxes are listed whole, so disabling one disables every control inside it.
  controls << ui_->repetitionBox << ui_->picturesButton;
  return controls;
}

void PlanningExecutionPanel::run() {
  // A message box of the run runs an event loop; a second click must not start a
  // second run inside the first.
  if (busy_) return;
  // Set before either path. In place, the scope guard clears it on every way out; through the
  // runner, the completion clears it, or the check after startFor does when nothing started.
  busy_ = true;
  if (!runner_) {
    // The guard runs after runFinished is emitted, so listeners still see busy() true in this
    // path, unlike the runner path.
    const auto done = qScopeGuard([this] { busy_ = false; });
    const RunOutcome outcome = runPlanning(ws_, hooks_);
    showResults();
    const bool saveWanted = presentRun(ws_, outcome);
    emit runFinished(outcome.completed, saveWanted);
    return;
  }
  // The first function runs as the job with a cancel token; the second takes its outcome, its bool
  // unused. hooks_ is copied in, so a later setRunHooks does not change a started run.
  const bool started = runner_->startFor<RunOutcome>(
      tr("Planning"),
      [this, hooks = hooks_](const CancelToken& token) {
        // The options are read from the workspace in the job and given the token's address, so a
        // cancel request reaches the planning.
        PanelOptions read = readPanelOptions(ws_);
        read.options.cancel = &token;
        return runPlanning(ws_, read, hooks);
      },
      [this](RunOutcome outcome, bool) {
        // Cleared before showResults and runFinished, so listeners of runFinished see the panel
        // idle.
        busy_ = false;
        showResults();
        // A cancelled run changed nothing and presents nothing.
        const bool saveWanted = outcome.cancelled ? false : presentRun(ws_, outcome);
        emit runFinished(outcome.completed, saveWanted);
      });
  // When startFor reports that nothing started, busy_ is cleared here so Run can be clicked again.
  if (!started) busy_ = false;
}

void PlanningExecutionPanel::estimate() {
  if (busy_) return;
  busy_ = true;
  // Estimate always runs on the calling thread; busy_ is cleared only after estimateFinished has
  // been emitted.
  const auto done = qScopeGuard([this] { busy_ = false; });
  estimatePlanning(ws_);
  showResults();
  emit estimateFinished();
}

void CatchUpMessages::show(const std::string& text) {
  // An unset beforeMessage is skipped, and the text goes to the wrapped messages unchanged.
  if (beforeMessage) beforeMessage();
  inner_.show(text);
}

// The wrapped messages' answer is returned as it is.
Answer CatchUpMessages::ask(const std::string& text, Question kind) {
  if (beforeMessage) beforeMessage();
  return inner_.ask(text, kind);
}

}  // namespace quorvel
