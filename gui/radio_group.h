#pragma once
// A titled group of radio buttons with one chosen item, addressed by its index
// (0 = the first item). The buttons are named after the group: RadioGroup3 holds
// RadioGroup3_0, RadioGroup3_1, ...
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace quorvel {

class RadioGroup final : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& objectName, const QString& title, const QStringList& items,
             QWidget* parent = nullptr, int columns = 1);

  int itemIndex() const;
  // Chooses an item without emitting clicked(); -1 chooses none.
  void setItemIndex(int index);
  int count() const;
  QRadioButton* button(int index) const;
  QString itemText(int index) const;

 signals:
  // The user clicked an item.
  void clicked(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace quorvel
