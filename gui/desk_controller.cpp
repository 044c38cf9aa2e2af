/*
 * Builds the main window's background desk, with its headings and three command pictures, and
 * creates every floating panel as a child of the desk. The constructor builds the desk and
 * pictures. addPanels must be called afterwards to create the panels and the preprocessing sign.
 * Until the sign exists, placePanels does nothing, so resizes before addPanels lay nothing out.
 * After that, each desk resize recomputes every panel's geometry from the desk size. The remaining
 * public methods show, raise or hide individual frames, and several of them hide the problem panel
 * together with its shadow.
 */
#include "desk_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "about_panel.h"
#include "command_picture.h"
#include "command_progress_panel.h"
#include "competence_panel.h"
#include "domain_features_panel.h"
#include "file_save_panel.h"
#include "form_style.h"
#include "history_panel.h"
#include "object_group_panel.h"
#include "panel_frame.h"
#include "planning_execution_panel.h"
#include "planning_setup_panel.h"
#include "preprocessing_sign.h"
#include "problem_panel.h"
#include "relation_editor.h"
#include "seeding/seeding.h"
#include "seeding_setup_panel.h"
#include "shell/relation_commands.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"

namespace quorvel {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QColor colourOf(const std::string& name) { return QColor(qs(name)); }

// The desk: the large background of the main window, over which the panels open.
class Desk final : public QWidget {
 public:
  using QWidget::QWidget;
  // Set by DeskController: the pointer moving over the desk hides the picture captions, and a
  // resize lays the panels out again.
  std::function<void()> onBackgroundHover;
  std::function<void()> onResize;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A diagonal gradient from the top-left corner to the bottom-right one, from dark to lighter
    // blue.
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(18, 34, 64));
    g.setColorAt(1, QColor(36, 70, 112));
    p.fillRect(rect(), g);
    // A faint search graph in the background: states and the moves between them.
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
    // An 8 by 6 grid of nodes, each nudged off its cell centre.
    const int cols = 8, rows = 6;
    // Fixed offsets, so that the picture is the same at every start.
    auto node = [&](int c, int r) {
      // k is in 0..16. For example, at c=1, r=0, k=37%17=3: the x nudge is (3%7-3)*0.07=0 and the
      // y nudge is (3%5-2)*0.09=0.09. Node (1,0) therefore sits at width*1.5/8, height*0.59/6.
      const int k = (c * 37 + r * 91) % 17;
      const qreal x = width() * (c + 0.5 + (k % 7 - 3) * 0.07) / cols;
      const qreal y = height() * (r + 0.5 + (k % 5 - 2) * 0.09) / rows;
      return QPointF(x, y);
    };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // A separate pattern chooses which of the right, down and diagonal edges to draw. At c=0,
        // r=0, k=0: no edge starts there. At c=1, r=0, k=2: the right edge (2%3≠0) and the
        // diagonal (2%5==2) are drawn, but not the down edge.
        const int k = (c * 13 + r * 29) % 11;
        // The c+1 < cols and r+1 < rows checks keep edges from leaving the grid.
        if (c + 1 < cols && k % 3 != 0) p.drawLine(node(c, r), node(c + 1, r));
        if (r + 1 < rows && k % 4 == 1) p.drawLine(node(c, r), node(c, r + 1));
        if (c + 1 < cols && r + 1 < rows && k % 5 == 2) p.drawLine(node(c, r), node(c + 1, r + 1));
      }
    p.setPen(Qt::NoPen);
    // Nodes are drawn after the edges so that they sit on top.
    p.setBrush(QColor(255, 255, 255, 26));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) p.drawEllipse(node(c, r), 3.5, 3.5);
  }
  // With mouse tracking set in the constructor, moves with no button pressed also arrive here.
  void mouseMoveEvent(QMouseEvent* e) override {
    if (onBackgroundHover) onBackgroundHover();
    QWidget::mouseMoveEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    // The base handler runs first so that width() and height() are up to date when placePanels
    // reads them.
    QWidget::resizeEvent(e);
    if (onResize) onResize();
  }
};

// A form as the whole body of a panel.
template <class Form>
Form* fillBody(PanelFrame* frame, Form* form) {
  // A zero-margin layout on the frame's body makes the form fill it.
  auto* l = new QVBoxLayout(frame->body());
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(form);
  return form;
}

// A heading line of the desk in `factor` times the desk's font.
QLabel* addHeading(QVBoxLayout* column, const QString& text, double factor, const QColor& colour) {
  auto* heading = new QLabel(text, column->parentWidget());
  QFont f = heading->font();
  // Scales from the label's current font, so the size is relative to the application font.
  f.setPointSizeF(f.pointSizeF() * factor);
  heading->setFont(f);
  setTextColour(heading, colour);
  heading->setAlignment(Qt::AlignHCenter);
  column->addWidget(heading);
  return heading;
}

// A picture with the caption under it that shows while the pointer is over it.
std::pair<CommandPictureWidget*, QLabel*> addPicture(QHBoxLayout* row, QWidget* desk, PictureKind kind,
                                                     const QString& name, const QString& captionName,
                                                     const QString& text, const QString& tip) {
  auto* column = new QVBoxLayout;
  column->setSpacing(8);
  // Mouse tracking lets the picture react to hover without a button pressed.
  auto* picture = new CommandPictureWidget(kind, desk);
  picture->setObjectName(name);
  picture->setToolTip(tip);
  picture->setMouseTracking(true);
  auto* caption = new QLabel(text, desk);
  caption->setObjectName(captionName);
  QFont f = caption->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.25);
  caption->setFont(f);
  caption->setAlignment(Qt::AlignHCenter);
  caption->setFixedWidth(150);
  // The height is fixed from the size hint while the text is set, so hiding or showing the caption
  // does not change it.
  caption->setFixedHeight(caption->sizeHint().height());
  // Keep the row's height while the caption is hidden.
  QSizePolicy sp = caption->sizePolicy();
  sp.setRetainSizeWhenHidden(true);
  caption->setSizePolicy(sp);
  caption->hide();
  // The picture shows this caption while the pointer is over it; the desk's hover handler hides
  // the captions again.
  picture->setHoverLabel(caption);
  column->addWidget(picture, 0, Qt::AlignHCenter);
  column->addWidget(caption, 0, Qt::AlignHCenter);
  row->addLayout(column);
  return {picture, caption};
}

}  // namespace

DeskController::DeskController(Workspace& ws, const std::filesystem::path& programFolder, QWidget* root,
                               QObject* parent)
    : QObject(parent), ws_(ws), programFolder_(programFolder) {
  auto* desk = new Desk(root);
  desk_ = desk;
  desk->setMouseTracking(true);
  auto* l = new QVBoxLayout(desk);
  // Margins of 40 pixels left and right and 36 top and bottom around the headings and pictures.
  l->setContentsMargins(40, 36, 40, 36);
  l->setSpacing(0);

  QLabel* heading = addHeading(l, QStringLiteral("Case-Based Planning"), 1.9, QColor(190, 210, 240));
  QFont hf = heading->font();
  hf.setItalic(true);
  heading->setFont(hf);
  QLabel* word = addHeading(l, QStringLiteral("Quorvel"), 6.2, QColor(255, 255, 255));
  QFont wf = word->font();
  wf.setBold(true);
  wf.setLetterSpacing(QFont::PercentageSpacing, 108);
  word->setFont(wf);
  addHeading(l, QStringLiteral("s   .    y   .    s   .    t   .    e   .    m"), 1.3, QColor(150, 175, 215));
  // Stretches of 3 above and 4 below split the spare height 3:4, so the pictures sit a little
  // above the middle.
  l->addStretch(3);
  addPictures(l);
  l->addStretch(4);

  // Uses the caption members that addPictures set during construction above.
  desk->onBackgroundHover = [this] {
    planningCaption_->hide();
    seedingCaption_->hide();
    batchTestCaption_->hide();
  };
  // Keeps the panels laid out to the desk's size; it does nothing before addPanels.
  desk->onResize = [this] { placePanels(); };
}

QWidget* DeskController::desk() const { return desk_; }

void DeskController::addPictures(QVBoxLayout* deskColumn) {
  QWidget* desk = desk_;
  auto* pictures = new QHBoxLayout;
  pictures->setSpacing(56);
  // Equal stretches on both ends centre the three pictures.
  pictures->addStretch(1);
  // std::tie unpacks the returned pair into the picture and caption members.
  std::tie(planningPicture_, planningCaption_) =
      addPicture(pictures, desk, PictureKind::Planning, QStringLiteral("Image4"), QStringLiteral("Label100"),
                 QStringLiteral("Planning"), QStringLiteral("Plan the loaded problem"));
  std::tie(seedingPicture_, seedingCaption_) =
      addPicture(pictures, desk, PictureKind::Seeding, QStringLiteral("Image1"), QStringLiteral("Label98"),
                 QStringLiteral("Seeding"), QStringLiteral("Seed a case base"));
  std::tie(batchTestPicture_, batchTestCaption_) =
      addPicture(pictures, desk, PictureKind::BatchTest, QStringLiteral("Image3"), QStringLiteral("Label99"),
                 QStringLiteral("Batch Test"), QStringLiteral("Run batch tests"));
  pictures->addStretch(1);
  deskColumn->addLayout(pictures);

  connect(planningPicture_, &CommandPictureWidget::clicked, this, &DeskController::planningPictureClicked);
  connect(seedingPicture_, &CommandPictureWidget::clicked, this, &DeskController::seedingPictureClicked);
  connect(batchTestPicture_, &CommandPictureWidget::clicked, this, &DeskController::batchTestPictureClicked);
}

// Must come after the constructor, because placePanels needs the sign to exist, and the sign is
// created here after every frame.
void DeskController::addPanels() {
  addPlanningPanels(desk_);
  addDomainPanels(desk_);
  // The preprocessing sign.
  preprocessingSign_ = new PreprocessingSign(desk_);
  placePanels();
}

void DeskController::addPlanningPanels(QWidget* desk) {
  // Planning execution: "Run", "Estimate" and their settings; its "X" takes the
  // problem panels with it.
  planningFrame_ = new PanelFrame(QStringLiteral("Panel15"), QStringLiteral("Planning Execution"), desk);
  planningPanel_ = new PlanningExecutionPanel(ws_, planningFrame_);

  // The problem panel and its shadow.
  problemShadow_ = new QFrame(desk);
  problemShadow_->setObjectName(QStringLiteral("PStateS"));
  problemShadow_->hide();
  problemFrame_ = new PanelFrame(QStringLiteral("PState"), QStringLiteral("Planning Problem"), desk);
  QPushButton* closeProblem = problemFrame_->addCloseButton(QStringLiteral("Button28"), QStringLiteral("X"));
  problemPanel_ = fillBody(problemFrame_, new ProblemPanel(problemFrame_->body()));
  // The problem panel's "X" also hides its shadow, which would otherwise stay on the desk.
  connect(closeProblem, &QPushButton::clicked, problemShadow_, &QWidget::hide);
  // Closing the planning panel hides the problem panel and its shadow too.
  connect(planningPanel_, &PlanningExecutionPanel::closed, this, &DeskController::hideProblemPanel);

  // Process history report.
  historyFrame_ = new PanelFrame(QStringLiteral("PHist"), QStringLiteral("Process History - Report"), desk);
  historyFrame_->addCloseButton(QStringLiteral("Button6"), QStringLiteral("X"));
  historyPanel_ = fillBody(historyFrame_, new HistoryPanel(historyFrame_->body()));

  // Planning setup: the planner's options, read by every run.
  planningSetupFrame_ = new PanelFrame(QStringLiteral("Panel17"), QStringLiteral("Planning Setup"), desk);
  planningSetupPanel_ = new PlanningSetupPanel(ws_, planningSetupFrame_);

  // Seeding setup; its "Cancel" hides it.
  seedingSetupFrame_ =
      new PanelFrame(QStringLiteral("Panel20"), QString::fromLatin1(kSeedingSetupTitle), desk);
  seedingSetupPanel_ = new SeedingSetupPanel(ws_, seedingSetupFrame_);

  // The relation editor, opened by a click on a predicate.
  relationEditorFrame_ =
      new PanelFrame(QStringLiteral("Panel5"), QString::fromLatin1(kRelationEditorTitle), desk);
  relationEditor_ = new RelationEditor(ws_, relationEditorFrame_);
}

void DeskController::addDomainPanels(QWidget* desk) {
  aboutFrame_ = new PanelFrame(QStringLiteral("Panel2"), QStringLiteral("About"), desk);
  aboutFrame_->addCloseButton(QStringLiteral("Panel3"), QStringLiteral("X"));
  fillBody(aboutFrame_, new AboutPanel(aboutFrame_->body()));

  featuresFrame_ = new PanelFrame(QStringLiteral("Panel1"), QStringLiteral("Domain Features"), desk);
  featuresFrame_->addCloseButton(QStringLiteral("Button10"), QStringLiteral("x"));
  featuresPanel_ = fillBody(featuresFrame_, new DomainFeaturesPanel(featuresFrame_->body()));
  connect(featuresPanel_, &DomainFeaturesPanel::groupChosen, this, &DeskController::showObjectGroup);
  connect(featuresPanel_, &DomainFeaturesPanel::predicateClicked, this,
          &DeskController::showPredicateRelation);

  // The object group; its title is Label68.
  objectGroupFrame_ = new PanelFrame(QStringLiteral("Panel19"), QString(), desk);
  objectGroupFrame_->titleLabel()->setObjectName(QStringLiteral("Label68"));
  objectGroupPanel_ = fillBody(objectGroupFrame_, new ObjectGroupPanel(objectGroupFrame_->body()));
  connect(objectGroupPanel_, &ObjectGroupPanel::closeRequested, objectGroupFrame_, &QWidget::hide);

  // The save panel; its title is Label58.
  saveFrame_ = new PanelFrame(QStringLiteral("Panel18"), QString(), desk);
  saveFrame_->titleLabel()->setObjectName(QStringLiteral("Label58"));
  fileSavePanel_ = fillBody(saveFrame_, new FileSavePanel(programFolder_, saveFrame_->body()));

  competenceFrame_ = new PanelFrame(QStringLiteral("Panel24"),
                                    QStringLiteral("Competence and Redution Re-Calculation"), desk);
  competenceFrame_->addCloseButton(QStringLiteral("Button33"), QStringLiteral("X"));
  competencePanel_ = fillBody(competenceFrame_, new CompetencePanel(ws_, competenceFrame_->body()));
}

void DeskController::setProgressPanel(CommandProgressPanel* panel) {
  progressPanel_ = panel;
  placePanels();
}

void DeskController::placePanels() {
  // Nothing to place until addPanels has created the panels.
  if (!preprocessingSign_) return;
  const int w = desk_->width(), h = desk_->height();
  // Clamps a panel to the desk less 12 pixels on each side, then centres it. For example, on an
  // 800×600 desk, the 460×380 About panel lands at (170, 110).
  auto centred = [&](QWidget* panel, int pw, int ph) {
    pw = std::min(pw, w - 24);
    ph = std::min(ph, h - 24);
    panel->setGeometry((w - pw) / 2, (h - ph) / 2, pw, ph);
  };
  // The planning panel keeps the width its two columns need; the problem panel
  // takes the rest of the row, or lies over the panel's edge on a narrow desk.
  const int planningWidth = std::min(std::max(static_cast<int>(w * 0.6) - 18, 500), w - 24);
  // The problem panel starts just right of the planning panel, but never more than 252 pixels from
  // the right edge. At w=1000, stateLeft=606 and the panel is 376 wide. At w=700, stateLeft=448,
  // which overlaps the planning panel's right edge at 512.
  const int stateLeft = std::min(12 + planningWidth + 12, std::max(12, w - 252));
  planningFrame_->setGeometry(12, 12, planningWidth, h - 24);
  problemFrame_->setGeometry(stateLeft, 12, w - stateLeft - 18, static_cast<int>(h * 0.78));
  // The shadow is the problem frame's rectangle shifted 6 pixels right and down.
  problemShadow_->setGeometry(problemFrame_->geometry().translated(6, 6));
  // The history panel covers the full width from 40% of the height down to 12 pixels above the
  // bottom.
  historyFrame_->setGeometry(12, static_cast<int>(h * 0.4), w - 24, h - static_cast<int>(h * 0.4) - 12);
  // As tall as its rows need (the options beyond the text made it taller than 400).
  centred(planningSetupFrame_, 460, std::max(400, planningSetupFrame_->sizeHint().height()));
  centred(seedingSetupFrame_, 560, 500);
  // The relation editor opens 48 pixels below the top of the desk.
  const int editorWidth = std::min(760, w - 24);
  // Top at 48, moved up on short desks; height between 200 and 560. At h=600 it is top 48 and
  // height 540. At h=220 it is top 20 and height 200.
  relationEditorFrame_->setGeometry((w - editorWidth) / 2, std::min(48, std::max(0, h - 200)), editorWidth,
                                    std::max(200, std::min(560, h - 60)));
  centred(aboutFrame_, 460, 380);
  // Features take about 68% of the width and the object group takes the rest. At w=1000, features
  // span 12..674 and the group spans 686..988, each 60% of the height tall.
  const int features = static_cast<int>(w * 0.68);
  featuresFrame_->setGeometry(12, 12, features - 18, static_cast<int>(h * 0.6));
  objectGroupFrame_->setGeometry(features + 6, 12, w - features - 18, static_cast<int>(h * 0.6));
  centred(saveFrame_, 500, 480);
  centred(competenceFrame_, 560, 480);
  centred(preprocessingSign_, 620, 150);
  // The progress strip sits at the foot of the column beside the planning panel,
  // below the problem panel, so that it covers neither "Run" nor the problem.
  if (progressPanel_) {
    const int ph = progressPanel_->sizeHint().height();
    // Placed like stateLeft, but never more than 330 pixels from the right edge, and 12 pixels
    // above the bottom.
    const int left = std::min(12 + planningWidth + 12, std::max(12, w - 330));
    progressPanel_->setGeometry(left, h - ph - 12, w - left - 18, ph);
  }
}

void DeskController::showPictures(const ActivationView& view) {
  setPicture(planningPicture_, planningCaption_, view.planning);
  setPicture(seedingPicture_, seedingCaption_, view.seeding);
  setPicture(batchTestPicture_, batchTestCaption_, view.batchTest);
}

void DeskController::setPicture(CommandPictureWidget* picture, QLabel* caption, const CommandPicture& state) {
  // Only availability and the caption's colour change; the caption's text stays as built.
  picture->setAvailable(state.available);
  setTextColour(caption, colourOf(state.labelColour));
}

void DeskController::showProblem(const StatusPanelView& view) {
  problemPanel_->showProblem(qs(view.ProbName.caption), colourOf(view.ProbName.colour),
                             ws_.problem.initialMemo, ws_.problem.goalMemo);
}

void DeskController::showPreprocessingSign(bool on) {
  if (on) {
    preprocessingSign_->show();
    preprocessingSign_->raise();
    // Counts the times the sign has been shown; hiding it leaves the count as it is.
    ++signShows_;
  } else {
    preprocessingSign_->hide();
  }
}

void DeskController::showPlanningPanel() {
  // The problem panel and its shadow are shown before the planning frame is brought in front.
  showProblemPanel();
  planningFrame_->showInFront();
}

void DeskController::openPlanningSetup() {
  planningSetupPanel_->showSettings();
  planningSetupFrame_->showInFront();
}

void DeskController::openSeedingSetup() {
  seedingSetupPanel_->showSettings();
  seedingSetupFrame_->showInFront();
}

void DeskController::openAbout() { aboutFrame_->showInFront(); }

void DeskController::openDomainFeatures() { featuresFrame_->showInFront(); }

void DeskController::openCompetence() {
  competencePanel_->showReport();
  competenceFrame_->showInFront();
}

void DeskController::showProblemPanel() {
  // The shadow is raised first so that the frame stays above it.
  problemShadow_->show();
  problemShadow_->raise();
  problemFrame_->show();
  problemFrame_->raise();
}

void DeskController::hideProblemPanel() {
  problemFrame_->hide();
  problemShadow_->hide();
}

void DeskController::showHistory() { historyFrame_->showInFront(); }

void DeskController::hideHistory() { historyFrame_->hide(); }

void DeskController::hideSeedingSetup() { seedingSetupFrame_->hide(); }

void DeskController::closePlanning() {
  planningFrame_->hide();
  hideProblemPanel();
}

void DeskController::forgetRelation() {
  relationEditor_->forget();
  relationEditorFrame_->hide();
}

void DeskController::showChangedRelation() {
  // A non-negative predicate means one is shown; it is redrawn only while the editor is visible.
  if (relationEditorFrame_->isVisible() && relationEditor_->predicate() >= 0)
    relationEditor_->showPredicate(relationEditor_->predicate());
}

// A choice in the group list: the objects of that type in the object group panel;
// "[none]" closes the history and the problem panels instead.
void DeskController::showObjectGroup(int index) {
  // Selections are cleared for every choice, including an invalid negative index.
  featuresPanel_->clearListSelections();
  if (index < 0) return;
  // Only the first entry, and only when it reads "[none]", hides the history and problem panels
  // instead of showing a group.
  if (index == 0 && featuresPanel_->groupText(0) == QLatin1String("[none]")) {
    historyFrame_->hide();
    hideProblemPanel();
    return;
  }
  const ObjectGroupView group = objectGroup(ws_.grounding.tables, index);
  // When the group has no title of its own, the list entry's text is used.
  objectGroupFrame_->titleLabel()->setText(group.title.empty() ? featuresPanel_->groupText(index)
                                                               : qs(group.title));
  objectGroupPanel_->showGroup(group.lines, colourOf(group.colour));
  objectGroupFrame_->showInFront();
}

// A click on a predicate: the relation editor shows that predicate's relation.
void DeskController::showPredicateRelation(int row) {
  if (row < 0) return;
  historyFrame_->hide();
  hideProblemPanel();
  featuresPanel_->resetAfterPredicate();
  // If the editor cannot show the row, the frame stays as it was, but the history and problem
  // panels have already been hidden and the features panel reset.
  if (!relationEditor_->showPredicate(row)) return;
  // Keeps the current x but moves the editor back to 48 pixels from the top, where placePanels
  // puts it.
  relationEditorFrame_->move(relationEditorFrame_->x(), 48);
  relationEditorFrame_->showInFront();
}

}  // namespace quorvel
