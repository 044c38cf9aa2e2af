// The planning panels: the Planning Setup panel, the Planning Execution panel with
// its "Run" and "Estimate" commands, and the save panel in solution mode.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "file_browser.h"
#include "gui_fixture.h"
#include "help_window.h"
#include "load_prob.h"
#include "main_form.h"
#include "panel_frame.h"
#include "planning_execution_panel.h"
#include "planning_setup_panel.h"
#include "radio_group.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::overlappingControls;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;
using quorvel::testing::TestPorts;

namespace {

// Reads a whole file from the examples folder of the source tree into one string. If the file
// cannot be opened, the stream yields nothing and the result is empty.
std::string exampleText(const std::string& relative) {
  std::ifstream in(std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / relative);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Four blocks, c a b from the table up and d alone; the goal is the tower d b c a.
// Its only plan of 8 actions (worked out by hand: b must go onto d first, a can only
// go to the table, then c and a go up in turn):
const std::vector<std::string> kBlocks04Plan = {"(unstack b a) ", "(stack b d) ", "(unstack a c) ",
                                                "(put-down a) ",  "(pick-up c) ", "(stack c b) ",
                                                "(pick-up a) ",   "(stack a c) "};

// Blocks that the arm can never touch: no handempty, so nothing applies.
constexpr const char* kStuckProblem = R"((define (problem stuck)
  (:domain blocks)
  (:objects a b)
  (:init (on a b) (ontable b) (clear a))
  (:goal (and (on b a))))
)";

// Splits the file into lines with getline, which drops each '\n'. A trailing newline adds no empty
// last line, and a file that cannot be opened gives an empty vector.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The plan of blocks-04 as the run reports it.
const std::string kBlocks04PlanText =
    ";unstack(b,a);stack(b,d);unstack(a,c);put-down(a);pick-up(c);stack(c,b);pick-up(a);stack(a,c);";

// Messages that look at the window whenever a message box would appear.
class WatchingMessages final : public Messages {
 public:
  // Every text passed to show, in the order shown; questions are not recorded here.
  std::vector<std::string> shown;
  // Called for both show and ask, before they return, so a test can read the window while the
  // message would be on screen.
  std::function<void(const std::string&)> onMessage;
  void show(const std::string& text) override {
    shown.push_back(text);
    if (onMessage) onMessage(text);
  }
  // Every question is answered No. The question text still goes to onMessage, so a result message
  // followed by a question triggers the hook twice.
  Answer ask(const std::string& text, Question) override {
    if (onMessage) onMessage(text);
    return Answer::No;
  }
  // Beeps are ignored.
  void beep(int) override {}
};

}  // namespace

// The panels on their own, over a workspace with test ports.
class PlanningPanelsTest : public QObject {
  Q_OBJECT

 private:
  // One folder for every test function of this class; initTestCase adds its extra files once, and
  // they stay until the object is destroyed.
  ProgramFolder folder;
  // The ports, workspace and desk are rebuilt in init and released in cleanup, so each test
  // function starts from the defaults.
  std::unique_ptr<TestPorts> ports;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<QWidget> desk;
  // These pointers are owned through Qt parenting under desk. They are reassigned in each init and
  // must not be used after cleanup has reset desk.
  PanelFrame* setupFrame = nullptr;
  PanelFrame* execFrame = nullptr;
  PlanningSetupPanel* setup = nullptr;
  PlanningExecutionPanel* exec = nullptr;

  // Looks a control up by objectName anywhere under desk. A missing name logs a warning naming it
  // and returns null.
  template <class T>
  T* find(const char* name) {
    T* w = desk->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  QCheckBox* check(const char* name) { return find<QCheckBox>(name); }
  // A click on the box itself: a check box or radio button wider than its text
  // takes clicks on its indicator and text only.
  static void click(QAbstractButton* b) {
    // Clicks 8 pixels from the left edge at mid height, which is on the indicator side of the box,
    // not in its empty right part.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  // Wraps the static click so a control can be clicked by its objectName.
  void click(const char* name) { click(find<QAbstractButton>(name)); }
  QLineEdit* edit(const char* name) { return find<QLineEdit>(name); }
  QString label(const char* name) { return find<QLabel>(name)->text(); }
  RadioGroup* radio(const char* name) { return find<RadioGroup>(name); }
  // Clicks the radio button at position `index` of the named RadioGroup, using the same
  // indicator-side click.
  void clickItem(const char* group, int index) { click(radio(group)->button(index)); }

  // Loads a domain from DOMAINS and then a problem from PROBLEMS/BLOCKS, as the load dialogs
  // would. It commits the staged name, constants, init and goal lines unchanged. A failed QVERIFY
  // here only returns from load, so the calling test goes on.
  void load(const std::string& domainFile, const std::string& problemFile) {
    const StagedDomain d = chooseDomainFile(*ws, folder.path() / "DOMAINS" / domainFile);
    QVERIFY(d.loadEnabled);
    commitDomain(*ws, d, d.nameEdit, d.constantLines);
    const StagedProblem p = chooseProblemFile(*ws, folder.path() / "PROBLEMS" / "BLOCKS" / problemFile);
    QVERIFY(p.accepted);
    commitProblem(*ws, p, p.initLines, p.goalLines);
  }

 private slots:
  // Runs once before the first test function. It adds the example blocks domain, its four-block
  // problem and the stuck problem next to the fixture's own files.
  void initTestCase() {
    folder.write("DOMAINS/domain.pddl", exampleText("blocksworld/domain.pddl"));
    folder.write("PROBLEMS/BLOCKS/blocks-04.pddl", exampleText("blocksworld/blocks-04.pddl"));
    folder.write("PROBLEMS/BLOCKS/stuck.pddl", kStuckProblem);
  }

  // The desk is 1000 by 760. The setup frame takes x 0 to 480 and the execution frame x 480 to
  // 1000, so the two panels lie side by side without covering each other.
  void init() {
    ports = std::make_unique<TestPorts>();
    ws = std::make_unique<Workspace>(ports->ports());
    desk = std::make_unique<QWidget>();
    desk->resize(1000, 760);
    // Panel17 and Panel15 are the object names the workbench tests look up in the main window.
    setupFrame = new PanelFrame(QStringLiteral("Panel17"), QStringLiteral("Planning Setup"), desk.get());
    execFrame = new PanelFrame(QStringLiteral("Panel15"), QStringLiteral("Planning Execution"), desk.get());
    setupFrame->setGeometry(0, 0, 480, 420);
    execFrame->setGeometry(480, 0, 520, 760);
    setup = new PlanningSetupPanel(*ws, setupFrame);
    exec = new PlanningExecutionPanel(*ws, execFrame);
    desk->show();
    setupFrame->show();
    execFrame->show();
  }

  // The desk goes first, destroying the frames and the panels that refer to the workspace. Then
  // the workspace goes, then the ports it was built from.
  void cleanup() {
    desk.reset();
    ws.reset();
    ports.reset();
  }

  // Each row gives a check box's objectName, its caption, its tooltip and whether it is ticked by
  // default.
  void setupShowsTheDefaultsAndHints_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("goal ordering") << "CheckBox1"
                                   << "Goal ordering"
                                   << "Ordering the predicates of the goal" << true;
    QTest::newRow("final") << "CheckBox2"
                           << "Heuristic for the final"
                           << "The heuristic considers all facts in the goal" << false;
    QTest::newRow("minh") << "CheckBox4"
                          << "MinH in BFS"
                          << "Choose the minimal heur.value in BFS search" << false;
    QTest::newRow("groups") << "CheckBox5"
                            << "Try all groups"
                            << "If one group of ordered goal fail, try another one" << false;
    QTest::newRow("cut") << "CheckBox6"
                         << "Cut the plan"
                         << "Cut off the actions that make a loop in a plan " << true;
    QTest::newRow("complete")
        << "CompleteSearchCheck"
        << "Complete search when the hill-climbing fails"
        << "When the hill-climbing finds no plan, search every reachable state best-first" << false;
    QTest::newRow("equal arguments")
        << "StandardGroundingCheck"
        << "Allow equal arguments"
        << "Ground actions and facts whose arguments repeat an object, as PDDL defines" << false;
    QTest::newRow("table sizes")
        << "NoCapacityLimitsCheck"
        << "Lift the table size limits"
        << "The tables grow as far as memory allows (takes effect at the next problem load)" << false;
  }
  // Checks the defaults, then flips the box with one click and finds the matching setting. The
  // `now` vector and the name list below use the same order, so indexOf turns the row's name into
  // the index of its setting.
  void setupShowsTheDefaultsAndHints() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, ticked);
    auto* c = check(name.toLatin1().constData());
    QCOMPARE(c->text(), caption);
    QCOMPARE(c->toolTip(), hint);
    QCOMPARE(c->isChecked(), ticked);
    // A click reaches the workspace's settings; "Default" puts it back.
    click(c);
    const PlanningSetup& s = ws->settings.setup;
    const std::vector<bool> now = {s.goalOrdering, s.heuristicFinal, s.minhBfs,           s.tryAllGroups,
                                   s.cutPlan,      s.completeSearch, s.standardGrounding, s.noCapacityLimits};
    // This order must stay in step with the order of `now` above. CheckBox3 is not part of it.
    const int i = QStringList{"CheckBox1",
                              "CheckBox2",
                              "CheckBox4",
                              "CheckBox5",
                              "CheckBox6",
                              "CompleteSearchCheck",
                              "StandardGroundingCheck",
                              "NoCapacityLimitsCheck"}
                      .indexOf(name);
    QCOMPARE(now[i], !ticked);
    // Button34 is the "Default" button; it puts every box back to its default tick.
    QTest::mouseClick(find<QPushButton>("Button34"), Qt::LeftButton);
    QCOMPARE(c->isChecked(), ticked);
    // After "Default", goalOrdering and cutPlan are true again: they are the two boxes the data
    // table lists as ticked by default.
    QCOMPARE(ws->settings.setup.goalOrdering, true);
    QCOMPARE(ws->settings.setup.cutPlan, true);
  }

  // The hash key edit starts at "101". Of the ADG radio group, item 1 is chosen by default;
  // clicking item 0 selects WiAsGoal.
  void setupHashKeyAndAdgType() {
    QCOMPARE(edit("Edit21")->text(), QStringLiteral("101"));
    QCOMPARE(radio("RadioGroup5")->title(), QStringLiteral("ADG Final Value Type"));
    QCOMPARE(radio("RadioGroup5")->itemText(0), QStringLiteral("Wi as goal"));
    QCOMPARE(radio("RadioGroup5")->itemIndex(), 1);
    clickItem("RadioGroup5", 0);
    QCOMPARE(ws->settings.setup.adgFinalValueType, AdgFinalValueType::WiAsGoal);

    // Only digits can be typed.
    edit("Edit21")->clear();
    // The letter and the minus sign are refused while the digits get through, so "1x0-3" becomes
    // "103". The setting keeps the text as typed.
    QTest::keyClicks(edit("Edit21"), QStringLiteral("1x0-3"));
    QCOMPARE(edit("Edit21")->text(), QStringLiteral("103"));
    QCOMPARE(ws->settings.setup.hashKey, std::string("103"));
    // 103 lies above 102, the top of the range that badNumbersAbandonTheRun shows is accepted, and
    // the note appears. Backspace leaves "10" and the note clears.
    QVERIFY(!find<QLabel>("HashKeyNote")->text().isEmpty());
    QTest::keyClick(edit("Edit21"), Qt::Key_Backspace);
    QVERIFY(find<QLabel>("HashKeyNote")->text().isEmpty());

    // "Default" restores the key text "101" and item 1, which is NotWiAsGoal.
    QTest::mouseClick(find<QPushButton>("Button34"), Qt::LeftButton);
    QCOMPARE(edit("Edit21")->text(), QStringLiteral("101"));
    QCOMPARE(radio("RadioGroup5")->itemIndex(), 1);
    QCOMPARE(ws->settings.setup.adgFinalValueType, AdgFinalValueType::NotWiAsGoal);
  }

  // The search combo has four variants, starting at hill-climbing. Choosing an item by its text
  // updates the setting at once, and the reachable-grounding box toggles its setting with each
  // click.
  void setupLargeProblemsSearchAndReachableGrounding() {
    auto* search = find<QComboBox>("SearchCombo");
    QCOMPARE(search->currentText(), QStringLiteral("hill-climbing"));
    QCOMPARE(search->count(), 4);
    QCOMPARE(search->itemText(3), QStringLiteral("enforced-hill-climbing"));
    search->setCurrentText(QStringLiteral("lazy-gbfs-helpful"));
    QCOMPARE(ws->settings.setup.search, SearchVariant::LazyBestFirstHelpful);
    click("ReachableGroundingCheck");
    QVERIFY(ws->settings.setup.reachableGrounding);
    click("ReachableGroundingCheck");
    QVERIFY(!ws->settings.setup.reachableGrounding);

    // "Large problems" ticks the boxes of its combination and chooses its search.
    click("LargeProblemsCheck");
    const PlanningSetup& s = ws->settings.setup;
    QVERIFY(s.largeProblems && s.reachableGrounding && s.standardGrounding && s.noCapacityLimits &&
            s.completeSearch);
    QCOMPARE(s.search, SearchVariant::EnforcedHillClimbing);
    QVERIFY(check("ReachableGroundingCheck")->isChecked());
    QVERIFY(check("StandardGroundingCheck")->isChecked());
    QVERIFY(check("NoCapacityLimitsCheck")->isChecked());
    QVERIFY(check("CompleteSearchCheck")->isChecked());
    QCOMPARE(search->currentText(), QStringLiteral("enforced-hill-climbing"));
    click("LargeProblemsCheck");
    QVERIFY(!s.largeProblems && !s.reachableGrounding && !s.standardGrounding && !s.noCapacityLimits &&
            !s.completeSearch);
    QCOMPARE(search->currentText(), QStringLiteral("hill-climbing"));

    // Tick it once more, then check that "Default" also clears "Large problems" and restores
    // hill-climbing.
    click("LargeProblemsCheck");
    QTest::mouseClick(find<QPushButton>("Button34"), Qt::LeftButton);  // "Default"
    QVERIFY(!check("LargeProblemsCheck")->isChecked());
    QCOMPARE(ws->settings.setup.search, SearchVariant::HillClimbing);
    QCOMPARE(search->currentText(), QStringLiteral("hill-climbing"));
  }

  // The " ? " label emits helpRequested with the help file name, one of the files copyHelp puts
  // into HELP. Button25 hides the panel's frame.
  void setupButtonsOnTheTitleBar() {
    QSignalSpy help(setup, &PlanningSetupPanel::helpRequested);
    auto* label61 = find<QLabel>("Label61");
    QCOMPARE(label61->text(), QStringLiteral(" ? "));
    QTest::mouseClick(label61, Qt::LeftButton);
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("Plansetup.rtf"));
    QTest::mouseClick(find<QPushButton>("Button25"), Qt::LeftButton);
    QVERIFY(!setupFrame->isVisible());
  }

  // Type item 0 is the default. With it, GroupBox4 and RadioGroup4 are hidden, and the later
  // layout test relies on that.
  void executionShowsTheDefaults() {
    QCOMPARE(radio("RadioGroup3")->title(), QStringLiteral("Type "));
    QCOMPARE(radio("RadioGroup3")->itemIndex(), 0);
    QCOMPARE(radio("RadioGroup3")->itemText(2), QStringLiteral("only CBP"));
    QCOMPARE(radio("RadioGroup3")->itemText(3), QStringLiteral("Adaptive"));
    QCOMPARE(edit("Edit1")->text(), QStringLiteral("1"));
    QVERIFY(check("CheckBox10")->isChecked());
    QCOMPARE(check("CheckBox10")->text(), QStringLiteral("Repeat automatically"));
    QVERIFY(!check("CheckBox13")->isChecked());
    QVERIFY(!check("CheckBox15")->isChecked());
    QCOMPARE(check("CheckBox15")->text(), QStringLiteral("Show Execution Statistic"));
    QCOMPARE(radio("RadioGroup1")->title(), QStringLiteral("Monitor Setup"));
    QCOMPARE(radio("RadioGroup1")->itemText(1), QStringLiteral("Minimal "));
    QCOMPARE(radio("RadioGroup1")->itemIndex(), 3);
    QCOMPARE(label("Label36"), QStringLiteral("0"));
    QCOMPARE(label("Label40"), QStringLiteral("0"));
    QCOMPARE(label("Label7"), QString());
    QCOMPARE(edit("Edit23")->text(), QStringLiteral("5"));
    QCOMPARE(edit("Edit24")->text(), QStringLiteral("100"));
    QVERIFY(check("CheckBox8")->isChecked());
    QVERIFY(check("CheckBox14")->isChecked());
    QCOMPARE(radio("RadioGroup4")->itemText(1), QStringLiteral("SNN "));
    QCOMPARE(radio("RadioGroup4")->itemIndex(), 0);
    QCOMPARE(find<QGroupBox>("GroupBox1")->title(), QStringLiteral("Method SQUIRE"));
    QVERIFY(!check("CheckBox21")->isChecked());
    QCOMPARE(edit("Edit22")->text(), QStringLiteral("15"));
    QVERIFY(!check("CheckBox20")->isChecked());
    QCOMPARE(label("Panel16"), QStringLiteral("Estimate"));
    QCOMPARE(find<QPushButton>("Button31")->text(), QStringLiteral("Run"));
    // Generative planning needs neither the similarity rule nor the CBP details.
    QVERIFY(!find<QWidget>("GroupBox4")->isVisible());
    QVERIFY(!find<QWidget>("RadioGroup4")->isVisible());
  }

  // The hidden case-based row takes no room: the results follow the Execution box
  // after one spacing of the panel's grid (8 pixels), not after an empty row and two.
  void hiddenCaseBasedRowLeavesNoGap() {
    // qWait(0) processes the pending events, so the layouts have placed their widgets before the
    // geometries are read.
    QTest::qWait(0);  // let the layouts settle
    const QWidget* execution = find<QWidget>("RepetitionBox");
    const QWidget* results = find<QWidget>("ResultsStrip");
    // QRect::bottom() is top + height - 1, hence the + 1. For example, a box at top 100 with
    // height 50 has bottom 149; results at top 158 give a gap of 8.
    QCOMPARE(results->geometry().top() - (execution->geometry().bottom() + 1), 8);
  }

  // CheckBox13 and CheckBox10 exclude each other. Ticking 13 unticks 10 and disables Edit1 but
  // leaves its text. Typing "2" after the kept "1" gives "12", which is stored as text.
  void retrievalTimeAndRepetitionGoTogether() {
    click("CheckBox13");
    QVERIFY(!check("CheckBox10")->isChecked());
    QVERIFY(!edit("Edit1")->isEnabled());
    QCOMPARE(edit("Edit1")->text(), QStringLiteral("1"));
    click("CheckBox13");
    QVERIFY(edit("Edit1")->isEnabled());
    QTest::keyClicks(edit("Edit1"), QStringLiteral("2"));
    QCOMPARE(ws->settings.execution.repeatTimes, std::string("12"));
    // Ticking 13 again puts Edit1 back to "1". Ticking 10 then unticks 13, and both flags follow.
    click("CheckBox13");
    QCOMPARE(edit("Edit1")->text(), QStringLiteral("1"));
    click("CheckBox10");
    QVERIFY(check("CheckBox10")->isChecked());
    QVERIFY(!check("CheckBox13")->isChecked());
    QVERIFY(ws->settings.execution.repeatAutomatically);
    QVERIFY(!ws->settings.execution.showRetrievalTime);
  }

  // offerTypes takes the case count. With 0 cases the type group, CheckBox13 and Edit35 are
  // disabled. showSettings must follow each change so the panel reads the settings again.
  void caseBasedTypesNeedCases() {
    // Without cases only "Generative" is offered.
    ws->settings.execution.offerTypes(0);
    exec->showSettings();
    QVERIFY(!radio("RadioGroup3")->isEnabled());
    QVERIFY(!check("CheckBox13")->isEnabled());
    QVERIFY(!edit("Edit35")->isEnabled());

    // With 4 cases the case-based types open up. Item 1 is the Quorvel type, and it shows the
    // similarity rule and the CBP details.
    ws->caseBase.CaseCount = 4;
    ws->settings.execution.offerTypes(ws->caseBase.CaseCount);
    exec->showSettings();
    QVERIFY(radio("RadioGroup3")->isEnabled());
    QVERIFY(check("CheckBox13")->isEnabled());
    clickItem("RadioGroup3", 1);
    QCOMPARE(ws->settings.execution.type, PlanningType::Quorvel);
    QVERIFY(find<QWidget>("GroupBox4")->isVisible());
    QVERIFY(find<QWidget>("RadioGroup4")->isVisible());
    // A case base without footprint cases: the footprint choices go, Edit24 counts.
    QVERIFY(!check("CheckBox8")->isVisible());
    QVERIFY(!check("CheckBox14")->isVisible());
    QVERIFY(edit("Edit24")->isEnabled());
    clickItem("RadioGroup4", 2);
    QCOMPARE(ws->settings.execution.similarity, SimilarityRule::FootprintProdigy);
    // "Adaptive" shows the same case-based settings.
    clickItem("RadioGroup3", 3);
    QCOMPARE(ws->settings.execution.type, PlanningType::Adaptive);
    QVERIFY(find<QWidget>("GroupBox4")->isVisible());
    // Going back to item 0 (Generative) hides both case-based groups again.
    clickItem("RadioGroup3", 0);
    QVERIFY(!find<QWidget>("GroupBox4")->isVisible());
    QVERIFY(!find<QWidget>("RadioGroup4")->isVisible());
  }

  // "Details of the CBP" of a case base with footprint cases: every control is drawn
  // whole, at the usual font and at one and a half times its size (144 dpi).
  void caseBasedDetailsOverlapNothing_data() {
    // Scale of the application font: 1.0 keeps the usual size and 1.5 stands for 144 dpi.
    QTest::addColumn<double>("fontScale");
    QTest::newRow("96 dpi") << 1.0;
    QTest::newRow("144 dpi") << 1.5;
  }
  // Enlarges the application font, then sets up six cases with footprint cases offered and the
  // OnlyCbp type. It then collects every pair of controls of the execution panel whose rectangles
  // meet.
  void caseBasedDetailsOverlapNothing() {
    QFETCH(double, fontScale);
    const QFont usual = QApplication::font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * fontScale);
    QApplication::setFont(larger);
    ws->caseBase.CaseCount = 6;
    ws->settings.execution.offerTypes(ws->caseBase.CaseCount);
    ws->settings.execution.casesTotal = "Total: 6";
    // selectType with OnlyCbp; CheckBox8 must be visible afterwards, so this setup shows the
    // footprint choices.
    ws->settings.execution.selectType(PlanningType::OnlyCbp, true);
    exec->showSettings();
    QTest::qWait(0);  // let the layouts settle
    QVERIFY(check("CheckBox8")->isVisible());
    QCOMPARE(label("Label53"), QStringLiteral("Total: 6"));
    const QStringList overlaps = overlappingControls(exec);
    // QUORVEL_SCREENSHOTS=DIR keeps a picture of the panel for a look by eye.
    if (const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS"); !dir.isEmpty())
      execFrame->grab().save(dir + QStringLiteral("/planning-execution-%1.png").arg(QTest::currentDataTag()));
    // The font is restored before QVERIFY2. A failing QVERIFY2 returns at once and would otherwise
    // leave the larger font for the following test functions.
    QApplication::setFont(usual);
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(QStringLiteral(", "))));
  }

  // The five numeric edits of the execution panel, one row each.
  void numericEditsTakeDigitsOnly_data() {
    QTest::addColumn<QString>("name");
    for (const char* n : {"Edit1", "Edit22", "Edit23", "Edit24", "Edit35"})
      QTest::newRow(n) << QString::fromLatin1(n);
  }
  // casesToConsiderEnabled enables Edit35, because a disabled edit takes no key clicks. The blank,
  // the letter and the comma are refused, so "4 a,2" leaves "42".
  void numericEditsTakeDigitsOnly() {
    QFETCH(QString, name);
    ws->settings.execution.casesToConsiderEnabled = true;
    exec->showSettings();
    QLineEdit* e = edit(name.toLatin1().constData());
    e->clear();
    QTest::keyClicks(e, QStringLiteral("4 a,2"));
    QCOMPARE(e->text(), QStringLiteral("42"));
  }

  // The hook advances the fake clock by 15 ms per planning. Ten plannings take 150 ms, below 200,
  // so 100 are made: 1500 ms in all and 15 ms each, which Label40 shows. The save question is
  // answered No.
  void runReportsThePlanAndItsTime() {
    load("domain.pddl", "blocks-04.pddl");
    // Every planning "takes" 15 ms: 10 plannings stay below 200 ms, so 100 are made.
    exec->setRunHooks(RunHooks{[this] { ports->clock.advance(15); }});
    ports->messages.answers = {Answer::No};
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    // The relaxed plan: unstack(b,a), stack(b,d), unstack(a,c), pick-up(c), stack(c,b).
    QCOMPARE(label("Label36"), QStringLiteral("5"));
    QCOMPARE(label("Label40"), QStringLiteral("15"));
    QCOMPARE(label("Label7"), QStringLiteral(" Test perfomed 100 times(1500 msecs)"));
    // Two messages: the preprocessing time, then the result report. The report joins its lines
    // with '\r' and gives the time per planning in seconds, 15 ms as 0.015.
    const std::vector<std::string> expected = {
        "Time for preprocessing  = 0",
        "PROBLEM: blocks-04.pddl\rTIME: 0.015  --> Test perfomed 100 times (1500 msecs)\r#STEPS :8\r\r"
        "SOLUTION:\r;unstack(b,a);stack(b,d);unstack(a,c);put-down(a);pick-up(c);stack(c,b);pick-up(a);"
        "stack(a,c);\r\r OK ! \r\r\rGenerative planning"};
    QCOMPARE(ports->messages.shown, expected);
    QCOMPARE(ports->messages.asked, std::vector<std::string>{"Would you like to save this solution ?"});
  }

  // In the stuck problem nothing applies, so the Estimate label reports "Not determined" and no
  // question follows.
  void estimateOfAnUnreachableGoal() {
    load("domain.pddl", "stuck.pddl");
    QTest::mouseClick(find<QLabel>("Panel16"), Qt::LeftButton);
    QCOMPARE(label("Label36"), QStringLiteral("Not determined"));
    QVERIFY(ports->messages.asked.empty());
  }

  // The second load switches to the typed domain. The run after it still finishes and reports.
  void runAfterAnotherDomainWasLoaded() {
    // The problem row goes back to "No Problem loaded" while the tables of the old
    // problem stay: the run plans an empty problem under the name "Test problem".
    load("domain.pddl", "blocks-04.pddl");
    ports->messages.answers = {Answer::No};
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    folder.write("DOMAINS/typed.pddl", quorvel::testing::kTypedDomain);
    const StagedDomain d = chooseDomainFile(*ws, folder.path() / "DOMAINS" / "typed.pddl");
    QVERIFY(d.loadEnabled);
    commitDomain(*ws, d, d.nameEdit, d.constantLines);
    ports->messages.answers = {Answer::No};
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    // The status panel shows "Test problem" and the workspace holds no initial state. The report
    // starts with that name: rfind from position 0 is a starts-with check.
    QCOMPARE(statusPanel(*ws).ProbName.caption, std::string("Test problem"));
    QVERIFY(ws->problem.initialMemo.empty());
    QVERIFY(!ports->messages.shown.empty());
    const std::string& report = ports->messages.shown.back();
    QVERIFY2(report.rfind("PROBLEM: Test problem\r", 0) == 0, report.c_str());
  }

  // Each row gives the edit to spoil, the text it gets and the one message the run must show.
  void badRepetitionAbandonsTheRun_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty Edit1")
        << "Edit1"
        << ""
        << "\"\" is not a valid number for \"Times to repeat\": the run is abandoned";
    QTest::newRow("letters in Edit1")
        << "Edit1"
        << "x1"
        << "\"x1\" is not a valid number for \"Times to repeat\": the run is abandoned";
    QTest::newRow("empty Edit22") << "Edit22"
                                  << ""
                                  << "\"\" is not a valid number for \"Max Profund\": the run is abandoned";
  }
  // The local QString `edit` hides the member function edit, so this->edit is needed below to
  // reach the helper.
  void badRepetitionAbandonsTheRun() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    load("domain.pddl", "blocks-04.pddl");
    click("CheckBox21");
    // setText as a paste that skipped the digit rule would.
    this->edit(edit.toLatin1().constData())->setText(text);
    // runFinished comes exactly once, with false. The refusal is the last message shown, and no
    // save question is asked.
    QSignalSpy finished(exec, &PlanningExecutionPanel::runFinished);
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(QString::fromStdString(ports->messages.shown.back()), message);
    QVERIFY(ports->messages.asked.empty());
  }
};

// The planning panels in the main window: the whole road from loading a problem to
// the saved solution, on a fake clock.
class PlanningWorkbenchTest : public QObject {
  Q_OBJECT

 private:
  // The folder is rebuilt in every init, each time with its help files and example problems.
  // Otherwise a solution or setting from one test could reach the next.
  std::unique_ptr<ProgramFolder> folder;
  std::unique_ptr<QTemporaryDir> saveDir;
  // The window gets the messages and a pointer to the clock. Both are members declared before
  // form, and cleanup resets form first.
  RecordingMessages messages;
  FakeClock clock;
  std::unique_ptr<MainWindow> form;

  // With `within`, only the widget of that objectName is searched, which keeps the planning
  // panel's controls apart from dialog controls with the same names. If the container is missing,
  // null is returned with a warning.
  template <class T>
  T* find(const char* name, const char* within = nullptr) {
    QObject* root = form.get();
    if (within) root = form->findChild<QWidget*>(QString::fromLatin1(within));
    T* w = root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!w) qWarning("no control %s", name);
    return w;
  }
  // Controls of the planning panels; the dialogs have controls of the same names.
  QCheckBox* check(const char* name) { return find<QCheckBox>(name, "Panel15"); }
  QLineEdit* edit(const char* name) { return find<QLineEdit>(name, "Panel15"); }
  QString label(const char* name) { return find<QLabel>(name, "Panel15")->text(); }
  // Searches the whole window, not only Panel15.
  bool visible(const char* name) { return find<QWidget>(name)->isVisible(); }
  static void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  void clickItem(const char* group, int index) { click(find<RadioGroup>(group)->button(index)); }
  // Clicks Run, then waits until the command runner is idle. By then the result has been shown and
  // any question asked.
  void run() {
    QTest::mouseClick(find<QPushButton>("Button31", "Panel15"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }
  // The lines of the "visualmin" monitor, split on '\n'.
  std::vector<std::string> monitorLines() {
    const QStringList lines = find<QPlainTextEdit>("visualmin")->toPlainText().split(QLatin1Char('\n'));
    std::vector<std::string> out;
    for (const QString& l : lines) out.push_back(l.toStdString());
    return out;
  }

  // Loads the files as the start option --load does, then lets the window
  // preprocess as on its next activation, and opens the planning panel.
  void openProblem(const char* problem) {
    // After loading and preprocessing, Image4 opens the planning panel. The messages shown so far
    // are cleared, so each test counts only its own.
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "domain.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / problem));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    auto* image4 = find<QWidget>("Image4");
    QTest::mouseClick(image4, Qt::LeftButton, {}, image4->rect().center());
    QVERIFY(visible("Panel15"));
    messages.shown.clear();
  }

  // Every planning of a run takes 150 ms on the fake clock: a run is 10 plannings.
  void plan150ms() {
    // At 150 ms per planning, ten plannings already reach 1500 ms, so a run stops at 10. Compare
    // 15 ms, which gives 100 plannings in runReportsThePlanAndItsTime.
    form->planningPanel()->setRunHooks(RunHooks{[this] { clock.advance(150); }});
  }

 private slots:
  // Starts the fake clock at 8 × 3,600,000 ms, that is eight hours, and builds a fresh folder and
  // save folder before the window is created from them.
  void init() {
    messages = RecordingMessages{};
    clock.now = 8 * 3600000;
    folder = std::make_unique<ProgramFolder>();
    folder->copyHelp();
    folder->write("DOMAINS/domain.pddl", exampleText("blocksworld/domain.pddl"));
    folder->write("PROBLEMS/BLOCKS/blocks-04.pddl", exampleText("blocksworld/blocks-04.pddl"));
    folder->write("PROBLEMS/BLOCKS/stuck.pddl", kStuckProblem);
    saveDir = std::make_unique<QTemporaryDir>();
    MainFormOptions options;
    options.programFolder = folder->path();
    options.clock = &clock;
    form = std::make_unique<MainWindow>(messages, options);
    form->show();
    // Waits until the window is on screen, so clicks and visibility checks act on a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    form.reset();
    saveDir.reset();
    folder.reset();
  }

  // Loads and preprocesses the problem, changes two setup values, runs with statistics and SQUIRE,
  // saves the solution, then tries the overwrite and empty-name cases on the save panel.
  void runSaveAndRefine() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "domain.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-04.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));

    // Planning Setup: a hash key of 7 and "Try all groups"; neither changes the plan.
    QTest::mouseClick(find<QLabel>("Label47"), Qt::LeftButton);
    QVERIFY(visible("Panel17"));
    auto* key = find<QLineEdit>("Edit21");
    key->clear();
    QTest::keyClicks(key, QStringLiteral("7"));
    click(find<QCheckBox>("CheckBox5"));
    QTest::mouseClick(find<QPushButton>("Button25"), Qt::LeftButton);
    QVERIFY(!visible("Panel17"));

    // "Planning": the panel and the problem; without cases only "Generative".
    auto* image4 = find<QWidget>("Image4");
    // The panel opens together with the PState and PStateS state panels. Without cases only
    // Generative is offered, so the type group and CheckBox13 are disabled.
    QTest::mouseClick(image4, Qt::LeftButton, {}, image4->rect().center());
    for (const char* panel : {"Panel15", "PState", "PStateS"}) QVERIFY2(visible(panel), panel);
    QVERIFY(!find<QWidget>("RadioGroup3")->isEnabled());
    QVERIFY(!check("CheckBox13")->isEnabled());
    QCOMPARE(find<QLabel>("ProbName")->text(), QStringLiteral("blocks-04.pddl"));
    QVERIFY(find<QPlainTextEdit>("D0")->toPlainText().contains(QStringLiteral("on(b,a)")));

    // Minimal monitor, statistics, SQUIRE with its monitoring.
    clickItem("RadioGroup1", 1);
    click(check("CheckBox15"));
    click(check("CheckBox21"));
    click(check("CheckBox20"));
    plan150ms();
    messages.shown.clear();
    // Yes to the save question opens the save panel after the run.
    messages.answers = {Answer::Yes};
    run();

    // The hash key typed in the setup panel is held as the number 7.
    QCOMPARE(form->workspace().settings.HashKey, 7);
    QCOMPARE(label("Label36"), QStringLiteral("5"));
    QCOMPARE(label("Label40"), QStringLiteral("150"));
    QCOMPARE(label("Label7"), QStringLiteral(" Test perfomed 10 times(1500 msecs)"));
    // Three messages, in order: the result report, the statistics table and the SQUIRE report.
    QCOMPARE(messages.shown.size(), std::size_t{3});
    QCOMPARE(messages.shown[0],
             "PROBLEM: blocks-04.pddl\rTIME: 0.15  --> Test perfomed 10 times (1500 msecs)\r"
             "#STEPS :8\r\rSOLUTION:\r" +
                 kBlocks04PlanText + "\r\r OK ! \r\r\rGenerative planning");

    // The statistics table: no case-based counters, the generative figures counted.
    const QStringList table = QString::fromStdString(messages.shown[1]).split(QLatin1Char('\r'));
    // Splitting on '\r' gives 9 parts: title, a second line, the column header, five counter rows,
    // and the empty part after the final '\r'.
    QCOMPARE(table.size(), 9);
    QCOMPARE(table[0], QStringLiteral("STATISTICS"));
    QCOMPARE(table[2], QStringLiteral("                   Find CASES     Completing    Generative"));
    const QStringList rows = {"Max profund >        ", "Max layers   >         ", "Num States   >       ",
                              "Relax Graph >        ", "Relax Solut >          "};
    for (int i = 0; i < rows.size(); ++i) {
      // Each counter row has its label, "0" under Find CASES, 17 blanks, "0" under Completing and
      // 19 blanks. What follows is parsed as the Generative figure.
      const QString zeros = rows[i] + QStringLiteral("0") + QString(17, QLatin1Char(' ')) +
                            QStringLiteral("0") + QString(19, QLatin1Char(' '));
      QVERIFY2(table[3 + i].startsWith(zeros), qPrintable(table[3 + i]));
      bool number = false;
      const int value = table[3 + i].mid(zeros.size()).toInt(&number);
      QVERIFY2(number, qPrintable(table[3 + i]));
      // Planning builds and reads back relaxed graphs and expands states.
      if (i >= 2) QVERIFY2(value > 0, qPrintable(table[3 + i]));
    }
    // The part after the final '\r' is empty.
    QCOMPARE(table[8], QString());

    // SQUIRE leaves the only 8-action plan as it is; it took no time on the fake clock.
    QCOMPARE(messages.shown[2],
             "APPLYING THE SQUIRE METHOD....\r\rPROBLEM: blocks-04.pddl\rTIME: SQUIRE method: 0\r"
             "           Total: 0.15\r#STEPS :8\r\rSOLUTION:\r" +
                 kBlocks04PlanText + "\r\r OK ! \r");
    const std::vector<std::string> monitor = monitorLines();
    QVERIFY(find<QWidget>("visualmin")->isVisible());
    // The monitor writes the step count, " - " and the plan without its leading ';'. That line
    // appears twice, and the last two lines are a dash rule and the 1500 ms total.
    const std::string planLine = "8 - " + kBlocks04PlanText.substr(1);
    QCOMPARE(std::count(monitor.begin(), monitor.end(), planLine), 2);
    QVERIFY(monitor.size() >= 2);
    QCOMPARE(monitor[monitor.size() - 2], std::string("------------------------------------"));
    QCOMPARE(monitor.back(), std::string("Time: 1500"));

    // Yes to the question: the save panel in solution mode.
    QCOMPARE(messages.asked, std::vector<std::string>{"Would you like to save this solution ?"});
    // Solution mode: the caption is "Save Solution as", the name is the problem's with ".sol", and
    // CheckBox12 is hidden.
    QVERIFY(visible("Panel18"));
    QCOMPARE(find<QLabel>("Label58")->text(), QStringLiteral("Save Solution as"));
    QCOMPARE(find<QLineEdit>("Edit20")->text(), QStringLiteral("blocks-04.sol"));
    QVERIFY(!visible("CheckBox12"));
    auto* browser = find<QWidget>("Panel18")->findChild<FileBrowser*>();
    QVERIFY(browser);
    // The browser points at the temporary save folder, so Button42 writes blocks-04.sol there.
    browser->setFolder(saveDir->path().toStdString());
    QTest::mouseClick(find<QPushButton>("Button42"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.shown.back(), std::string("The solution was saved"));
    QVERIFY(!visible("Panel18"));
    const auto file = std::filesystem::path(saveDir->path().toStdString()) / "blocks-04.sol";
    // The file has four ";;" header lines (the type with SQUIRE, the problem, 150 ms for one
    // planning, 8 steps), then one "(action args) " line per step, each with its trailing blank.
    std::vector<std::string> expected = {";; Planning Type: Generative - Apply SQUIRE", ";; blocks-04.pddl",
                                         ";; TOTAL TIME (msec): 150", ";; STEPS: 8"};
    expected.insert(expected.end(), kBlocks04Plan.begin(), kBlocks04Plan.end());
    QCOMPARE(fileLines(file), expected);

    // Again: the file exists; No to the overwrite question keeps it and the panel.
    messages.answers = {Answer::Yes, Answer::No};
    run();
    QVERIFY(visible("Panel18"));
    QTest::mouseClick(find<QPushButton>("Button42"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.asked.back(), "The file " + file.string() + " already exists. Overwrite it ?");
    QVERIFY(visible("Panel18"));
    QCOMPARE(fileLines(file), expected);
    // An empty name is refused with a message and the panel stays. Button36 then closes it.
    find<QLineEdit>("Edit20")->clear();
    QTest::mouseClick(find<QPushButton>("Button42"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.shown.back(), std::string("There is no file name"));
    QVERIFY(visible("Panel18"));
    QTest::mouseClick(find<QPushButton>("Button36"), Qt::LeftButton);
    QVERIFY(!visible("Panel18"));
  }

  // Estimate reports "Not determined" without a message. The run still measures 10 plannings and
  // reports step count -1 with a failed solution.
  void unreachableGoal() {
    openProblem("stuck.pddl");
    QTest::mouseClick(find<QLabel>("Panel16"), Qt::LeftButton);
    QCOMPARE(label("Label36"), QStringLiteral("Not determined"));
    QVERIFY(messages.shown.empty());

    // The run still measures, reports and offers to save the failure.
    plan150ms();
    messages.answers = {Answer::Yes};
    run();
    QCOMPARE(
        messages.shown.front(),
        std::string("PROBLEM: stuck.pddl\rTIME: 0.15  --> Test perfomed 10 times (1500 msecs)\r#STEPS :-1\r\r"
                    "SOLUTION:\r|failed\r\rsolution is false !\r\r\rGenerative planning"));
    // The failure can be saved too. Its file has step count -1, a "No Solution" line and no plan
    // lines, and its type has no SQUIRE part because CheckBox21 was not ticked.
    QCOMPARE(find<QLineEdit>("Edit20")->text(), QStringLiteral("stuck.sol"));
    find<QWidget>("Panel18")->findChild<FileBrowser*>()->setFolder(saveDir->path().toStdString());
    QTest::mouseClick(find<QPushButton>("Button42"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(fileLines(std::filesystem::path(saveDir->path().toStdString()) / "stuck.sol"),
             (std::vector<std::string>{";; Planning Type: Generative", ";; stuck.pddl",
                                       ";; TOTAL TIME (msec): 150", ";; STEPS: -1", ";; No Solution"}));
  }

  void runWithoutAProblem() {
    openProblem("blocks-04.pddl");
    // "None" in the problem dialog; the planning panel stays open.
    form->loadProbDialog()->none();
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(visible("Panel15"));
    plan150ms();
    messages.answers = {Answer::No};
    run();
    QCOMPARE(find<QLabel>("ProbName")->text(), QStringLiteral("Test problem"));
    // With no goal the empty plan ";" of 0 steps counts as a solution. The save question was
    // answered No, so the save panel stays hidden.
    QVERIFY(find<QPlainTextEdit>("D0")->toPlainText().isEmpty());
    // Nothing to reach: the empty plan, and it is a solution.
    QCOMPARE(messages.shown.back(),
             std::string(
                 "PROBLEM: Test problem\rTIME: 0.15  --> Test perfomed 10 times (1500 msecs)\r#STEPS :0\r\r"
                 "SOLUTION:\r;\r\r OK ! \r\r\rGenerative planning"));
    QVERIFY(!visible("Panel18"));
  }

  // The panel column names the container to search. The hash key lives in Planning Setup (Panel17)
  // and is refused outside 1 to 102, so both 0 and 103 fail.
  void badNumbersAbandonTheRun_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("Edit1 empty")
        << "Panel15"
        << "Edit1"
        << ""
        << "\"\" is not a valid number for \"Times to repeat\": the run is abandoned";
    QTest::newRow("Edit1 letters")
        << "Panel15"
        << "Edit1"
        << "ten"
        << "\"ten\" is not a valid number for \"Times to repeat\": the run is abandoned";
    QTest::newRow("Edit22 empty") << "Panel15"
                                  << "Edit22"
                                  << ""
                                  << "\"\" is not a valid number for \"Max Profund\": the run is abandoned";
    QTest::newRow("hash key 0")
        << "Panel17"
        << "Edit21"
        << "0"
        << "The Hash Key \"0\" is not accepted: it must be a whole number from 1 to 102";
    QTest::newRow("hash key 103")
        << "Panel17"
        << "Edit21"
        << "103"
        << "The Hash Key \"103\" is not accepted: it must be a whole number from 1 to 102";
  }
  // Typing goes through the digit filter first. When it drops characters, as with "ten", setText
  // puts the exact text in. The run must then show only the refusal, measure nothing (Label40
  // stays "0") and open no save panel.
  void badNumbersAbandonTheRun() {
    QFETCH(QString, panel);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    openProblem("blocks-04.pddl");
    click(check("CheckBox21"));
    auto* e = find<QLineEdit>(edit.toLatin1().constData(), panel.toLatin1().constData());
    e->clear();
    // Typed text keeps to the digits; a text set otherwise is still refused by the run.
    QTest::keyClicks(e, text);
    if (e->text() != text) e->setText(text);
    plan150ms();
    run();
    QCOMPARE(messages.shown, std::vector<std::string>{message.toStdString()});
    QVERIFY(messages.asked.empty());
    QCOMPARE(label("Label40"), QStringLiteral("0"));
    QVERIFY(!visible("Panel18"));
  }

  // Monitor item 0 writes a trace into Hist and shows PHist. The save panel comes later among the
  // siblings, and Qt draws later siblings on top, so the save panel is not covered.
  void historyReportAndSavePanel() {
    openProblem("blocks-04.pddl");
    clickItem("RadioGroup1", 0);
    messages.answers = {Answer::Yes};
    run();
    // The trace went to Hist; the save panel is not hidden behind the report.
    QVERIFY(visible("PHist"));
    QVERIFY(!find<QTextEdit>("Hist")->toPlainText().isEmpty());
    QVERIFY(visible("Panel18"));
    const QObjectList& order = find<QWidget>("PHist")->parentWidget()->children();
    QVERIFY(order.indexOf(find<QWidget>("Panel18")) > order.indexOf(find<QWidget>("PHist")));

    // "Only Heuristic": Estimate writes the relaxed graph to Hist and shows it.
    find<QTextEdit>("Hist")->clear();
    find<QWidget>("PHist")->hide();
    clickItem("RadioGroup1", 2);
    QTest::mouseClick(find<QLabel>("Panel16"), Qt::LeftButton);
    QVERIFY(visible("PHist"));
    QVERIFY(!find<QTextEdit>("Hist")->toPlainText().isEmpty());
    QCOMPARE(label("Label36"), QStringLiteral("5"));
  }

  // Label62 opens the help for Planning Execution, and Label61 on the setup panel the help for
  // Planning Setup. Button30 closes Panel15 with both state panels and leaves Panel17 open.
  void helpAndClose() {
    openProblem("blocks-04.pddl");
    QTest::mouseClick(find<QLabel>("Label62"), Qt::LeftButton);
    QVERIFY(form->helpWindow()->isVisible());
    QVERIFY(form->helpWindow()->view()->toPlainText().contains(QStringLiteral("Planning Execution")));
    form->helpWindow()->hide();
    QTest::mouseClick(find<QLabel>("Label47"), Qt::LeftButton);
    QTest::mouseClick(find<QLabel>("Label61"), Qt::LeftButton);
    QVERIFY(form->helpWindow()->isVisible());
    QVERIFY(form->helpWindow()->view()->toPlainText().contains(QStringLiteral("Planning Setup")));
    QTest::mouseClick(find<QPushButton>("Button30"), Qt::LeftButton);
    for (const char* panel : {"Panel15", "PState", "PStateS"}) QVERIFY2(!visible(panel), panel);
    QVERIFY(visible("Panel17"));
  }
};

// The labels are up to date when the result message appears.
class PlanningCatchUpTest : public QObject {
  Q_OBJECT
 private slots:
  // Builds its own folder and window. WatchingMessages reads Label36 and Label40 whenever a
  // message or question comes, so the labels must already hold the run's results.
  void labelsBeforeTheResultMessage() {
    ProgramFolder folder;
    folder.write("DOMAINS/domain.pddl", exampleText("blocksworld/domain.pddl"));
    folder.write("PROBLEMS/BLOCKS/blocks-04.pddl", exampleText("blocksworld/blocks-04.pddl"));
    WatchingMessages messages;
    FakeClock clock;
    MainFormOptions options;
    options.programFolder = folder.path();
    options.clock = &clock;
    MainWindow form(messages, options);
    QVERIFY(form.loadFiles(folder.path() / "DOMAINS" / "domain.pddl",
                           folder.path() / "PROBLEMS" / "BLOCKS" / "blocks-04.pddl"));
    form.refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(form));
    form.openPlanningPanel();
    form.planningPanel()->setRunHooks(RunHooks{[&clock] { clock.advance(150); }});
    QStringList seen;
    // The hook looks the panel up on each call. It captures form and seen by reference, both of
    // which outlive the run.
    messages.onMessage = [&](const std::string&) {
      auto* panel = form.findChild<QWidget*>(QStringLiteral("Panel15"));
      seen << panel->findChild<QLabel*>(QStringLiteral("Label36"))->text()
           << panel->findChild<QLabel*>(QStringLiteral("Label40"))->text();
    };
    // run() is called on the panel directly, and the wait covers the commands it hands to the
    // command runner.
    form.planningPanel()->run();
    QVERIFY(quorvel::testing::waitForCommands(form));
    // The result message, then the question.
    QCOMPARE(seen, (QStringList{"5", "150", "5", "150"}));
  }
};

// One QApplication serves all three test classes. Each object lives in its own block, so its
// windows are gone before the next class starts.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int failed = 0;
  {
    PlanningPanelsTest panels;
    // qExec returns the number of failed test functions. The same argc and argv go to every class,
    // so command-line options apply to each.
    failed += QTest::qExec(&panels, argc, argv);
  }
  {
    PlanningWorkbenchTest workbench;
    failed += QTest::qExec(&workbench, argc, argv);
  }
  {
    PlanningCatchUpTest catchUp;
    failed += QTest::qExec(&catchUp, argc, argv);
  }
  // Any failure in any class gives exit code 1.
  return failed == 0 ? 0 : 1;
}
#include "planning_panels_test.moc"
