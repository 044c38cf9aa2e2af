/*
 * Builds the strip from its form and re-emits each of the four labels' clicks as a signal of the
 * strip, so users of the strip need only its signals.
 */
#include "menu_strip.h"

#include "ui_menu_strip.h"

namespace quorvel {

MenuStrip::MenuStrip(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::MenuStrip>()) {
  ui_->setupUi(this);
  // The strip's background comes from the window's style sheet.
  setAttribute(Qt::WA_StyledBackground);
  // A ClickLabel emits clicked only on a left-button release inside the label.
  connect(ui_->aboutLabel, &ClickLabel::clicked, this, &MenuStrip::aboutClicked);
  connect(ui_->helpLabel, &ClickLabel::clicked, this, &MenuStrip::helpClicked);
  connect(ui_->planningSetupLabel, &ClickLabel::clicked, this, &MenuStrip::planningSetupClicked);
  connect(ui_->statusLabel, &ClickLabel::clicked, this, &MenuStrip::statusClicked);
}

MenuStrip::~MenuStrip() = default;

}  // namespace quorvel
