#include "gui_ports.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <algorithm>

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

// A message box breaks lines wider than about 500 pixels at blanks and hyphens,
// which tears plans apart in the middle of an action; reports bring their own
// line breaks, so the box is made wide enough for its longest line (within the screen).
void fitLongestLine(QMessageBox& box) {
  const QStringList lines = box.text().split(QLatin1Char('\n'));
  const QFontMetrics metrics(box.font());
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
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

GuiThreadPorts::GuiThreadPorts(Messages& messages, Trace& trace, Progress& progress, QObject* parent)
    : QObject(parent), guiMessages_(messages), guiTrace_(trace), guiProgress_(progress) {}

GuiThreadPorts::~GuiThreadPorts() { shutDown(); }

void GuiThreadPorts::shutDown() {
  {
    const std::lock_guard lock(mutex_);
    shutDown_ = true;
  }
  answered_.notify_all();
}

bool GuiThreadPorts::onGuiThread() const { return QThread::currentThread() == thread(); }

void GuiThreadPorts::post(std::function<void()> call) {
  if (onGuiThread()) {
    call();
    return;
  }
  // Posted to this object: calls dropped with it when the window goes.
  QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

Answer GuiThreadPorts::callAndWait(std::function<Answer()> ask, Answer otherwise) {
  if (onGuiThread()) return ask();
  // The answer lives in shared state, not on the worker's stack: a worker released
  // by shutDown returns while the box may still be open.
  struct Pending {
    bool done = false;
    Answer answer = Answer::No;
  };
  auto pending = std::make_shared<Pending>();
  {
    const std::lock_guard lock(mutex_);
    if (shutDown_) return otherwise;
  }
  QMetaObject::invokeMethod(
      this,
      [this, pending, ask = std::move(ask)] {
        const Answer a = ask();
        {
          const std::lock_guard lock(mutex_);
          pending->answer = a;
          pending->done = true;
        }
        answered_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [&] { return pending->done || shutDown_; });
  return pending->done ? pending->answer : otherwise;
}

void GuiThreadPorts::runAndWait(const std::function<void()>& call) {
  callAndWait(
      [call] {
        call();
        return Answer::Yes;
      },
      Answer::Yes);
}

void GuiThreadPorts::ForwardMessages::show(const std::string& text) {
  GuiThreadPorts& o = owner_;
  o.callAndWait(
      [&o, text] {
        o.guiMessages_.show(text);
        return Answer::Yes;
      },
      Answer::Yes);
}

Answer GuiThreadPorts::ForwardMessages::ask(const std::string& text, Question kind) {
  GuiThreadPorts& o = owner_;
  return o.callAndWait([&o, text, kind] { return o.guiMessages_.ask(text, kind); },
                       kind == Question::YesNoCancel ? Answer::Cancel : Answer::No);
}

void GuiThreadPorts::ForwardMessages::beep(int times) {
  GuiThreadPorts& o = owner_;
  o.post([&o, times] { o.guiMessages_.beep(times); });
}

void GuiThreadPorts::ForwardTrace::hist(const std::string& line) {
  GuiThreadPorts& o = owner_;
  o.post([&o, line] { o.guiTrace_.hist(line); });
}

void GuiThreadPorts::ForwardTrace::minimal(const std::string& line) {
  GuiThreadPorts& o = owner_;
  o.post([&o, line] { o.guiTrace_.minimal(line); });
}

void GuiThreadPorts::ForwardTrace::clearHist() {
  GuiThreadPorts& o = owner_;
  o.post([&o] { o.guiTrace_.clearHist(); });
}

void GuiThreadPorts::ForwardTrace::clearMinimal() {
  GuiThreadPorts& o = owner_;
  o.post([&o] { o.guiTrace_.clearMinimal(); });
}

void GuiThreadPorts::ForwardProgress::setGauge(int position, int maximum) {
  GuiThreadPorts& o = owner_;
  o.post([&o, position, maximum] { o.guiProgress_.setGauge(position, maximum); });
}

void GuiThreadPorts::ForwardProgress::setLabel(const std::string& text) {
  GuiThreadPorts& o = owner_;
  o.post([&o, text] { o.guiProgress_.setLabel(text); });
}

}  // namespace quorvel
