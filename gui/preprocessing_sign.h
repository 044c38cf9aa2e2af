#pragma once
// The sign (SIGN) that the main window shows over its desk while preprocessing runs.
#include <QFrame>
#include <memory>

namespace Ui {
class PreprocessingSign;
}

namespace quorvel {

class PreprocessingSign final : public QFrame {
  Q_OBJECT
 public:
  explicit PreprocessingSign(QWidget* parent = nullptr);
  ~PreprocessingSign() override;

 private:
  std::unique_ptr<Ui::PreprocessingSign> ui_;
};

}  // namespace quorvel
