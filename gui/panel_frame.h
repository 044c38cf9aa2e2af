#pragma once
// Building blocks of the main window: a label that acts as a menu entry or a
// help "?", and the framed panels that the window shows over its desk and brings
// to the front.
#include <QFrame>
#include <QLabel>

class QPushButton;
class QHBoxLayout;

namespace quorvel {

class ClickLabel final : public QLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
  // For the forms, which set the text afterwards.
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A panel with a title bar. The title bar may carry a help "?" and a close button;
// the content goes into body().
class PanelFrame final : public QFrame {
  Q_OBJECT
 public:
  PanelFrame(const QString& objectName, const QString& title, QWidget* parent);
  QWidget* body() const { return body_; }
  QLabel* titleLabel() const { return title_; }
  // A close button named `name` with `caption` that hides the panel. Asking again
  // for a name already on the bar returns that control (so does addHelpLabel).
  QPushButton* addCloseButton(const QString& name, const QString& caption);
  // A "?" label named `name` in the title bar.
  ClickLabel* addHelpLabel(const QString& name, const QString& caption);
  // Shows the panel and brings it to the front.
  void showInFront();

 private:
  QLabel* title_;
  QHBoxLayout* bar_;
  QWidget* body_;
};

}  // namespace quorvel
