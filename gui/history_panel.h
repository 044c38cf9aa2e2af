#pragma once
// The body of the process history report (PHist): the report (Hist), "Print" and
// "Clear Hist".
#include <QWidget>
#include <memory>

class QTextEdit;

namespace Ui {
class HistoryPanel;
}

namespace quorvel {

class HistoryPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryPanel(QWidget* parent = nullptr);
  ~HistoryPanel() override;

  QTextEdit* report() const;

 signals:
  // "Print" (Button29): the window asks for a printer.
  void printRequested();

 private:
  std::unique_ptr<Ui::HistoryPanel> ui_;
};

}  // namespace quorvel
