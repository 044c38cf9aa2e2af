#pragma once
// The body of the object group panel (Panel19): the objects of one type, or its
// subtypes in silver.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class ObjectGroupPanel;
}

namespace quorvel {

class ObjectGroupPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit ObjectGroupPanel(QWidget* parent = nullptr);
  ~ObjectGroupPanel() override;

  void showGroup(const std::vector<std::string>& lines, const QColor& colour);

 signals:
  // "Close" (Button40).
  void closeRequested();

 private:
  std::unique_ptr<Ui::ObjectGroupPanel> ui_;
};

}  // namespace quorvel
