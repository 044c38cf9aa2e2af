#pragma once
// The body of the Domain Features panel (Panel1): the actions (ActList), the object
// groups (GroupList) and the predicates (PredList) of the loaded domain. A click on a
// predicate opens the relation editor for it.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class DomainFeaturesPanel;
}

namespace quorvel {

class DomainFeaturesPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit DomainFeaturesPanel(QWidget* parent = nullptr);
  ~DomainFeaturesPanel() override;

  void showDomain(const std::vector<std::string>& actions, const std::vector<std::string>& groups,
                  const std::vector<std::string>& predicates);
  QString groupText(int index) const;
  // After an action was clicked: the group list back at its first item, nothing
  // chosen among the predicates.
  void resetAfterAction();
  // After a group was chosen: nothing chosen among actions and predicates.
  void clearListSelections();
  // After a predicate was clicked: the group list back at its first item, nothing
  // chosen among the actions.
  void resetAfterPredicate();
  // The widgets that read the workspace when used.
  QList<QWidget*> workspaceControls() const;

 signals:
  // A click on action `row` (0 = the first).
  void actionClicked(int row);
  // A group chosen in GroupList (0 = "[none]" or "untyped").
  void groupChosen(int index);
  // A click on predicate `row` (0 = the first): the relation editor opens for it.
  void predicateClicked(int row);

 private:
  std::unique_ptr<Ui::DomainFeaturesPanel> ui_;
};

}  // namespace quorvel
