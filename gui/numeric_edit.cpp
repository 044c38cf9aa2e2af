#include "numeric_edit.h"

#include <QLineEdit>

namespace quorvel {

QValidator::State NumericValidator::validate(QString& input, int&) const {
  for (QChar c : input)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
  return Acceptable;  // empty included: an empty field has its own meaning for each edit
}

void makeNumeric(QLineEdit* edit) { edit->setValidator(new NumericValidator(edit)); }

}  // namespace quorvel
