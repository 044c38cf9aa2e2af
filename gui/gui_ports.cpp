/*
 * Gives the Qt side of the message, trace and progress ports, plus forwarders that let a worker
 * thread reach them. QtMessages opens modal boxes widened for their longest line. WidgetTrace
 * appends to text widgets, and WidgetProgress sets a bar and a label; both skip a destroyed widget
 * through QPointer. GuiThreadPorts wraps the three: each forwarded call becomes a closure sent
 * through its WindowChannel, either on a lane or as a blocking ask where an answer is needed.
 */
#include "gui_ports.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace quorvel {

namespace {
QString toQt(const std::string& s) { return QString::fromStdString(s); }

// Message texts use "\r" for line breaks, as the reports are written.
QString messageText(const std::string& s) {
  QString t = toQt(s);
  // The pair is replaced first, so "\r\n" gives one line break, not two.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

// A message box breaks lines wider than about 500 pixels at blanks and hyphens,
// which tears plans apart in the middle of an action; reports bring their own
// line breaks, so the box is made wide enough for its longest line (within the screen).
void fitLongestLine(QMessageBox& box) {
  const QStringList lines = box.text().split(QLatin1Char('\n'));
  const QFontMetrics metrics(box.font());
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  // Example: a 700-pixel line on a 1920-pixel screen gives limit 1760 and a minimum width of 708.
  // A 400-pixel line gives 408, not over 480, so no style sheet is set. Without a screen the limit
  // is 1000, and a narrow screen never brings it under 400.
  int limit = 1000;
  if (const QScreen* screen = box.screen()) limit = std::max(400, screen->availableGeometry().width() - 160);
  widest = std::min(widest + 8, limit);
  if (widest > 480)
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(widest));
}
}  // namespace

void QtMessages::show(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), messageText(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  // Texts from files (names, PDDL) are shown as they are, never as markup.
  box.setTextFormat(Qt::PlainText);
  fitLongestLine(box);
  box.exec();
}

Answer QtMessages::ask(const std::string& text, Question kind) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (kind == Question::YesNoCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), messageText(text), buttons,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  fitLongestLine(box);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      // Any other result maps to Cancel where Cancel was offered and to No otherwise.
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
  // A break is added only after existing text, so the first line does not follow an empty one.
  if (!hist_->document()->isEmpty()) c.insertBlock();
  c.insertText(toQt(line));
}

QWidget* WidgetTrace::monitor() const {
  if (!root_) return nullptr;
  // Looked up on every call: a monitor created later is found, and with none, minimal and
  // clearMinimal do nothing.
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
  // Example: setGauge(7, 5) shows 5 of 5; setGauge(3, 0) sets the maximum to 1 and shows 1; a
  // negative position shows 0.
  gauge_->setMaximum(maximum > 0 ? maximum : 1);
  gauge_->setValue(std::clamp(position, 0, gauge_->maximum()));
}

void WidgetProgress::setLabel(const std::string& text) {
  if (!label_) return;
  label_->setText(toQt(text));
}

namespace {
// The slots of the progress lane: a gauge step replaces the gauge step before it,
// a label the label before it, while a label between two steps stays between them.
enum ProgressSlot { kGaugeSlot, kLabelSlot };
}  // namespace

// Members are built in declaration order, so channel_ exists before the four lanes are opened from
// it, and the forwarders come last.
GuiThreadPorts::GuiThreadPorts(Messages& messages, Trace& trace, Progress& progress, QObject* parent)
    : QObject(parent),
      guiMessages_(messages),
      guiTrace_(trace),
      guiProgress_(progress),
      histLane_(channel_.openLane()),
      minimalLane_(channel_.openLane()),
      progressLane_(channel_.openLane()),
      messageLane_(channel_.openLane()) {}

// shutDown runs before any member is destroyed, releasing a worker still waiting on the channel.
GuiThreadPorts::~GuiThreadPorts() { shutDown(); }

void GuiThreadPorts::ForwardMessages::show(const std::string& text) {
  GuiThreadPorts& o = owner_;
  // show goes through the blocking ask, so the worker waits until the box is closed; the Yes
  // returned is dropped.
  o.channel_.ask(
      [&o, text] {
        o.guiMessages_.show(text);
        return Answer::Yes;
      },
      Answer::Yes);
}

Answer GuiThreadPorts::ForwardMessages::ask(const std::string& text, Question kind) {
  GuiThreadPorts& o = owner_;
  // The second argument pairs Cancel with three-button questions and No with two, the same pairing
  // QtMessages::ask uses for any other result.
  return o.channel_.ask([&o, text, kind] { return o.guiMessages_.ask(text, kind); },
                        kind == Question::YesNoCancel ? Answer::Cancel : Answer::No);
}

void GuiThreadPorts::ForwardMessages::beep(int times) {
  GuiThreadPorts& o = owner_;
  // A beep needs no answer, so it is only sent, on the message lane.
  o.channel_.send(o.messageLane_, [&o, times] { o.guiMessages_.beep(times); });
}

void GuiThreadPorts::ForwardTrace::hist(const std::string& line) {
  GuiThreadPorts& o = owner_;
  // The handler takes a list of lines, so several history lines can reach the widget in one call.
  o.channel_.sendLine(o.histLane_, line, [&o](const std::vector<std::string>& lines) {
    for (const std::string& l : lines) o.guiTrace_.hist(l);
  });
}

void GuiThreadPorts::ForwardTrace::minimal(const std::string& line) {
  GuiThreadPorts& o = owner_;
  o.channel_.sendLine(o.minimalLane_, line, [&o](const std::vector<std::string>& lines) {
    for (const std::string& l : lines) o.guiTrace_.minimal(l);
  });
}

void GuiThreadPorts::ForwardTrace::clearHist() {
  GuiThreadPorts& o = owner_;
  // Clearing goes on the same lane as the lines it clears.
  o.channel_.send(o.histLane_, [&o] { o.guiTrace_.clearHist(); });
}

void GuiThreadPorts::ForwardTrace::clearMinimal() {
  GuiThreadPorts& o = owner_;
  o.channel_.send(o.minimalLane_, [&o] { o.guiTrace_.clearMinimal(); });
}

void GuiThreadPorts::ForwardProgress::setGauge(int position, int maximum) {
  GuiThreadPorts& o = owner_;
  o.channel_.sendLatest(o.progressLane_, kGaugeSlot,
                        [&o, position, maximum] { o.guiProgress_.setGauge(position, maximum); });
}

void GuiThreadPorts::ForwardProgress::setLabel(const std::string& text) {
  GuiThreadPorts& o = owner_;
  o.channel_.sendLatest(o.progressLane_, kLabelSlot, [&o, text] { o.guiProgress_.setLabel(text); });
}

}  // namespace quorvel
