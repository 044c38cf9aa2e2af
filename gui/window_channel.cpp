/*
 * Collects updates sent from worker threads in one pending list under a mutex and runs them on the
 * GUI thread in batches. Each lane remembers where its last pending entry stands, so a later
 * latest value or line can merge into it. A posted flush event, held back by the frame timer,
 * swaps the list out and runs it. A blocking call pushes its entry, sets the barrier behind it,
 * posts an urgent flush and waits on the condition variable until the GUI thread stores the answer
 * or shutDown releases it.
 */
#include "window_channel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace quorvel {

namespace {
// The flush event: at most one is waiting at a time (and one more for a blocking call).
const QEvent::Type kFlushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
// Flushes come at most this often; a screen shows no more.
constexpr int kFrameMs = 20;
}  // namespace

// The timer is single-shot: event() starts it only when a flush comes too soon after the last one,
// and its timeout flushes.
WindowChannel::WindowChannel(QObject* parent) : QObject(parent), frame_(new QTimer(this)) {
  frame_->setSingleShot(true);
  connect(frame_, &QTimer::timeout, this, &WindowChannel::flush);
}

WindowChannel::~WindowChannel() { shutDown(); }

WindowChannel::Lane& WindowChannel::openLane(QObject* receiver) {
  // Lanes are held by unique_ptr, so the returned reference stays valid as more lanes are added.
  lanes_.push_back(std::make_unique<Lane>(receiver));
  return *lanes_.back();
}

bool WindowChannel::onGuiThread() const { return QThread::currentThread() == thread(); }

void WindowChannel::shutDown() {
  {
    const std::lock_guard lock(mutex_);
    shutDown_ = true;
  }
  answered_.notify_all();
}

WindowChannel::Entry* WindowChannel::lastOf(Lane& lane) {
  // Nothing merges into an update in front of a blocking call.
  if (lane.lastPending_ == Lane::kNone || lane.lastPending_ < barrier_) return nullptr;
  return &pending_[lane.lastPending_];
}

void WindowChannel::scheduleLocked(bool urgent) {
  if (urgent) {
    // A blocking call does not wait for the frame: a flush event of its own.
    urgent_ = true;
    scheduled_ = true;
    QCoreApplication::postEvent(this, new QEvent(kFlushEvent));
    return;
  }
  // One non-urgent flush event waits at a time; scheduled_ stays set until flush() clears it, also
  // while the frame timer holds the flush back.
  if (scheduled_) return;
  scheduled_ = true;
  QCoreApplication::postEvent(this, new QEvent(kFlushEvent));
}

void WindowChannel::enqueue(Entry entry, bool urgent) {
  const std::lock_guard lock(mutex_);
  entry.lane->lastPending_ = pending_.size();
  pending_.push_back(std::move(entry));
  scheduleLocked(urgent);
}

void WindowChannel::send(Lane& lane, Update update) {
  if (onGuiThread()) {
    // Runs what workers queued first, so this update still comes after them.
    flush();
    update();
    return;
  }
  Entry e;
  e.lane = &lane;
  e.update = std::move(update);
  enqueue(std::move(e), false);
}

void WindowChannel::sendLatest(Lane& lane, int slot, Update update) {
  if (onGuiThread()) {
    flush();
    update();
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    Entry* last = lastOf(lane);
    if (last && last->kind == Kind::Latest && last->slot == slot) {
      last->update = std::move(update);
      return;
    }
  }
  Entry e;
  e.lane = &lane;
  e.kind = Kind::Latest;
  e.slot = slot;
  e.update = std::move(update);
  enqueue(std::move(e), false);
}

void WindowChannel::sendLine(Lane& lane, std::string line, LinesUpdate apply) {
  if (onGuiThread()) {
    flush();
    apply({std::move(line)});
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    Entry* last = lastOf(lane);
    // Later lines join the pending run and are handed to the apply of its first line; the apply
    // passed with them is not kept.
    if (last && last->kind == Kind::Lines) {
      last->lines.push_back(std::move(line));
      return;
    }
  }
  Entry e;
  e.lane = &lane;
  e.kind = Kind::Lines;
  e.applyLines = std::move(apply);
  e.lines.push_back(std::move(line));
  enqueue(std::move(e), false);
}

Answer WindowChannel::ask(std::function<Answer()> ask, Answer otherwise) {
  if (onGuiThread()) {
    flush();
    return ask();
  }
  // The answer lives in shared state, not on the worker's stack: a worker released
  // by shutDown returns while the box may still be open.
  struct Pending {
    bool done = false;
    Answer answer = Answer::No;
  };
  auto pending = std::make_shared<Pending>();
  Entry e;
  e.kind = Kind::Blocking;
  e.update = [this, pending, ask = std::move(ask)] {
    const Answer a = ask();
    {
      const std::lock_guard lock(mutex_);
      pending->answer = a;
      pending->done = true;
    }
    answered_.notify_all();
  };
  std::unique_lock lock(mutex_);
  // Checked under the lock the wait uses, so no box is queued once the channel is shut down.
  if (shutDown_) return otherwise;
  pending_.push_back(std::move(e));
  barrier_ = pending_.size();
  scheduleLocked(true);
  answered_.wait(lock, [&] { return pending->done || shutDown_; });
  return pending->done ? pending->answer : otherwise;
}

void WindowChannel::runAndWait(const std::function<void()>& call) {
  ask(
      [call] {
        call();
        return Answer::Yes;
      },
      Answer::Yes);
}

bool WindowChannel::event(QEvent* e) {
  if (e->type() != kFlushEvent) return QObject::event(e);
  bool urgent = false;
  {
    const std::lock_guard lock(mutex_);
    urgent = urgent_;
  }
  // Before the first flush the elapsed time counts as a whole frame, so that flush runs at once; 5
  // ms after a flush the timer waits the remaining 15 ms.
  const qint64 elapsed = sinceFlush_.isValid() ? sinceFlush_.elapsed() : kFrameMs;
  if (urgent || elapsed >= kFrameMs) {
    flush();
  } else if (!frame_->isActive()) {
    frame_->start(static_cast<int>(kFrameMs - elapsed));
  }
  return true;
}

void WindowChannel::flush() {
  std::vector<Entry> batch;
  {
    const std::lock_guard lock(mutex_);
    // Entries are swapped out under the mutex and run outside it: a blocking update locks the
    // mutex to store its answer, and workers keep queuing meanwhile.
    batch.swap(pending_);
    for (Entry& e : batch)
      if (e.lane) e.lane->lastPending_ = Lane::kNone;
    barrier_ = 0;
    scheduled_ = false;
    urgent_ = false;
  }
  frame_->stop();
  sinceFlush_.start();
  if (batch.empty()) return;
  ++flushesRun_;
  run(batch);
}

void WindowChannel::run(std::vector<Entry>& batch) {
  for (Entry& e : batch) {
    if (e.kind == Kind::Blocking) {
      bool closing = false;
      {
        const std::lock_guard lock(mutex_);
        closing = shutDown_;
      }
      // After shutDown the worker has its answer already; no box is shown.
      if (!closing) e.update();
      continue;
    }
    // A lane opened with a receiver drops its updates once the receiver is destroyed; lanes
    // without one always run.
    if (e.lane->bounded_ && !e.lane->receiver_) continue;
    ++updatesRun_;
    if (e.kind == Kind::Lines)
      e.applyLines(e.lines);
    else
      e.update();
  }
}

}  // namespace quorvel
