#pragma once
// The strip that a running command shows at the foot of the desk: what runs, its
// gauge and progress label, and Cancel.
#include <QFrame>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace Ui {
class CommandProgressPanel;
}

namespace quorvel {

class CommandProgressPanel final : public QFrame {
  Q_OBJECT
 public:
  explicit CommandProgressPanel(QWidget* parent = nullptr);
  ~CommandProgressPanel() override;

  // Shown with `caption`, a busy gauge and an empty label until the command reports.
  void begin(const QString& caption);
  void end();

  QProgressBar* gauge() const;
  QLabel* progressLabel() const;
  QPushButton* cancelButton() const;

 signals:
  void cancelRequested();

 private:
  std::unique_ptr<Ui::CommandProgressPanel> ui_;
};

}  // namespace quorvel
