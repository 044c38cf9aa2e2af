#pragma once
// A status light of the status panel: a round shape whose brush colour is the
// load state of one workspace item (lime = loaded).
#include <QColor>
#include <QWidget>

namespace quorvel {

class StatusLight final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QColor brushColour READ brushColour WRITE setBrushColour)
 public:
  explicit StatusLight(QWidget* parent = nullptr);
  QColor brushColour() const { return colour_; }
  void setBrushColour(const QColor& colour);
  QSize sizeHint() const override { return {18, 18}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor colour_{0, 128, 0};
};

}  // namespace quorvel
