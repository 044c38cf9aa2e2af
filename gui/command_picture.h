#pragma once
// The three command pictures of the main window (Planning, Seeding, Batch Test).
// A picture is available while its cursor is the arrow and unavailable while it
// is the no-entry cursor; a click on an unavailable picture does nothing. Each
// picture shows its label while the mouse is over it.
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quorvel {

enum class PictureKind { Planning, Seeding, BatchTest };

// The artwork of a picture, drawn in colour or, for an unavailable command, in grey.
QPixmap drawCommandPicture(PictureKind kind, int size, bool inColour);

class CommandPictureWidget final : public QWidget {
  Q_OBJECT
 public:
  CommandPictureWidget(PictureKind kind, QWidget* parent = nullptr);
  void setHoverLabel(QLabel* label) { label_ = label; }
  QLabel* hoverLabel() const { return label_; }
  bool isAvailable() const;
  void setAvailable(bool available);
  QSize sizeHint() const override { return {112, 112}; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // Moves over the picture stay with it: passed on, they reach the desk, which
  // hides every picture's label.
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  PictureKind kind_;
  QPointer<QLabel> label_;
  bool hovered_ = false;
};

}  // namespace quorvel
