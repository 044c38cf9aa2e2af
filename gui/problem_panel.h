#pragma once
// The body of the planning problem panel (PState): the problem's name (ProbName),
// its initial state (D0) and its goal (MF).
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class ProblemPanel;
}

namespace quorvel {

class ProblemPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit ProblemPanel(QWidget* parent = nullptr);
  ~ProblemPanel() override;

  void showProblem(const QString& name, const QColor& nameColour,
                   const std::vector<std::string>& initialState, const std::vector<std::string>& goal);

 private:
  std::unique_ptr<Ui::ProblemPanel> ui_;
};

}  // namespace quorvel
