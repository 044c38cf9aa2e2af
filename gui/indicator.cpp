#include "indicator.h"

#include <QLabel>
#include <QProgressBar>

#include "ui_indicator.h"

namespace quorvel {

QueuedProgress::QueuedProgress(QProgressBar* gauge, QLabel* label) : gauge_(gauge), label_(label) {}

void QueuedProgress::setGauge(int position, int maximum) {
  const int percent = maximum > 0 ? static_cast<int>(static_cast<long long>(position) * 100 / maximum) : 0;
  percent_.store(percent, std::memory_order_relaxed);
  if (posted_.exchange(true)) return;
  QMetaObject::invokeMethod(
      gauge_,
      [this] {
        posted_.store(false);
        gauge_->setValue(percent_.load(std::memory_order_relaxed));
      },
      Qt::QueuedConnection);
}

void QueuedProgress::setLabel(const std::string& text) {
  QMetaObject::invokeMethod(
      label_, [this, t = QString::fromStdString(text)] { label_->setText(t); }, Qt::QueuedConnection);
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), ui_(std::make_unique<Ui::TIndicator>()) {
  ui_->setupUi(this);
  ui_->gauge->setRange(0, 100);
  progress_ = std::make_unique<QueuedProgress>(ui_->gauge, ui_->label);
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
