#pragma once
// The ports of the desktop workbench: message boxes, the history report and the
// minimal monitor, and progress gauges.
#include <QPointer>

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

}  // namespace quorvel
