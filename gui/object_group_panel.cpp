/*
 * Fills the object group panel from its form; showGroup writes the given lines into the objects
 * memo in the given colour. Close hides nothing itself; it only emits closeRequested.
 */
#include "object_group_panel.h"

#include "form_style.h"
#include "ui_object_group_panel.h"

namespace quorvel {

ObjectGroupPanel::ObjectGroupPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ObjectGroupPanel>()) {
  ui_->setupUi(this);
  connect(ui_->closeButton, &QPushButton::clicked, this, &ObjectGroupPanel::closeRequested);
}

ObjectGroupPanel::~ObjectGroupPanel() = default;

void ObjectGroupPanel::showGroup(const std::vector<std::string>& lines, const QColor& colour) {
  setMemoLines(ui_->objectsMemo, lines);
  setTextColour(ui_->objectsMemo, colour);
}

}  // namespace quorvel
