/*
 * Shows one predicate's relation entries and writes the editable ones back into the workspace
 * through the relation commands. showPredicate fills every memo, the occurrence items, the
 * relevant checkbox and the type list from a RelationEditorView and records the index. The
 * editable memos write when they lose focus, and the occurrence items and relevant checkbox write
 * at once. Every write is skipped while predicate_ is -1, and relationEdited follows each write.
 */
#include "relation_editor.h"

#include <QEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "form_style.h"
#include "load_domain.h"
#include "panel_frame.h"
#include "shell/relation_commands.h"
#include "shell/workspace.h"
#include "ui_relation_editor.h"

namespace quorvel {

RelationEditor::RelationEditor(Workspace& ws, PanelFrame* frame)
    : QWidget(frame->body()), ui_(std::make_unique<Ui::RelationEditor>()), ws_(ws) {
  ui_->setupUi(this);
  ClickLabel* help = frame->addHelpLabel(QStringLiteral("Label60"), QStringLiteral(" ? "));
  frame->addCloseButton(QStringLiteral("Button3"), QStringLiteral("X"));
  connect(help, &ClickLabel::clicked, this, [this] { emit helpRequested(QStringLiteral("Relation.rtf")); });
  auto* bodyLayout = new QVBoxLayout(frame->body());
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(this);
  scaleFont(ui_->predName, 1.5, true);

  // The filter turns a memo's focus-out into a write of its section.
  for (QPlainTextEdit* memo : {ui_->pmMemo, ui_->restMemo, ui_->rvar}) memo->installEventFilter(this);
  connect(ui_->onecheck, &QListWidget::itemChanged, this, &RelationEditor::occurrenceChanged);
  // clicked, not toggled: setChecked in showPredicate does not fire it, so showing an entry writes
  // nothing.
  connect(ui_->rlvPCheck, &QCheckBox::clicked, this, [this](bool on) {
    if (predicate_ < 0) return;
    setRelevant(ws_, predicate_, on);
    emit relationEdited();
  });
}

RelationEditor::~RelationEditor() = default;

QList<QWidget*> RelationEditor::workspaceControls() const {
  return {ui_->pmMemo, ui_->restMemo, ui_->rvar, ui_->onecheck, ui_->rlvPCheck};
}

bool RelationEditor::showPredicate(int index) {
  const std::optional<RelationEditorView> view = relationEditorView(ws_, index);
  if (!view) {
    // Cleared on failure so no later edit writes into a predicate that is no longer shown.
    predicate_ = -1;
    return false;
  }
  predicate_ = index;
  ui_->predName->setText(QString::fromStdString(view->signature));
  setMemoLines(ui_->rvar, view->variables);
  setMemoLines(ui_->ppMemo, view->mustBeOnInsert);
  setMemoLines(ui_->mpMemo, view->mustBeOnDelete);
  setMemoLines(ui_->mmMemo, view->mustNotBeOnDelete);
  setMemoLines(ui_->pmMemo, view->mustNotBeOnInsert);
  setMemoLines(ui_->restMemo, view->restricted);
  {
    // Showing the entry is no change of it.
    const QSignalBlocker block(ui_->onecheck);
    // The list is taken to hold at least three items, one per occurrence flag.
    for (int i = 0; i < 3; ++i)
      ui_->onecheck->item(i)->setCheckState(view->occurrence[static_cast<std::size_t>(i)] ? Qt::Checked
                                                                                          : Qt::Unchecked);
  }
  ui_->rlvPCheck->setChecked(view->relevant);
  // Cleared first so the types of the previous predicate do not stay in the list.
  ui_->typeCombo->clear();
  for (const std::string& t : view->typeNames) ui_->typeCombo->addItem(QString::fromStdString(t));
  return true;
}

bool RelationEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == ui_->pmMemo) leaveMemo(ui_->pmMemo, RelationMemo::mustNotBeOnInsert);
    if (watched == ui_->restMemo) leaveMemo(ui_->restMemo, RelationMemo::restricted);
    if (watched == ui_->rvar) leaveMemo(ui_->rvar, RelationMemo::variables);
  }
  // The event is passed on, so the memo still loses focus normally.
  return QWidget::eventFilter(watched, event);
}

void RelationEditor::leaveMemo(QPlainTextEdit* memo, RelationMemo which) {
  if (predicate_ < 0) return;
  // relationEdited is emitted only when the command reports that the entry was written.
  if (leaveRelationMemo(ws_, predicate_, which, memoLines(memo))) emit relationEdited();
}

void RelationEditor::occurrenceChanged() {
  if (predicate_ < 0) return;
  // Value-initialised to all false before the three items are read.
  std::array<bool, 3> ticked{};
  for (int i = 0; i < 3; ++i)
    ticked[static_cast<std::size_t>(i)] = ui_->onecheck->item(i)->checkState() == Qt::Checked;
  setOccurrence(ws_, predicate_, ticked);
  emit relationEdited();
}

}  // namespace quorvel
