// The main window: start-up state, the activation refresh with its deferred work,
// command availability, the domain features, help and the history report.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include "command_picture.h"
#include "file_browser.h"
#include "gui_fixture.h"
#include "help_window.h"
#include "load_domain.h"
#include "load_prob.h"
#include "main_form.h"
#include "numeric_edit.h"
#include "shell/workspace.h"
#include "status_light.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::overlappingControls;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

namespace {

// The colour the tests compare for labels is the palette's WindowText role.
QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Clicks the item with `text` in a list, as a user would.
bool clickItem(QListWidget* list, const QString& text) {
  // Uses the first exact match; scrolling first brings the item into the viewport so its
  // rectangle's centre can be clicked. Returns false when the text is absent so callers can
  // QVERIFY it.
  const auto items = list->findItems(text, Qt::MatchExactly);
  if (items.isEmpty()) return false;
  list->scrollToItem(items.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
  return true;
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolder> folderOwner;  // a fresh program folder for every test
  ProgramFolder* folder = nullptr;
  RecordingMessages messages;
  std::unique_ptr<MainWindow> form;

  template <class T>
  T* find(const char* name, QObject* in = nullptr) {
    T* w = (in ? in : form.get())->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  CommandPictureWidget* picture(const char* name) { return find<CommandPictureWidget>(name); }
  bool enabled(const char* name) { return find<QPushButton>(name)->isEnabled(); }

  // Loads the blocks domain through its dialog and closes it.
  void loadDomain() {
    // Button11 opens the domain dialog; clicking the file reads it (Edit1 shows BLOCKS) and
    // Button2 loads it and closes the dialog. A failing QVERIFY or QCOMPARE here returns from this
    // helper only, not from the calling test.
    QTest::mouseClick(find<QPushButton>("Button11"), Qt::LeftButton);
    LoadDomainDialog* dialog = form->loadDomainDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(clickItem(find<QListWidget>("FileListBox1", dialog), "blocks.pddl"));
    QCOMPARE(find<QLineEdit>("Edit1", dialog)->text(), QStringLiteral("BLOCKS"));
    QTest::mouseClick(find<QPushButton>("Button2", dialog), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
  }
  void loadProblem() {
    // Button26 opens the problem dialog; clicking blocks-3.pddl reads it and Button1 loads it and
    // closes the dialog.
    QTest::mouseClick(find<QPushButton>("Button26"), Qt::LeftButton);
    LoadProblemDialog* dialog = form->loadProbDialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(clickItem(find<QListWidget>("FileListBox1", dialog), "blocks-3.pddl"));
    QTest::mouseClick(find<QPushButton>("Button1", dialog), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
  }

 private slots:
  void init() {
    messages = RecordingMessages{};
    folderOwner = std::make_unique<ProgramFolder>();
    folder = folderOwner.get();
    folder->copyHelp();
    MainFormOptions options;
    options.programFolder = folder->path();
    form = std::make_unique<MainWindow>(messages, options);
    form->show();
    // The window must be exposed before the tests click controls or check visibility.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    form.reset();
    folderOwner.reset();
  }

  void startUpShowsOnlyTheStatusPanel() {
    // The title ends in a blank.
    QCOMPARE(form->windowTitle(), QStringLiteral("Case-Based Planning "));
    QVERIFY(find<QWidget>("Panel23")->isVisible());
    // Every panel but the status panel Panel23 starts hidden; the panel's name is the failure
    // message.
    for (const char* panel : {"Panel15", "PState", "PStateS", "PHist", "Panel17", "Panel2", "Panel1",
                              "Panel19", "Panel18", "SIGN"})
      QVERIFY2(!find<QWidget>(panel)->isVisible(), panel);
    QVERIFY(!form->loadDomainDialog()->isVisible());
    QVERIFY(!form->loadProbDialog()->isVisible());
    QVERIFY(!form->helpWindow()->isVisible());
    QCOMPARE(find<QLabel>("StatDoLabel")->text(), QStringLiteral("No Domain Loaded"));
    QCOMPARE(find<StatusLight>("LuzDomain")->brushColour(), QColor(0, 128, 0));
  }

  void atStartOnlyDomainAndRelationLoadAct() {
    // The refresh is called directly here and its deferred work waited for before availability is
    // checked.
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(enabled("Button11"));
    QVERIFY(enabled("Button43"));
    // Before a domain is loaded every one of these buttons is disabled.
    for (const char* b : {"Button26", "Button19", "Button48", "Button41", "Button7", "Button1", "Button53"})
      QVERIFY2(!enabled(b), b);
    for (const char* p : {"Image4", "Image1", "Image3"}) {
      QVERIFY2(!picture(p)->isAvailable(), p);
      // An unavailable picture shows the forbidden cursor, and its caption label is red.
      QCOMPARE(picture(p)->cursor().shape(), Qt::ForbiddenCursor);
    }
    for (const char* l : {"Label100", "Label98", "Label99"})
      QCOMPARE(textColour(find<QLabel>(l)), QColor(255, 0, 0));
    // A click on an unavailable picture does nothing.
    QTest::mouseClick(picture("Image4"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("Panel15")->isVisible());
    QTest::mouseClick(picture("Image3"), Qt::LeftButton);
    QVERIFY(messages.shown.empty());
    // The memory report.
    auto* alpred = find<QListWidget>("Alpred");
    // The memory report has nine lines: its title first and the memory load last.
    QCOMPARE(alpred->count(), 9);
    QCOMPARE(alpred->item(0)->text(), QStringLiteral("MEMORY REPORT"));
    QVERIFY(alpred->item(8)->text().startsWith(QStringLiteral("Memory Load : ")));
  }

  void activationRunsTheRefresh() {
    // The window system's activation, not a direct call.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(find<QListWidget>("Alpred")->count(), 9);
  }

  void domainThenProblem() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    loadDomain();
    // The status row changes with the load; availability with the next activation.
    QCOMPARE(find<QLabel>("StatDoLabel")->text(), QStringLiteral("BLOCKS"));
    QCOMPARE(textColour(find<QLabel>("StatDoLabel")), QColor(0, 0, 255));
    // The domain light turns from (0, 128, 0) to (0, 255, 0) once a domain is loaded.
    QCOMPARE(find<StatusLight>("LuzDomain")->brushColour(), QColor(0, 255, 0));
    QTRY_VERIFY(picture("Image3")->isAvailable());
    QCOMPARE(textColour(find<QLabel>("Label99")), QColor(255, 255, 0));
    QVERIFY(enabled("Button26"));
    QVERIFY(!picture("Image4")->isAvailable());
    QCOMPARE(textColour(find<QLabel>("Label100")), QColor(255, 0, 0));
    QVERIFY(!picture("Image1")->isAvailable());
    // The title becomes "Seeding Program : " followed by the domain file's path.
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("Seeding Program : ")));
    QVERIFY(form->windowTitle().endsWith(QStringLiteral("blocks.pddl")));
    QCOMPARE(find<QListWidget>("ActList")->count(), 4);
    QCOMPARE(find<QListWidget>("ActList")->item(0)->text(), QStringLiteral("PICK-UP"));
    QCOMPARE(find<QListWidget>("PredList")->item(0)->text(), QStringLiteral("on/2"));
    QCOMPARE(find<QComboBox>("GroupList")->itemText(0), QStringLiteral("untyped"));
    // The problem dialog now stands in the domain's problems folder->
    QCOMPARE(form->loadProbDialog()->browser()->folder(), folder->path() / "PROBLEMS" / "BLOCKS");

    // Record whether the sign is really on screen while preprocessing runs.
    bool signVisibleDuringRun = false;
    // The workspace's sign callback is wrapped: the original still runs, so the sign is really
    // shown, and the SIGN panel's visibility is sampled when it is turned on.
    auto original = form->workspace().preprocessingSign;
    form->workspace().preprocessingSign = [&](bool on) {
      original(on);
      if (on) signVisibleDuringRun = find<QWidget>("SIGN")->isVisible();
    };
    loadProblem();
    QTRY_VERIFY(picture("Image4")->isAvailable());
    // The sign is shown once during the run and hidden after it.
    QCOMPARE(form->preprocessingSignShows(), 1);
    QVERIFY(signVisibleDuringRun);
    QVERIFY(!find<QWidget>("SIGN")->isVisible());
    const QString report = find<QPlainTextEdit>("memo12")->toPlainText();
    QVERIFY(report.startsWith(QStringLiteral("PreProcessing REPORT")));
    // on 6, ontable 3, clear 3, handempty 1, holding 3; pick-up 3, put-down 3, stack 6, unstack 6.
    QVERIFY2(report.contains(QStringLiteral("Predicates: 16  -  Actions: 18")), qPrintable(report));
    QCOMPARE(textColour(find<QLabel>("Label100")), QColor(255, 255, 0));
    QVERIFY(enabled("Button19"));
    QCOMPARE(find<QLabel>("StatProblemLabel")->text(), QStringLiteral("blocks-3.pddl"));
    // D0 shows the six init facts of the problem and MF its two goal facts.
    QCOMPARE(find<QPlainTextEdit>("D0")->toPlainText().split('\n').size(), 6);
    QCOMPARE(find<QPlainTextEdit>("MF")->toPlainText(), QStringLiteral("on(a,b)\non(b,c)"));

    // Another activation does not preprocess again.
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(form->preprocessingSignShows(), 1);

    // Planning opens the execution panel with the problem panel.
    QTest::mouseClick(picture("Image4"), Qt::LeftButton);
    QVERIFY(find<QWidget>("Panel15")->isVisible());
    QVERIFY(find<QWidget>("PState")->isVisible());
    QVERIFY(find<QWidget>("PStateS")->isVisible());
    QCOMPARE(find<QLabel>("ProbName")->text(), QStringLiteral("blocks-3.pddl"));
    QTest::mouseClick(find<QPushButton>("Button30"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("Panel15")->isVisible());
    QVERIFY(!find<QWidget>("PState")->isVisible());
  }

  void domainNameWithBlanksUsesUnderscoreFolders() {
    // The typed domain's name holds a blank: the status label shows the blank, while the problems
    // folder uses an underscore in its place.
    folder->write("DOMAINS/world.pddl", quorvel::testing::kTypedDomain);
    std::filesystem::create_directories(folder->path() / "PROBLEMS" / "MY_WORLD");
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "world.pddl", {}));
    QCOMPARE(find<QLabel>("StatDoLabel")->text(), QStringLiteral("MY WORLD"));
    QCOMPARE(form->loadProbDialog()->browser()->folder(), folder->path() / "PROBLEMS" / "MY_WORLD");
  }

  void domainFeatures() {
    folder->write("DOMAINS/world.pddl", quorvel::testing::kTypedDomain);
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "world.pddl", {}));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    // Button2 opens Panel1, whose group list names each type as G<n>: TYPE after "[none]".
    QTest::mouseClick(find<QPushButton>("Button2"), Qt::LeftButton);
    QVERIFY(find<QWidget>("Panel1")->isVisible());
    auto* groups = find<QComboBox>("GroupList");
    QStringList items;
    for (int i = 0; i < groups->count(); ++i) items << groups->itemText(i);
    QCOMPARE(items, (QStringList{"[none]", "G1: VEHICLE", "G2: TRUCK", "G3: PLANE", "G4: PACKAGE"}));

    // A type without objects lists its leaf types in silver.
    groups->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which only user interaction sends, so the
    // signal is emitted by hand.
    emit groups->activated(1);
    QVERIFY(find<QWidget>("Panel19")->isVisible());
    QCOMPARE(find<QLabel>("Label68")->text(), QStringLiteral("VEHICLE"));
    QCOMPARE(find<QPlainTextEdit>("Memo5")->toPlainText(), QStringLiteral("TRUCK\nPLANE"));
    // The leaf types of a type without objects are drawn in silver (192, 192, 192); objects in the
    // next test are black.
    QCOMPARE(find<QPlainTextEdit>("Memo5")->palette().color(QPalette::Text), QColor(192, 192, 192));
    QTest::mouseClick(find<QPushButton>("Button40"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("Panel19")->isVisible());

    // A click on an action shows the loaded schema and puts the group list back.
    QVERIFY(clickItem(find<QListWidget>("ActList"), "UNLOAD"));
    QCOMPARE(messages.shown.size(), 1u);
    QVERIFY(messages.shown[0].rfind("ACTION :", 0) == 0);
    QVERIFY(messages.shown[0].find("UNLOAD") != std::string::npos);
    QCOMPARE(groups->currentIndex(), 0);

    // "[none]" closes the history and problem panels.
    find<QWidget>("PHist")->show();
    emit groups->activated(0);
    QVERIFY(!find<QWidget>("PHist")->isVisible());
    QVERIFY(!find<QWidget>("Panel19")->isVisible());
  }

  void objectGroupOfAnUntypedDomain() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-3.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    auto* groups = find<QComboBox>("GroupList");
    // In an untyped domain entry 1 is OBJECTS, listing the problem's objects a, b and c in black;
    // entry 0 shows Panel19 with an empty list.
    emit groups->activated(1);
    QCOMPARE(find<QLabel>("Label68")->text(), QStringLiteral("OBJECTS"));
    QCOMPARE(find<QPlainTextEdit>("Memo5")->toPlainText(), QStringLiteral("a\nb\nc"));
    QCOMPARE(find<QPlainTextEdit>("Memo5")->palette().color(QPalette::Text), QColor(0, 0, 0));
    // "untyped" names no type: an empty group.
    emit groups->activated(0);
    QVERIFY(find<QWidget>("Panel19")->isVisible());
    QCOMPARE(find<QPlainTextEdit>("Memo5")->toPlainText(), QString());
  }

  void menuLabelsOpenAndCloseTheirPanels() {
    // Label47 opens Planning Setup (Panel17) and Button25 closes it.
    QTest::mouseClick(find<QLabel>("Label47"), Qt::LeftButton);
    QVERIFY(find<QWidget>("Panel17")->isVisible());
    // Planning Setup is as tall as its rows need: none is squeezed (the window is
    // taller than the panel).
    auto* setup = find<QWidget>("Panel17");
    // The 24 pixel margin shows the window has room to spare, so a panel shorter than its size
    // hint would be squeezed.
    QVERIFY(form->height() > setup->sizeHint().height() + 24);
    QVERIFY(setup->height() >= setup->sizeHint().height());
    QTest::mouseClick(find<QPushButton>("Button25"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("Panel17")->isVisible());
    // Label2 opens Panel2 and the button Panel3 closes it; Button4 hides the status panel and
    // Label48 shows it again.
    QTest::mouseClick(find<QLabel>("Label2"), Qt::LeftButton);
    QVERIFY(find<QWidget>("Panel2")->isVisible());
    QTest::mouseClick(find<QPushButton>("Panel3"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("Panel2")->isVisible());
    QTest::mouseClick(find<QPushButton>("Button4"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("Panel23")->isVisible());
    QTest::mouseClick(find<QLabel>("Label48"), Qt::LeftButton);
    QVERIFY(find<QWidget>("Panel23")->isVisible());
  }

  void helpFilesOpenInTheHelpWindow_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // Each row pairs a help file with the text its first block must hold.
    QTest::newRow("general") << "General.rtf"
                             << "Quorvel - Getting Started";
    QTest::newRow("setup") << "Plansetup.rtf"
                           << "Planning Setup";
    QTest::newRow("planning") << "Planning.rtf"
                              << "Planning Execution";
    QTest::newRow("seeding") << "Seeding.rtf"
                             << "Case-Base Seeding";
    QTest::newRow("relation") << "Relation.rtf"
                              << "Predicate Relations";
    QTest::newRow("batch") << "BatchTest.rtf"
                           << "Batch Tests";
    QTest::newRow("build") << "BuildCaseBase.rtf"
                           << "Building a Case Base from Problems";
  }
  void helpFilesOpenInTheHelpWindow() {
    QFETCH(QString, file);
    QFETCH(QString, title);
    // showHelp() returns true once the file is opened in the help window.
    QVERIFY(form->showHelp(file));
    HelpWindow* help = form->helpWindow();
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Help Window"));
    QVERIFY(help->view()->isReadOnly());
    const QTextDocument* doc = help->view()->document();
    QCOMPARE(doc->firstBlock().text(), title);
    // The title may be bold through either the block's char format or its first fragment; either
    // passes.
    QVERIFY(doc->firstBlock().charFormat().fontWeight() >= QFont::Bold ||
            doc->firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    // More than ten blocks shows that more than the title was read.
    QVERIFY(doc->blockCount() > 10);
    QVERIFY(messages.shown.empty());
  }

  void helpLabelOpensGeneralHelp() {
    QTest::mouseClick(find<QLabel>("Label46"), Qt::LeftButton);
    QVERIFY(form->helpWindow()->isVisible());
    QCOMPARE(form->helpWindow()->view()->document()->firstBlock().text(),
             QStringLiteral("Quorvel - Getting Started"));
  }

  void missingHelpFileGivesAnErrorAndNoWindow() {
    // With the file removed, showHelp() returns false, the window stays hidden and one message
    // names the file.
    std::filesystem::remove(folder->path() / "HELP" / "Planning.rtf");
    QVERIFY(!form->showHelp(QStringLiteral("Planning.rtf")));
    QVERIFY(!form->helpWindow()->isVisible());
    QCOMPARE(messages.shown.size(), 1u);
    QVERIFY(messages.shown[0].find("Cannot open file") != std::string::npos);
    QVERIFY(messages.shown[0].find("Planning.rtf") != std::string::npos);
  }

  void historyReportPrintsAndClears() {
    // Each hist() call adds one line to the Hist report.
    form->workspace().ports.trace.hist("first line");
    form->workspace().ports.trace.hist("second line");
    auto* hist = find<QTextEdit>("Hist");
    QCOMPARE(hist->toPlainText(), QStringLiteral("first line\nsecond line"));

    QTemporaryDir out;
    // PDF output into a temporary folder means no printer is needed; printHist names the document
    // and the file must not be empty.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("hist.pdf")));
    form->printHist(printer);
    QCOMPARE(printer.docName(), QStringLiteral("Hist Report"));
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("hist.pdf"))).size() > 0);

    // PHist is shown by hand; Button46 clears the report and Button6 closes the panel.
    find<QWidget>("PHist")->show();
    QTest::mouseClick(find<QPushButton>("Button46"), Qt::LeftButton);
    QVERIFY(hist->toPlainText().isEmpty());
    QTest::mouseClick(find<QPushButton>("Button6"), Qt::LeftButton);
    QVERIFY(!find<QWidget>("PHist")->isVisible());
  }

  // Every panel of the desk, shown on its own with a problem loaded, draws each of
  // its controls whole (the planning panel's test does the same at a larger font).
  void noPanelDrawsOneControlOverAnother() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    loadDomain();
    // The problem button is enabled only after the refresh that follows the domain load, so it is
    // awaited before loadProblem().
    QTRY_VERIFY(enabled("Button26"));
    loadProblem();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QStringList faults;
    for (const char* name : {"Panel23", "Panel15", "PState", "PHist", "Panel17", "Panel20", "Panel5",
                             "Panel2", "Panel1", "Panel19", "Panel18", "Panel24"}) {
      auto* panel = find<QWidget>(name);
      QVERIFY2(panel != nullptr, name);
      // Each panel is shown and raised on its own, checked once events are processed, and then put
      // back to its earlier visibility so the next panel is checked alone too.
      const bool wasVisible = panel->isVisible();
      panel->show();
      panel->raise();
      QTest::qWait(0);  // let the layouts settle
      // Each overlapping pair is collected with its panel's name, so a single failure at the end
      // lists every fault of every panel.
      for (const QString& pair : overlappingControls(panel))
        faults << QString::fromLatin1(name) + QStringLiteral(": ") + pair;
      // QUORVEL_SCREENSHOTS=DIR keeps a picture of every panel for a look by eye.
      if (const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS"); !dir.isEmpty())
        panel->grab().save(dir + QStringLiteral("/%1.png").arg(QString::fromLatin1(name)));
      panel->setVisible(wasVisible);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
  }

  void numericEditTakesDigitsOnly() {
    QLineEdit edit;
    // Typed keys that are not digits are dropped: "1a2 -3.x" leaves "123".
    makeNumeric(&edit);
    QTest::keyClicks(&edit, QStringLiteral("1a2 -3.x"));
    QCOMPARE(edit.text(), QStringLiteral("123"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    // Pasted text that is not all digits is refused as a whole.
    edit.clear();
    // Inserted text with any non-digit is refused whole, while an all-digit insert is taken.
    edit.insert(QStringLiteral("12ab"));
    QCOMPARE(edit.text(), QString());
    edit.insert(QStringLiteral("4711"));
    QCOMPARE(edit.text(), QStringLiteral("4711"));
  }

  void savePanelNeedsAName() {
    // The relation save panel, opened as its button would.
    form->workspace().relation = RelationSlot{RelationState::Loaded, "rel.rsd"};
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(enabled("Button41"));
    QTest::mouseClick(find<QPushButton>("Button41"), Qt::LeftButton);
    auto* panel = find<QWidget>("Panel18");
    QVERIFY(panel->isVisible());
    QCOMPARE(find<QLabel>("Label58")->text(), QStringLiteral("Save Relation as"));
    QCOMPARE(find<QLineEdit>("Edit20")->text(), QStringLiteral("rel.rsd"));
    // The save panel for a relation hides CheckBox12 and starts with the relation's file name.
    QVERIFY(!find<QWidget>("CheckBox12")->isVisible());
    find<QLineEdit>("Edit20")->clear();
    // Saving with an empty name gives one message and leaves the panel open; the command work is
    // waited for before the check.
    QTest::mouseClick(find<QPushButton>("Button42"), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.shown, std::vector<std::string>{"There is no file name"});
    QVERIFY(panel->isVisible());
    // Button36 closes the save panel.
    QTest::mouseClick(find<QPushButton>("Button36"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
  }
};

QTEST_MAIN(MainFormTest)
#include "tst_main_form.moc"
