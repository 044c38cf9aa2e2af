#pragma once
// The general progress window (objectName "TIndicator", "indicator"): a label and a gauge (Gauge1)
// that a command drives while it runs, "Create New Random States" among them.
#include <QWidget>
#include <atomic>
#include <memory>

#include "ports/progress.h"

class QLabel;
class QProgressBar;

namespace Ui {
class TIndicator;
}

namespace quorvel {

// A Progress that a command on the worker thread of the command runner drives: the
// gauge and label it names are set on the GUI thread, in order. Gauge steps come
// faster than a screen shows them, so only the newest waiting one is painted.
class QueuedProgress final : public Progress {
 public:
  QueuedProgress(QProgressBar* gauge, QLabel* label);
  void setGauge(int position, int maximum) override;
  void setLabel(const std::string& text) override;

 private:
  QProgressBar* gauge_;
  QLabel* label_;
  std::atomic<int> percent_{0};
  std::atomic<bool> posted_{false};
};

class ProgressWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  ~ProgressWindow() override;

  // Shows the window in front with the gauge at 0.
  void begin();
  // The gauge and label, for a command on another thread.
  Progress& progress() { return *progress_; }
  QLabel* label() const;
  QProgressBar* gauge() const;

 private:
  std::unique_ptr<Ui::TIndicator> ui_;
  std::unique_ptr<QueuedProgress> progress_;
};

}  // namespace quorvel
