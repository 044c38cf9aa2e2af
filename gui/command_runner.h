#pragma once
// The command runner: long workspace commands (preprocessing, a planning run, and
// later competence, seeding and batch tests) run on a worker thread so that the
// window keeps painting, answering the pointer and offering Cancel.
//
// Threads. Exactly one command runs at a time, on a QThread that the runner
// creates for it and deletes when it ends. The command's callable runs on that
// thread; everything else (the completion callback, the widgets, the runner
// itself) lives on the GUI thread. While the command runs, the workspace belongs
// to it: the GUI thread must not read or write the workspace, which is why the
// runner disables the controls registered with disableWhileBusy() and the window
// defers its activation refresh until the command is done. The command reaches
// the user only through the workspace's ports and the windows' reports, all of
// which go through one window channel (window_channel.h): trace lines and gauges
// are collected and shown in batches, message boxes and questions are blocking
// calls, so the worker waits for the answer as it did for a modal box.
// While the worker waits for an answer, the GUI thread may read the workspace
// (the window catches up before a box appears): the worker is parked then.
//
// Ownership. The window that uses the runner owns it as a member declared after
// the workspace and the ports, so that it is destroyed first. It owns the
// cancellation token, the worker thread of the running command, and the
// callables until they have run. The token goes to the job, which hands it to the
// command; the Progress port reads the same token for the core's polling. Whatever the callables capture by
// reference (the workspace, the window) must outlive the runner; the member order above sees to that.
//
// Lifetimes. The completion callback runs on the GUI thread after the worker has
// returned and the channel has shown every report the command made, and only if
// the runner still exists. Destroying the runner while a
// command runs requests cancellation and waits for the worker to finish; the
// completion callback is then dropped. A worker parked on a question would wait
// for ever, so the window first shuts its ports down (GuiThreadPorts::shutDown),
// which answers every pending and later question at once.
//
// Cancel. The Cancel button of the progress panel requests the token; the core
// polls Progress::cancelled() in its long loops and returns leaving the
// workspace as it was. The completion callback learns whether cancellation was
// requested, so it can present "cancelled" instead of a result.
//
// Failure. Every job is guarded: an exception that leaves it (memory exhausted, an
// error rethrown from a parallel loop, anything) stops the command. The runner
// shows "The command stopped on an internal error: <what>" through the Messages
// port and then runs the completion callback as for a command that failed: a job
// with a result hands the callback the result the caller gave for a failure. The
// commands stage their changes and put them in place at their end, so a command
// that stopped this way left the workspace as it was.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/messages.h"
#include "ports/progress.h"
#include "window_channel.h"

class QThread;

namespace quorvel {

class CommandProgressPanel;

// Hands a job's token to the Progress port its command reports to, for as long as
// the command runs, and puts the former token back after: the port's cancelled()
// is what the core polls.
class CancelScope {
 public:
  CancelScope(Progress& progress, const CancelToken& token)
      : progress_(progress), former_(progress.cancelToken()) {
    progress_.setCancelToken(&token);
  }
  ~CancelScope() { progress_.setCancelToken(former_); }
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;

 private:
  Progress& progress_;
  const CancelToken* former_;
};

class CommandRunner final : public QObject {
  Q_OBJECT
 public:
  // Runs on the worker thread.
  using Job = std::function<void(const CancelToken&)>;
  // Runs on the GUI thread once the job has returned; `cancelled` tells whether
  // Cancel was requested while it ran.
  using Done = std::function<void(bool cancelled)>;

  explicit CommandRunner(QObject* parent = nullptr);
  ~CommandRunner() override;

  // Starts `job` under `caption` (shown on the progress panel). Refuses (false)
  // while another command runs; `done` is then not called.
  bool start(const QString& caption, Job job, Done done);
  // A job that needs no token.
  bool start(const QString& caption, std::function<void()> job, Done done);
  // A job with a result, handed to `done` on the GUI thread; `failed` instead when
  // the job stopped on an error (it should read as a command that changed nothing).
  template <class Result>
  bool startFor(const QString& caption, std::function<Result(const CancelToken&)> job,
                std::function<void(Result, bool cancelled)> done, Result failed = Result{}) {
    auto result = std::make_shared<std::optional<Result>>();
    auto fallback = std::make_shared<Result>(std::move(failed));
    return start(
        caption, [job = std::move(job), result](const CancelToken& token) { *result = job(token); },
        [done = std::move(done), result, fallback](bool cancelled) {
          done(*result ? std::move(**result) : std::move(*fallback), cancelled);
        });
  }

  bool busy() const { return thread_ != nullptr; }
  // The token that the workspace's Progress port reads.
  const CancelToken& token() const { return token_; }
  // Asks the running command to stop (what the Cancel button does).
  void cancel();

  // The channel the commands' reports come through (the window's ports use it);
  // until one is set, the runner's own. Set before the windows get the runner.
  void setChannel(WindowChannel& channel) { channel_ = &channel; }
  WindowChannel& channel() { return *channel_; }
  // Where the error of a job that stopped on an exception is shown.
  void setMessages(Messages* messages) { messages_ = messages; }

  // The panel that shows the caption, the gauge and Cancel while a command runs.
  void setProgressPanel(CommandProgressPanel* panel);
  // `w` is disabled while a command runs and gets its former state back after.
  void disableWhileBusy(QWidget* w);
  // Spins the event loop until no command runs (or `timeoutMs` passed); true when
  // idle. For callers that need the result at once: the start option --load and
  // the tests.
  bool waitUntilIdle(int timeoutMs = 30000);

 signals:
  void busyChanged(bool busy);

 private:
  void finished();
  // Runs `job` with the token; an exception ends it with its text in failure_.
  void runGuarded(const Job& job);

  CancelToken token_;
  QThread* thread_ = nullptr;
  Done done_;
  // Written by the worker before it ends, read after it ended.
  std::optional<std::string> failure_;
  std::unique_ptr<WindowChannel> ownChannel_;
  WindowChannel* channel_;
  Messages* messages_ = nullptr;
  QPointer<CommandProgressPanel> panel_;
  std::vector<QPointer<QWidget>> guarded_;
  std::vector<std::pair<QPointer<QWidget>, bool>> formerlyEnabled_;
};

}  // namespace quorvel
