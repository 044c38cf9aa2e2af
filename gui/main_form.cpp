#include "main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "about_panel.h"
#include "build_case_base_dialog.h"
#include "case_browser.h"
#include "command_picture.h"
#include "command_progress_panel.h"
#include "command_runner.h"
#include "comparison_report.h"
#include "competence_panel.h"
#include "domain_features_panel.h"
#include "file_browser.h"
#include "file_save_panel.h"
#include "form_style.h"
#include "help_window.h"
#include "history_panel.h"
#include "indicator.h"
#include "load_case_base.h"
#include "load_domain.h"
#include "load_prob.h"
#include "load_relation.h"
#include "menu_strip.h"
#include "object_group_panel.h"
#include "panel_frame.h"
#include "planning_execution_panel.h"
#include "planning_setup_panel.h"
#include "preprocessing_sign.h"
#include "problem_panel.h"
#include "relation_editor.h"
#include "seeding_setup_panel.h"
#include "seeding_window.h"
#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/relation_commands.h"
#include "shell/seeding_commands.h"
#include "shell/solution_save.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"
#include "status_panel_widget.h"
#include "test_result.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

QString qs(const std::string& s) { return QString::fromStdString(s); }

QColor colourOf(const std::string& name) { return QColor(qs(name)); }

// The desk: the large background of the main window, over which the panels open.
class Desk final : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> onBackgroundHover;
  std::function<void()> onResize;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(18, 34, 64));
    g.setColorAt(1, QColor(36, 70, 112));
    p.fillRect(rect(), g);
    // A faint search graph in the background: states and the moves between them.
    p.setPen(QPen(QColor(255, 255, 255, 16), 1.0));
    const int cols = 8, rows = 6;
    // Fixed offsets, so that the picture is the same at every start.
    auto node = [&](int c, int r) {
      const int k = (c * 37 + r * 91) % 17;
      const qreal x = width() * (c + 0.5 + (k % 7 - 3) * 0.07) / cols;
      const qreal y = height() * (r + 0.5 + (k % 5 - 2) * 0.09) / rows;
      return QPointF(x, y);
    };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        const int k = (c * 13 + r * 29) % 11;
        if (c + 1 < cols && k % 3 != 0) p.drawLine(node(c, r), node(c + 1, r));
        if (r + 1 < rows && k % 4 == 1) p.drawLine(node(c, r), node(c, r + 1));
        if (c + 1 < cols && r + 1 < rows && k % 5 == 2) p.drawLine(node(c, r), node(c + 1, r + 1));
      }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 26));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) p.drawEllipse(node(c, r), 3.5, 3.5);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (onBackgroundHover) onBackgroundHover();
    QWidget::mouseMoveEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (onResize) onResize();
  }
};

// A form as the whole body of a panel.
template <class Form>
Form* fillBody(PanelFrame* frame, Form* form) {
  auto* l = new QVBoxLayout(frame->body());
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(form);
  return form;
}

const char* kStyle = R"(
QWidget#MenuStrip { background: #0e1c36; }
QLabel[quorvelMenu="true"] { color: #dfe7f5; padding: 4px 12px; }
QLabel[quorvelMenu="true"]:hover { color: #ffffff; background: #2c4a78; }
QFrame[quorvelPanel="true"] { background: #f3f5f9; border: 1px solid #7d8ca6; }
QWidget[quorvelTitleBar="true"] { background: #2c4a78; border: none; }
QLabel[quorvelTitle="true"] { color: white; font-weight: bold; }
QLabel[quorvelHelp="true"] { color: #ffe680; font-weight: bold; padding: 0 6px; }
QFrame#PStateS { background: rgba(0, 0, 0, 90); border: none; }
QFrame#SIGN { background: #fff8d8; border: 3px solid #d00000; }
)";

}  // namespace

MainWindow::MainWindow(Messages& messages, MainFormOptions options, QWidget* parent)
    : QMainWindow(parent),
      messages_(messages),
      catchUp_(messages),
      threadPorts_(catchUp_, trace_, progress_),
      ws_(std::make_unique<Workspace>(Ports{threadPorts_.messages(), threadPorts_.trace(),
                                            threadPorts_.progress(), options.clock ? *options.clock : clock_,
                                            random_})),
      programFolder_(options.programFolder),
      memory_(options.memory ? std::move(options.memory) : std::function<MemoryStatus()>(queryMemoryStatus)) {
  if (programFolder_.empty()) programFolder_ = fs::path(QCoreApplication::applicationDirPath().toStdString());
  setObjectName(QStringLiteral("TMainForm"));
  setWindowTitle(QStringLiteral("Case-Based Planning "));
  runner_ = std::make_unique<CommandRunner>();
  runner_->setChannel(threadPorts_.channel());
  runner_->setMessages(&threadPorts_.messages());
  threadPorts_.progress().setCancelToken(&runner_->token());
  // Called on the worker during preprocessing: the sign is shown by the GUI thread,
  // and the preprocessing goes on once it is on screen.
  ws_->preprocessingSign = [this](bool on) {
    threadPorts_.runAndWait([this, on] { showPreprocessingSign(on); });
  };
  catchUp_.beforeMessage = [this] {
    if (exec_ && exec_->busy()) {
      exec_->showResults();
      refreshStatusPanel();
    }
  };

  auto* root = new QWidget(this);
  root->setStyleSheet(QString::fromLatin1(kStyle));
  auto* rootLayout = new QVBoxLayout(root);
  rootLayout->setContentsMargins(0, 0, 0, 0);
  rootLayout->setSpacing(0);
  buildMenu(root);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  body->addWidget(buildDesk(root), 1);
  buildStatusPanel(root);
  body->addWidget(status_);
  rootLayout->addLayout(body, 1);
  setCentralWidget(root);
  buildPanels();
  trace_.attach(history_->report(), this);

  // The other windows, created hidden.
  indicCB_ = new SeedingProgressWindow(*ws_, this);
  loadProb_ = new LoadProblemDialog(*ws_, programFolder_, this);
  loadDomain_ = new LoadDomainDialog(*ws_, programFolder_, this);
  help_ = new HelpWindow(messages_, this);
  loadCB_ = new LoadCaseBaseDialog(*ws_, programFolder_, this);
  vercases_ = new CaseBaseInvestigationWindow(*ws_, programFolder_, this);
  indicator_ = new ProgressWindow(threadPorts_.channel(), this);
  loadRelat_ = new LoadRelationDialog(*ws_, programFolder_, this);
  testResult_ = new BatchTestWindow(*ws_, programFolder_, this);
  form1_ = new ComparisonReportWindow(
      messages_, [this] { return testResult_->outputBrowser()->folder(); }, this);
  testResult_->setReportWindow(form1_);
  connect(testResult_, &BatchTestWindow::helpRequested, this, &MainWindow::showHelp);
  connect(form1_, &ComparisonReportWindow::helpRequested, this, &MainWindow::showHelp);
  connect(testResult_, &BatchTestWindow::commandFinished, this, &MainWindow::onBatchFinished);
  openBatchTests = [this] {
    testResult_->show();
    testResult_->raise();
    testResult_->activateWindow();
  };
  connect(loadCB_, &LoadCaseBaseDialog::caseBaseLoaded, this, &MainWindow::onCaseBaseChanged);
  connect(loadRelat_, &LoadRelationDialog::relationChanged, this, &MainWindow::onRelationChanged);
  connect(indicCB_, &SeedingProgressWindow::closed, this, &MainWindow::onCaseBaseChanged);
  buildCB_ = new BuildCaseBaseDialog(*ws_, this);
  {
    const QString problems = QString::fromStdString((programFolder_ / "PROBLEMS").string());
    buildCB_->setFolders(problems, problems);
  }
  connect(buildCB_, &BuildCaseBaseDialog::caseBaseBuilt, this, &MainWindow::onCaseBaseChanged);
  connect(buildCB_, &BuildCaseBaseDialog::helpRequested, this, &MainWindow::showHelp);
  connect(loadDomain_, &LoadDomainDialog::domainLoaded, this, [this] {
    loadProb_->pointAtProblems();
    testResult_->pointAtWorkingDirs();
    // The editor showed a predicate of the domain that was replaced.
    relationEditor_->forget();
    panel5_->hide();
    refreshStatusPanel();
  });
  connect(loadProb_, &LoadProblemDialog::problemChanged, this, &MainWindow::refreshStatusPanel);
  guardWhileBusy();
  testResult_->setRunner(runner_.get());

  resize(1240, 800);
  setMinimumSize(1100, 720);
  refreshStatusPanel();
}

MainWindow::~MainWindow() {
  // A command parked on a question is answered at once, so the runner can wait for it.
  threadPorts_.shutDown();
  runner_.reset();
  relationEditor_->forget();
  ws_->preprocessingSign = nullptr;
}

// While a command runs, the workspace is the command's: nothing that reads or
// writes it may act.
void MainWindow::guardWhileBusy() {
  progressPanel_ = new CommandProgressPanel(desk_);
  runner_->setProgressPanel(progressPanel_);
  progress_.attach(progressPanel_->gauge(), progressPanel_->progressLabel());
  const QStringList names = {"Button11", "Button26", "Button43", "Button42", "Button19",         "Button48",
                             "Button41", "Button1",  "Button53", "Button32", "BuildFromProblems"};
  for (const QString& name : names) runner_->disableWhileBusy(findChild<QPushButton*>(name));
  for (QWidget* w : std::initializer_list<QWidget*>{image4_, image1_, image3_, setup_, loadDomain_, loadProb_,
                                                    loadCB_, vercases_, loadRelat_})
    runner_->disableWhileBusy(w);
  for (QWidget* w : features_->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : exec_->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : competence_->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : relationEditor_->workspaceControls()) runner_->disableWhileBusy(w);
  for (QWidget* w : seedingSetup_->workspaceControls()) runner_->disableWhileBusy(w);
  connect(runner_.get(), &CommandRunner::busyChanged, this, [this](bool busy) {
    if (!busy && refreshAgain_) {
      refreshAgain_ = false;
      refreshOnActivation();
    }
  });
  exec_->setRunner(runner_.get());
  loadCB_->setRunner(runner_.get());
  loadCB_->followProgress(progressPanel_->gauge(), progressPanel_->progressLabel());
  competence_->setRunner(runner_.get());
  indicCB_->setRunner(runner_.get());
  buildCB_->setRunner(runner_.get());
  placePanels();
}

void MainWindow::buildMenu(QWidget* root) {
  auto* strip = new MenuStrip(root);
  root->layout()->addWidget(strip);
  connect(strip, &MenuStrip::aboutClicked, this, [this] { panel2_->showInFront(); });
  connect(strip, &MenuStrip::helpClicked, this, [this] { showHelp(QStringLiteral("General.rtf")); });
  connect(strip, &MenuStrip::planningSetupClicked, this, &MainWindow::openPlanningSetup);
  connect(strip, &MenuStrip::statusClicked, this, [this] { status_->show(); });
}

QWidget* MainWindow::buildDesk(QWidget* root) {
  auto* desk = new Desk(root);
  desk_ = desk;
  desk->setMouseTracking(true);
  auto* l = new QVBoxLayout(desk);
  l->setContentsMargins(40, 36, 40, 36);
  l->setSpacing(0);

  auto* heading = new QLabel(QStringLiteral("Case-Based Planning"), desk);
  QFont hf = heading->font();
  hf.setPointSizeF(hf.pointSizeF() * 1.9);
  hf.setItalic(true);
  heading->setFont(hf);
  setTextColour(heading, QColor(190, 210, 240));
  heading->setAlignment(Qt::AlignHCenter);
  l->addWidget(heading);

  auto* word = new QLabel(QStringLiteral("Quorvel"), desk);
  QFont wf = word->font();
  wf.setPointSizeF(wf.pointSizeF() * 6.2);
  wf.setBold(true);
  wf.setLetterSpacing(QFont::PercentageSpacing, 108);
  word->setFont(wf);
  setTextColour(word, QColor(255, 255, 255));
  word->setAlignment(Qt::AlignHCenter);
  l->addWidget(word);

  auto* sub = new QLabel(QStringLiteral("s   .    y   .    s   .    t   .    e   .    m"), desk);
  QFont sf = sub->font();
  sf.setPointSizeF(sf.pointSizeF() * 1.3);
  sub->setFont(sf);
  setTextColour(sub, QColor(150, 175, 215));
  sub->setAlignment(Qt::AlignHCenter);
  l->addWidget(sub);
  l->addStretch(3);

  auto* pictures = new QHBoxLayout;
  pictures->setSpacing(56);
  pictures->addStretch(1);
  auto addPicture = [&](PictureKind kind, const QString& name, const QString& labelName, const QString& text,
                        const QString& tip) {
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* picture = new CommandPictureWidget(kind, desk);
    picture->setObjectName(name);
    picture->setToolTip(tip);
    picture->setMouseTracking(true);
    auto* label = new QLabel(text, desk);
    label->setObjectName(labelName);
    QFont f = label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.25);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedWidth(150);
    label->setFixedHeight(label->sizeHint().height());
    // Keep the row's height while the label is hidden.
    QSizePolicy sp = label->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    label->setSizePolicy(sp);
    label->hide();
    picture->setHoverLabel(label);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    pictures->addLayout(column);
    return std::pair{picture, label};
  };
  std::tie(image4_, label100_) =
      addPicture(PictureKind::Planning, QStringLiteral("Image4"), QStringLiteral("Label100"),
                 QStringLiteral("Planning"), QStringLiteral("Plan the loaded problem"));
  std::tie(image1_, label98_) =
      addPicture(PictureKind::Seeding, QStringLiteral("Image1"), QStringLiteral("Label98"),
                 QStringLiteral("Seeding"), QStringLiteral("Seed a case base"));
  std::tie(image3_, label99_) =
      addPicture(PictureKind::BatchTest, QStringLiteral("Image3"), QStringLiteral("Label99"),
                 QStringLiteral("Batch Test"), QStringLiteral("Run batch tests"));
  pictures->addStretch(1);
  l->addLayout(pictures);
  l->addStretch(4);

  desk->onBackgroundHover = [this] {
    label100_->hide();
    label98_->hide();
    label99_->hide();
  };
  desk->onResize = [this] { placePanels(); };

  connect(image4_, &CommandPictureWidget::clicked, this, &MainWindow::openPlanningPanel);
  connect(image1_, &CommandPictureWidget::clicked, this, &MainWindow::openSeedingSetup);
  connect(image3_, &CommandPictureWidget::clicked, this, [this] {
    if (openBatchTests)
      openBatchTests();
    else
      notAvailable(QStringLiteral("The batch test window"));
  });
  return desk;
}

void MainWindow::buildStatusPanel(QWidget* root) {
  status_ = new PanelFrame(QStringLiteral("Panel23"), QStringLiteral("STATUS"), root);
  status_->setFixedWidth(410);
  status_->addCloseButton(QStringLiteral("Button4"), QStringLiteral("X"));
  statusBody_ = fillBody(status_, new StatusPanelWidget(status_->body()));
  QPushButton* button11 = statusBody_->domainLoadButton();
  QPushButton* button2 = statusBody_->domainFeaturesButton();
  QPushButton* button43 = statusBody_->relationLoadButton();
  button41_ = statusBody_->relationSaveButton();
  button26_ = statusBody_->problemLoadButton();
  button19_ = statusBody_->caseBaseLoadButton();
  button48_ = statusBody_->caseBaseSaveButton();
  button1_ = statusBody_->caseBaseViewButton();
  button53_ = statusBody_->competenceButton();
  buildButton_ = statusBody_->caseBaseBuildButton();
  status_->show();

  for (QPushButton* b : {button26_, button19_, button48_, button41_, button1_, button53_, buildButton_})
    b->setEnabled(false);

  connect(button11, &QPushButton::clicked, this, [this] {
    loadDomain_->loadButton()->setEnabled(false);
    loadDomain_->show();
    loadDomain_->raise();
    loadDomain_->activateWindow();
  });
  connect(button26_, &QPushButton::clicked, this, [this] {
    loadProb_->loadButton()->setEnabled(false);
    loadProb_->show();
    loadProb_->raise();
    loadProb_->activateWindow();
  });
  connect(button2, &QPushButton::clicked, this, [this] { panel1_->showInFront(); });
  connect(button43, &QPushButton::clicked, this, [this] {
    loadRelat_->prepare();
    loadRelat_->show();
    loadRelat_->raise();
    loadRelat_->activateWindow();
  });
  connect(button19_, &QPushButton::clicked, this, [this] {
    loadCB_->prepare();
    loadCB_->show();
    loadCB_->raise();
    loadCB_->activateWindow();
  });
  connect(button1_, &QPushButton::clicked, this, [this] {
    vercases_->activate();
    vercases_->show();
    vercases_->raise();
    vercases_->activateWindow();
  });
  connect(buildButton_, &QPushButton::clicked, this, [this] {
    buildCB_->show();
    buildCB_->raise();
    buildCB_->activateWindow();
  });
  connect(button53_, &QPushButton::clicked, this, [this] {
    competence_->showReport();
    panel24_->showInFront();
  });
  connect(button41_, &QPushButton::clicked, this, [this] { openSaveMode(SaveMode::Relation); });
  connect(button48_, &QPushButton::clicked, this, [this] { openSaveMode(SaveMode::CaseBase); });
}

void MainWindow::buildPanels() {
  QWidget* desk = desk_;

  // Planning execution: "Run", "Estimate" and their settings. Its " ? " and "X"
  // are Label62 and Button30; "X" takes the problem panels with it.
  panel15_ = new PanelFrame(QStringLiteral("Panel15"), QStringLiteral("Planning Execution"), desk);
  exec_ = new PlanningExecutionPanel(*ws_, panel15_);
  connect(exec_, &PlanningExecutionPanel::helpRequested, this, &MainWindow::showHelp);
  connect(exec_, &PlanningExecutionPanel::runFinished, this,
          [this](bool, bool saveWanted) { onPlanningFinished(saveWanted); });
  connect(exec_, &PlanningExecutionPanel::estimateFinished, this, [this] { onPlanningFinished(false); });
  connect(exec_, &PlanningExecutionPanel::randomStatesRequested, this, &MainWindow::createRandomStates);

  // The problem panel and its shadow.
  pStateS_ = new QFrame(desk);
  pStateS_->setObjectName(QStringLiteral("PStateS"));
  pStateS_->hide();
  pState_ = new PanelFrame(QStringLiteral("PState"), QStringLiteral("Planning Problem"), desk);
  QPushButton* button28 = pState_->addCloseButton(QStringLiteral("Button28"), QStringLiteral("X"));
  problem_ = fillBody(pState_, new ProblemPanel(pState_->body()));
  connect(button28, &QPushButton::clicked, pStateS_, &QWidget::hide);
  connect(exec_, &PlanningExecutionPanel::closed, this, [this] {
    pState_->hide();
    pStateS_->hide();
  });

  // Process history report.
  pHist_ = new PanelFrame(QStringLiteral("PHist"), QStringLiteral("Process History - Report"), desk);
  pHist_->addCloseButton(QStringLiteral("Button6"), QStringLiteral("X"));
  history_ = fillBody(pHist_, new HistoryPanel(pHist_->body()));
  connect(history_, &HistoryPanel::printRequested, this, [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) printHist(printer);
  });

  // Planning setup: the planner's options, read by every run. Its " ? " and "X"
  // are Label61 and Button25.
  panel17_ = new PanelFrame(QStringLiteral("Panel17"), QStringLiteral("Planning Setup"), desk);
  setup_ = new PlanningSetupPanel(*ws_, panel17_);
  connect(setup_, &PlanningSetupPanel::helpRequested, this, &MainWindow::showHelp);

  // Seeding setup. Its " ? " is Label63; "Cancel" (Button45) hides it.
  panel20_ = new PanelFrame(QStringLiteral("Panel20"), QString::fromLatin1(kSeedingSetupTitle), desk);
  seedingSetup_ = new SeedingSetupPanel(*ws_, panel20_);
  connect(seedingSetup_, &SeedingSetupPanel::helpRequested, this, &MainWindow::showHelp);
  connect(seedingSetup_, &SeedingSetupPanel::seedingRequested, this, &MainWindow::startSeeding);

  // The relation editor, opened by a click on a predicate. Its " ? " and "X" are
  // Label60 and Button3.
  panel5_ = new PanelFrame(QStringLiteral("Panel5"), QString::fromLatin1(kRelationEditorTitle), desk);
  relationEditor_ = new RelationEditor(*ws_, panel5_);
  connect(relationEditor_, &RelationEditor::helpRequested, this, &MainWindow::showHelp);
  connect(relationEditor_, &RelationEditor::relationEdited, this, &MainWindow::refreshAvailability);

  // About.
  panel2_ = new PanelFrame(QStringLiteral("Panel2"), QStringLiteral("About"), desk);
  panel2_->addCloseButton(QStringLiteral("Panel3"), QStringLiteral("X"));
  fillBody(panel2_, new AboutPanel(panel2_->body()));

  // Domain features.
  panel1_ = new PanelFrame(QStringLiteral("Panel1"), QStringLiteral("Domain Features"), desk);
  panel1_->addCloseButton(QStringLiteral("Button10"), QStringLiteral("x"));
  features_ = fillBody(panel1_, new DomainFeaturesPanel(panel1_->body()));
  connect(features_, &DomainFeaturesPanel::actionClicked, this, &MainWindow::onActionClicked);
  connect(features_, &DomainFeaturesPanel::groupChosen, this, &MainWindow::onGroupChosen);
  connect(features_, &DomainFeaturesPanel::predicateClicked, this, &MainWindow::onPredicateClicked);

  // Object group.
  panel19_ = new PanelFrame(QStringLiteral("Panel19"), QString(), desk);
  panel19_->titleLabel()->setObjectName(QStringLiteral("Label68"));
  objectGroup_ = fillBody(panel19_, new ObjectGroupPanel(panel19_->body()));
  connect(objectGroup_, &ObjectGroupPanel::closeRequested, panel19_, &QWidget::hide);

  // The save panel.
  panel18_ = new PanelFrame(QStringLiteral("Panel18"), QString(), desk);
  panel18_->titleLabel()->setObjectName(QStringLiteral("Label58"));
  fileSave_ = fillBody(panel18_, new FileSavePanel(programFolder_, panel18_->body()));
  connect(fileSave_, &FileSavePanel::okClicked, this, &MainWindow::onSaveOk);
  connect(fileSave_, &FileSavePanel::cancelClicked, this, [this] {
    ws_->savePanel.cancel();
    panel18_->hide();
  });

  // The competence panel.
  panel24_ = new PanelFrame(QStringLiteral("Panel24"),
                            QStringLiteral("Competence and Redution Re-Calculation"), desk);
  panel24_->addCloseButton(QStringLiteral("Button33"), QStringLiteral("X"));
  competence_ = fillBody(panel24_, new CompetencePanel(*ws_, panel24_->body()));
  connect(competence_, &CompetencePanel::caseBaseChanged, this, &MainWindow::onCaseBaseChanged);

  // The preprocessing sign.
  sign_ = new PreprocessingSign(desk);
  placePanels();
}

void MainWindow::placePanels() {
  if (!sign_) return;
  const int w = desk_->width(), h = desk_->height();
  auto centred = [&](QWidget* panel, int pw, int ph) {
    pw = std::min(pw, w - 24);
    ph = std::min(ph, h - 24);
    panel->setGeometry((w - pw) / 2, (h - ph) / 2, pw, ph);
  };
  // The planning panel keeps the width its two columns need; the problem panel
  // takes the rest of the row, or lies over the panel's edge on a narrow desk.
  const int planningWidth = std::min(std::max(static_cast<int>(w * 0.6) - 18, 500), w - 24);
  const int stateLeft = std::min(12 + planningWidth + 12, std::max(12, w - 252));
  panel15_->setGeometry(12, 12, planningWidth, h - 24);
  pState_->setGeometry(stateLeft, 12, w - stateLeft - 18, static_cast<int>(h * 0.78));
  pStateS_->setGeometry(pState_->geometry().translated(6, 6));
  pHist_->setGeometry(12, static_cast<int>(h * 0.4), w - 24, h - static_cast<int>(h * 0.4) - 12);
  centred(panel17_, 460, 400);
  centred(panel20_, 560, 500);
  // The relation editor opens 48 pixels below the top of the desk.
  const int editorWidth = std::min(760, w - 24);
  panel5_->setGeometry((w - editorWidth) / 2, std::min(48, std::max(0, h - 200)), editorWidth,
                       std::max(200, std::min(560, h - 60)));
  centred(panel2_, 460, 380);
  const int features = static_cast<int>(w * 0.68);
  panel1_->setGeometry(12, 12, features - 18, static_cast<int>(h * 0.6));
  panel19_->setGeometry(features + 6, 12, w - features - 18, static_cast<int>(h * 0.6));
  centred(panel18_, 500, 480);
  centred(panel24_, 560, 480);
  centred(sign_, 620, 150);
  // The progress strip sits at the foot of the column beside the planning panel,
  // below the problem panel, so that it covers neither "Run" nor the problem.
  if (progressPanel_) {
    const int ph = progressPanel_->sizeHint().height();
    const int left = std::min(12 + planningWidth + 12, std::max(12, w - 330));
    progressPanel_->setGeometry(left, h - ph - 12, w - left - 18, ph);
  }
}

void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) refreshOnActivation();
}

void MainWindow::refreshOnActivation() {
  // A message box shown during the refresh (a preprocessing error, say) takes the
  // activation away and gives it back: that must not start a second refresh.
  if (refreshing_) return;
  if (runner_->busy()) {
    refreshAgain_ = true;
    return;
  }
  refreshing_ = true;
  if (!ws_->grounding.propagationPending && ws_->grounding.preprocessDone) {
    applyView(activationRefresh(*ws_, memory_));
    refreshing_ = false;
    return;
  }
  const bool started = runner_->startFor<ActivationView>(
      tr("Preprocessing"), [this](const CancelToken&) { return activationRefresh(*ws_, memory_); },
      [this](ActivationView v, bool) {
        applyView(v);
        refreshing_ = false;
      });
  if (!started) refreshing_ = false;
}

void MainWindow::applyView(const ActivationView& v) {
  if (v.domainListsRefreshed) {
    setWindowTitle(qs(v.caption));
    features_->showDomain(v.actList, v.groupList, v.predList);
  }
  statusBody_->showPreprocessingReport(ws_->grounding.report);
  statusBody_->showMemoryReport(v.memoryReport);
  applyAvailability(v);
  refreshStatusPanel();
}

void MainWindow::applyAvailability(const ActivationView& v) {
  button26_->setEnabled(v.problemLoad);
  button19_->setEnabled(v.caseBaseLoad);
  // A built case base is grounded against the loaded problem, as a loaded one is.
  buildButton_->setEnabled(v.caseBaseLoad);
  button48_->setEnabled(v.caseBaseSave);
  button41_->setEnabled(v.relationSave);
  setPicture(image4_, label100_, v.planning);
  setPicture(image1_, label98_, v.seeding);
  setPicture(image3_, label99_, v.batchTest);
  button1_->setEnabled(v.caseBaseView);
  button53_->setEnabled(v.caseBaseView);
}

void MainWindow::refreshAvailability() {
  ActivationView v;
  decideAvailability(*ws_, v);
  applyAvailability(v);
}

void MainWindow::setPicture(CommandPictureWidget* picture, QLabel* label, const CommandPicture& state) {
  picture->setAvailable(state.available);
  setTextColour(label, colourOf(state.labelColour));
}

void MainWindow::refreshStatusPanel() {
  const Workspace& ws = *ws_;
  const StatusPanelView view = statusPanel(ws);
  statusBody_->showRows(view);
  problem_->showProblem(qs(view.ProbName.caption), colourOf(view.ProbName.colour), ws.problem.initialMemo,
                        ws.problem.goalMemo);
}

void MainWindow::showPreprocessingSign(bool on) {
  if (on) {
    sign_->show();
    sign_->raise();
    ++signShows_;
  } else {
    sign_->hide();
  }
}

void MainWindow::notAvailable(const QString& what) {
  messages_.show((what + QStringLiteral(" is not available in this version.")).toStdString());
}

bool MainWindow::showHelp(const QString& fileName) {
  return help_->showFile(helpFilePath(programFolder_, fileName.toStdString()));
}

void MainWindow::printHist(QPrinter& printer) {
  printer.setDocName(QStringLiteral("Hist Report"));
  history_->report()->document()->print(&printer);
}

void MainWindow::openPlanningPanel() {
  openPlanningExecution(*ws_);
  exec_->showSettings();
  refreshStatusPanel();
  pStateS_->show();
  pStateS_->raise();
  pState_->show();
  pState_->raise();
  panel15_->showInFront();
}

void MainWindow::openPlanningSetup() {
  setup_->showSettings();
  panel17_->showInFront();
}

// After "Run" or "Estimate": the problem panel, the history report when the monitor
// wrote to it, and the save panel when the solution is to be saved. The save panel
// comes last so that the history report does not cover it.
void MainWindow::onPlanningFinished(bool saveWanted) {
  refreshStatusPanel();
  if (ws_->results.planning.histShown) pHist_->showInFront();
  if (saveWanted && ws_->savePanel.visible) showSavePanel();
}

void MainWindow::onActionClicked(int row) {
  if (row < 0) return;
  features_->resetAfterAction();
  const std::string text = loadedActionText(ws_->domain.model, row + 1);
  if (!text.empty()) messages_.show(text);
}

void MainWindow::onGroupChosen(int index) {
  features_->clearListSelections();
  if (index < 0) return;
  if (index == 0 && features_->groupText(0) == QLatin1String("[none]")) {
    pHist_->hide();
    pState_->hide();
    pStateS_->hide();
    return;
  }
  const ObjectGroupView group = objectGroup(ws_->grounding.tables, index);
  panel19_->titleLabel()->setText(group.title.empty() ? features_->groupText(index) : qs(group.title));
  objectGroup_->showGroup(group.lines, colourOf(group.colour));
  panel19_->showInFront();
}

bool MainWindow::loadFiles(const fs::path& domainFile, const fs::path& problemFile) {
  if (runner_->busy()) return false;
  const StagedDomain domain = chooseDomainFile(*ws_, domainFile);
  if (!domain.loadEnabled) return false;
  commitDomain(*ws_, domain, domain.nameEdit, domain.constantLines);
  loadProb_->pointAtProblems();
  testResult_->pointAtWorkingDirs();
  relationEditor_->forget();
  panel5_->hide();
  if (!problemFile.empty()) {
    const StagedProblem problem = chooseProblemFile(*ws_, problemFile);
    if (!problem.accepted) {
      refreshStatusPanel();
      return false;
    }
    commitProblem(*ws_, problem, problem.initLines, problem.goalLines);
  }
  refreshStatusPanel();
  return true;
}

void MainWindow::openSaveMode(SaveMode mode) {
  if (mode == SaveMode::Relation)
    prepareRelationSave(*ws_, fileSave_->folder().string());
  else
    prepareCaseBaseSave(*ws_, fileSave_->folder().string());
  showSavePanel();
}

void MainWindow::showSavePanel() {
  const SavePanel& panel = ws_->savePanel;
  panel18_->titleLabel()->setText(qs(panel.title()));
  panel18_->showInFront();
  fileSave_->present(qs(panel.fileName), panel.folder, panel.extensibleVisible, panel.extensibleEnabled,
                     panel.extensibleChecked);
}

void MainWindow::onSaveOk() {
  SavePanel& panel = ws_->savePanel;
  panel.fileName = fileSave_->fileName().toStdString();
  panel.folder = fileSave_->folder().string();
  panel.extensibleChecked = fileSave_->extensibleChecked();
  ws_->CurrentFilePath = panel.fileName;
  if (panel.mode == SaveMode::Solution) {
    saveSolution(*ws_);
  } else if (panel.mode == SaveMode::CaseBase) {
    // The overwrite question is asked through the window's messages.
    askPending(ws_->ports.messages, [this](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
      return saveCaseBase(*ws_, a, q);
    });
  } else if (saveRelation(*ws_) == RelationSaveOutcome::Saved) {
    // A saved relation is a loaded one: seeding may become available. The panel
    // stays open.
    onRelationChanged();
  }
  if (!panel.visible) panel18_->hide();
  refreshStatusPanel();
}

// A loaded, reduced or compacted case base: the status row, the commands it
// enables and the planning panel's case count follow it.
void MainWindow::onCaseBaseChanged() {
  refreshStatusPanel();
  exec_->showSettings();
  refreshOnActivation();
}

void MainWindow::onRelationChanged() {
  refreshStatusPanel();
  // The editor shows the relation in place.
  if (panel5_->isVisible() && relationEditor_->predicate() >= 0)
    relationEditor_->showPredicate(relationEditor_->predicate());
  refreshOnActivation();
}

void MainWindow::onPredicateClicked(int row) {
  if (row < 0) return;
  pHist_->hide();
  pState_->hide();
  pStateS_->hide();
  features_->resetAfterPredicate();
  if (!relationEditor_->showPredicate(row)) return;
  panel5_->move(panel5_->x(), 48);
  panel5_->showInFront();
}

void MainWindow::centreOver(QWidget* w) {
  const QRect area = geometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// The loaders are left pointing at the batch's folders; a comparison also resets
// their masks and closes the planning panel. The workspace now holds the last
// test's problem and case base.
void MainWindow::onBatchFinished(bool comparison) {
  loadProb_->browser()->setFolder(testResult_->problemBrowser()->folder());
  loadCB_->browser()->setFolder(testResult_->caseBaseBrowser()->folder());
  if (comparison) {
    // The mask edits: Edit4 of the problem dialog, Edit5 of the case-base dialog.
    if (auto* mask = loadProb_->findChild<QLineEdit*>(QStringLiteral("Edit4")))
      mask->setText(QStringLiteral("*.pddl"));
    if (auto* mask = loadCB_->findChild<QLineEdit*>(QStringLiteral("Edit5")))
      mask->setText(QStringLiteral("*.ccb"));
    loadProb_->browser()->setMask(QStringLiteral("*.pddl"));
    loadCB_->browser()->setMask(QStringLiteral("*.ccb"));
    panel15_->hide();
    pState_->hide();
    pStateS_->hide();
  }
  onCaseBaseChanged();
}

void MainWindow::openSeedingSetup() {
  seedingSetup_->showSettings();
  panel20_->showInFront();
}

// Runs on the command runner with the general progress window as its gauge; the new
// pair replaces the problem's memos only when one was accepted.
void MainWindow::createRandomStates() {
  if (runner_->busy()) return;
  indicator_->adjustSize();
  centreOver(indicator_);
  indicator_->begin();
  Progress* gauge = &indicator_->progress();
  gauge->setCancelToken(&runner_->token());
  const bool started = runner_->startFor<RandomStatesResult>(
      tr("Create New Random States"),
      [this, gauge](const CancelToken&) { return computeRandomStates(*ws_, *gauge); },
      [this](RandomStatesResult result, bool) {
        indicator_->hide();
        if (!applyRandomStates(*ws_, std::move(result))) return;
        refreshStatusPanel();
        pStateS_->show();
        pStateS_->raise();
        pState_->show();
        pState_->raise();
      });
  if (!started) indicator_->hide();
}

void MainWindow::startSeeding() {
  if (runner_->busy() || indicCB_->running()) return;
  // What the command would refuse is refused here, before the window opens.
  if (!seedingAvailable(*ws_)) {
    messages_.show("Seeding needs a loaded domain, problem and predicate relation");
    return;
  }
  const SeedingParameters params = readSeedingSetup(ws_->seeding.setup);
  const std::string refusal = seedingRefusal(params);
  if (!refusal.empty()) {
    messages_.show(refusal);
    return;
  }
  pHist_->hide();
  panel20_->hide();
  centreOver(indicCB_);
  if (!indicCB_->start()) return;
  // The command clears the history first; it then shows what seeding writes.
  if (params.history) pHist_->showInFront();
}

}  // namespace quorvel
