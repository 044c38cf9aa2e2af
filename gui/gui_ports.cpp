#include "gui_ports.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextCursor>
#include <QTextEdit>

namespace quorvel {

namespace {
QString toQt(const std::string& s) { return QString::fromStdString(s); }

// Message texts use "\r" for line breaks, as the reports are written.
QString messageText(const std::string& s) {
  QString t = toQt(s);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}
}  // namespace

void QtMessages::show(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), messageText(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

Answer QtMessages::ask(const std::string& text, Question kind) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (kind == Question::YesNoCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), messageText(text), buttons,
                  QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return kind == Question::YesNoCancel ? Answer::Cancel : Answer::No;
  }
}

void QtMessages::beep(int times) {
  for (int i = 0; i < times; ++i) QApplication::beep();
}

void WidgetTrace::attach(QTextEdit* hist, QWidget* root) {
  hist_ = hist;
  root_ = root;
}

void WidgetTrace::hist(const std::string& line) {
  if (!hist_) return;
  QTextCursor c(hist_->document());
  c.movePosition(QTextCursor::End);
  if (!hist_->document()->isEmpty()) c.insertBlock();
  c.insertText(toQt(line));
}

QWidget* WidgetTrace::monitor() const {
  if (!root_) return nullptr;
  return root_->findChild<QWidget*>(QStringLiteral("visualmin"));
}

void WidgetTrace::minimal(const std::string& line) {
  QWidget* w = monitor();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    plain->appendPlainText(toQt(line));
  } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
    QTextCursor c(rich->document());
    c.movePosition(QTextCursor::End);
    if (!rich->document()->isEmpty()) c.insertBlock();
    c.insertText(toQt(line));
  }
}

void WidgetTrace::clearHist() {
  if (hist_) hist_->clear();
}

void WidgetTrace::clearMinimal() {
  QWidget* w = monitor();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->clear();
  if (auto* rich = qobject_cast<QTextEdit*>(w)) rich->clear();
}

void WidgetProgress::attach(QProgressBar* gauge, QLabel* label) {
  gauge_ = gauge;
  label_ = label;
}

void WidgetProgress::setGauge(int position, int maximum) {
  if (!gauge_) return;
  gauge_->setMaximum(maximum > 0 ? maximum : 1);
  gauge_->setValue(std::clamp(position, 0, gauge_->maximum()));
  gauge_->repaint();
}

void WidgetProgress::setLabel(const std::string& text) {
  if (!label_) return;
  label_->setText(toQt(text));
  label_->repaint();
}

}  // namespace quorvel
