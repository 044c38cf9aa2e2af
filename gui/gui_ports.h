#pragma once
// The ports of the desktop workbench: message boxes, the history report and the
// minimal monitor, and progress gauges.
#include <QObject>
#include <QPointer>
#include <functional>

#include "ports/messages.h"
#include "ports/progress.h"
#include "ports/trace.h"
#include "window_channel.h"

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

// Sends gauge and label updates to the widgets a window registers; the event
// loop paints them.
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
// Each forwards to a port that lives on the GUI thread, through the window channel
// (window_channel.h): trace lines in batches, gauges and labels at their newest
// value, message boxes and questions as blocking calls, so the worker waits for
// the answer as the user reads the box. Called on the GUI thread itself, every
// call goes straight through. The cancellation token is read on the calling thread.
class GuiThreadPorts final : public QObject {
 public:
  GuiThreadPorts(Messages& messages, Trace& trace, Progress& progress, QObject* parent = nullptr);
  ~GuiThreadPorts() override;

  Messages& messages() { return messages_; }
  Trace& trace() { return trace_; }
  Progress& progress() { return progress_; }
  // The channel the ports send through; the windows' own reports go through it too.
  WindowChannel& channel() { return channel_; }

  // Runs `call` on the GUI thread and returns when it has run (at once on the GUI
  // thread; never after shutDown).
  void runAndWait(const std::function<void()>& call) { channel_.runAndWait(call); }

  // From now on a waiting worker is released and every question is answered at
  // once (Cancel, or No where there is no Cancel): the window is closing.
  void shutDown() { channel_.shutDown(); }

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

  Messages& guiMessages_;
  Trace& guiTrace_;
  Progress& guiProgress_;
  WindowChannel channel_;
  // The history and the minimal monitor are separate widgets: lanes of their own.
  WindowChannel::Lane& histLane_;
  WindowChannel::Lane& minimalLane_;
  WindowChannel::Lane& progressLane_;
  WindowChannel::Lane& messageLane_;
  ForwardMessages messages_{*this};
  ForwardTrace trace_{*this};
  ForwardProgress progress_{*this};
};

}  // namespace quorvel
