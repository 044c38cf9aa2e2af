// The case-base windows: the load dialog, the competence panel, the save panel in
// case-base mode and the investigation window, driven by their controls' names.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChartView>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "case_browser.h"
#include "competence_panel.h"
#include "file_browser.h"
#include "file_save_panel.h"
#include "gui_fixture.h"
#include "load_case_base.h"
#include "main_form.h"
#include "picture_dialog.h"
#include "shell/workspace.h"
#include "status_light.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

namespace {

// Two cases over the three blocks: picking a up from the table, unstacking c from a.
const std::string kPickUp = "%;ontable(a);clear(a);handempty;%;pick-up(a);%;holding(a);%\r\n";
// A one-step case over block c; the investigation tests expect its middle part, unstack(c,a), in
// the plan memo and holding(c) and clear(a) as its final state.
const std::string kUnstack = "%;on(c,a);clear(c);handempty;%;unstack(c,a);%;holding(c);clear(a);%\r\n";
// A two-step case, pick-up then stack, used as the third case of kThreeCases and for both twins in
// kTwinCases.
const std::string kStackAB =
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";
const std::string kTwoCases = "##Domain##BLOCKS\r\n" + kPickUp + kUnstack;
// The same two cases and a third, without a domain line.
const std::string kThreeCases = kPickUp + kUnstack + kStackAB;
// Two identical cases that solve each other's problem, with their competence data.
const std::string kProblemLine = "%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%on(a,b)%\r\n";
// After the two identical cases come the sections the competence panel reads: the extensible
// marker, one problem line per case and one ADG line per case.
const std::string kTwinCases = "##Domain##BLOCKS\r\n" + kStackAB + kStackAB +
                               "##Extensible##\r\n1\r\n1:" + kProblemLine + "2:" + kProblemLine +
                               "##ADG values##\r\n1:;0;0;\r\n2:;0;0;\r\n";

// Splits a memo's text at newlines and drops empty pieces, so a trailing newline or blank line
// never adds an empty entry to a comparison.
QStringList lines(const QPlainTextEdit* memo) {
  return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
// Takes the list by value and sorts the copy; used where the tests check which predicates a memo
// holds but not their order.
QStringList sorted(QStringList l) {
  l.sort();
  return l;
}
// Binary mode keeps each "\r\n" as two bytes, so the save test can count '\n' and compare a file
// byte for byte with kTwoCases.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Passes everything on; a box shown while a command runs can press Cancel, as a
// user reading it would.
class RelayMessages final : public Messages {
 public:
  // Holds a reference, so the wrapped Messages must outlive the relay; the fixture declares
  // messages before relay for this reason.
  explicit RelayMessages(Messages& inner) : inner_(inner) {}
  // Runs after the text has been recorded, so a test that cancels from here can still find the
  // message with saw(); init and cleanup clear it so a lambda capturing a test's locals is not
  // called later.
  std::function<void()> onShow;
  void show(const std::string& text) override {
    inner_.show(text);
    if (onShow) onShow();
  }
  // Questions pass straight through: the answers a test queued on the recorder decide them.
  Answer ask(const std::string& text, Question kind) override { return inner_.ask(text, kind); }
  void beep(int times) override { inner_.beep(times); }

 private:
  Messages& inner_;
};

}  // namespace

// Each slot gets a fresh program folder holding the three case-base files and a new main window
// with the blocks domain and problem loaded by init.
class CaseBaseWindowsTest : public QObject {
  Q_OBJECT

 private:
  // folderOwner owns the folder; folder is a plain pointer used by the tests and helpers, valid
  // until cleanup resets the owner.
  std::unique_ptr<ProgramFolder> folderOwner;
  ProgramFolder* folder = nullptr;
  // Declaration order matters: relay refers to messages and form is built with relay, so both must
  // be constructed before form and destroyed after it.
  RecordingMessages messages;
  RelayMessages relay{messages};
  std::unique_ptr<MainWindow> form;

  // Looks up a child by object name under `in`, or under the main window when `in` is null; a
  // missing name is written to the log as a warning and null is returned.
  template <class T>
  T* find(const char* name, QObject* in = nullptr) {
    T* w = (in ? in : form.get())->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  // The main window's own load dialog, reached through its accessor rather than by a child name.
  LoadCaseBaseDialog* dialog() { return form->loadCaseBaseDialog(); }
  QWidget* panel24() { return find<QWidget>("Panel24"); }
  // The folder init writes the .ccb files into; choose() checks the load dialog opens on it.
  std::filesystem::path caseBases() { return folder->path() / "CASEBASES" / "BLOCKS"; }
  void click(const char* name, QObject* in) {
    QTest::mouseClick(find<QPushButton>(name, in), Qt::LeftButton);
  }

  // Loads the domain and problem file, refreshes the window and waits for the command runner, so
  // the case-base controls that need a grounded problem become usable.
  void loadBlocks() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-3.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }
  // Opens the dialog with "Load" of the case-base row and chooses `name` in its file list.
  void choose(const char* name) {
    QTest::mouseClick(find<QPushButton>("Button19"), Qt::LeftButton);
    QVERIFY(dialog()->isVisible());
    // Were the dialog opened on any other folder, findItems below would not see the files init
    // wrote.
    QCOMPARE(dialog()->browser()->folder(), caseBases());
    auto* list = find<QListWidget>("FileListBox1", dialog());
    const auto items = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    // Scrolling first puts the item inside the viewport, so a click at the centre of its visual
    // rectangle lands on it.
    list->scrollToItem(items.first());
    // A real mouse click on the item is used, so the read starts from the list's own click
    // handling rather than from a setter.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    // The file is read on the command runner; its fields show when the read is done.
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }
  // Chooses the file, then presses Load (Button1), which must be enabled; the load runs on the
  // command runner and the dialog is closed once it has finished.
  void loadCaseBase(const char* name) {
    choose(name);
    QVERIFY(find<QPushButton>("Button1", dialog())->isEnabled());
    click("Button1", dialog());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(!dialog()->isVisible());
  }

 private slots:
  // The recorder and the hook are reset before a new folder and window are made, so no answer,
  // message or hook of an earlier test carries over.
  void init() {
    messages = RecordingMessages{};
    relay.onShow = nullptr;
    folderOwner = std::make_unique<ProgramFolder>();
    folder = folderOwner.get();
    folder->write("CASEBASES/BLOCKS/two.ccb", kTwoCases);
    folder->write("CASEBASES/BLOCKS/three.ccb", kThreeCases);
    folder->write("CASEBASES/BLOCKS/twins.ccb", kTwinCases);
    MainFormOptions options;
    options.programFolder = folder->path();
    form = std::make_unique<MainWindow>(relay, options);
    form->show();
    // Waiting for exposure lets the later mouse clicks reach widgets that are actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    loadBlocks();
  }
  // onShow is cleared first so no test lambda runs while the window is torn down; the window goes
  // before the folder it reads from.
  void cleanup() {
    relay.onShow = nullptr;
    form.reset();
    folderOwner.reset();
  }

  // Rows cover: a domain line, none (the domain shows "Not defined" and the first line counts as a
  // case), an extensible file with one footprint case, another domain answered Yes or No, and 5001
  // cases.
  void previewShowsWhatTheFileHolds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("cases");
    QTest::addColumn<QString>("footprint");
    QTest::addColumn<bool>("extensible");
    QTest::addColumn<bool>("loadEnabled");
    QTest::addColumn<QString>("message");
    // Converts the std::string fixtures to the QString the text column holds.
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    QTest::newRow("domain line, two cases") << q(kTwoCases) << true << "BLOCKS"
                                            << "2"
                                            << "0" << false << true << "";
    QTest::newRow("no domain line: the first line is a case") << q(kThreeCases) << true << "Not defined"
                                                              << "3"
                                                              << "0" << false << true << "";
    // The added footprint and related-set sections make the footprint field show 1, alongside the
    // extensible label and gauges.
    QTest::newRow("extensible with one footprint case")
        << q(kTwinCases + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\n1:011\r\n2:011\r\n") << true
        << "BLOCKS"
        << "2"
        << "1" << true << true << "";
    QTest::newRow("other domain, Yes") << q("##Domain##LOGISTICS\r\n" + kPickUp) << true << "LOGISTICS"
                                       << "1"
                                       << "0" << false << true << "";
    // Answering No to the other domain leaves 0 cases and Load disabled.
    QTest::newRow("other domain, No") << q("##Domain##LOGISTICS\r\n" + kPickUp) << false << "LOGISTICS"
                                      << "0"
                                      << "0" << false << false << "";
    // 5001 empty cases, one over the 5000 the message names: the count still shows 5001 but Load
    // stays disabled.
    std::string many = "##Domain##blocks\r\n";
    for (int i = 0; i < 5001; ++i) many += "%;%;%;%\r\n";
    QTest::newRow("more than 5000 cases")
        << q(many) << true << "blocks"
        << "5001"
        << "0" << false << false << "This CaseBase has more than the allowed number of cases: 5000";
  }
  void previewShowsWhatTheFileHolds() {
    QFETCH(QString, text);
    QFETCH(bool, answerYes);
    QFETCH(QString, domain);
    QFETCH(QString, cases);
    QFETCH(QString, footprint);
    QFETCH(bool, extensible);
    QFETCH(bool, loadEnabled);
    QFETCH(QString, message);
    folder->write("CASEBASES/BLOCKS/chosen.ccb", text.toStdString());
    // The queued answer is consumed only when the domain question is asked, which the check below
    // expects for the LOGISTICS rows alone.
    messages.answers = {answerYes ? Answer::Yes : Answer::No};
    choose("chosen.ccb");
    // Decided from the expected domain: only the LOGISTICS rows ask the question.
    const bool otherDomain = domain == QStringLiteral("LOGISTICS");
    QCOMPARE(messages.asked.size(), std::size_t(otherDomain ? 1 : 0));
    QCOMPARE(find<QLineEdit>("Edit1", dialog())->text(), QStringLiteral("chosen.ccb"));
    QCOMPARE(find<QLineEdit>("Edit4", dialog())->text(), domain);
    QCOMPARE(find<QLineEdit>("Edit2", dialog())->text(), cases);
    QCOMPARE(find<QLineEdit>("Edit3", dialog())->text(), footprint);
    QCOMPARE(find<QLabel>("Label7", dialog())->isVisible(), extensible);
    QCOMPARE(find<QPushButton>("Button1", dialog())->isEnabled(), loadEnabled);
    // Gauge1 is used for every row; Gauge4 to Gauge6 follow the extensible column and Gauge2 and
    // Gauge3 a non-zero footprint, so the third row uses all six.
    QCOMPARE(LoadCaseBaseDialog::gaugeUsed(find<QProgressBar>("Gauge1", dialog())), true);
    for (const char* g : {"Gauge4", "Gauge5", "Gauge6"})
      QCOMPARE(LoadCaseBaseDialog::gaugeUsed(find<QProgressBar>(g, dialog())), extensible);
    for (const char* g : {"Gauge2", "Gauge3"})
      QCOMPARE(LoadCaseBaseDialog::gaugeUsed(find<QProgressBar>(g, dialog())),
               footprint != QStringLiteral("0"));
    // Only the last row expects a message.
    if (!message.isEmpty()) QVERIFY(messages.saw(message.toStdString()));
    // Nothing is loaded by looking.
    QCOMPARE(form->workspace().caseBase.CaseCount, 0);
  }

  // After a load the case base shows in the status row (name in blue, green light) and in the
  // planning controls, with its count of 2.
  void loadShowsTheCaseBaseInTheStatusAndPlanningPanels() {
    loadCaseBase("two.ccb");
    QVERIFY(find<QWidget>("RadioGroup3")->isEnabled());
    QCOMPARE(form->workspace().caseBase.CaseCount, 2);
    auto* label = find<QLabel>("StatCBLabel");
    QCOMPARE(label->text(), QStringLiteral("two.ccb"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(find<StatusLight>("LuzCB")->brushColour(), QColor(0, 255, 0));
    QCOMPARE(find<QLabel>("Label53")->text(), QStringLiteral("Total: 2"));
    QCOMPARE(find<QLineEdit>("Edit24")->text(), QStringLiteral("2"));
    // The gauges the file used are full.
    QCOMPARE(find<QProgressBar>("Gauge1", dialog())->value(), 100);
    QCOMPARE(find<QProgressBar>("Gauge4", dialog())->value(), 0);
  }

  // two.ccb is loaded first so there is a case base the cancelled load must leave alone.
  void aCancelledLoadKeepsTheCaseBase() {
    loadCaseBase("two.ccb");
    // The second of four cases names no predicate of the domain: its message comes
    // while the cases are read, with the first case counted on the dialog's gauge,
    // and Cancel is pressed then.
    folder->write("CASEBASES/BLOCKS/bad.ccb",
                  "##Domain##BLOCKS\r\n" + kPickUp + "%;nosuch(a);%;%;%\r\n" + kUnstack + kStackAB);
    // Starts at -1 so that a message which never shows fails the check against 25.
    int gaugeAtMessage = -1;
    // Captures the local by reference; cleanup clears onShow, so the lambda is not called after
    // this test returns.
    relay.onShow = [&] {
      gaugeAtMessage = find<QProgressBar>("Gauge1", dialog())->value();
      form->commandRunner()->cancel();
    };
    choose("bad.ccb");
    // The preview counts all four case lines; the bad predicate does not shorten the count.
    QCOMPARE(find<QLineEdit>("Edit2", dialog())->text(), QStringLiteral("4"));
    click("Button1", dialog());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(messages.saw("SYSTEM ERROR ! There is no predicate nosuch"));
    // One of the four cases read when the message shows: 1 / 4 of 100 gives 25.
    QCOMPARE(gaugeAtMessage, 25);
    // The count and the status name are still those of two.ccb.
    QCOMPARE(form->workspace().caseBase.CaseCount, 2);
    QCOMPARE(find<QLabel>("StatCBLabel")->text(), QStringLiteral("two.ccb"));
    // The dialog stays open with Load enabled, so the load can be tried again.
    QVERIFY(dialog()->isVisible());
    QVERIFY(find<QPushButton>("Button1", dialog())->isEnabled());
  }

  // Button53 opens the competence panel (Panel24), which has already written something to its memo
  // by the time it shows.
  void competencePanelCommands() {
    loadCaseBase("twins.ccb");
    QTest::mouseClick(find<QPushButton>("Button53"), Qt::LeftButton);
    QVERIFY(panel24()->isVisible());
    auto* memo = find<QPlainTextEdit>("Memo3", panel24());
    QVERIFY(!lines(memo).isEmpty());

    // Button51 runs the computation that uses the Similarity Limit field; its report ends with the
    // time it took.
    click("Button51", panel24());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QStringList report = lines(memo);
    QVERIFY(report.last().startsWith(QStringLiteral("Time to compute: ")));
    QVERIFY(report.last().endsWith(QStringLiteral(" milisenconds")));

    // Each twin solves the other: one footprint case covers both.
    click("Button37", panel24());
    // The footprint run reports its count in the memo and stores the footprint on the workspace
    // case base.
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(lines(memo).contains(QStringLiteral(" Number of Footprint Cases = 1")));
    QCOMPARE(form->workspace().caseBase.base->FootprintCases.size(), std::size_t(1));

    // Down to one case: the footprint waits for the new case base.
    auto* maxCases = find<QLineEdit>("Edit18", panel24());
    maxCases->selectAll();
    QTest::keyClicks(maxCases, QStringLiteral("1"));
    click("Button38", panel24());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(!find<QPushButton>("Button37", panel24())->isEnabled());
    click("Button47", panel24());
    QVERIFY(find<QPushButton>("Button37", panel24())->isEnabled());
    QCOMPARE(form->workspace().caseBase.CaseCount, 1);

    // Button33 closes the panel.
    click("Button33", panel24());
    QVERIFY(!panel24()->isVisible());
  }

  // "Pictures" draws the case base as it is now: the twins' two bars and their 2 x 2
  // ADG values; a case base without competence data has nothing to draw.
  void competencePictures() {
    loadCaseBase("twins.ccb");
    QTest::mouseClick(find<QPushButton>("Button53"), Qt::LeftButton);
    click("picturesButton", panel24());
    auto* pictures = find<PictureDialog>("competencePictures", panel24());
    QVERIFY(pictures);
    QVERIFY(pictures->isVisible());
    // Two tabs: the bar chart and the ADG values.
    QCOMPARE(pictures->tabs()->count(), 2);
    auto* bars = find<QChartView>("competenceChart", pictures);
    // One bar category per case, named by case number.
    QCOMPARE(qobject_cast<QBarCategoryAxis*>(bars->chart()->axes(Qt::Horizontal).first())->categories(),
             (QStringList{"1", "2"}));
    pictures->close();

    // two.ccb has no extensible section, so the same button shows a message instead of pictures.
    loadCaseBase("two.ccb");
    click("picturesButton", panel24());
    QVERIFY(messages.saw(
        "The case base has no competence data (it is not extensible): there is nothing to draw"));
  }

  // Each row pairs a number field with the button that reads it, and the message naming that field
  // when "1x" is typed.
  void competenceNumbersThatAreNoNumbers_data() {
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("similarity limit") << QByteArray("Edit19") << QByteArray("Button51")
                                      << "\"1x\" is not a valid number for \"Similarity Limit\"";
    QTest::newRow("max cases") << QByteArray("Edit18") << QByteArray("Button38")
                               << "\"1x\" is not a valid number for \"Max No. Cases\"";
  }
  void competenceNumbersThatAreNoNumbers() {
    QFETCH(QByteArray, edit);
    QFETCH(QByteArray, button);
    QFETCH(QString, message);
    loadCaseBase("twins.ccb");
    QTest::mouseClick(find<QPushButton>("Button53"), Qt::LeftButton);
    auto* memo = find<QPlainTextEdit>("Memo3", panel24());
    // Taken after the panel has opened, so whatever it wrote on opening is the baseline.
    const QString before = memo->toPlainText();
    auto* field = find<QLineEdit>(edit.constData(), panel24());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1x"));
    click(button.constData(), panel24());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(messages.saw(message.toStdString()));
    // The refused number changes nothing: the memo, the case count and the enabled footprint
    // button all stay as they were.
    QCOMPARE(memo->toPlainText(), before);
    QCOMPARE(form->workspace().caseBase.CaseCount, 2);
    QVERIFY(find<QPushButton>("Button37", panel24())->isEnabled());
  }

  // Button48 opens the save panel (Panel18) with the current name filled in; the folder is
  // switched to `out` before saving.
  void saveWritesTheFileAndAsksBeforeOverwriting() {
    loadCaseBase("two.ccb");
    QTest::mouseClick(find<QPushButton>("Button48"), Qt::LeftButton);
    auto* panel = find<QWidget>("Panel18");
    QVERIFY(panel->isVisible());
    auto* name = find<QLineEdit>("Edit20", panel);
    QCOMPARE(name->text(), QStringLiteral("two.ccb"));
    const std::filesystem::path out = folder->path() / "out";
    std::filesystem::create_directories(out);
    panel->findChild<FileSavePanel*>()->folderBrowser()->setFolder(out);
    // Typed without an extension, the name is saved as copy.ccb, which then becomes the status
    // name.
    name->setText(QStringLiteral("copy"));
    click("Button42", panel);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(std::filesystem::exists(out / "copy.ccb"));
    QCOMPARE(find<QLabel>("StatCBLabel")->text(), QStringLiteral("copy.ccb"));
    QVERIFY(!panel->isVisible());
    // Read back, the copy holds the same two cases.
    QCOMPARE(form->workspace().caseBase.CaseCount, 2);
    const std::string written = readFile(out / "copy.ccb");
    QVERIFY(written.rfind("##Domain##BLOCKS\r\n", 0) == 0);
    // The domain line and two cases, each ending in "\r\n", give 3 newlines.
    QCOMPARE(static_cast<int>(std::count(written.begin(), written.end(), '\n')), 3);

    // Again onto the same name: No keeps the file, Yes replaces it.
    folder->write("out/copy.ccb", "kept");
    for (Answer answer : {Answer::No, Answer::Yes}) {
      // Cleared each round so the size check counts only this round's overwrite question.
      messages.asked.clear();
      messages.answers = {answer};
      QTest::mouseClick(find<QPushButton>("Button48"), Qt::LeftButton);
      panel->findChild<FileSavePanel*>()->folderBrowser()->setFolder(out);
      // With its extension the name targets the same file "copy" did.
      name->setText(QStringLiteral("copy.ccb"));
      click("Button42", panel);
      QVERIFY(quorvel::testing::waitForCommands(*form));
      QCOMPARE(messages.asked.size(), std::size_t(1));
      QCOMPARE(readFile(out / "copy.ccb") == "kept", answer == Answer::No);
    }
  }

  // A click in the file list reads the file on the command runner: the fields are
  // empty when the click returns and fill in when the read is done. A second click
  // before that supersedes the first; the first file's fields never show.
  void readingAChosenFileRunsOnTheRunnerAndTheNewestWins() {
    loadBlocks();
    QTest::mouseClick(find<QPushButton>("Button19"), Qt::LeftButton);
    auto* cases = find<QLineEdit>("Edit2", dialog());
    QStringList casesShown;
    // Records each text the cases field takes, so a "2" from two.ccb would be caught even if
    // replaced at once.
    connect(cases, &QLineEdit::textChanged, this, [&casesShown](const QString& t) { casesShown << t; });

    // Called directly: the runner is busy when it returns; the name shows at once while domain,
    // count and Load show their empty state.
    dialog()->chooseFile(caseBases() / "two.ccb");
    QVERIFY(form->commandRunner()->busy());
    QCOMPARE(find<QLineEdit>("Edit1", dialog())->text(), QStringLiteral("two.ccb"));
    QCOMPARE(find<QLineEdit>("Edit4", dialog())->text(), QStringLiteral("Not defined"));
    QCOMPARE(cases->text(), QStringLiteral("0"));
    QVERIFY(!find<QPushButton>("Button1", dialog())->isEnabled());

    // Chosen before the first read has finished; after waiting, only three.ccb's fields show and
    // casesShown proves two.ccb's count never did.
    dialog()->chooseFile(caseBases() / "three.ccb");
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(find<QLineEdit>("Edit1", dialog())->text(), QStringLiteral("three.ccb"));
    QCOMPARE(cases->text(), QStringLiteral("3"));
    QVERIFY(!casesShown.contains(QStringLiteral("2")));
    QVERIFY(find<QPushButton>("Button1", dialog())->isEnabled());
    click("Button1", dialog());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(form->workspace().caseBase.CaseCount, 3);
  }

  // The save runs on the command runner; when the file cannot be written the
  // workspace keeps its case base, the panel stays open and the file on disk is
  // not touched.
  void aFailedCaseBaseSaveLeavesTheWorkspaceAsItWas() {
    loadCaseBase("two.ccb");
    // The object's address is kept so the check below proves the same case base stays, not just
    // one with an equal count.
    const CaseBase* before = form->workspace().caseBase.base.get();
    QTest::mouseClick(find<QPushButton>("Button48"), Qt::LeftButton);
    auto* panel = find<QWidget>("Panel18");
    const std::filesystem::path out = folder->path() / "out";
    // A folder where the file should go: it cannot be replaced by a file.
    std::filesystem::create_directories(out / "copy.ccb");
    panel->findChild<FileSavePanel*>()->folderBrowser()->setFolder(out);
    find<QLineEdit>("Edit20", panel)->setText(QStringLiteral("copy.ccb"));
    messages.answers = {Answer::Yes};
    messages.shown.clear();
    click("Button42", panel);
    QVERIFY(form->commandRunner()->busy());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.asked.back(),
             "The file " + (out / "copy.ccb").string() + " already exists. Overwrite it ?");
    // shown was cleared before the click, so the error is the only message.
    QCOMPARE(messages.shown, std::vector<std::string>{"ERROR ! The case-base file " +
                                                      (out / "copy.ccb").string() + " cannot be written"});
    QVERIFY(panel->isVisible());
    QVERIFY(std::filesystem::is_directory(out / "copy.ccb"));
    QCOMPARE(form->workspace().caseBase.base.get(), before);
    QCOMPARE(form->workspace().caseBase.CaseCount, 2);
    // The file the case base was loaded from is also unchanged, byte for byte.
    QCOMPARE(readFile(caseBases() / "two.ccb"), kTwoCases);
  }

  // Button1 of the main window opens the investigation window on the workspace cases, with the
  // file panel Panel1 hidden.
  void browsingTheWorkspaceCases() {
    loadCaseBase("three.ccb");
    QTest::mouseClick(find<QPushButton>("Button1"), Qt::LeftButton);
    CaseBaseInvestigationWindow* w = form->caseBrowser();
    QVERIFY(w->isVisible());
    QVERIFY(!find<QWidget>("Panel1", w)->isVisible());
    QCOMPARE(find<QLabel>("Label6", w)->text(), QStringLiteral("1"));
    QCOMPARE(find<QLabel>("Label7", w)->text(), QStringLiteral("3"));
    auto* number = find<QLineEdit>("Edit1", w);
    QCOMPARE(number->text(), QStringLiteral("1"));
    // Sorted because only the set of predicates is checked; the plan memo holds the single action
    // in order.
    QCOMPARE(sorted(lines(find<QPlainTextEdit>("Memo1", w))),
             (QStringList{"clear(a)", "handempty", "ontable(a)"}));
    QCOMPARE(lines(find<QPlainTextEdit>("Memo2", w)), QStringList{"pick-up(a)"});

    // From case 1 of 3: "-" stays at 1, "+" goes to 2 and 3, "+" stays at 3, typed 99 shows 3, 0
    // shows 1 and 2 shows 2, so the number is held within 1 to the count.
    struct Step {
      const char* what;  // "-", "+" or a typed number
      const char* shown;
    };
    const Step steps[] = {{"-", "1"},  {"+", "2"}, {"+", "3"}, {"+", "3"},
                          {"99", "3"}, {"0", "1"}, {"2", "2"}};
    for (const Step& s : steps) {
      if (QString::fromLatin1(s.what) == QStringLiteral("-")) {
        click("Button4", w);
      } else if (QString::fromLatin1(s.what) == QStringLiteral("+")) {
        click("Button3", w);
      } else {
        // Select and Backspace empty the field first, so the typed digits replace the old number.
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Backspace);
        QTest::keyClicks(number, QString::fromLatin1(s.what));
      }
      QCOMPARE(number->text(), QString::fromLatin1(s.shown));
    }
    // The walk ends on case 2, the unstack case.
    QCOMPARE(lines(find<QPlainTextEdit>("Memo2", w)), QStringList{"unstack(c,a)"});
    QCOMPARE(sorted(lines(find<QPlainTextEdit>("Memo3", w))), (QStringList{"clear(a)", "holding(c)"}));

    // No file was read: "old" leaves the memos as they are.
    find<QCheckBox>("CheckBox1", w)->setChecked(true);
    QCOMPARE(lines(find<QPlainTextEdit>("Memo2", w)), QStringList{"unstack(c,a)"});

    // The box is unchecked and Button5 pressed, which shows the plan's first action numbered from
    // 1.
    messages.shown.clear();
    find<QCheckBox>("CheckBox1", w)->setChecked(false);
    click("Button5", w);
    QCOMPARE(messages.shown, std::vector<std::string>{"action 1: unstack(c,a)"});
  }

  // Opened without a workspace case base: the file panel is visible and Button2 stays disabled
  // until a file is clicked.
  void browsingTheLinesOfAFile() {
    CaseBaseInvestigationWindow* w = form->caseBrowser();
    w->activate();
    w->show();
    QVERIFY(find<QWidget>("Panel1", w)->isVisible());
    QVERIFY(!find<QPushButton>("Button2", w)->isEnabled());
    // Pointed at the folder init wrote, so two.ccb is in the list.
    w->browser()->setFolder(caseBases());
    auto* list = find<QListWidget>("FileListBox1", w);
    const auto items = list->findItems(QStringLiteral("two.ccb"), Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    QVERIFY(find<QPushButton>("Button2", w)->isEnabled());
    click("Button2", w);
    // The file is read on the command runner; the window shows it when it is read.
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(!find<QWidget>("Panel1", w)->isVisible());
    // The domain line is line 1: the cases follow it.
    QCOMPARE(find<QLabel>("Label7", w)->text(), QStringLiteral("3"));
    // With the box checked the memos show the lines of the file just read, in file order, so no
    // sorting is needed.
    find<QCheckBox>("CheckBox1", w)->setChecked(true);
    struct Row {
      int number;
      QStringList wi, plan, wf;
    };
    const Row rows[] = {
        {2, {"ontable(a)", "clear(a)", "handempty"}, {"pick-up(a)"}, {"holding(a)"}},
        {3, {"on(c,a)", "clear(c)", "handempty"}, {"unstack(c,a)"}, {"holding(c)", "clear(a)"}}};
    for (const Row& r : rows) {
      w->showNumber(r.number);
      QCOMPARE(lines(find<QPlainTextEdit>("Memo1", w)), r.wi);
      QCOMPARE(lines(find<QPlainTextEdit>("Memo2", w)), r.plan);
      QCOMPARE(lines(find<QPlainTextEdit>("Memo3", w)), r.wf);
    }
    // The domain line is no case line; showing it does no harm.
    click("Button4", w);
    click("Button4", w);
    QCOMPARE(find<QLineEdit>("Edit1", w)->text(), QStringLiteral("1"));
  }
};

QTEST_MAIN(CaseBaseWindowsTest)
#include "tst_case_base_windows.moc"
