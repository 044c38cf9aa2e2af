#pragma once
// Numeric edit fields take digits only: typed keys other than '0'..'9' and
// backspace are dropped, and pasted text that is not all digits is refused.
#include <QValidator>

class QLineEdit;

namespace quorvel {

class NumericValidator final : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// Makes `edit` a numeric edit field (the validator is owned by the edit).
void makeNumeric(QLineEdit* edit);

}  // namespace quorvel
