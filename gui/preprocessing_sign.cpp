#include "preprocessing_sign.h"

#include "form_style.h"
#include "ui_preprocessing_sign.h"

namespace quorvel {

PreprocessingSign::PreprocessingSign(QWidget* parent)
    : QFrame(parent), ui_(std::make_unique<Ui::PreprocessingSign>()) {
  ui_->setupUi(this);
  // Large beside the system font, whatever its size.
  scaleFont(ui_->signText, 2.2, true);
  setTextColour(ui_->signText, QColor(255, 0, 0));
  hide();
}

PreprocessingSign::~PreprocessingSign() = default;

}  // namespace quorvel
