/*
 * Paints an 18-by-18 round lamp: a dark grey outlined disc filled with the brush colour, with a
 * translucent white highlight in its upper left. Setting the same colour again schedules no
 * repaint.
 */
#include "status_light.h"

#include <QPainter>

namespace quorvel {

StatusLight::StatusLight(QWidget* parent) : QWidget(parent) { setFixedSize(18, 18); }

void StatusLight::setBrushColour(const QColor& colour) {
  if (colour_ == colour) return;
  colour_ = colour;
  update();
}

void StatusLight::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 1.5-pixel inset keeps the 1.2-pixel outline and its antialiasing inside the widget's
  // edges.
  const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  p.setPen(QPen(QColor(40, 40, 40), 1.2));
  p.setBrush(colour_);
  p.drawEllipse(r);
  // A small highlight so the light reads as a lamp.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(
      QRectF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.15, r.width() * 0.35, r.height() * 0.28));
}

}  // namespace quorvel
