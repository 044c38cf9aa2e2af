/*
 * Carries gauge and label updates from a command on another thread to the widgets: ChannelProgress
 * posts each update onto its own lane of the window channel, and ProgressWindow owns the widgets
 * and that Progress.
 */
#include "indicator.h"

#include <QLabel>
#include <QProgressBar>

#include "ui_indicator.h"

namespace quorvel {

namespace {
// The two slots keep gauge and label updates apart on the lane, so a newer gauge step replaces a
// waiting gauge step, not a waiting label.
enum ProgressSlot { kGaugeSlot, kLabelSlot };
}  // namespace

ChannelProgress::ChannelProgress(WindowChannel& channel, QProgressBar* gauge, QLabel* label)
    : channel_(channel), lane_(channel.openLane(gauge)), gauge_(gauge), label_(label) {}

void ChannelProgress::setGauge(int position, int maximum) {
  // Computed in 64 bits so position * 100 cannot overflow; 3 of 8 gives 300 / 8 = 37, and a
  // maximum of 0 or less gives 0.
  const int percent = maximum > 0 ? static_cast<int>(static_cast<long long>(position) * 100 / maximum) : 0;
  channel_.sendLatest(lane_, kGaugeSlot, [this, percent] { gauge_->setValue(percent); });
}

void ChannelProgress::setLabel(const std::string& text) {
  channel_.sendLatest(lane_, kLabelSlot, [this, t = QString::fromStdString(text)] { label_->setText(t); });
}

ProgressWindow::ProgressWindow(WindowChannel& channel, QWidget* parent)
    : QWidget(parent, Qt::Tool), ui_(std::make_unique<Ui::TIndicator>()) {
  ui_->setupUi(this);
  ui_->gauge->setRange(0, 100);
  progress_ = std::make_unique<ChannelProgress>(channel, ui_->gauge, ui_->label);
  hide();
}

ProgressWindow::~ProgressWindow() = default;

QLabel* ProgressWindow::label() const { return ui_->label; }
QProgressBar* ProgressWindow::gauge() const { return ui_->gauge; }

void ProgressWindow::begin() {
  ui_->gauge->setValue(0);
  show();
  raise();
}

}  // namespace quorvel
