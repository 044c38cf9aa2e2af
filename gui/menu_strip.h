#pragma once
// The menu strip along the top of the main window: "About" (Label2), "Help"
// (Label46), "Planning Setup" (Label47) and "Status" (Label48).
#include <QWidget>
#include <memory>

namespace Ui {
class MenuStrip;
}

namespace quorvel {

class MenuStrip final : public QWidget {
  Q_OBJECT
 public:
  explicit MenuStrip(QWidget* parent = nullptr);
  ~MenuStrip() override;

 signals:
  void aboutClicked();
  void helpClicked();
  void planningSetupClicked();
  void statusClicked();

 private:
  std::unique_ptr<Ui::MenuStrip> ui_;
};

}  // namespace quorvel
