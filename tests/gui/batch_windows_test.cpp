// The batch test window (BatchTestWindow) and the comparison report window (ComparisonReportWindow),
// driven by their controls' names: the controls and their defaults, the pairing
// lists, START and THESIS TESTS on the command runner with Cancel (and the same files
// as `quorvel batch` writes for the same settings), the two comparison commands, and
// the report's PRINT, "Save to File" and "Pictures".
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "comparison_report.h"
#include "experiments/batch_record.h"
#include "experiments/comparison.h"
#include "file_browser.h"
#include "gui_fixture.h"
#include "help_window.h"
#include "load_case_base.h"
#include "load_prob.h"
#include "picture_dialog.h"
#include "radio_group.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"
#include "test_result.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

namespace fs = std::filesystem;

namespace {

// Two cases of the blocks with glue: pick-up(a) and stack(a,b).
const std::string kTwoCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QStringList itemTexts(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

// Clicks the first item whose text matches exactly. It scrolls to the item first so that its
// rectangle is on screen. Returns false when no item has that text.
bool clickItem(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  if (items.isEmpty()) return false;
  list->scrollToItem(items.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
  return true;
}

// A file's text with the measured times taken out: what may differ between two runs
// of the same batch.
std::string withoutTimes(const std::string& name, const std::string& text) {
  std::istringstream in(text);
  std::string line, out;
  bool first = true;
  while (std::getline(in, line)) {
    // The CR is dropped so that CRLF and LF files compare equal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t at = line.find("TIME: ");
    if (at == std::string::npos) at = line.find("Time: ");
    if (at != std::string::npos) {
      // "Time: 12   #STEPS: 2": the figure only.
      const std::size_t end = line.find_first_of(" ", at + 6);
      // The figure after "Time: " is replaced up to the next blank, e.g. "Time: 12   #STEPS: 2"
      // becomes "Time: #   #STEPS: 2".
      line = line.substr(0, at + 6) + "#" + (end == std::string::npos ? "" : line.substr(end));
    } else if (line.rfind("Solution of Batch test  - start:", 0) == 0) {
      line = "Solution of Batch test  - start:#";
    } else if (name.rfind("solutfile", 0) != 0 && name != kBatchManifest && !first &&
               line.find("  ") != std::string::npos && name.find("SolutionTest") == std::string::npos) {
      // A result line: problem, two blanks, the time, two blanks, the steps.
      const std::size_t a = line.find("  ");
      const std::size_t b = line.find("  ", a + 2);
      // "two.pddl  15  2" becomes "two.pddl  #  2". A line with "NOT RUN" has no time and is kept
      // as it stands.
      if (b != std::string::npos && line.find("NOT RUN") == std::string::npos)
        line = line.substr(0, a + 2) + "#" + line.substr(b);
    }
    out += line + "\n";
    first = false;
  }
  return out;
}

// results.csv with its measured columns blanked.
std::string csvWithoutTimes(const std::string& text) {
  std::string error;
  auto rows = parseCsv(text, error);
  // A CSV that does not parse yields a text naming the error, so the comparison fails and shows
  // why.
  if (!rows) return "not a batch CSV: " + error;
  const auto& columns = batchColumns();
  for (BatchRow& row : *rows)
    for (std::size_t k = 0; k < columns.size() && k < row.size(); ++k)
      if (columns[k].measured) row[k].clear();
  return csvText(*rows);
}

}  // namespace

// Each slot starts from a fresh program folder and main window, built in init and destroyed in
// cleanup. Controls are found by their object names, inside the batch window unless another parent
// is given.
class BatchWindowsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolder> folder;
  RecordingMessages messages;
  FakeClock clock;
  std::unique_ptr<MainWindow> form;

  BatchTestWindow* window() { return form->batchTestWindow(); }
  ComparisonReportWindow* report() { return form->reportWindow(); }
  template <class T>
  T* find(const char* name, QObject* in = nullptr) {
    T* w = (in ? in : static_cast<QObject*>(window()))->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  void click(const char* name, QObject* in = nullptr) {
    QPushButton* b = find<QPushButton>(name, in);
    // The button must exist and be enabled before it is clicked.
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
  }
  fs::path problems() const { return folder->path() / "PROBLEMS" / "BLOCKS"; }
  fs::path caseBases() const { return folder->path() / "CASEBASES" / "BLOCKS"; }
  fs::path out() const { return folder->path() / "out"; }
  void setLists(const QStringList& p, const QStringList& c) {
    find<QListWidget>("ListBox1")->clear();
    find<QListWidget>("ListBox1")->addItems(p);
    find<QListWidget>("ListBox2")->clear();
    find<QListWidget>("ListBox2")->addItems(c);
  }
  bool runAndWait(const char* button) {
    click(button);
    // The click only starts a command on the runner. Waiting lets its files, messages and windows
    // exist before the checks.
    return quorvel::testing::waitForCommands(*form);
  }
  // `quorvel batch` in a folder of its own; its exit code.
  int runCli(const QStringList& args) {
    QProcess p;
    p.setProgram(QStringLiteral(QUORVEL_CLI));
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // A CLI run still going after 120 s counts as failed, with -1.
    if (!p.waitForFinished(120000)) return -1;
    // On failure the merged output is logged to show the reason.
    if (p.exitCode() != 0) qWarning("%s", p.readAll().constData());
    return p.exitCode();
  }

 private slots:
  void init() {
    folder = std::make_unique<ProgramFolder>();
    folder->write("DOMAINS/glued.pddl", quorvel::testing::kBlocksGluedDomain);
    folder->write("PROBLEMS/BLOCKS/two.pddl", quorvel::testing::kTwoBlocksProblem);
    folder->write("PROBLEMS/BLOCKS/glued.pddl", quorvel::testing::kGluedProblem);
    folder->write("CASEBASES/BLOCKS/cases.ccb", kTwoCases);
    // A file that does not match the "*.ccb" mask, for the mask tests.
    folder->write("CASEBASES/BLOCKS/notes.txt", "not a case base");
    fs::create_directories(out());
    messages = RecordingMessages{};
    MainFormOptions options;
    options.programFolder = folder->path();
    options.clock = &clock;
    options.memory = [] { return MemoryStatus{}; };
    form = std::make_unique<MainWindow>(messages, options);
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "glued.pddl", {}));
    // Activation fills the file browsers from the loaded domain. The wait lets that command finish
    // before a slot begins.
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    // Every command writes into out(), kept apart from the program folder's inputs.
    window()->outputBrowser()->setFolder(out());
  }
  void cleanup() {
    // The window goes first, before the folder it reads is removed.
    form.reset();
    folder.reset();
  }

  void controlsAndTheirDefaults() {
    QCOMPARE(window()->windowTitle(), QStringLiteral("BATCH TESTS"));
    const std::pair<const char*, const char*> buttons[] = {{"Button1", ">"},
                                                           {"Button2", "<"},
                                                           {"Button3", "clear"},
                                                           {"Button12", "All"},
                                                           {"Button5", "<"},
                                                           {"Button4", ">"},
                                                           {"Button6", "clear"},
                                                           {"Button13", "All"},
                                                           {"Button8", "Change"},
                                                           {"Button16", "Change"},
                                                           {"Button7", "START"},
                                                           {"Button11", "THESIS TESTS"},
                                                           {"Button9", "Generative X CBP"},
                                                           {"Button10", "ADG x SNN x FP"}};
    for (const auto& [name, text] : buttons)
      QCOMPARE(find<QPushButton>(name)->text(), QString::fromLatin1(text));
    const std::pair<const char*, const char*> edits[] = {
        {"Edit2", "*.pddl"}, {"Edit5", "*.ccb"}, {"Edit1", "5"}, {"Edit4", "15"}, {"Edit3", ""}};
    for (const auto& [name, text] : edits) QCOMPARE(find<QLineEdit>(name)->text(), QString::fromLatin1(text));
    auto* type = find<RadioGroup>("RadioGroup1");
    QCOMPARE(type->title(), QStringLiteral("Type of Planning Process"));
    QCOMPARE(type->itemText(0), QStringLiteral("Generative FF planner"));
    QCOMPARE(type->itemText(1), QStringLiteral("Quorvel"));
    QCOMPARE(type->itemText(2), QStringLiteral("Only CBP"));
    QCOMPARE(type->itemIndex(), 0);
    auto* rule = find<RadioGroup>("RadioGroup2");
    QCOMPARE(rule->title(), QStringLiteral("Similarity Metric"));
    QCOMPARE(rule->itemText(2), QStringLiteral("FootPrint Prodigy"));
    QCOMPARE(rule->itemIndex(), 0);
    QVERIFY(find<QRadioButton>("RadioButton1")->isChecked());
    QCOMPARE(find<QRadioButton>("RadioButton1")->text(), QStringLiteral("All cases"));
    QCOMPARE(find<QRadioButton>("RadioButton2")->text(), QStringLiteral("Footprint cases"));
    QVERIFY(!find<QCheckBox>("CheckBox2")->isChecked());
    QCOMPARE(find<QCheckBox>("CheckBox2")->text(), QStringLiteral("Apply SQUIRE"));
    QCOMPARE(find<QLabel>("Label62")->text(), QStringLiteral("?"));
    // Label8 shows the canonical path of the output folder.
    QCOMPARE(find<QLabel>("Label8")->text(), QString::fromStdString(fs::weakly_canonical(out()).string()));
    QVERIFY(find<QWidget>("Panel1")->isHidden());
    for (const char* name : {"DriveComboBox1", "DirectoryListBox1", "FileListBox1", "DriveComboBox2",
                             "DirectoryListBox2", "FileListBox2", "DriveComboBox3", "DirectoryListBox3"})
      QVERIFY2(find<QWidget>(name), name);
    // The output side has drive and directory controls but no file list.
    QVERIFY(!find<QWidget>("FileListBox3", window()));
    // The report window.
    QCOMPARE(report()->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(find<QPushButton>("Button2", report())->text(), QStringLiteral("PRINT"));
    QCOMPARE(find<QPushButton>("Button4", report())->text(), QStringLiteral("Save to File"));
    const QFont font = find<QTextEdit>("RichEdit1", report())->font();
    QCOMPARE(font.family(), QStringLiteral("Courier New"));
    QVERIFY(font.bold() && font.underline());
  }

  // The picture opens the window; a domain load points its file lists at the
  // domain's problems and case bases.
  void batchTestPictureOpensTheWindowAtTheDomainsFolders() {
    QVERIFY(!window()->isVisible());
    auto* image3 = form->findChild<QWidget*>(QStringLiteral("Image3"));
    QTest::mouseClick(image3, Qt::LeftButton);
    QTRY_VERIFY(window()->isVisible());
    QCOMPARE(window()->problemBrowser()->folder(), fs::weakly_canonical(problems()));
    QCOMPARE(window()->caseBaseBrowser()->folder(), fs::weakly_canonical(caseBases()));
    QCOMPARE(itemTexts(find<QListWidget>("FileListBox1")),
             (QStringList{"blocks-3.pddl", "glued.pddl", "two.pddl"}));
    QCOMPARE(itemTexts(find<QListWidget>("FileListBox2")), (QStringList{"cases.ccb"}));
  }

  void pairingListsAreEditedByTheirButtons() {
    window()->show();
    auto* files1 = find<QListWidget>("FileListBox1");
    auto* list1 = find<QListWidget>("ListBox1");
    // ">" appends the selected file, as often as it is pressed; Enter does the same.
    QVERIFY(clickItem(files1, "two.pddl"));
    click("Button1");
    click("Button1");
    QVERIFY(clickItem(files1, "glued.pddl"));
    QTest::keyClick(files1, Qt::Key_Return);
    // Pressing ">" twice added "two.pddl" twice, and Enter on the file list added "glued.pddl".
    QCOMPARE(itemTexts(list1), (QStringList{"two.pddl", "two.pddl", "glued.pddl"}));
    // "<" deletes the selected entry; without a selection it does nothing.
    QVERIFY(clickItem(list1, "glued.pddl"));
    click("Button2");
    QCOMPARE(itemTexts(list1), (QStringList{"two.pddl", "two.pddl"}));
    list1->clearSelection();
    click("Button2");
    QCOMPARE(list1->count(), 2);
    // "All" appends every file in display order; "clear" empties the list.
    click("Button12");
    QCOMPARE(itemTexts(list1),
             (QStringList{"two.pddl", "two.pddl", "blocks-3.pddl", "glued.pddl", "two.pddl"}));
    click("Button3");
    QCOMPARE(list1->count(), 0);
    // The mask.
    find<QLineEdit>("Edit2")->setText(QStringLiteral("g*.pddl"));
    click("Button8");
    // Only files matching "g*.pddl" are left after "Change".
    QCOMPARE(itemTexts(files1), (QStringList{"glued.pddl"}));

    // The case-base side: "<" appends, ">" deletes.
    auto* files2 = find<QListWidget>("FileListBox2");
    auto* list2 = find<QListWidget>("ListBox2");
    // Two masks separated by a blank show files matching either one.
    find<QLineEdit>("Edit5")->setText(QStringLiteral("*.ccb *.txt"));
    click("Button16");
    QCOMPARE(itemTexts(files2), (QStringList{"cases.ccb", "notes.txt"}));
    QVERIFY(clickItem(files2, "cases.ccb"));
    click("Button5");
    click("Button13");
    // "<" added "cases.ccb" once, then "All" added both files of the list.
    QCOMPARE(itemTexts(list2), (QStringList{"cases.ccb", "cases.ccb", "notes.txt"}));
    QVERIFY(clickItem(list2, "notes.txt"));
    click("Button4");
    QCOMPARE(itemTexts(list2), (QStringList{"cases.ccb", "cases.ccb"}));
    click("Button6");
    QCOMPARE(list2->count(), 0);
  }

  void numberFieldsOfTheSettings() {
    window()->show();
    auto* edit1 = find<QLineEdit>("Edit1");
    edit1->setText(QStringLiteral("250"));
    emit edit1->editingFinished();
    // A count of 250 is cut to 100 once editing finishes. 7 is within range and stays.
    QCOMPARE(edit1->text(), QStringLiteral("100"));
    edit1->setText(QStringLiteral("7"));
    emit edit1->editingFinished();
    QCOMPARE(edit1->text(), QStringLiteral("7"));
    // Max Profund takes digits only.
    auto* edit4 = find<QLineEdit>("Edit4");
    edit4->clear();
    QTest::keyClicks(edit4, QStringLiteral("1a2-"));
    // Non-digits are dropped as they are typed, so "1a2-" leaves "12".
    QCOMPARE(edit4->text(), QStringLiteral("12"));
    // What a command reads.
    find<RadioGroup>("RadioGroup1")->setItemIndex(2);
    find<RadioGroup>("RadioGroup2")->setItemIndex(1);
    find<QRadioButton>("RadioButton2")->setChecked(true);
    find<QCheckBox>("CheckBox2")->setChecked(true);
    find<QLineEdit>("Edit3")->setText(QStringLiteral("res"));
    setLists({"two.pddl"}, {"cases.ccb"});
    // settings() reads the controls at the moment of the call. Radio index 2 is Only CBP and index
    // 1 is SNN. Counts stay text, and the folders are canonical.
    const BatchSettings s = window()->settings();
    QCOMPARE(s.type, PlanningType::OnlyCbp);
    QCOMPARE(s.similarity, SimilarityRule::Snn);
    QVERIFY(s.footprintCases && s.applySquire);
    QCOMPARE(s.retrievedCases, std::string("7"));
    QCOMPARE(s.maxProfund, std::string("12"));
    QCOMPARE(s.resultName, std::string("res"));
    QCOMPARE(s.problems, std::vector<std::string>{"two.pddl"});
    QCOMPARE(s.caseBases, std::vector<std::string>{"cases.ccb"});
    QCOMPARE(s.problemFolder, fs::weakly_canonical(problems()));
    QCOMPARE(s.outputFolder, fs::weakly_canonical(out()));
  }

  void helpLabelsOpenTheirHelpFiles() {
    folder->copyHelp();
    window()->show();
    QTest::mouseClick(find<QLabel>("Label62"), Qt::LeftButton);
    QTRY_VERIFY(form->helpWindow()->isVisible());
    QVERIFY(form->helpWindow()->view()->toPlainText().contains(QStringLiteral("START")));
    form->helpWindow()->hide();
    report()->show();
    QTest::mouseClick(find<QLabel>("HelpLabel", report()), Qt::LeftButton);
    QTRY_VERIFY(form->helpWindow()->isVisible());
    QVERIFY(form->helpWindow()->view()->toPlainText().contains(QStringLiteral("Save to File")));
    // Neither help label led to an error message.
    QVERIFY(messages.shown.empty());
  }

  // START and THESIS TESTS write, apart from the measured times, the files that
  // `quorvel batch` writes for the same settings.
  void commandsWriteTheFilesOfTheCommandLine_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("squire");
    QTest::addColumn<QStringList>("cli");
    QTest::newRow("START generative with SQUIRE")
        << "Button7" << 0 << 0 << true << QStringList{"--squire", "--result", "res"};
    QTest::newRow("START only CBP, SNN")
        << "Button7" << 2 << 1 << false << QStringList{"--type", "cbp", "--rule", "SNN", "--result", "res"};
    QTest::newRow("THESIS TESTS") << "Button11" << 0 << 0 << false << QStringList{"--thesis"};
  }
  void commandsWriteTheFilesOfTheCommandLine() {
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(int, rule);
    QFETCH(bool, squire);
    QFETCH(QStringList, cli);
    window()->show();
    setLists({"two.pddl", "glued.pddl"}, {"cases.ccb", "cases.ccb"});
    find<RadioGroup>("RadioGroup1")->setItemIndex(type);
    find<RadioGroup>("RadioGroup2")->setItemIndex(rule);
    find<QCheckBox>("CheckBox2")->setChecked(squire);
    find<QLineEdit>("Edit3")->setText(QStringLiteral("res"));
    QVERIFY(runAndWait(button.toLatin1().constData()));
    // The thesis button reports its own message and files, so the checks split on it.
    const bool thesis = button == QLatin1String("Button11");
    if (thesis) {
      QVERIFY(messages.saw(std::string(kThesisDone) + "\rThe results were saved in " +
                           (fs::weakly_canonical(out()) / "SolutionTestADG.txt").string()));
    } else {
      QVERIFY(messages.saw(kBatchDone));
      // The result name gets ".txt" added once START has run.
      QCOMPARE(find<QLineEdit>("Edit3")->text(), QStringLiteral("res.txt"));
    }
    // The panel is hidden and the lists have no selection.
    QVERIFY(find<QWidget>("Panel1")->isHidden());
    QVERIFY(find<QListWidget>("ListBox1")->selectedItems().isEmpty());
    QVERIFY(find<QListWidget>("ListBox2")->selectedItems().isEmpty());
    // START and THESIS TESTS leave batch mode on, unlike the comparisons.
    QVERIFY(form->workspace().results.batchMode);

    // The CLI writes into its own folder, so the two sets of files can be compared name by name.
    const fs::path cliOut = folder->path() / "cli";
    QStringList args{QStringLiteral("batch"),
                     QString::fromStdString((folder->path() / "DOMAINS" / "glued.pddl").string()),
                     QStringLiteral("--problems"),
                     QString::fromStdString((problems() / "two.pddl").string()),
                     QString::fromStdString((problems() / "glued.pddl").string()),
                     QStringLiteral("--casebases"),
                     QString::fromStdString((caseBases() / "cases.ccb").string()),
                     QString::fromStdString((caseBases() / "cases.ccb").string()),
                     QStringLiteral("--out"),
                     QString::fromStdString(cliOut.string())};
    args += cli;
    QCOMPARE(runCli(args), 0);

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out())) names.push_back(e.path().filename().string());
    std::vector<std::string> cliNames;
    for (const auto& e : fs::directory_iterator(cliOut)) cliNames.push_back(e.path().filename().string());
    // Directory order is unspecified, so both name lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::sort(cliNames.begin(), cliNames.end());
    QCOMPARE(names, cliNames);
    const std::vector<std::string> expected =
        thesis ? std::vector<std::string>{"SolutionTestADG.txt"}
               : std::vector<std::string>{"batch.txt",    "res.txt",          "results.csv",
                                          "results.json", "solutfile001.txt", "solutfile002.txt"};
    QCOMPARE(names, expected);
    for (const std::string& name : names) {
      // results.json is not compared.
      if (name == kResultsJson) continue;
      const std::string mine = readFile(out() / name), theirs = readFile(cliOut / name);
      // The CSV is compared with its measured columns blanked. Other files are compared with times
      // masked.
      if (name == kResultsCsv)
        QCOMPARE(csvWithoutTimes(mine), csvWithoutTimes(theirs));
      else
        QCOMPARE(withoutTimes(name, mine), withoutTimes(name, theirs));
    }
    // A second THESIS TESTS keeps the first report.
    if (thesis) {
      QVERIFY(runAndWait("Button11"));
      // The second report gets "I" added to its name, so the first is kept.
      QVERIFY(fs::exists(out() / "SolutionTestADGI.txt"));
    }
  }

  void cancelStopsTheBatchAfterTheRunningTest() {
    window()->show();
    QStringList many;
    // Sixty tests keep the batch running long enough for Cancel to arrive during it.
    for (int i = 0; i < 60; ++i) many << QStringLiteral("two.pddl");
    // With the default generative type, no case bases are listed.
    setLists(many, {});
    click("Button7");
    QVERIFY(form->commandRunner()->busy());
    // While the runner is busy, START is disabled and the run strip with Cancel is shown.
    QVERIFY(!find<QPushButton>("Button7")->isEnabled());
    QVERIFY(find<QWidget>("runStrip")->isVisible());
    click("cancelButton");
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(find<QPushButton>("Button7")->isEnabled());
    QVERIFY(!find<QWidget>("runStrip")->isVisible());
    // The result file says after which test, and so does the message; only the tests
    // done have their solution files.
    const std::string result = readFile(out() / "Results.txt");
    const std::size_t at = result.find("Batch stopped by the user");
    QVERIFY2(at != std::string::npos, result.c_str());
    int done = 0;
    while (fs::exists(out() / solutionFileName(done + 1))) ++done;
    QVERIFY(done < 60);
    // Results.txt ends with the stop line for that count, followed by a newline.
    QCOMPARE(result.substr(at), stoppedLine(done, 60) + "\n");
    QVERIFY(messages.saw(stoppedLine(done, 60) + ". See the solution files !"));
  }

  void generativeVsCbpShowsTableAInTheReport() {
    window()->show();
    // The loaders as a user left them; the comparison resets their masks.
    find<QLineEdit>("Edit4", form->loadProbDialog())->setText(QStringLiteral("*.txt"));
    find<QLineEdit>("Edit5", form->loadCaseBaseDialog())->setText(QStringLiteral("*.txt"));
    form->openPlanningPanel();
    // The planning panel is opened so the check can show that the comparison closes it.
    QVERIFY(!form->findChild<QWidget*>(QStringLiteral("Panel15"))->isHidden());
    setLists({"two.pddl", "glued.pddl"}, {"cases.ccb", "cases.ccb"});
    QVERIFY(runAndWait("Button9"));
    QTRY_VERIFY(report()->isVisible());
    auto* rich = find<QTextEdit>("RichEdit1", report());
    const QStringList lines = rich->toPlainText().split(QLatin1Char('\n'));
    // Two pairs give five lines: the title, two headers and two rows.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Searching ALL CASES - 5 Case(s) retrieved"));
    QCOMPARE(lines[1], QString::fromStdString(tableAHeader1()));
    QCOMPARE(lines[2], QString::fromStdString(tableAHeader2()));
    QVERIFY(lines[3].startsWith(QStringLiteral("| two.pddl")));
    QVERIFY(lines[4].startsWith(QStringLiteral("| glued.pddl")));
    // Title and first header bold; the second header and the rows underlined.
    QTextBlock block = rich->document()->begin();
    for (int k = 0; k < 5; ++k, block = block.next()) {
      // The first fragment of each block carries that line's format.
      const QTextCharFormat f = block.begin().fragment().charFormat();
      QCOMPARE(f.fontWeight() == QFont::Bold, k < 2);
      QCOMPARE(f.fontUnderline(), k >= 2);
    }
    // The command's end: batch mode off, the planning panel closed, the loaders
    // pointing at the batch's folders with their masks reset.
    QVERIFY(!form->workspace().results.batchMode);
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("Panel15"))->isHidden());
    QCOMPARE(find<QLineEdit>("Edit4", form->loadProbDialog())->text(), QStringLiteral("*.pddl"));
    QCOMPARE(find<QLineEdit>("Edit5", form->loadCaseBaseDialog())->text(), QStringLiteral("*.ccb"));
    QCOMPARE(form->loadCaseBaseDialog()->browser()->folder(), fs::weakly_canonical(caseBases()));

    // "Save to File" never replaces a report: with 1 and 2 taken it writes 3.
    std::ofstream(out() / "CompResults_1.rtf") << "one";
    std::ofstream(out() / "CompResults_2.rtf") << "two";
    messages.shown.clear();
    click("Button4", report());
    // The saved path is canonical, as the message prints it.
    const fs::path third = fs::weakly_canonical(out()) / "CompResults_3.rtf";
    QCOMPARE(messages.shown, std::vector<std::string>{"The results were saved in:\r" + third.string()});
    QCOMPARE(readFile(out() / "CompResults_1.rtf"), std::string("one"));
    QCOMPARE(readFile(third), report()->report().richText());
    QVERIFY(readFile(third).find("Searching ALL CASES - 5 Case(s) retrieved") != std::string::npos);

    // PRINT, on a PDF printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString((out() / "report.pdf").string());
    printer.setOutputFileName(pdf);
    report()->printReport(printer);
    QCOMPARE(printer.docName(), QStringLiteral("teste"));
    const std::string printed = readFile(pdf.toStdString());
    QVERIFY(printed.rfind("%PDF", 0) == 0);
    // Size over 1000 bytes shows that the page content was written, not only a header.
    QVERIFY(printed.size() > 1000);
    // The document's title, as the PDF's information dictionary holds it (UTF-16).
    const std::string title("/Title (\xFE\xFF\0t\0e\0s\0t\0e)", 21);
    QVERIFY(printed.find(title) != std::string::npos);

    // "Pictures": the time and the steps, generative against case-based, per problem.
    click("PicturesButton", report());
    auto* pictures = report()->findChild<PictureDialog*>(QStringLiteral("comparisonPictures"));
    QVERIFY(pictures);
    // Two tabs, one for time and one for steps.
    QCOMPARE(pictures->tabs()->count(), 2);
    auto* view = pictures->findChild<QChartView*>(QStringLiteral("comparisonStepsChart"));
    QVERIFY(view);
    auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().first());
    QVERIFY(bars);
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("Generative"));
    QCOMPARE(bars->barSets()[1]->label(), QStringLiteral("Case-based"));
    // two.pddl: 2 steps either way; glued.pddl has no plan.
    QCOMPARE(bars->barSets()[0]->at(0), 2.0);
    // A problem with no plan is drawn as a zero bar.
    QCOMPARE(bars->barSets()[0]->at(1), 0.0);
    pictures->close();
  }

  void ruleComparisonShowsTableB() {
    window()->show();
    find<QRadioButton>("RadioButton2")->setChecked(true);
    setLists({"two.pddl"}, {"cases.ccb"});
    QVERIFY(runAndWait("Button10"));
    QTRY_VERIFY(report()->isVisible());
    const QStringList lines = find<QTextEdit>("RichEdit1", report())->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    // The footprint-cases choice selects this title.
    QCOMPARE(lines[0], QStringLiteral("USING FOOTPRINT CASES AND RELATED SETS - 5 Case(s) retrieved"));
    QCOMPARE(lines[2], QString::fromStdString(tableBHeader2()));
    QVERIFY(lines[3].startsWith(QStringLiteral("| two.pddl")));
    // The case-base cell is 27 columns wide: the 10 characters of "|cases.ccb" and 17 blanks
    // before the closing bar.
    QVERIFY(lines[3].endsWith(QStringLiteral("|cases.ccb") + QString(118 - 92 - 9, QLatin1Char(' ')) + "|"));
    // showPictures returns the dialog it opens, or null when there is nothing to draw.
    PictureDialog* pictures = report()->showPictures();
    QVERIFY(pictures);
    auto* view = pictures->findChild<QChartView*>(QStringLiteral("comparisonTimeChart"));
    auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().first());
    QCOMPARE(bars->count(), 3);
    QCOMPARE(bars->barSets()[2]->label(), QStringLiteral("FootPrint Prodigy"));
    // One problem gives one value per bar set.
    QCOMPARE(bars->barSets()[0]->count(), 1);
    pictures->close();
  }

  // A comparison stopped by Cancel shows the pairs done and a line saying where.
  void cancelledComparisonShowsThePairsDone() {
    window()->show();
    QStringList problemsList, caseBaseList;
    for (int i = 0; i < 60; ++i) {
      problemsList << QStringLiteral("two.pddl");
      caseBaseList << QStringLiteral("cases.ccb");
    }
    setLists(problemsList, caseBaseList);
    click("Button9");
    // Cancel is clicked at once, while the first of sixty pairs is still running.
    click("cancelButton");
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QTRY_VERIFY(report()->isVisible());
    const QStringList lines = find<QTextEdit>("RichEdit1", report())->toPlainText().split(QLatin1Char('\n'));
    const int done = static_cast<int>(lines.size()) - 4;  // title, two headers, the closing line
    QVERIFY(done >= 0 && done < 60);
    // The closing line names how many pairs were done, out of 60.
    QCOMPARE(lines.last(), QString::fromStdString(stoppedLine(done, 60)));
  }

  void comparisonsRefuseListsOfDifferentLength() {
    window()->show();
    setLists({"two.pddl", "glued.pddl"}, {"cases.ccb"});
    for (const char* button : {"Button9", "Button10"}) {
      messages.shown.clear();
      // The command still ends normally, so the wait succeeds. It only shows the refusal.
      QVERIFY(runAndWait(button));
      QCOMPARE(messages.shown, std::vector<std::string>{kListsDiffer});
      QVERIFY(!report()->isVisible());
    }
    // Nothing to draw before a table.
    messages.shown.clear();
    // No table has been shown, so there are no pictures. One message is shown instead.
    QVERIFY(!report()->showPictures());
    QCOMPARE(messages.shown.size(), std::size_t(1));
  }
};

QTEST_MAIN(BatchWindowsTest)
#include "batch_windows_test.moc"
