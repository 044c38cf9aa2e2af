/*
 * Adjusts a widget's palette, font or memo text in place, reading the current value first so only
 * the named property changes.
 */
#include "form_style.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace quorvel {

void setTextColour(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  // Setting both roles gives labels (WindowText) and editable fields (Text) the colour.
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

void scaleFont(QWidget* w, double factor, bool bold) {
  QFont f = w->font();
  f.setPointSizeF(f.pointSizeF() * factor);
  f.setBold(bold);
  w->setFont(f);
}

void setMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QStringList parts;
  parts.reserve(static_cast<qsizetype>(lines.size()));
  for (const auto& l : lines) parts.push_back(QString::fromStdString(l));
  memo->setPlainText(parts.join(QLatin1Char('\n')));
}

}  // namespace quorvel
