#pragma once
// The one way from a command's worker thread to the windows.
//
// A command on the command runner reports as it goes: trace lines, gauge steps,
// labels, the state of a progress window. Each report is an update that must run
// on the GUI thread. Sent one event each, a search that writes every node to the
// history floods the event queue, and a click on Cancel waits behind the flood.
// The channel collects the updates under a mutex instead and the GUI thread runs
// them in batches: one flush is scheduled at a time, and flushes come at most
// once a frame (a blocking call does not wait for the frame).
//
// Updates go to lanes. A lane is one widget's or window's stream, opened on the
// GUI thread with the object whose life bounds it: when that object is gone, its
// updates are dropped. Within a lane the updates run in the order they were sent;
// lanes are independent of each other. A lane may carry
//  - ordered updates (send), each of which runs;
//  - lines (sendLine): consecutive lines are handed to one call together;
//  - latest values (sendLatest): a value replaces the lane's pending value of the
//    same slot when nothing else was sent to the lane after it, so a gauge that
//    steps a thousand times between two flushes is set once, while a label change
//    between two gauge steps still comes between them.
// Blocking calls (message boxes, questions, a step that must be on screen before
// the command goes on) first run every pending update, so what the user sees
// comes in the order the command made it; the worker waits for the answer.
//
// Called on the GUI thread itself (a command run without the runner), every call
// runs the pending updates and then its own at once.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ports/messages.h"

class QTimer;

namespace quorvel {

class WindowChannel final : public QObject {
 public:
  using Update = std::function<void()>;
  using LinesUpdate = std::function<void(const std::vector<std::string>& lines)>;

  // One stream of updates; owned by the channel, opened with openLane().
  class Lane {
   public:
    explicit Lane(QObject* receiver) : receiver_(receiver), bounded_(receiver != nullptr) {}

   private:
    friend class WindowChannel;
    // Read on the GUI thread only.
    QPointer<QObject> receiver_;
    bool bounded_;
    // Guarded by the channel's mutex: where the lane's last pending update stands.
    std::size_t lastPending_ = kNone;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  };

  explicit WindowChannel(QObject* parent = nullptr);
  ~WindowChannel() override;

  // On the GUI thread: a lane for updates of `receiver` (dropped once it is
  // destroyed); without a receiver, for targets that outlive the channel.
  Lane& openLane(QObject* receiver = nullptr);

  void send(Lane& lane, Update update);
  void sendLatest(Lane& lane, int slot, Update update);
  void sendLine(Lane& lane, std::string line, LinesUpdate apply);

  // Runs `ask` on the GUI thread after the pending updates and returns its answer;
  // `otherwise` once the channel is shut down.
  Answer ask(std::function<Answer()> ask, Answer otherwise);
  // Runs `call` on the GUI thread after the pending updates and returns when it has run.
  void runAndWait(const std::function<void()>& call);

  // From now on a waiting worker is released and every blocking call returns at
  // once with its `otherwise`: the window is closing.
  void shutDown();

  // On the GUI thread: runs every pending update now (the runner does before it
  // presents a command's result).
  void flush();

  // How many flushes ran updates, and how many updates they ran: for tests that
  // check that a flood of reports makes few events.
  int flushesRun() const { return flushesRun_; }
  long long updatesRun() const { return updatesRun_; }

 protected:
  bool event(QEvent* e) override;

 private:
  enum class Kind { Ordered, Latest, Lines, Blocking };
  struct Entry {
    Lane* lane = nullptr;
    Kind kind = Kind::Ordered;
    int slot = 0;
    Update update;
    LinesUpdate applyLines;
    std::vector<std::string> lines;
  };

  bool onGuiThread() const;
  // Adds `entry` behind the pending ones (under the mutex) and schedules a flush.
  void enqueue(Entry entry, bool urgent);
  // Under the mutex: the lane's last pending entry, or none.
  Entry* lastOf(Lane& lane);
  void scheduleLocked(bool urgent);
  void run(std::vector<Entry>& batch);

  std::vector<std::unique_ptr<Lane>> lanes_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<Entry> pending_;
  // Where the pending updates behind the last blocking call begin.
  std::size_t barrier_ = 0;
  bool scheduled_ = false;
  bool urgent_ = false;
  bool shutDown_ = false;
  // GUI thread only.
  QTimer* frame_;
  QElapsedTimer sinceFlush_;
  int flushesRun_ = 0;
  long long updatesRun_ = 0;
};

}  // namespace quorvel
