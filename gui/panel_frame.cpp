/*
 * ClickLabel turns a left-button release inside the label into clicked. PanelFrame stacks a title
 * bar over a body, tags both with dynamic properties for the style sheet, and starts hidden. Its
 * add calls put controls on the bar, returning an existing one of the same name, and showInFront
 * shows and raises the frame.
 */
#include "panel_frame.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

ClickLabel::ClickLabel(QWidget* parent) : ClickLabel(QString(), parent) {}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  // The release must fall inside the label, so a press dragged off and released outside is no
  // click; the base handler still runs either way.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
  QLabel::mouseReleaseEvent(e);
}

PanelFrame::PanelFrame(const QString& objectName, const QString& title, QWidget* parent) : QFrame(parent) {
  setObjectName(objectName);
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setProperty("quorvelPanel", true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* bar = new QWidget(this);
  bar->setProperty("quorvelTitleBar", true);
  bar->setAutoFillBackground(true);
  bar_ = new QHBoxLayout(bar);
  bar_->setContentsMargins(10, 4, 4, 4);
  title_ = new QLabel(title, bar);
  title_->setProperty("quorvelTitle", true);
  bar_->addWidget(title_, 1);
  outer->addWidget(bar);
  body_ = new QWidget(this);
  outer->addWidget(body_, 1);
  // A new frame stays hidden until show or showInFront is called.
  hide();
}

QPushButton* PanelFrame::addCloseButton(const QString& name, const QString& caption) {
  // Asking twice for the same button gives the one already there.
  if (auto* existing = title_->parentWidget()->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly))
    return existing;
  auto* b = new QPushButton(caption, title_->parentWidget());
  b->setObjectName(name);
  b->setFixedSize(26, 22);
  b->setToolTip(tr("Close"));
  bar_->addWidget(b);
  // The button hides the frame itself; any other connection to its clicked runs as well.
  connect(b, &QPushButton::clicked, this, &QWidget::hide);
  return b;
}

ClickLabel* PanelFrame::addHelpLabel(const QString& name, const QString& caption) {
  if (auto* existing = title_->parentWidget()->findChild<ClickLabel*>(name, Qt::FindDirectChildrenOnly))
    return existing;
  auto* l = new ClickLabel(caption, title_->parentWidget());
  l->setObjectName(name);
  l->setToolTip(tr("Help"));
  l->setProperty("quorvelHelp", true);
  // With two or more items on the bar the label goes in before the last one, so a close button
  // added earlier stays at the right end. Example: title and close button give count 2, so the
  // label goes in at 1, between them; with the title alone (count 1) it goes after it.
  bar_->insertWidget(bar_->count() - (bar_->count() > 1 ? 1 : 0), l);
  return l;
}

void PanelFrame::showInFront() {
  show();
  raise();
}

}  // namespace quorvel
