// Case-based planning from the workbench: a case base loaded with its dialog, the
// planning panel's case-based controls driven by their names, a Run with each type
// and rule, "Show Retrieval Time", SQUIRE on a case-based plan and the save.
//
// Problem: blocks a, b, c, d; c on the table with a on it and b on a, d on the table;
// goal on(b,d), on(c,b), on(a,c). Two cases:
//   1 unstack(b,a), stack(b,d): Wi {on(b,a), clear(b), handempty, clear(d)} all hold;
//     Wf reaches on(b,d), one of three goal facts.
//     SNN (100 + 33) / 2 = 66.5 -> 66;  Prodigy 1 + its 4 footprint facts in D0 = 5.
//   2 pick-up(d): Wi {clear(d), ontable(d), handempty} all hold; Wf holding(d).
//     SNN (100 + 0) / 2 = 50;  Prodigy 0 (it reaches no goal fact: never listed).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <fstream>

#include "file_browser.h"
#include "gui_fixture.h"
#include "load_case_base.h"
#include "main_form.h"
#include "planning_execution_panel.h"
#include "radio_group.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

namespace {

constexpr const char* kBlocks04 = R"((define (problem blocks-04)
  (:domain blocks)
  (:objects a b c d)
  (:init (handempty) (ontable c) (on a c) (on b a) (clear b) (ontable d) (clear d))
  (:goal (and (on b d) (on c b) (on a c))))
)";

const std::string kCases =
    "##Domain##BLOCKS\r\n"
    "%;on(b,a);clear(b);handempty;clear(d);%;unstack(b,a);stack(b,d);%;clear(a);clear(b);handempty;on(b,d);%"
    "\r\n"
    "%;clear(d);ontable(d);handempty;%;pick-up(d);%;holding(d);%\r\n";
// Case 2 as the footprint case, its related set holding case 1.
const std::string kFootprinted = kCases + "##Footprinted##\r\n;2;\r\n##RelatedSet##\r\n1:01\r\n2:10\r\n";

std::vector<std::string> fileLines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace

class CaseBasedPlanningTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolder> folder;
  std::unique_ptr<QTemporaryDir> saveDir;
  RecordingMessages messages;
  FakeClock clock;
  std::unique_ptr<MainWindow> form;

  template <class T>
  T* find(const char* name, QObject* in = nullptr) {
    T* w = (in ? in : form.get())->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  QWidget* panel15() { return find<QWidget>("Panel15"); }
  QCheckBox* check(const char* name) { return find<QCheckBox>(name, panel15()); }
  QLineEdit* edit(const char* name) { return find<QLineEdit>(name, panel15()); }
  static void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
  }
  void clickItem(const char* group, int index) { click(find<RadioGroup>(group)->button(index)); }
  void type(QLineEdit* e, const QString& text) {
    e->clear();
    QTest::keyClicks(e, text);
  }
  void run() {
    QTest::mouseClick(find<QPushButton>("Button31", panel15()), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }

  void loadCaseBase(const char* name) {
    QTest::mouseClick(find<QPushButton>("Button19"), Qt::LeftButton);
    LoadCaseBaseDialog* dialog = form->loadCaseBaseDialog();
    QVERIFY(dialog->isVisible());
    auto* list = find<QListWidget>("FileListBox1", dialog);
    const auto items = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    // The file is read on the command runner; its fields show when the read is done.
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QTest::mouseClick(find<QPushButton>("Button1", dialog), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(!dialog->isVisible());
  }
  void openPlanning(const char* caseBase) {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-04.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    loadCaseBase(caseBase);
    auto* image4 = find<QWidget>("Image4");
    QTest::mouseClick(image4, Qt::LeftButton, {}, image4->rect().center());
    QVERIFY(panel15()->isVisible());
    // One planning a run, so that the figures are those of one planning.
    if (check("CheckBox10")->isChecked()) click(check("CheckBox10"));
    messages = RecordingMessages{};
  }
  const PlanningResults& results() { return form->workspace().results.planning; }

 private slots:
  void init() {
    messages = RecordingMessages{};
    clock.now = 8 * 3600000;
    folder = std::make_unique<ProgramFolder>();
    folder->write("PROBLEMS/BLOCKS/blocks-04.pddl", kBlocks04);
    folder->write("CASEBASES/BLOCKS/cases.ccb", kCases);
    folder->write("CASEBASES/BLOCKS/footprinted.ccb", kFootprinted);
    saveDir = std::make_unique<QTemporaryDir>();
    MainFormOptions options;
    options.programFolder = folder->path();
    options.clock = &clock;
    form = std::make_unique<MainWindow>(messages, options);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    form.reset();
    saveDir.reset();
    folder.reset();
  }

  void eachTypeAndRule() {
    openPlanning("cases.ccb");
    QVERIFY(find<QWidget>("RadioGroup3")->isEnabled());
    QVERIFY(!find<QWidget>("GroupBox4")->isVisible());
    clickItem("RadioGroup3", 1);
    QVERIFY(find<QWidget>("GroupBox4")->isVisible());
    QVERIFY(find<QWidget>("RadioGroup4")->isVisible());
    // No footprint cases: the footprint choices are hidden and all cases are looked at.
    QVERIFY(!check("CheckBox8")->isVisible());
    QVERIFY(edit("Edit24")->isEnabled());
    QCOMPARE(edit("Edit24")->text(), QStringLiteral("2"));
    type(edit("Edit23"), QStringLiteral("150"));
    QTest::keyClick(edit("Edit23"), Qt::Key_Return);
    QCOMPARE(edit("Edit23")->text(), QStringLiteral("100"));
    type(edit("Edit23"), QStringLiteral("5"));

    // "Quorvel" with SNN: case 1 (66) before case 2 (50); case 1 is completed.
    clickItem("RadioGroup4", 1);
    messages.answers = {Answer::No};
    run();
    QCOMPARE(messages.shown.size(), std::size_t{1});
    const std::string& box = messages.shown[0];
    QVERIFY2(
        box.find("\r\r OK ! \r\r\rCBP report: 1st-->case 1\rtime for finding case ") != std::string::npos,
        box.c_str());
    QCOMPARE(
        results().runHeader,
        std::string(
            "Planning Type: Quorvel - Looking cases: 2 - Number of Ret cases: 5 - Similarity Rule: SNN "));
    QCOMPARE(results().retrievalList[0], (RetrievalEntry{1, 66}));
    QCOMPARE(results().retrievalList[1], (RetrievalEntry{2, 50}));
    QVERIFY(results().planText.rfind(";unstack(b,a);stack(b,d);", 0) == 0);
    QCOMPARE(messages.asked, std::vector<std::string>{"Would you like to save this solution ?"});

    // "only CBP" with FootPrint Prodigy: only case 1 is listed.
    clickItem("RadioGroup3", 2);
    clickItem("RadioGroup4", 2);
    messages = RecordingMessages{};
    messages.answers = {Answer::No};
    run();
    QCOMPARE(results().retrievalList[0], (RetrievalEntry{1, 5}));
    QCOMPARE(results().retrievalList[1], (RetrievalEntry{-1, 0}));
    QCOMPARE(results().verdict, std::string(" OK ! "));
    QCOMPARE(results().cbp.position, 1);

    // ADG with "Minimal " monitoring: the retrieval and the tried cases are written.
    clickItem("RadioGroup4", 0);
    clickItem("RadioGroup1", 1);
    messages = RecordingMessages{};
    messages.answers = {Answer::No};
    run();
    QCOMPARE(results().verdict, std::string(" OK ! "));
    const QString monitor = find<QPlainTextEdit>("visualmin")->toPlainText();
    QVERIFY2(monitor.contains(QStringLiteral("Trying case ")), qPrintable(monitor));
    QVERIFY2(monitor.contains(QStringLiteral("Finding 1st part : h = ")), qPrintable(monitor));

    // "Generative" hides the case-based groups again.
    clickItem("RadioGroup3", 0);
    QVERIFY(!find<QWidget>("GroupBox4")->isVisible());
    QVERIFY(!find<QWidget>("RadioGroup4")->isVisible());
  }

  void retrievalTimeSquireAndSave() {
    openPlanning("cases.ccb");
    clickItem("RadioGroup3", 2);
    clickItem("RadioGroup4", 1);
    // "Show Retrieval Time" with three retrievals: one planning, and the report says so.
    click(check("CheckBox13"));
    QVERIFY(!edit("Edit1")->isEnabled());
    type(edit("Edit35"), QStringLiteral("3"));
    QCOMPARE(form->workspace().settings.execution.retrievalTimes, std::string("3"));
    click(check("CheckBox21"));
    messages.answers = {Answer::Yes};
    run();
    QCOMPARE(results().repetitions, 1);
    QCOMPARE(messages.shown.size(), std::size_t{2});
    QVERIFY(messages.shown[0].find("TIME: 0 (including the retrieval repetition)\r") != std::string::npos);
    QVERIFY(messages.shown[1].rfind("APPLYING THE SQUIRE METHOD....", 0) == 0);

    // The save panel writes the case-based header.
    QVERIFY(find<QWidget>("Panel18")->isVisible());
    auto* browser = find<QWidget>("Panel18")->findChild<FileBrowser*>();
    QVERIFY(browser);
    browser->setFolder(saveDir->path().toStdString());
    QTest::mouseClick(find<QPushButton>("Button42"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.shown.back(), std::string("The solution was saved"));
    const auto lines = fileLines(std::filesystem::path(saveDir->path().toStdString()) / "blocks-04.sol");
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines[0], std::string(";; Planning Type: only CBP - Looking cases: 2 - Number of Ret cases: 5 - "
                                   "Similarity Rule: SNN  - Apply SQUIRE"));
    QCOMPARE(lines[1], std::string(";; blocks-04.pddl"));
    QCOMPARE(lines[4], std::string("(unstack b a) "));
  }

  void footprintChoices() {
    openPlanning("footprinted.ccb");
    clickItem("RadioGroup3", 1);
    QVERIFY(check("CheckBox8")->isVisible());
    QVERIFY(check("CheckBox14")->isVisible());
    QVERIFY(!edit("Edit24")->isEnabled());
    // Cleared, "Use Footprint" turns "Use Related Set" off and "Cases to consider" on.
    click(check("CheckBox8"));
    QVERIFY(!check("CheckBox14")->isEnabled());
    QVERIFY(edit("Edit24")->isEnabled());
    click(check("CheckBox8"));
    QVERIFY(check("CheckBox14")->isEnabled());
    QVERIFY(check("CheckBox14")->isChecked());
    QVERIFY(!edit("Edit24")->isEnabled());

    // The footprint case 2 (SNN 50) is chosen; its related set brings case 1 (66) first.
    clickItem("RadioGroup4", 1);
    messages.answers = {Answer::No};
    run();
    QCOMPARE(results().runHeader,
             std::string("Planning Type: Quorvel - Using Footprint cases - Number of Ret "
                         "cases: 5 - Similarity Rule: SNN "));
    QCOMPARE(results().retrievalList[0], (RetrievalEntry{1, 66}));
    QCOMPARE(results().retrievalList[1], (RetrievalEntry{2, 50}));
    QCOMPARE(results().relatedSets, 1);
    QCOMPARE(results().casesVisited, 2);
  }
};

QTEST_MAIN(CaseBasedPlanningTest)
#include "tst_case_based_planning.moc"
