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
// the user only through the workspace's ports; the GUI ports (gui_ports.h) turn
// trace lines and gauges into queued calls and message boxes and questions into
// blocking calls, so the worker waits for the answer as it did for a modal box.
// While the worker waits for an answer, the GUI thread may read the workspace
// (the window catches up before a box appears): the worker is parked then.
//
// Ownership. The window that uses the runner owns it as a member declared after
// the workspace and the ports, so that it is destroyed first. It owns the
// cancellation token (handed to the Progress port once, for the runner's life),
// the worker thread of the running command, and the callables until they have
// run. Whatever the callables capture by reference (the workspace, the window)
// must outlive the runner; the member order above sees to that.
//
// Lifetimes. The completion callback runs on the GUI thread after the worker has
// returned, and only if the runner still exists. Destroying the runner while a
// command runs requests cancellation and waits for the worker to finish; the
// completion callback is then dropped. A worker parked on a question would wait
// for ever, so the window first shuts its ports down (GuiThreadPorts::shutDown),
// which answers every pending and later question at once.
//
// Cancel. The Cancel button of the progress panel requests the token; the core
// polls Progress::cancelled() in its long loops and returns leaving the
// workspace as it was. The completion callback learns whether cancellation was
// requested, so it can present "cancelled" instead of a result.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ports/progress.h"

class QThread;

namespace quorvel {

class CommandProgressPanel;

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
  // A job with a result, handed to `done` on the GUI thread.
  template <class Result>
  bool startFor(const QString& caption, std::function<Result(const CancelToken&)> job,
                std::function<void(Result, bool cancelled)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    return start(
        caption, [job = std::move(job), result](const CancelToken& token) { *result = job(token); },
        [done = std::move(done), result](bool cancelled) {
          if (*result) done(std::move(**result), cancelled);
        });
  }

  bool busy() const { return thread_ != nullptr; }
  // The token that the workspace's Progress port reads.
  const CancelToken& token() const { return token_; }
  // Asks the running command to stop (what the Cancel button does).
  void cancel();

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

  CancelToken token_;
  QThread* thread_ = nullptr;
  Done done_;
  QPointer<CommandProgressPanel> panel_;
  std::vector<QPointer<QWidget>> guarded_;
  std::vector<std::pair<QPointer<QWidget>, bool>> formerlyEnabled_;
};

}  // namespace quorvel
