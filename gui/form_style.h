#pragma once
// Small touches that the forms cannot say themselves: text colours from the
// workspace's colour names, fonts scaled from the system font, memo lines.
#include <QColor>
#include <string>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace quorvel {

void setTextColour(QWidget* w, const QColor& c);
// A font `factor` times the widget's own, so the look follows the system's size.
void scaleFont(QWidget* w, double factor, bool bold);
// One entry a line.
void setMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);

}  // namespace quorvel
