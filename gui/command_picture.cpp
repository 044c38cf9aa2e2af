/*
 * Paints three square command icons at any pixel size, and provides a clickable widget that shows
 * one of them. Each draw function works in fractions of the side `s`, so the same artwork scales.
 * drawTile paints the gradient rounded background, and tone() turns every colour grey when the
 * picture is not in colour. The widget keeps its availability in its cursor shape and regenerates
 * the pixmap on each paint. Hovering an available picture removes its 4-pixel inset and shows the
 * attached label; leaving hides the label again.
 */
#include "command_picture.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {
namespace {

// qGray gives a weighted luminance; the alpha is kept, so translucent colours stay translucent in
// grey.
QColor tone(const QColor& c, bool inColour) {
  if (inColour) return c;
  const int g = qGray(c.rgb());
  return QColor(g, g, g, c.alpha());
}

// The gradient runs from the top edge to the bottom edge. The outline is translucent white, 2% of
// the tile width, and the corner radius is 18% of the width: for a 103-pixel tile that is about
// 18.5 pixels.
void drawTile(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, bool inColour) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, tone(top, inColour));
  g.setColorAt(1, tone(bottom, inColour));
  p.setPen(QPen(QColor(255, 255, 255, 70), r.width() * 0.02));
  p.setBrush(g);
  p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
}

// A route of states ending at a flag: a plan from the initial state to the goal.
void drawPlanning(QPainter& p, qreal s, bool c) {
  // The tile is inset by 4% of the side on each edge, leaving the pixmap's corners transparent.
  drawTile(p, QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), QColor(52, 120, 214), QColor(22, 58, 128), c);
  // Three route stops and, last, the foot of the flag.
  const QPointF pts[] = {{0.2 * s, 0.74 * s}, {0.4 * s, 0.5 * s}, {0.6 * s, 0.64 * s}, {0.76 * s, 0.36 * s}};
  p.setPen(QPen(tone(QColor(255, 255, 255), c), 0.045 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath path(pts[0]);
  for (int i = 1; i < 4; ++i) path.lineTo(pts[i]);
  p.drawPath(path);
  p.setPen(QPen(tone(QColor(22, 58, 128), c), 0.025 * s));
  // Only the first three points get a dot: the first is green as the start, and pts[3] carries the
  // flag instead.
  for (int i = 0; i < 3; ++i) {
    p.setBrush(tone(i == 0 ? QColor(120, 230, 120) : QColor(255, 255, 255), c));
    p.drawEllipse(pts[i], 0.065 * s, 0.065 * s);
  }
  // The goal flag.
  const QPointF f = pts[3];
  p.setPen(QPen(tone(QColor(255, 255, 255), c), 0.035 * s, Qt::SolidLine, Qt::RoundCap));
  // The pole rises 0.24 s from pts[3], and the flag is a triangle from its top reaching 0.16 s to
  // the right.
  p.drawLine(f, QPointF(f.x(), f.y() - 0.24 * s));
  QPainterPath flag;
  flag.moveTo(f.x(), f.y() - 0.24 * s);
  flag.lineTo(f.x() + 0.16 * s, f.y() - 0.19 * s);
  flag.lineTo(f.x(), f.y() - 0.13 * s);
  flag.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(tone(QColor(255, 196, 40), c));
  p.drawPath(flag);
}

// A seedling growing from a row of seeds: new cases grown for a case base.
void drawSeeding(QPainter& p, qreal s, bool c) {
  drawTile(p, QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), QColor(70, 168, 92), QColor(28, 96, 52), c);
  p.setPen(Qt::NoPen);
  p.setBrush(tone(QColor(120, 78, 40), c));
  // The soil strip spans 0.74 s to 0.84 s, and the stem starts at its top edge.
  p.drawRoundedRect(QRectF(0.16 * s, 0.74 * s, 0.68 * s, 0.1 * s), 0.04 * s, 0.04 * s);
  p.setPen(QPen(tone(QColor(235, 255, 225), c), 0.045 * s, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0.5 * s, 0.74 * s), QPointF(0.5 * s, 0.36 * s));
  p.setPen(Qt::NoPen);
  p.setBrush(tone(QColor(190, 245, 150), c));
  // Each leaf is two cubic curves leaving the stem and coming back to the same point, forming a
  // closed shape.
  QPainterPath left;
  left.moveTo(0.5 * s, 0.52 * s);
  left.cubicTo(0.4 * s, 0.36 * s, 0.24 * s, 0.38 * s, 0.2 * s, 0.44 * s);
  left.cubicTo(0.26 * s, 0.56 * s, 0.42 * s, 0.58 * s, 0.5 * s, 0.52 * s);
  p.drawPath(left);
  QPainterPath right;
  right.moveTo(0.5 * s, 0.4 * s);
  right.cubicTo(0.58 * s, 0.22 * s, 0.74 * s, 0.2 * s, 0.8 * s, 0.26 * s);
  right.cubicTo(0.76 * s, 0.4 * s, 0.6 * s, 0.46 * s, 0.5 * s, 0.4 * s);
  p.drawPath(right);
  p.setBrush(tone(QColor(255, 220, 120), c));
  // Four seeds in the soil, two on each side of the stem at 0.5 s.
  for (qreal x : {0.24, 0.36, 0.64, 0.76}) p.drawEllipse(QPointF(x * s, 0.79 * s), 0.03 * s, 0.022 * s);
}

// A checklist of runs: problems against case bases, each ticked off.
void drawBatchTest(QPainter& p, qreal s, bool c) {
  drawTile(p, QRectF(0.04 * s, 0.04 * s, 0.92 * s, 0.92 * s), QColor(226, 132, 48), QColor(150, 70, 20), c);
  p.setPen(Qt::NoPen);
  p.setBrush(tone(QColor(255, 255, 255, 90), c));
  // A translucent back sheet offset up and right, under the opaque front sheet, reads as a stack
  // of pages.
  p.drawRoundedRect(QRectF(0.26 * s, 0.16 * s, 0.56 * s, 0.68 * s), 0.05 * s, 0.05 * s);
  p.setBrush(tone(QColor(255, 252, 244), c));
  p.drawRoundedRect(QRectF(0.2 * s, 0.2 * s, 0.56 * s, 0.66 * s), 0.05 * s, 0.05 * s);
  // Three rows 0.17 s apart, at 0.34, 0.51 and 0.68 of the side.
  for (int i = 0; i < 3; ++i) {
    const qreal y = (0.34 + 0.17 * i) * s;
    p.setPen(QPen(tone(QColor(40, 150, 70), c), 0.04 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(0.27 * s, y);
    tick.lineTo(0.31 * s, y + 0.04 * s);
    tick.lineTo(0.38 * s, y - 0.04 * s);
    p.drawPath(tick);
    p.setPen(QPen(tone(QColor(150, 150, 160), c), 0.035 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0.45 * s, y), QPointF(0.68 * s, y));
  }
}

}  // namespace

QPixmap drawCommandPicture(PictureKind kind, int size, bool inColour) {
  QPixmap pm(size, size);
  // The transparent fill leaves the area outside the rounded tile clear.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // There is no default case: a value outside the three kinds returns a blank transparent pixmap.
  switch (kind) {
    case PictureKind::Planning:
      drawPlanning(p, size, inColour);
      break;
    case PictureKind::Seeding:
      drawSeeding(p, size, inColour);
      break;
    case PictureKind::BatchTest:
      drawBatchTest(p, size, inColour);
      break;
  }
  return pm;
}

CommandPictureWidget::CommandPictureWidget(PictureKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  // Fixed at the 112 by 112 size hint; every picture starts out unavailable.
  setFixedSize(sizeHint());
  setAvailable(false);
}

// There is no separate flag, so any setCursor call on the widget also changes its availability.
bool CommandPictureWidget::isAvailable() const { return cursor().shape() == Qt::ArrowCursor; }

void CommandPictureWidget::setAvailable(bool available) {
  setCursor(available ? Qt::ArrowCursor : Qt::ForbiddenCursor);
  // The repaint switches between colour and grey.
  update();
}

void CommandPictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const bool available = isAvailable();
  // The inset is 0 only when hovered and available, so an available picture grows by 4 pixels a
  // side under the pointer. An unavailable picture stays inset and is drawn at 55% opacity.
  const int inset = hovered_ && available ? 0 : 4;
  const QRect target = rect().adjusted(inset, inset, -inset, -inset);
  if (!available) p.setOpacity(0.55);
  // The artwork is rendered at the target width times the device pixel ratio and scaled into
  // `target` with smooth transformation: on a ratio-2 screen, a 104-pixel target is drawn from
  // 208-pixel artwork.
  p.drawPixmap(target, drawCommandPicture(kind_, target.width() * devicePixelRatio(), available));
}

void CommandPictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  // A click counts only when the left button is released inside the widget while it is available,
  // so dragging off the picture before release does nothing.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isAvailable())
    emit clicked();
}

void CommandPictureWidget::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  // A pointer that entered before the label was set, or while the window was
  // inactive, still shows it on the first move.
  if (!hovered_) {
    hovered_ = true;
    update();
  }
  // The label is shown only if it is hidden, which avoids a show call on every move.
  if (label_ && !label_->isVisible()) label_->show();
}

void CommandPictureWidget::enterEvent(QEnterEvent*) {
  hovered_ = true;
  // label_ is a QPointer, so it is null both when no label was set and after the label was
  // deleted.
  if (label_) label_->show();
  update();
}

void CommandPictureWidget::leaveEvent(QEvent*) {
  // Clearing the hover restores the inset on the next paint.
  hovered_ = false;
  if (label_) label_->hide();
  update();
}

}  // namespace quorvel
