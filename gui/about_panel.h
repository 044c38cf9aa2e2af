#pragma once
// The body of the About panel (Panel2): the program's name, version and notice.
#include <QWidget>
#include <memory>

namespace Ui {
class AboutPanel;
}

namespace quorvel {

class AboutPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit AboutPanel(QWidget* parent = nullptr);
  ~AboutPanel() override;

 private:
  std::unique_ptr<Ui::AboutPanel> ui_;
};

}  // namespace quorvel
