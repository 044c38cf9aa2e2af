/*
 * Runs the seeding command and shows its progress in a frameless tool window. start either
 * computes at once without a runner or hands the work to the command runner, whose observer posts
 * each new SeedingWindow to the GUI thread through a channel lane. finish takes the outcome, asks
 * the keep question if any, applies the result and writes the cancelled or given-up note. The
 * running_ flag keeps close and stale updates out while a run is active.
 */
#include "seeding_window.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <optional>

#include "command_runner.h"
#include "form_style.h"
#include "shell/seeding_commands.h"
#include "shell/workspace.h"
#include "ui_seeding_window.h"

namespace quorvel {

namespace {
// What the window does with a command that stopped on an error (its message was
// shown): what it does with a refused one.
SeedingOutcome stoppedOnError() {
  // Only refused is set, so finish hides the window as it does for a refused run.
  SeedingOutcome outcome;
  outcome.refused = true;
  return outcome;
}
}  // namespace

SeedingProgressWindow::SeedingProgressWindow(Workspace& ws, QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TIndicCB>()), ws_(ws) {
  ui_->setupUi(this);
  scaleFont(ui_->titleLabel, 1.4, true);
  // The gauge values from SeedingWindow are read as percentages.
  for (QProgressBar* g : {ui_->gauge1, ui_->gauge2, ui_->gauge3, ui_->gauge4}) g->setRange(0, 100);
  // The thin red marker of the footprint share, on Gauge1.
  shape1_ = new QFrame(ui_->gauge1);
  shape1_->setObjectName(QStringLiteral("Shape1"));
  shape1_->setStyleSheet(QStringLiteral("background: #ff0000; border: none;"));
  shape1_->hide();
  ui_->gauge1->installEventFilter(this);
  connect(ui_->closeButton, &QPushButton::clicked, this, &SeedingProgressWindow::closeWindow);
  // The button is disabled right away, so one run is asked to cancel only once; finish hides it.
  connect(ui_->cancelButton, &QPushButton::clicked, this, [this] {
    if (runner_) runner_->cancel();
    ui_->cancelButton->setEnabled(false);
  });
  // Starts hidden; start shows it.
  resize(520, 600);
  hide();
}

SeedingProgressWindow::~SeedingProgressWindow() = default;

void SeedingProgressWindow::setRunner(CommandRunner* runner) {
  runner_ = runner;
  // Each window opens its own lane on the runner's channel; with no runner the lane is null and
  // start never uses it.
  lane_ = runner ? &runner->channel().openLane(this) : nullptr;
}

QPushButton* SeedingProgressWindow::closeButton() const { return ui_->closeButton; }
QPushButton* SeedingProgressWindow::cancelButton() const { return ui_->cancelButton; }

int SeedingProgressWindow::markerPosition() const { return shape1_->x(); }

void SeedingProgressWindow::showWindow(const SeedingWindow& w) {
  ui_->label1->setText(QString::fromStdString(w.step));
  ui_->label7->setText(QString::fromStdString(w.maxCases));
  ui_->label10->setText(QString::fromStdString(w.casesCreated));
  ui_->label11->setText(QString::fromStdString(w.competence));
  ui_->label12->setText(QString::fromStdString(w.minimalCases));
  // The 50 cases below which the footprint mode never stops matter only in that mode.
  ui_->label12->setVisible(w.markerVisible);
  ui_->reductionBlock->setVisible(w.reductionVisible);
  ui_->label4->setText(QString::fromStdString(w.reductionMethod));
  ui_->label5->setText(QString::fromStdString(w.reductionMeasure));
  ui_->label8->setText(QString::fromStdString(w.similarityLimit));
  ui_->label9->setText(QString::fromStdString(w.computeTime));
  ui_->gauge1->setValue(w.casesGauge);
  ui_->gauge2->setValue(w.statesGauge);
  ui_->gauge3->setValue(w.coverageGauge);
  ui_->gauge4->setValue(w.footprintGauge);
  ui_->gauge2->setVisible(w.statesGaugeVisible);
  markerPercent_ = w.markerPercent;
  shape1_->setVisible(w.markerVisible);
  placeMarker();
  setMemoLines(ui_->memo1, w.processReport);
}

void SeedingProgressWindow::placeMarker() {
  const int width = ui_->gauge1->width();
  // Example: 50 percent on a 300-pixel gauge gives x = 150.
  const int x = static_cast<int>(std::nearbyint(static_cast<double>(markerPercent_) * width / 100.0));
  // The 2-pixel marker is held inside the gauge: 100 percent on 300 pixels gives 300, drawn at
  // 298; a gauge narrower than 2 pixels puts it at 0.
  shape1_->setGeometry(std::clamp(x, 0, std::max(0, width - 2)), 0, 2, ui_->gauge1->height());
  // Raised so the gauge's own painting does not cover it.
  shape1_->raise();
}

bool SeedingProgressWindow::eventFilter(QObject* watched, QEvent* event) {
  // A resize changes the width the percentage is taken from, so the marker is placed again.
  if (watched == ui_->gauge1 && event->type() == QEvent::Resize) placeMarker();
  return QFrame::eventFilter(watched, event);
}

bool SeedingProgressWindow::start() {
  // Refused, with no change to the window, while a run of this window or any command of the runner
  // is active.
  if (running_ || (runner_ && runner_->busy())) return false;
  // The window as it stands before the first case.
  showWindow(SeedingWindow{});
  // Cleared after showWindow, which would otherwise show the empty default step.
  ui_->label1->clear();
  ui_->closeButton->setEnabled(false);
  ui_->cancelButton->setEnabled(runner_ != nullptr);
  ui_->cancelButton->show();
  show();
  raise();
  running_ = true;
  // Without a runner the command runs here with no observer, so only the final window is shown.
  if (runner_ == nullptr) {
    finish(computeSeeding(ws_, nullptr));
    return true;
  }
  // Called on the command's thread after every change of the window: the newest
  // state replaces one not shown yet.
  SeedingObserver observer = [this, &channel = runner_->channel(), &lane = *lane_](const SeedingWindow& w) {
    channel.sendLatest(lane, 0, [this, w] {
      // Updates that arrive after finish are dropped, so the final window is not overwritten by an
      // older one.
      if (running_) showWindow(w);
    });
  };
  const bool started = runner_->startFor<SeedingOutcome>(
      tr("Seeding"),
      [this, observer = std::move(observer)](const CancelToken& token) {
        // For the length of the computation the token is tied to the workspace's progress port.
        const CancelScope scope(ws_.ports.progress, token);
        return computeSeeding(ws_, observer);
      },
      [this](SeedingOutcome outcome, bool) { finish(std::move(outcome)); }, stoppedOnError());
  // When the runner declines, the window is put back as it was before start.
  if (!started) {
    running_ = false;
    hide();
  }
  return started;
}

void SeedingProgressWindow::finish(SeedingOutcome outcome) {
  running_ = false;
  ui_->cancelButton->setEnabled(false);
  ui_->cancelButton->hide();
  ui_->closeButton->setEnabled(true);
  if (outcome.refused) {
    // Nothing ran: the message said why.
    hide();
    return;
  }
  showWindow(outcome.result.window);
  const SeedingStatus status = outcome.status;
  // Stays empty when the outcome asks no question.
  std::optional<Answer> keep;
  if (outcome.keepQuestion)
    keep = ws_.ports.messages.ask(outcome.keepQuestion->text, outcome.keepQuestion->kind);
  // Read before the outcome is moved into applySeeding.
  const int cases = outcome.result.base.count();
  const bool applied = applySeeding(ws_, std::move(outcome), keep);
  // Only a cancelled or given-up run gets a note; any other status keeps the step text from the
  // final window.
  if (status == SeedingStatus::Cancelled)
    ui_->label1->setText(applied
                             ? tr("Seeding was cancelled: the cases created so far (%1) were kept").arg(cases)
                             : tr("Seeding was cancelled: no case was kept"));
  else if (status == SeedingStatus::GaveUp)
    ui_->label1->setText(tr("Seeding stopped; cases kept: %1").arg(applied ? cases : 0));
}

void SeedingProgressWindow::closeWindow() {
  // Closing is refused while a run is active; the close button is disabled then as well.
  if (running_) return;
  closeSeedingWindow(ws_);
  hide();
  emit closed();
}

void SeedingProgressWindow::hideEvent(QHideEvent* e) {
  QFrame::hideEvent(e);
  // Hands activation back to the parent window after every hide, including a refused or failed
  // start.
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
