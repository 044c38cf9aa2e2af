/*
 * Connects the seeding setup form to the workspace's SeedingSetup and redraws the form from it.
 * Each line edit stores its text into its field on every keystroke, and leaving the total-cases
 * edit lets the setup settle that value. The mode buttons and the reduction group call setup
 * methods that may change several fields, so the whole form is redrawn after them. showSettings
 * blocks only the line edits; the buttons and checks are wired to clicked, which setting their
 * state from code does not fire.
 */
#include "seeding_setup_panel.h"

#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "numeric_edit.h"
#include "panel_frame.h"
#include "radio_group.h"
#include "shell/workspace.h"
#include "ui_seeding_setup_panel.h"

namespace quorvel {

namespace {

// Setting only a differing text leaves the cursor and selection of an unchanged edit alone.
void setLine(QLineEdit* e, const std::string& text) {
  if (e->text().toStdString() != text) e->setText(QString::fromStdString(text));
}

}  // namespace

SeedingSetupPanel::SeedingSetupPanel(Workspace& ws, PanelFrame* frame)
    : QWidget(frame->body()), ui_(std::make_unique<Ui::SeedingSetupPanel>()), ws_(ws), frame_(frame) {
  ui_->setupUi(this);
  ClickLabel* help = frame->addHelpLabel(QStringLiteral("Label63"), QStringLiteral(" ? "));
  connect(help, &ClickLabel::clicked, this, [this] { emit helpRequested(QStringLiteral("Seeding.rtf")); });
  auto* bodyLayout = new QVBoxLayout(frame->body());
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(this);

  // A radio group takes its items when it is built, so it goes into its placeholder in code.
  auto* place = new QVBoxLayout(ui_->reductionPlaceholder);
  place->setContentsMargins(0, 0, 0, 0);
  // No column count is given, so the three items stand in one column; their order matches the
  // SeedingReduction index used below.
  reduction_ = new RadioGroup(
      QStringLiteral("RadioGroup7"), QStringLiteral("Retrieval Reducing and Pruning Techniques"),
      {QStringLiteral("None"), QStringLiteral("Min-Injury"), QStringLiteral("Footprint cases")},
      ui_->reductionPlaceholder);
  place->addWidget(reduction_);
  for (QLineEdit* e :
       {ui_->totalEdit, ui_->withLimitEdit, ui_->similarityEdit, ui_->percentEdit, ui_->maxCasesEdit})
    makeNumeric(e);
  // Hidden fields keep their room, so that the panel does not jump.
  for (QWidget* w : {static_cast<QWidget*>(ui_->maxCasesCaption), static_cast<QWidget*>(ui_->maxCasesEdit)}) {
    QSizePolicy keep = w->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    w->setSizePolicy(keep);
  }

  SeedingSetup& setup = ws_.seeding.setup;
  // A pointer to a member lets one connect serve each string field; the text is stored as typed,
  // with no check.
  auto edit = [this](QLineEdit* e, std::string SeedingSetup::*field) {
    connect(e, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { ws_.seeding.setup.*field = text.toStdString(); });
  };
  edit(ui_->totalEdit, &SeedingSetup::totalCases);
  edit(ui_->withLimitEdit, &SeedingSetup::withLimit);
  edit(ui_->similarityEdit, &SeedingSetup::similarityLimit);
  edit(ui_->percentEdit, &SeedingSetup::footprintPercent);
  edit(ui_->maxCasesEdit, &SeedingSetup::maxCases);
  // editingFinished fires on Return or focus loss; the redraw shows whatever leaveTotalCases left
  // in the field.
  connect(ui_->totalEdit, &QLineEdit::editingFinished, this, [this, &setup] {
    setup.leaveTotalCases();
    showSettings();
  });
  connect(ui_->numberModeButton, &QRadioButton::clicked, this, [this, &setup] {
    setup.chooseLimitedNumber();
    showSettings();
  });
  connect(ui_->footprintModeButton, &QRadioButton::clicked, this, [this, &setup] {
    setup.chooseFootprintPercentage();
    showSettings();
  });
  connect(ui_->competenceButton, &QRadioButton::clicked, this,
          [&setup](bool on) { setup.considerCompetence = on; });
  connect(reduction_, &RadioGroup::clicked, this, [this, &setup](int i) {
    // The index is held to 0–2 before the cast, so a value past the last item becomes the last
    // reduction.
    setup.chooseReduction(static_cast<SeedingReduction>(std::clamp(i, 0, 2)));
    showSettings();
  });
  connect(ui_->historyCheck, &QCheckBox::clicked, this, [&setup](bool on) { setup.history = on; });
  connect(ui_->relevantCheck, &QCheckBox::clicked, this, [&setup](bool on) { setup.relevantOnly = on; });
  connect(ui_->seedingButton, &QPushButton::clicked, this, &SeedingSetupPanel::seedingRequested);
  // Cancel hides the whole frame, not just this body.
  connect(ui_->cancelButton, &QPushButton::clicked, frame_, &QWidget::hide);

  showSettings();
}

SeedingSetupPanel::~SeedingSetupPanel() = default;

void SeedingSetupPanel::showSettings() {
  const SeedingSetup& s = ws_.seeding.setup;
  // Blocked so that setLine does not feed its text straight back through textChanged.
  const QSignalBlocker b1(ui_->totalEdit), b2(ui_->withLimitEdit), b3(ui_->similarityEdit),
      b4(ui_->percentEdit), b5(ui_->maxCasesEdit);
  ui_->numberModeButton->setChecked(s.limitedNumber);
  // Exactly one mode button is checked, following limitedNumber.
  ui_->footprintModeButton->setChecked(!s.limitedNumber);
  ui_->competenceButton->setChecked(s.considerCompetence);
  setLine(ui_->totalEdit, s.totalCases);
  setLine(ui_->withLimitEdit, s.withLimit);
  setLine(ui_->similarityEdit, s.similarityLimit);
  setLine(ui_->percentEdit, s.footprintPercent);
  setLine(ui_->maxCasesEdit, s.maxCases);
  // The reduction's enum value is its item index in the group.
  reduction_->setItemIndex(static_cast<int>(s.reduction));
  ui_->maxCasesCaption->setVisible(s.maxCasesVisible());
  // The caption and edit are shown or hidden together; their room stays either way.
  ui_->maxCasesEdit->setVisible(s.maxCasesVisible());
  ui_->historyCheck->setChecked(s.history);
  ui_->relevantCheck->setChecked(s.relevantOnly);
}

QList<QWidget*> SeedingSetupPanel::workspaceControls() const {
  // Only maxCasesEdit is listed among the line edits, with stopBox and the rest.
  return {ui_->stopBox,      reduction_,         ui_->maxCasesEdit,
          ui_->historyCheck, ui_->relevantCheck, ui_->seedingButton};
}

}  // namespace quorvel
