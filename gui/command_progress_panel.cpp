#include "command_progress_panel.h"

#include "ui_command_progress_panel.h"

namespace quorvel {

CommandProgressPanel::CommandProgressPanel(QWidget* parent)
    : QFrame(parent), ui_(std::make_unique<Ui::CommandProgressPanel>()) {
  ui_->setupUi(this);
  connect(ui_->cancelButton, &QPushButton::clicked, this, [this] {
    // One request is enough; the button says that it was heard.
    ui_->cancelButton->setEnabled(false);
    emit cancelRequested();
  });
  hide();
}

CommandProgressPanel::~CommandProgressPanel() = default;

void CommandProgressPanel::begin(const QString& caption) {
  ui_->captionLabel->setText(caption);
  ui_->progressLabel->clear();
  // A gauge without a range moves on its own until the command sets one.
  ui_->gauge->setRange(0, 0);
  ui_->cancelButton->setEnabled(true);
  show();
  raise();
}

void CommandProgressPanel::end() { hide(); }

QProgressBar* CommandProgressPanel::gauge() const { return ui_->gauge; }
QLabel* CommandProgressPanel::progressLabel() const { return ui_->progressLabel; }
QPushButton* CommandProgressPanel::cancelButton() const { return ui_->cancelButton; }

}  // namespace quorvel
