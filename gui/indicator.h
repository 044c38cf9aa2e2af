#pragma once
// The general progress window (objectName "TIndicator", "indicator"): a label and a gauge (Gauge1)
// that a command drives while it runs, "Create New Random States" among them.
#include <QWidget>
#include <memory>

#include "ports/progress.h"
#include "window_channel.h"

class QLabel;
class QProgressBar;

namespace Ui {
class TIndicator;
}

namespace quorvel {

// A Progress that a command on the worker thread of the command runner drives: the
// gauge (in percent) and the label it names are set on the GUI thread through the
// window channel. Gauge steps come faster than a screen shows them, so only the
// newest waiting one is shown.
class ChannelProgress final : public Progress {
 public:
  ChannelProgress(WindowChannel& channel, QProgressBar* gauge, QLabel* label);
  void setGauge(int position, int maximum) override;
  void setLabel(const std::string& text) override;

 private:
  WindowChannel& channel_;
  WindowChannel::Lane& lane_;
  QProgressBar* gauge_;
  QLabel* label_;
};

class ProgressWindow final : public QWidget {
  Q_OBJECT
 public:
  ProgressWindow(WindowChannel& channel, QWidget* parent = nullptr);
  ~ProgressWindow() override;

  // Shows the window in front with the gauge at 0.
  void begin();
  // The gauge and label, for a command on another thread.
  Progress& progress() { return *progress_; }
  QLabel* label() const;
  QProgressBar* gauge() const;

 private:
  std::unique_ptr<Ui::TIndicator> ui_;
  std::unique_ptr<ChannelProgress> progress_;
};

}  // namespace quorvel
