#pragma once
// The ports of the desktop workbench: message boxes, the history report and the
// minimal monitor, and progress gauges.
#include <QObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "ports/messages.h"
#include "ports/progress.h"
#include "ports/trace.h"

class QLabel;
class QProgressBar;
class QTextEdit;
class QWidget;

namespace quorvel {

// Modal message boxes over the active window, and the system beep.
class QtMessages final : public Messages {
 public:
  void show(const std::string& text) override;
  Answer ask(const std::string& text, Question kind) override;
  void beep(int times) override;
};

// Appends to the history report (Hist) and to the minimal monitor (visualmin).
// The minimal monitor belongs to the planning panel; it is looked up by name below
// `root`, so the trace works whether or not that panel exists yet.
class WidgetTrace final : public Trace {
 public:
  void attach(QTextEdit* hist, QWidget* root);
  void hist(const std::string& line) override;
  void minimal(const std::string& line) override;
  void clearHist() override;
  void clearMinimal() override;

 private:
  QWidget* monitor() const;
  QPointer<QTextEdit> hist_;
  QPointer<QWidget> root_;
};

// Sends gauge and label updates to the widgets a window registers, and paints
// them at once (long commands do not return to the event loop).
class WidgetProgress final : public Progress {
 public:
  void attach(QProgressBar* gauge, QLabel* label);
  void setGauge(int position, int maximum) override;
  void setLabel(const std::string& text) override;

 private:
  QPointer<QProgressBar> gauge_;
  QPointer<QLabel> label_;
};

// The ports that a command on the worker thread of the command runner talks to.
// Each forwards to a port that lives on the GUI thread: trace lines, gauges and
// labels as queued calls (in the order they were made); message boxes and
// questions as blocking calls, so the worker waits for the answer as the user
// reads the box. Called on the GUI thread itself, every call goes straight
// through. The cancellation token is read on the calling thread.
class GuiThreadPorts final : public QObject {
 public:
  GuiThreadPorts(Messages& messages, Trace& trace, Progress& progress, QObject* parent = nullptr);
  ~GuiThreadPorts() override;

  Messages& messages() { return messages_; }
  Trace& trace() { return trace_; }
  Progress& progress() { return progress_; }

  // Runs `call` on the GUI thread and returns when it has run (at once on the GUI
  // thread; never after shutDown).
  void runAndWait(const std::function<void()>& call);

  // From now on a waiting worker is released and every question is answered at
  // once (Cancel, or No where there is no Cancel): the window is closing.
  void shutDown();

 private:
  class ForwardMessages final : public Messages {
   public:
    explicit ForwardMessages(GuiThreadPorts& owner) : owner_(owner) {}
    void show(const std::string& text) override;
    Answer ask(const std::string& text, Question kind) override;
    void beep(int times) override;

   private:
    GuiThreadPorts& owner_;
  };
  class ForwardTrace final : public Trace {
   public:
    explicit ForwardTrace(GuiThreadPorts& owner) : owner_(owner) {}
    void hist(const std::string& line) override;
    void minimal(const std::string& line) override;
    void clearHist() override;
    void clearMinimal() override;

   private:
    GuiThreadPorts& owner_;
  };
  class ForwardProgress final : public Progress {
   public:
    explicit ForwardProgress(GuiThreadPorts& owner) : owner_(owner) {}
    void setGauge(int position, int maximum) override;
    void setLabel(const std::string& text) override;

   private:
    GuiThreadPorts& owner_;
  };

  bool onGuiThread() const;
  // Runs `call` on the GUI thread later, in order with the other posted calls.
  void post(std::function<void()> call);
  // Runs `ask` on the GUI thread and waits for its answer; `otherwise` after shutDown.
  Answer callAndWait(std::function<Answer()> ask, Answer otherwise);

  Messages& guiMessages_;
  Trace& guiTrace_;
  Progress& guiProgress_;
  ForwardMessages messages_{*this};
  ForwardTrace trace_{*this};
  ForwardProgress progress_{*this};
  std::mutex mutex_;
  std::condition_variable answered_;
  bool shutDown_ = false;
};

}  // namespace quorvel
