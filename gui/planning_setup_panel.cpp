/*
 * Connects each control of the planning setup form to one field of the workspace's PlanningSetup
 * and draws the controls back from that setup. The constructor wires every control, then calls
 * showSettings once so the form opens on the stored values. showSettings silences the checkboxes
 * and the search combo while it sets them, so drawing never writes back. Controls whose handler
 * can change several fields at once (large problems, the default button) redraw the whole form
 * afterwards. readHashKeyEdit is the single place where the hash key is stored and checked.
 */
#include "planning_setup_panel.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

#include "numeric_edit.h"
#include "panel_frame.h"
#include "radio_group.h"
#include "shell/planning_options.h"
#include "shell/workspace.h"
#include "ui_planning_setup_panel.h"

namespace quorvel {

PlanningSetupPanel::PlanningSetupPanel(Workspace& ws, PanelFrame* frame)
    : QWidget(frame->body()), ui_(std::make_unique<Ui::PlanningSetupPanel>()), ws_(ws), frame_(frame) {
  ui_->setupUi(this);
  // The frame owns the title-bar label and button; only the help label's click is wired here, and
  // the close button is left to the frame.
  ClickLabel* help = frame->addHelpLabel(QStringLiteral("Label61"), QStringLiteral(" ? "));
  frame->addCloseButton(QStringLiteral("Button25"), QStringLiteral("X"));
  connect(help, &ClickLabel::clicked, this, [this] { emit helpRequested(QStringLiteral("Plansetup.rtf")); });

  // The panel fills the frame's body with no margins, so the form takes the whole body.
  auto* bodyLayout = new QVBoxLayout(frame->body());
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(this);

  makeNumeric(ui_->hashKeyEdit);
  auto* adgPlace = new QVBoxLayout(ui_->adgFinalPlaceholder);
  adgPlace->setContentsMargins(0, 0, 0, 0);
  // Two items in two columns, so the choices sit side by side on one row; index 0 is "Wi as goal".
  adgFinal_ = new RadioGroup(QStringLiteral("RadioGroup5"), QStringLiteral("ADG Final Value Type"),
                             {QStringLiteral("Wi as goal"), QStringLiteral("Not Wi as goal")},
                             ui_->adgFinalPlaceholder, 2);
  adgPlace->addWidget(adgFinal_);

  // The lambdas below hold this reference, so they write the same setup object as long as the
  // workspace lives; no redraw follows a single checkbox because it changes only its own field.
  PlanningSetup& s = ws_.settings.setup;
  connect(ui_->goalOrderingCheck, &QCheckBox::toggled, this, [&s](bool on) { s.goalOrdering = on; });
  connect(ui_->heuristicFinalCheck, &QCheckBox::toggled, this, [&s](bool on) { s.heuristicFinal = on; });
  connect(ui_->minhBfsCheck, &QCheckBox::toggled, this, [&s](bool on) { s.minhBfs = on; });
  connect(ui_->tryAllGroupsCheck, &QCheckBox::toggled, this, [&s](bool on) { s.tryAllGroups = on; });
  connect(ui_->cutPlanCheck, &QCheckBox::toggled, this, [&s](bool on) { s.cutPlan = on; });
  connect(ui_->completeSearchCheck, &QCheckBox::toggled, this, [&s](bool on) { s.completeSearch = on; });
  connect(ui_->standardGroundingCheck, &QCheckBox::toggled, this,
          [&s](bool on) { s.standardGrounding = on; });
  connect(ui_->noCapacityLimitsCheck, &QCheckBox::toggled, this, [&s](bool on) { s.noCapacityLimits = on; });
  connect(ui_->reachableGroundingCheck, &QCheckBox::toggled, this,
          [&s](bool on) { s.reachableGrounding = on; });
  for (const std::string& name : searchVariantNames())
    ui_->searchCombo->addItem(QString::fromStdString(name));
  // Filled before this connect, so adding the names does not write the setup. An unknown name
  // falls back to HillClimbing rather than leaving the old value.
  connect(ui_->searchCombo, &QComboBox::currentTextChanged, this, [&s](const QString& name) {
    s.search = searchVariantFromName(name.toStdString()).value_or(SearchVariant::HillClimbing);
  });
  connect(ui_->largeProblemsCheck, &QCheckBox::toggled, this, [this](bool on) {
    // setLargeProblems may change more than one field, so the whole form is redrawn from the
    // setup.
    ws_.settings.setup.setLargeProblems(on);
    showSettings();
  });
  connect(ui_->hashKeyEdit, &QLineEdit::textChanged, this, &PlanningSetupPanel::readHashKeyEdit);
  connect(adgFinal_, &RadioGroup::clicked, this, [&s](int i) {
    // Any index other than 0 counts as NotWiAsGoal.
    s.adgFinalValueType = i == 0 ? AdgFinalValueType::WiAsGoal : AdgFinalValueType::NotWiAsGoal;
  });
  connect(ui_->defaultButton, &QPushButton::clicked, this, [this] {
    // After the reset every control is redrawn, since the defaults may touch any field.
    ws_.settings.setup.setDefaults();
    showSettings();
  });
  showSettings();
}

void PlanningSetupPanel::showSettings() {
  const PlanningSetup& s = ws_.settings.setup;
  const std::initializer_list<QCheckBox*> checks = {
      ui_->goalOrderingCheck,      ui_->heuristicFinalCheck,   ui_->minhBfsCheck,
      ui_->tryAllGroupsCheck,      ui_->cutPlanCheck,          ui_->completeSearchCheck,
      ui_->standardGroundingCheck, ui_->noCapacityLimitsCheck, ui_->reachableGroundingCheck,
      ui_->largeProblemsCheck};
  // Without blocking, each setChecked would fire its toggled handler and write the value it was
  // just read from.
  for (QCheckBox* c : checks) c->blockSignals(true);
  const QSignalBlocker searchBlocker(ui_->searchCombo);
  ui_->searchCombo->setCurrentText(QString::fromLatin1(searchVariantName(s.search)));
  ui_->reachableGroundingCheck->setChecked(s.reachableGrounding);
  ui_->largeProblemsCheck->setChecked(s.largeProblems);
  ui_->goalOrderingCheck->setChecked(s.goalOrdering);
  ui_->heuristicFinalCheck->setChecked(s.heuristicFinal);
  ui_->minhBfsCheck->setChecked(s.minhBfs);
  ui_->tryAllGroupsCheck->setChecked(s.tryAllGroups);
  ui_->cutPlanCheck->setChecked(s.cutPlan);
  ui_->completeSearchCheck->setChecked(s.completeSearch);
  ui_->standardGroundingCheck->setChecked(s.standardGrounding);
  ui_->noCapacityLimitsCheck->setChecked(s.noCapacityLimits);
  for (QCheckBox* c : checks) c->blockSignals(false);
  // setItemIndex emits no clicked(), so this needs no blocker.
  adgFinal_->setItemIndex(s.adgFinalValueType == AdgFinalValueType::WiAsGoal ? 0 : 1);
  // Only a differing text is set, which keeps the cursor of an unchanged edit in place. setText
  // here fires textChanged and so readHashKeyEdit.
  if (ui_->hashKeyEdit->text().toStdString() != s.hashKey)
    ui_->hashKeyEdit->setText(QString::fromStdString(s.hashKey));
  // Called again so the note and colour also follow a key that did not change, such as on the
  // first draw.
  readHashKeyEdit();
}

// The key is kept as typed; a key the run would refuse is marked here already.
void PlanningSetupPanel::readHashKeyEdit() {
  // Stored before it is checked, so an invalid key is kept too and the run sees exactly what was
  // typed.
  ws_.settings.setup.hashKey = ui_->hashKeyEdit->text().toStdString();
  const bool accepted = readHashKey(ws_.settings.setup.hashKey).has_value();
  // An accepted key clears both the note and the tinted background.
  ui_->hashKeyNote->setText(accepted ? QString() : QStringLiteral("from 1 to 102"));
  ui_->hashKeyEdit->setStyleSheet(accepted ? QString()
                                           : QStringLiteral("QLineEdit { background: #ffe0e0; }"));
}

PlanningSetupPanel::~PlanningSetupPanel() = default;

}  // namespace quorvel
