/*
 * Lays radio buttons out column by column in a grid and reports user clicks by item index through
 * one exclusive button group.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace quorvel {

RadioGroup::RadioGroup(const QString& objectName, const QString& title, const QStringList& items,
                       QWidget* parent, int columns)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  setObjectName(objectName);
  auto* l = new QGridLayout(this);
  l->setContentsMargins(8, 4, 8, 6);
  l->setHorizontalSpacing(14);
  l->setVerticalSpacing(2);
  // A zero or negative column count is treated as one column.
  if (columns < 1) columns = 1;
  // Rows needed when filling column by column: 5 items in 2 columns gives (5+1)/2 = 3 rows, so
  // items 0–2 sit in column 0 and 3–4 in column 1. With no items the loop never runs, so the zero
  // row count is never divided by.
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(objectName + QLatin1Char('_') + QString::number(i));
    // The button's id is its index, which is what clicked() and itemIndex() report.
    group_->addButton(b, i);
    l->addWidget(b, i % rows, i / rows);
  }
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

// -1 when no button is checked.
int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  // setChecked does not emit idClicked, so choosing from code never looks like a user click.
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
    return;
  }
  // No item: an exclusive group keeps one checked, so lift the rule for a moment.
  if (QAbstractButton* checked = group_->checkedButton()) {
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

QRadioButton* RadioGroup::button(int index) const {
  return qobject_cast<QRadioButton*>(group_->button(index));
}

QString RadioGroup::itemText(int index) const {
  QRadioButton* b = button(index);
  return b ? b->text() : QString();
}

}  // namespace quorvel
