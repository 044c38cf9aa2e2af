#include "command_runner.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "command_progress_panel.h"

namespace quorvel {

namespace {
// The error message of a job that stopped on an exception.
std::string internalError(const std::string& what) {
  return "The command stopped on an internal error: " + what;
}
}  // namespace

CommandRunner::CommandRunner(QObject* parent)
    : QObject(parent), ownChannel_(std::make_unique<WindowChannel>()), channel_(ownChannel_.get()) {}

CommandRunner::~CommandRunner() {
  if (!thread_) return;
  token_.request();
  done_ = nullptr;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
}

bool CommandRunner::start(const QString& caption, std::function<void()> job, Done done) {
  return start(
      caption, [job = std::move(job)](const CancelToken&) { job(); }, std::move(done));
}

bool CommandRunner::start(const QString& caption, Job job, Done done) {
  if (thread_ || !job) return false;
  token_.reset();
  failure_.reset();
  done_ = std::move(done);
  formerlyEnabled_.clear();
  for (const QPointer<QWidget>& w : guarded_) {
    if (!w) continue;
    formerlyEnabled_.emplace_back(w, w->isEnabled());
    w->setEnabled(false);
  }
  if (panel_) panel_->begin(caption);
  thread_ = QThread::create([this, job = std::move(job)] { runGuarded(job); });
  // finished() is emitted on the worker; the queued connection brings it to the
  // GUI thread, after the job has returned.
  connect(thread_, &QThread::finished, this, &CommandRunner::finished, Qt::QueuedConnection);
  emit busyChanged(true);
  thread_->start();
  return true;
}

void CommandRunner::runGuarded(const Job& job) {
  try {
    job(token_);
  } catch (const std::exception& e) {
    failure_ = e.what();
  } catch (...) {
    failure_ = "an unknown error";
  }
}

void CommandRunner::finished() {
  if (!thread_) return;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  // What the command reported comes before its result.
  channel_->flush();
  // The controls get their former state before the callback presents the result,
  // which may change them again.
  for (auto& [w, enabled] : formerlyEnabled_)
    if (w) w->setEnabled(enabled);
  formerlyEnabled_.clear();
  if (panel_) panel_->end();
  const bool cancelled = token_.requested();
  if (failure_) {
    if (messages_)
      messages_->show(internalError(*failure_));
    else
      qWarning("%s", internalError(*failure_).c_str());
  }
  failure_.reset();
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(cancelled);
  // The callback may have started the next command; then the runner stays busy.
  if (!thread_) emit busyChanged(false);
}

void CommandRunner::cancel() {
  if (thread_) token_.request();
}

void CommandRunner::setProgressPanel(CommandProgressPanel* panel) {
  panel_ = panel;
  if (panel) connect(panel, &CommandProgressPanel::cancelRequested, this, &CommandRunner::cancel);
}

void CommandRunner::disableWhileBusy(QWidget* w) {
  if (w) guarded_.emplace_back(w);
}

bool CommandRunner::waitUntilIdle(int timeoutMs) {
  // A completion callback may start the next command (a deferred refresh): wait
  // for that one too.
  const QDeadlineTimer deadline(timeoutMs);
  while (thread_ && !deadline.hasExpired()) {
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &CommandRunner::busyChanged, &loop, [&loop](bool busy) {
      if (!busy) loop.quit();
    });
    guard.start(std::max<qint64>(1, deadline.remainingTime()));
    loop.exec();
  }
  return !thread_;
}

}  // namespace quorvel
