#pragma once
// The relation editor, Panel5 ("Predicates Relation"): the entries of the workspace's
// predicate relation for one predicate, the one whose signature PredName shows. A
// click on a predicate of PredList opens it; leaving a memo (PMMemo, RestMemo, Rvar)
// rewrites that predicate's entry of the memo's section, and the occurrence items
// (onecheck) and "Relevant predicate" (RlvPCheck) write theirs at once. PPMemo, MPMemo
// and MMMemo only show what a loaded relation holds.
#include <QWidget>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class RelationEditor;
}

namespace quorvel {

class PanelFrame;
class Workspace;
enum class RelationMemo;

class RelationEditor final : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls into the body of `frame` and puts " ? " (Label60) and "X"
  // (Button3) on its title bar.
  RelationEditor(Workspace& ws, PanelFrame* frame);
  ~RelationEditor() override;

  // Shows predicate `index` (0-based, PredList order); false when there is none.
  bool showPredicate(int index);
  // The predicate shown (-1 for none).
  int predicate() const { return predicate_; }
  // No predicate is shown any more, so nothing is written until one is: after a
  // domain load (the index would name another domain's predicate) and while the
  // window closes (its workspace goes first, and the memos may still lose focus).
  void forget() { predicate_ = -1; }
  // The controls that write the workspace (disabled while a command runs).
  QList<QWidget*> workspaceControls() const;

 signals:
  void helpRequested(const QString& fileName);
  // An entry was written.
  void relationEdited();

 protected:
  // Leaving a memo is a focus-out.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void leaveMemo(QPlainTextEdit* memo, RelationMemo which);
  void occurrenceChanged();

  std::unique_ptr<Ui::RelationEditor> ui_;
  Workspace& ws_;
  int predicate_ = -1;
};

}  // namespace quorvel
