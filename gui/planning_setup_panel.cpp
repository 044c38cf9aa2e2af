#include "planning_setup_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "numeric_edit.h"
#include "panel_frame.h"
#include "radio_group.h"
#include "shell/planning_run.h"
#include "shell/workspace.h"

namespace quorvel {

namespace {

QCheckBox* option(const QString& name, const QString& caption, const QString& hint, QWidget* parent) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(name);
  c->setToolTip(hint);
  return c;
}

}  // namespace

PlanningSetupPanel::PlanningSetupPanel(Workspace& ws, PanelFrame* frame)
    : QWidget(frame->body()), ws_(ws), frame_(frame) {
  setObjectName(QStringLiteral("PlanningSetupControls"));
  ClickLabel* help = frame->addHelpLabel(QStringLiteral("Label61"), QStringLiteral(" ? "));
  frame->addCloseButton(QStringLiteral("Button25"), QStringLiteral("X"));
  connect(help, &ClickLabel::clicked, this, [this] { emit helpRequested(QStringLiteral("Plansetup.rtf")); });

  auto* bodyLayout = new QVBoxLayout(frame->body());
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->addWidget(this);

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 12, 16, 14);
  l->setSpacing(6);

  auto* search = new QLabel(QStringLiteral("Search"), this);
  QFont bold = search->font();
  bold.setBold(true);
  search->setFont(bold);
  l->addWidget(search);
  goalOrdering_ = option(QStringLiteral("CheckBox1"), QStringLiteral("Goal ordering"),
                         QStringLiteral("Ordering the predicates of the goal"), this);
  heuristicFinal_ = option(QStringLiteral("CheckBox2"), QStringLiteral("Heuristic for the final"),
                           QStringLiteral("The heuristic considers all facts in the goal"), this);
  minhBfs_ = option(QStringLiteral("CheckBox4"), QStringLiteral("MinH in BFS"),
                    QStringLiteral("Choose the minimal heur.value in BFS search"), this);
  tryAllGroups_ = option(QStringLiteral("CheckBox5"), QStringLiteral("Try all groups"),
                         QStringLiteral("If one group of ordered goal fail, try another one"), this);
  cutPlan_ = option(QStringLiteral("CheckBox6"), QStringLiteral("Cut the plan"),
                    QStringLiteral("Cut off the actions that make a loop in a plan "), this);
  auto* checks = new QGridLayout;
  checks->setHorizontalSpacing(24);
  checks->setVerticalSpacing(4);
  checks->addWidget(goalOrdering_, 0, 0);
  checks->addWidget(tryAllGroups_, 1, 0);
  checks->addWidget(cutPlan_, 2, 0);
  checks->addWidget(heuristicFinal_, 0, 1);
  checks->addWidget(minhBfs_, 1, 1);
  l->addLayout(checks);

  auto* keyRow = new QHBoxLayout;
  keyRow->setSpacing(8);
  auto* keyLabel = new QLabel(QStringLiteral("Hash Key"), this);
  hashKey_ = new QLineEdit(this);
  hashKey_->setObjectName(QStringLiteral("Edit21"));
  hashKey_->setToolTip(QStringLiteral("Modulus of the visited-state table: a whole number from 1 to 102"));
  hashKey_->setMaxLength(9);
  hashKey_->setFixedWidth(70);
  makeNumeric(hashKey_);
  keyLabel->setBuddy(hashKey_);
  hashKeyNote_ = new QLabel(this);
  hashKeyNote_->setObjectName(QStringLiteral("HashKeyNote"));
  hashKeyNote_->setStyleSheet(QStringLiteral("color: #c00000;"));
  keyRow->addWidget(keyLabel);
  keyRow->addWidget(hashKey_);
  keyRow->addWidget(hashKeyNote_, 1);
  l->addSpacing(4);
  l->addLayout(keyRow);

  adgFinal_ = new RadioGroup(QStringLiteral("RadioGroup5"), QStringLiteral("ADG Final Value Type"),
                             {QStringLiteral("Wi as goal"), QStringLiteral("Not Wi as goal")}, this, 2);
  l->addSpacing(4);
  l->addWidget(adgFinal_);
  l->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* defaults = new QPushButton(QStringLiteral("Default"), this);
  defaults->setObjectName(QStringLiteral("Button34"));
  defaults->setToolTip(QStringLiteral("Put every option back to its default"));
  buttons->addWidget(defaults);
  l->addLayout(buttons);

  PlanningSetup& s = ws_.settings.setup;
  connect(goalOrdering_, &QCheckBox::toggled, this, [&s](bool on) { s.goalOrdering = on; });
  connect(heuristicFinal_, &QCheckBox::toggled, this, [&s](bool on) { s.heuristicFinal = on; });
  connect(minhBfs_, &QCheckBox::toggled, this, [&s](bool on) { s.minhBfs = on; });
  connect(tryAllGroups_, &QCheckBox::toggled, this, [&s](bool on) { s.tryAllGroups = on; });
  connect(cutPlan_, &QCheckBox::toggled, this, [&s](bool on) { s.cutPlan = on; });
  connect(hashKey_, &QLineEdit::textChanged, this, &PlanningSetupPanel::readHashKeyEdit);
  connect(adgFinal_, &RadioGroup::clicked, this, [&s](int i) {
    s.adgFinalValueType = i == 0 ? AdgFinalValueType::WiAsGoal : AdgFinalValueType::NotWiAsGoal;
  });
  connect(defaults, &QPushButton::clicked, this, [this] {
    ws_.settings.setup.setDefaults();
    showSettings();
  });
  showSettings();
}

void PlanningSetupPanel::showSettings() {
  const PlanningSetup& s = ws_.settings.setup;
  for (QCheckBox* c : {goalOrdering_, heuristicFinal_, minhBfs_, tryAllGroups_, cutPlan_})
    c->blockSignals(true);
  goalOrdering_->setChecked(s.goalOrdering);
  heuristicFinal_->setChecked(s.heuristicFinal);
  minhBfs_->setChecked(s.minhBfs);
  tryAllGroups_->setChecked(s.tryAllGroups);
  cutPlan_->setChecked(s.cutPlan);
  for (QCheckBox* c : {goalOrdering_, heuristicFinal_, minhBfs_, tryAllGroups_, cutPlan_})
    c->blockSignals(false);
  adgFinal_->setItemIndex(s.adgFinalValueType == AdgFinalValueType::WiAsGoal ? 0 : 1);
  if (hashKey_->text().toStdString() != s.hashKey) hashKey_->setText(QString::fromStdString(s.hashKey));
  readHashKeyEdit();
}

// The key is kept as typed; a key the run would refuse is marked here already.
void PlanningSetupPanel::readHashKeyEdit() {
  ws_.settings.setup.hashKey = hashKey_->text().toStdString();
  const bool accepted = readHashKey(ws_.settings.setup.hashKey).has_value();
  hashKeyNote_->setText(accepted ? QString() : QStringLiteral("from 1 to 102"));
  hashKey_->setStyleSheet(accepted ? QString() : QStringLiteral("QLineEdit { background: #ffe0e0; }"));
}

}  // namespace quorvel
