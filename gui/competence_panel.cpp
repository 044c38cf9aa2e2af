/*
 * Lets the user change the case base's competence limit and maximum case count and run the
 * competence commands on the workspace. The two line edits write the user's text straight into
 * ws_.caseBase. Every command returns whether the case base changed. run either calls the command
 * at once or hands it to the command runner. The result then goes to present, which reloads the
 * widgets from the slot and emits caseBaseChanged only for a real, uncancelled change.
 */
#include "competence_panel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "casebase/competence_picture.h"
#include "command_runner.h"
#include "form_style.h"
#include "picture_dialog.h"
#include "shell/casebase_commands.h"
#include "shell/workspace.h"
#include "ui_competence_panel.h"

namespace quorvel {

CompetencePanel::CompetencePanel(Workspace& ws, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::CompetencePanel>()), ws_(ws) {
  ui_->setupUi(this);
  // textEdited fires only on user edits, not on setText, so present's reload does not write the
  // text back into the slot.
  connect(ui_->similarityLimitEdit, &QLineEdit::textEdited, this,
          [this](const QString& t) { ws_.caseBase.similarityLimit = t.toStdString(); });
  connect(ui_->maxCasesEdit, &QLineEdit::textEdited, this,
          [this](const QString& t) { ws_.caseBase.maxCases = t.toStdString(); });
  connect(ui_->recalcButton, &QPushButton::clicked, this, &CompetencePanel::recalc);
  connect(ui_->footprintButton, &QPushButton::clicked, this, &CompetencePanel::footprint);
  connect(ui_->minInjuryButton, &QPushButton::clicked, this, &CompetencePanel::minInjury);
  connect(ui_->createButton, &QPushButton::clicked, this, &CompetencePanel::createNewCB);
  connect(ui_->picturesButton, &QPushButton::clicked, this, &CompetencePanel::showPictures);
}

CompetencePanel::~CompetencePanel() = default;

// The owner disables these while a command is running.
QList<QWidget*> CompetencePanel::workspaceControls() const {
  return {ui_->similarityLimitEdit, ui_->recalcButton, ui_->footprintButton, ui_->maxCasesEdit,
          ui_->minInjuryButton,     ui_->createButton, ui_->picturesButton};
}

// showCompetencePanel fills the slot first; present(false) then shows it without signalling a
// change.
void CompetencePanel::showReport() {
  showCompetencePanel(ws_);
  present(false);
}

// Reads only the slot, so it shows the same state whether the command ran directly or on the
// runner. Both gauges are reset to zero on every call.
void CompetencePanel::present(bool changed) {
  const CaseBaseSlot& slot = ws_.caseBase;
  ui_->similarityLimitEdit->setText(QString::fromStdString(slot.similarityLimit));
  ui_->maxCasesEdit->setText(QString::fromStdString(slot.maxCases));
  ui_->footprintButton->setEnabled(slot.footprintEnabled);
  setMemoLines(ui_->reportMemo, slot.conditionReport);
  ui_->recalcGauge->setValue(0);
  ui_->reductionGauge->setValue(0);
  if (changed) emit caseBaseChanged();
}

// With no runner the command runs on this thread and its result goes to present at once.
void CompetencePanel::run(const QString& caption, Command command) {
  if (runner_ == nullptr) {
    present(command(ws_));
    return;
  }
  // The work lambda ignores the cancel token. The command is a plain function pointer, so
  // capturing it by value is enough.
  runner_->startFor<bool>(
      caption, [this, command](const CancelToken&) { return command(ws_); },
      // A cancelled command changed nothing; the report shows what is in place.
      [this](bool changed, bool cancelled) { present(changed && !cancelled); });
}

void CompetencePanel::recalc() {
  // A captureless lambda converts to the Command function pointer; the ones here must therefore
  // capture nothing.
  run(tr("Recalc. Competence"), [](Workspace& ws) { return recalcCompetence(ws); });
}

void CompetencePanel::footprint() {
  run(tr("Apply Footprint"), [](Workspace& ws) { return applyFootprint(ws); });
}

void CompetencePanel::minInjury() {
  run(tr("Apply Min-Injury"), [](Workspace& ws) { return applyMinInjury(ws); });
}

void CompetencePanel::showPictures() {
  const CaseBase* cb = ws_.caseBase.base.get();
  // With a missing case base or one that is not extensible, no dialog opens; only the message is
  // shown.
  if (cb == nullptr || !cb->extensible()) {
    ws_.ports.messages.show(
        "The case base has no competence data (it is not extensible): there is nothing to draw");
    return;
  }
  // The picture is computed now, so the dialog does not follow later changes to the case base.
  PictureDialog* pictures = makeCompetencePictures(competencePicture(*cb), this);
  pictures->setObjectName(QStringLiteral("competencePictures"));
  pictures->setAttribute(Qt::WA_DeleteOnClose);
  pictures->setWindowFlag(Qt::Window);
  pictures->show();
}

// Runs directly, never through the runner, and reports a change every time.
void CompetencePanel::createNewCB() {
  createNewCaseBase(ws_);
  present(true);
}

}  // namespace quorvel
