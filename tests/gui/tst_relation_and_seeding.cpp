// The windows of predicate relations and seeding: the relation editor (Panel5), the
// relation dialog (LoadRelationDialog), the relation row with its save panel, "Create New
// Random States" with the general progress window (ProgressWindow), the seeding setup
// panel (Panel20) and the seeding window (SeedingProgressWindow), driven by their controls' names.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>
#include <cmath>
#include <fstream>

#include "command_picture.h"
#include "file_browser.h"
#include "file_save_panel.h"
#include "gui_fixture.h"
#include "help_window.h"
#include "indicator.h"
#include "load_relation.h"
#include "main_form.h"
#include "panel_frame.h"
#include "relation_editor.h"
#include "seeding_window.h"
#include "shell/relation_commands.h"
#include "shell/workspace.h"
#include "status_light.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

namespace {

QColor textColour(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

bool clickItem(QListWidget* list, const QString& text) {
  const auto items = list->findItems(text, Qt::MatchExactly);
  if (items.isEmpty()) return false;
  list->scrollToItem(items.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
  return true;
}

// A click on the box of a check box or radio button (a wide one is not hit in its middle).
void tick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }

QStringList lines(const QPlainTextEdit* memo) {
  const QString text = memo->toPlainText();
  return text.isEmpty() ? QStringList{} : text.split(QLatin1Char('\n'));
}

QStringList fileNames(const QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A relation for the blocks of the fixture: what may hold together when a fact is
// inserted, one block held at most, and the on facts relevant for goals.
const std::string kBlocksRelation =
    "BLOCKS\r\n"
    "\r\n"
    ";on(X,Y):#on(X,_)#on(_,Y)#on(Y,X)#ontable(X)#clear(Y)#holding(X)#holding(Y)#;;clear(X):#on(_,X)#holding("
    "X)#;"
    ";ontable(X):#on(X,_)#holding(X)#;;handempty:#holding(_)#;;holding(X):#handempty#on(X,_)#on(_,X)#ontable("
    "X)#"
    "clear(X)#;\r\n"
    "\r\n"
    "\r\n"
    ";holding(X):1;\r\n"
    "\r\n"
    "\r\n"
    ";on(X,Y):1;;clear(X):0;;ontable(X):1;;handempty:0;;holding(X):0;\r\n";

}  // namespace

class RelationAndSeedingTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolder> folderOwner;
  ProgramFolder* folder = nullptr;
  RecordingMessages messages;
  FakeClock clock;
  std::unique_ptr<MainWindow> form;

  template <class T>
  T* find(const char* name, QObject* in = nullptr) {
    T* w = (in ? in : form.get())->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  QWidget* status() { return find<QWidget>("Panel23"); }
  QWidget* panel5() { return find<QWidget>("Panel5"); }
  QWidget* panel20() { return find<QWidget>("Panel20"); }
  QPlainTextEdit* memo(const char* name) { return find<QPlainTextEdit>(name, panel5()); }
  LoadRelationDialog* dialog() { return form->loadRelationDialog(); }
  SeedingProgressWindow* seedingWindow() { return form->seedingWindow(); }
  CommandPictureWidget* picture(const char* name) { return find<CommandPictureWidget>(name); }
  const std::string& section(RelationSection s) { return form->workspace().predicateRelation.section(s); }
  std::filesystem::path caseBases() { return folder->path() / "CASEBASES" / "BLOCKS"; }
  void click(const char* name, QObject* in = nullptr) {
    QTest::mouseClick(find<QPushButton>(name, in), Qt::LeftButton);
  }

  void loadBlocks() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-3.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }
  // A click on a predicate of the Domain Features panel, as a user makes it.
  void openPredicate(const char* item) {
    click("Button2", status());
    QVERIFY(clickItem(find<QListWidget>("PredList"), QString::fromLatin1(item)));
    QVERIFY(panel5()->isVisible());
  }
  // Focus into a memo, new text, and focus out to `next`: the memo's exit event.
  void editAndLeave(QPlainTextEdit* m, const QString& text, QWidget* next) {
    m->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(m->hasFocus());
    m->setPlainText(text);
    next->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!m->hasFocus());
  }
  // "Load" of the relation row, a file chosen in the dialog's list, and "OK".
  void loadRelation(const char* name) {
    click("Button43", status());
    QVERIFY(dialog()->isVisible());
    QVERIFY(clickItem(find<QListWidget>("FileListBox1", dialog()), QString::fromLatin1(name)));
    click("Button1", dialog());
    QVERIFY(!dialog()->isVisible());
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }
  void checkOccurrence(int item, bool on) {
    find<QListWidget>("onecheck", panel5())->item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }

 private slots:
  void init() {
    messages = RecordingMessages{};
    clock.now = 10 * 3600000;
    folderOwner = std::make_unique<ProgramFolder>();
    folder = folderOwner.get();
    folder->copyHelp();
    folder->write("CASEBASES/BLOCKS/blocks.rsd", kBlocksRelation);
    MainFormOptions options;
    options.programFolder = folder->path();
    options.clock = &clock;
    form = std::make_unique<MainWindow>(messages, options);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    loadBlocks();
  }
  void cleanup() {
    form.reset();
    folderOwner.reset();
  }

  void editorShowsThePredicateClicked() {
    openPredicate("on/2");
    QCOMPARE(panel5()->y(), 48);
    QCOMPARE(find<QLabel>("PredName", panel5())->text(), QStringLiteral("on(X,Y)"));
    // An untyped domain: its objects are of the type OBJECTS.
    QCOMPARE(lines(memo("Rvar")), (QStringList{"X: OBJECTS", "Y: OBJECTS"}));
    for (const char* grey : {"PPMemo", "MPMemo", "MMMemo"}) QVERIFY2(!memo(grey)->isEnabled(), grey);
    for (const char* open : {"PMMemo", "RestMemo", "Rvar"}) QVERIFY2(memo(open)->isEnabled(), open);
    auto* onecheck = find<QListWidget>("onecheck", panel5());
    QCOMPARE(fileNames(onecheck), (QStringList{"At most one", "At least one", "Fixed Predicate"}));
    QVERIFY(!find<QCheckBox>("RlvPCheck", panel5())->isChecked());

    // A predicate without parameters is keyed by its bare name.
    openPredicate("handempty/0");
    QCOMPARE(find<QLabel>("PredName", panel5())->text(), QStringLiteral("handempty"));
    QVERIFY(lines(memo("Rvar")).isEmpty());

    // The loaded relation's entries, each in its memo or check.
    loadRelation("blocks.rsd");
    openPredicate("holding/1");
    QCOMPARE(lines(memo("PMMemo")),
             (QStringList{"handempty", "on(X,_)", "on(_,X)", "ontable(X)", "clear(X)"}));
    QCOMPARE(onecheck->item(0)->checkState(), Qt::Checked);
    QCOMPARE(onecheck->item(1)->checkState(), Qt::Unchecked);
    QVERIFY(!find<QCheckBox>("RlvPCheck", panel5())->isChecked());
    openPredicate("on/2");
    QVERIFY(find<QCheckBox>("RlvPCheck", panel5())->isChecked());
    QCOMPARE(onecheck->item(0)->checkState(), Qt::Unchecked);

    // "X" hides the panel; " ? " opens the relation help.
    QTest::mouseClick(find<QLabel>("Label60", panel5()), Qt::LeftButton);
    QVERIFY(form->helpWindow()->isVisible());
    QVERIFY(form->helpWindow()->view()->toPlainText().contains(QStringLiteral("Predicate Relations")));
    click("Button3", panel5());
    QVERIFY(!panel5()->isVisible());

    // A domain load closes the editor: its predicate belonged to the domain replaced.
    openPredicate("on/2");
    loadBlocks();
    QVERIFY(!panel5()->isVisible());
    QCOMPARE(form->relationEditor()->predicate(), -1);
  }

  void leavingAMemoWritesTheEntryOfItsSection() {
    openPredicate("on/2");
    // Leaving by a click on another predicate writes for the predicate still shown.
    QPlainTextEdit* pm = memo("PMMemo");
    pm->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(pm->hasFocus());
    pm->setPlainText(QStringLiteral("on(X,_)\n\nholding(X)"));
    QVERIFY(clickItem(find<QListWidget>("PredList"), QStringLiteral("clear/1")));
    QCOMPARE(section(RelationSection::mustNotBeOnInsert), std::string(";on(X,Y):#on(X,_)##holding(X)#;"));
    QCOMPARE(find<QLabel>("PredName", panel5())->text(), QStringLiteral("clear(X)"));
    QVERIFY(lines(memo("PMMemo")).isEmpty());
    editAndLeave(memo("PMMemo"), QStringLiteral("holding(X)"), memo("RestMemo"));
    QCOMPARE(section(RelationSection::mustNotBeOnInsert),
             std::string(";on(X,Y):#on(X,_)##holding(X)#;;clear(X):#holding(X)#;"));

    // Back on on(X,Y): the empty line is gone.
    openPredicate("on/2");
    QCOMPARE(lines(memo("PMMemo")), (QStringList{"on(X,_)", "holding(X)"}));

    // Restricted lines, and a line of Rvar below the parameter lines, which are
    // made again at every display and not stored.
    editAndLeave(memo("RestMemo"), QStringLiteral("on(_,_)"), memo("PMMemo"));
    QCOMPARE(section(RelationSection::restricted), std::string(";on(X,Y):#on(_,_)#;"));
    editAndLeave(memo("Rvar"), QStringLiteral("X: OBJECTS\nY: OBJECTS\nX <> Y"), memo("PMMemo"));
    QCOMPARE(section(RelationSection::variablesRelation), std::string(";on(X,Y):#X <> Y#;"));
    openPredicate("on/2");
    QCOMPARE(lines(memo("Rvar")), (QStringList{"X: OBJECTS", "Y: OBJECTS", "X <> Y"}));

    // A line with ";" would break the entries: it is refused with a message.
    messages.shown.clear();
    editAndLeave(memo("PMMemo"), QStringLiteral("on(X,_)\na;b"), memo("RestMemo"));
    // (Focus left PMMemo since on(X,Y) was shown again, so its entry was rewritten
    // from the lines shown, without the empty one.)
    QCOMPARE(messages.shown, std::vector<std::string>{std::string(kBadMemoLine) + "a;b"});
    QCOMPARE(section(RelationSection::mustNotBeOnInsert),
             std::string(";on(X,Y):#on(X,_)#holding(X)#;;clear(X):#holding(X)#;"));

    // An emptied memo removes the entry; the others keep their order.
    editAndLeave(memo("PMMemo"), QString(), memo("RestMemo"));
    QCOMPARE(section(RelationSection::mustNotBeOnInsert), std::string(";clear(X):#holding(X)#;"));
  }

  void occurrenceAndRelevantAreWrittenAtOnce() {
    openPredicate("holding/1");
    struct Step {
      int item;
      bool on;
      const char* occurrence;
    };
    // The code is 1 x "At most one" + 2 x "At least one" + 4 x "Fixed Predicate";
    // nothing ticked is written as 0 and the entry stays.
    const Step steps[] = {{0, true, ";holding(X):1;"},  {2, true, ";holding(X):5;"},
                          {1, true, ";holding(X):7;"},  {0, false, ";holding(X):6;"},
                          {2, false, ";holding(X):2;"}, {1, false, ";holding(X):0;"}};
    for (const Step& s : steps) {
      checkOccurrence(s.item, s.on);
      QCOMPARE(section(RelationSection::occurrence), std::string(s.occurrence));
    }
    auto* relevant = find<QCheckBox>("RlvPCheck", panel5());
    tick(relevant);
    QCOMPARE(section(RelationSection::relevant), std::string(";holding(X):1;"));
    tick(relevant);
    QCOMPARE(section(RelationSection::relevant), std::string(";holding(X):0;"));
    // Showing another predicate changes no entry.
    openPredicate("on/2");
    QCOMPARE(section(RelationSection::occurrence), std::string(";holding(X):0;"));
  }

  void loadDialogLoadsAndClearsTheRelation() {
    folder->write("CASEBASES/BLOCKS/empty.rsd", "");
    folder->write("CASEBASES/BLOCKS/one.rsd", "BLOCKS\r\n");
    folder->write("CASEBASES/BLOCKS/six.rsd",
                  "BLOCKS\r\n\r\n;handempty:#holding(_)#;\r\n\r\n\r\n;holding(X):3;\r\n");
    folder->write("CASEBASES/BLOCKS/seven.rsd", "OTHER\r\n\r\n\r\n\r\n\r\n;handempty:1;\r\n\r\n");
    folder->write("CASEBASES/BLOCKS/two.ccb", "##Domain##BLOCKS\r\n");
    // Without a relation, seeding waits.
    QVERIFY(picture("Image4")->isAvailable());
    QVERIFY(!picture("Image1")->isAvailable());

    click("Button43", status());
    QVERIFY(dialog()->isVisible());
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("Load Predicate Relation"));
    QVERIFY(!find<QPushButton>("Button1", dialog())->isEnabled());
    QCOMPARE(dialog()->browser()->folder(), caseBases());
    auto* list = find<QListWidget>("FileListBox1", dialog());
    QCOMPARE(fileNames(list), (QStringList{"blocks.rsd", "empty.rsd", "one.rsd", "seven.rsd", "six.rsd"}));
    QCOMPARE(find<QLineEdit>("Edit5", dialog())->text(), QStringLiteral("*.rsd"));

    // An empty file has not even the domain line: refused, the dialog stays and
    // nothing is loaded.
    QVERIFY(clickItem(list, QStringLiteral("empty.rsd")));
    QVERIFY(find<QPushButton>("Button1", dialog())->isEnabled());
    click("Button1", dialog());
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QVERIFY(dialog()->isVisible());
    QVERIFY(form->workspace().predicateRelation.empty());
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("No Relation Loaded"));

    // Shorter files read their missing lines as empty: no box, a note in the history.
    QVERIFY(clickItem(list, QStringLiteral("six.rsd")));
    QCOMPARE(find<QLineEdit>("Edit1", dialog())->text(), QStringLiteral("BLOCKS"));
    click("Button1", dialog());
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(section(RelationSection::mustNotBeOnInsert), std::string(";handempty:#holding(_)#;"));
    QCOMPARE(section(RelationSection::occurrence), std::string(";holding(X):3;"));
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("six.rsd"));
    QVERIFY(find<QTextEdit>("Hist")->toPlainText().contains(QStringLiteral("line 7 (variablesRelation)")));
    loadRelation("one.rsd");
    QVERIFY(form->workspace().predicateRelation.empty());
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("one.rsd"));
    click("Button43", status());
    QVERIFY(dialog()->isVisible());

    // Seven lines are a relation without restricted and relevant sections; the
    // domain line is only shown.
    QVERIFY(clickItem(list, QStringLiteral("seven.rsd")));
    QCOMPARE(find<QLineEdit>("Edit1", dialog())->text(), QStringLiteral("OTHER"));
    click("Button1", dialog());
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(section(RelationSection::occurrence), std::string(";handempty:1;"));
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("seven.rsd"));

    loadRelation("blocks.rsd");
    auto* caption = find<QLabel>("StatRelatLabel");
    QCOMPARE(caption->text(), QStringLiteral("blocks.rsd"));
    QCOMPARE(textColour(caption), QColor(0, 0, 255));
    QCOMPARE(find<StatusLight>("LuzRelat")->brushColour(), QColor(0, 255, 0));
    QCOMPARE(section(RelationSection::occurrence), std::string(";holding(X):1;"));
    QCOMPARE(section(RelationSection::restricted), std::string());
    QVERIFY(find<QPushButton>("Button41", status())->isEnabled());
    // Domain, problem and relation: the seeding picture is available.
    QVERIFY(picture("Image1")->isAvailable());
    QCOMPARE(textColour(find<QLabel>("Label98")), QColor(255, 255, 0));

    // The mask of the file list.
    click("Button43", status());
    find<QLineEdit>("Edit5", dialog())->setText(QStringLiteral("*.ccb"));
    click("Button16", dialog());
    QCOMPARE(fileNames(list), QStringList{"two.ccb"});

    // "Clear Relation": empty, "No Relation Loaded" in the form's grey, green light.
    click("Button3", dialog());
    QVERIFY(!dialog()->isVisible());
    QVERIFY(form->workspace().predicateRelation.empty());
    QCOMPARE(caption->text(), QStringLiteral("No Relation Loaded"));
    QCOMPARE(textColour(caption), QColor(0x90, 0x90, 0x90));
    QCOMPARE(find<StatusLight>("LuzRelat")->brushColour(), QColor(0, 128, 0));
    QVERIFY(!find<QPushButton>("Button41", status())->isEnabled());
    QVERIFY(!picture("Image1")->isAvailable());
    // "Cancel" leaves everything as it was.
    click("Button43", status());
    click("Button2", dialog());
    QVERIFY(!dialog()->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("No Relation Loaded"));
  }

  void savePanelWritesTheRelation() {
    loadRelation("blocks.rsd");
    openPredicate("handempty/0");
    checkOccurrence(0, true);

    click("Button41", status());
    auto* panel = find<QWidget>("Panel18");
    QVERIFY(panel->isVisible());
    QCOMPARE(find<QLabel>("Label58")->text(), QStringLiteral("Save Relation as"));
    auto* name = find<QLineEdit>("Edit20", panel);
    QCOMPARE(name->text(), QStringLiteral("blocks.rsd"));
    QVERIFY(!find<QWidget>("CheckBox12", panel)->isVisible());
    const std::filesystem::path out = folder->path() / "out";
    std::filesystem::create_directories(out);
    panel->findChild<FileSavePanel*>()->folderBrowser()->setFolder(out);
    name->setText(QStringLiteral("rel"));
    messages.shown.clear();
    click("Button42", panel);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(messages.shown, std::vector<std::string>{"The predicates relation was saved"});
    QVERIFY(panel->isVisible());
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("rel.rsd"));
    // Nine CR LF lines: the domain, then the sections; the new occurrence at the end of its line.
    const std::string written = readFile(out / "rel.rsd");
    QStringList fileLines = QString::fromStdString(written).split(QStringLiteral("\r\n"));
    QCOMPARE(fileLines.size(), 10);
    QCOMPARE(fileLines.takeLast(), QString());
    QCOMPARE(fileLines[0], QStringLiteral("BLOCKS"));
    QCOMPARE(fileLines[5], QStringLiteral(";holding(X):1;;handempty:1;"));
    QCOMPARE(fileLines[8],
             QStringLiteral(";on(X,Y):1;;clear(X):0;;ontable(X):1;;handempty:0;;holding(X):0;"));

    // A name with a "." is used as it is.
    name->setText(QStringLiteral("rel.txt"));
    click("Button42", panel);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCOMPARE(readFile(out / "rel.txt"), written);
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("rel.txt"));
    click("Button36", panel);

    // Cleared, then read back from the saved file.
    click("Button43", status());
    click("Button3", dialog());
    openPredicate("handempty/0");
    QCOMPARE(find<QListWidget>("onecheck", panel5())->item(0)->checkState(), Qt::Unchecked);
    click("Button43", status());
    dialog()->browser()->setFolder(out);
    QVERIFY(clickItem(find<QListWidget>("FileListBox1", dialog()), QStringLiteral("rel.rsd")));
    click("Button1", dialog());
    QCOMPARE(find<QListWidget>("onecheck", panel5())->item(0)->checkState(), Qt::Checked);
  }

  // A relation typed in without a file can be saved: the save panel proposes the
  // domain's name, and the saved relation counts as loaded.
  void aRelationWithoutAFileCanBeSaved() {
    QVERIFY(!find<QPushButton>("Button41", status())->isEnabled());
    openPredicate("holding/1");
    checkOccurrence(0, true);
    QVERIFY(find<QPushButton>("Button41", status())->isEnabled());
    QVERIFY(!picture("Image1")->isAvailable());
    click("Button41", status());
    auto* panel = find<QWidget>("Panel18");
    QCOMPARE(find<QLineEdit>("Edit20", panel)->text(), QStringLiteral("BLOCKS"));
    panel->findChild<FileSavePanel*>()->folderBrowser()->setFolder(caseBases());
    click("Button42", panel);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(std::filesystem::exists(caseBases() / "BLOCKS.rsd"));
    QCOMPARE(find<QLabel>("StatRelatLabel")->text(), QStringLiteral("BLOCKS.rsd"));
    QVERIFY(picture("Image1")->isAvailable());
  }

  void randomStatesReplaceTheProblem() {
    loadRelation("blocks.rsd");
    QTest::mouseClick(picture("Image4"), Qt::LeftButton);
    QVERIFY(find<QWidget>("Panel15")->isVisible());
    const std::vector<std::string> loadedInit = form->workspace().problem.initialMemo;
    find<QWidget>("PState")->hide();

    click("Button32");
    ProgressWindow* indicator = form->indicator();
    QCOMPARE(indicator->windowTitle(), QStringLiteral("indicator"));
    QVERIFY(indicator->isVisible());
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(!indicator->isVisible());
    QCOMPARE(find<QLabel>("Label1", indicator)->text(), QStringLiteral("Creating correct states..."));

    const Workspace& ws = form->workspace();
    QVERIFY(ws.problem.randomStates);
    QCOMPARE(ws.currentInitial, ws.problem.initialMemo);
    QCOMPARE(ws.currentGoal, ws.problem.goalMemo);
    QVERIFY(!ws.problem.initialMemo.empty());
    // The relation holds in the new initial state: at most one block held, and never
    // a held block with an empty hand.
    int held = 0;
    bool handEmpty = false;
    for (const std::string& fact : ws.problem.initialMemo) {
      if (fact.rfind("holding(", 0) == 0) ++held;
      if (fact == "handempty") handEmpty = true;
    }
    QVERIFY(held <= 1);
    QVERIFY(!(held == 1 && handEmpty));
    // The memos show the pair; the problem row says that no problem file is shown.
    QCOMPARE(lines(find<QPlainTextEdit>("D0")).size(), static_cast<qsizetype>(ws.problem.initialMemo.size()));
    QCOMPARE(lines(find<QPlainTextEdit>("MF")).size(), static_cast<qsizetype>(ws.problem.goalMemo.size()));
    QVERIFY(find<QWidget>("PState")->isVisible());
    QCOMPARE(find<QLabel>("StatProblemLabel")->text(), QStringLiteral("No Problem Loaded"));
    QCOMPARE(find<StatusLight>("LuzProblem")->brushColour(), QColor(0, 255, 0));
    // The loaded problem itself is kept.
    QCOMPARE(ws.problem.data.initLines.size(), loadedInit.size());
  }

  void seedingSetupPanelEvents() {
    loadRelation("blocks.rsd");
    QTest::mouseClick(picture("Image1"), Qt::LeftButton);
    QVERIFY(panel20()->isVisible());
    QCOMPARE(qobject_cast<PanelFrame*>(panel20())->titleLabel()->text(),
             QStringLiteral("CASE BASE  SEEDING - Setup"));
    auto* number = find<QRadioButton>("RadioButton1", panel20());
    auto* footprint = find<QRadioButton>("RadioButton2", panel20());
    auto* competence = find<QRadioButton>("RadioButton3", panel20());
    auto* maxCases = find<QLineEdit>("Edit26", panel20());
    // The defaults.
    QVERIFY(number->isChecked() && !footprint->isChecked() && competence->isChecked());
    const std::pair<const char*, const char*> defaults[] = {
        {"Edit29", "50"}, {"Edit31", "5"}, {"Edit27", "5"}, {"Edit28", "25"}, {"Edit26", "100"}};
    for (const auto& [edit, text] : defaults)
      QCOMPARE(find<QLineEdit>(edit, panel20())->text(), QString::fromLatin1(text));
    QVERIFY(find<QRadioButton>("RadioGroup7_0", panel20())->isChecked());
    QVERIFY(!maxCases->isVisible());
    QVERIFY(!find<QCheckBox>("CheckBox7", panel20())->isChecked());
    QVERIFY(find<QCheckBox>("CheckBox11", panel20())->isChecked());

    struct Step {
      const char* click;
      bool numberMode, considerCompetence, maxCasesShown;
    };
    const Step steps[] = {
        {"RadioButton2", false, false, false},  // the footprint mode clears competence
        {"RadioGroup7_1", false, false, true},  // ... and a reduction there leaves it
        {"RadioButton1", true, false, true},    //
        {"RadioGroup7_2", true, true, false},   // in number mode a reduction sets it
        {"RadioGroup7_0", true, false, false},  // ... and "None" clears it
        {"RadioButton3", true, true, false},    // the user ticks it
        {"RadioGroup7_1", true, true, true},    //
    };
    for (const Step& s : steps) {
      tick(find<QRadioButton>(s.click, panel20()));
      QCOMPARE(number->isChecked(), s.numberMode);
      QCOMPARE(footprint->isChecked(), !s.numberMode);
      QCOMPARE(competence->isChecked(), s.considerCompetence);
      QCOMPARE(maxCases->isVisible(), s.maxCasesShown);
      const SeedingSetup& setup = form->workspace().seeding.setup;
      QCOMPARE(setup.limitedNumber, s.numberMode);
      QCOMPARE(setup.considerCompetence, s.considerCompetence);
    }

    // Digits only; a total above 5000 becomes 5000 when the field is left.
    auto* total = find<QLineEdit>("Edit29", panel20());
    total->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(total->hasFocus());
    total->selectAll();
    QTest::keyClicks(total, QStringLiteral("9x9-99"));
    QCOMPARE(total->text(), QStringLiteral("9999"));
    maxCases->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(total->text(), QStringLiteral("5000"));
    QCOMPARE(form->workspace().seeding.setup.totalCases, std::string("5000"));

    // " ? " opens the seeding help; "Cancel" hides the panel.
    QTest::mouseClick(find<QLabel>("Label63", panel20()), Qt::LeftButton);
    QVERIFY(form->helpWindow()->view()->toPlainText().contains(QStringLiteral("Case-Base Seeding")));
    click("Button45", panel20());
    QVERIFY(!panel20()->isVisible());
  }

  void aShortSeedingMakesAnUnsavedCaseBase() {
    loadRelation("blocks.rsd");
    QTest::mouseClick(picture("Image1"), Qt::LeftButton);
    auto* total = find<QLineEdit>("Edit29", panel20());
    total->setText(QStringLiteral("3"));
    // "None" in number mode: no competence test, every solved problem is a case.
    tick(find<QRadioButton>("RadioGroup7_0", panel20()));
    QVERIFY(!find<QRadioButton>("RadioButton3", panel20())->isChecked());
    tick(find<QCheckBox>("CheckBox7", panel20()));
    click("Button44", panel20());
    SeedingProgressWindow* w = seedingWindow();
    QVERIFY(w->isVisible());
    QVERIFY(!panel20()->isVisible());
    QVERIFY(!find<QPushButton>("Button1", w)->isEnabled());
    QVERIFY(quorvel::testing::waitForCommands(*form));

    // The clock stands still in this test: both times are 0.
    QCOMPARE(lines(find<QPlainTextEdit>("Memo1", w)),
             (QStringList{"The features of the Case-Base:", "Number of cases: 3",
                          "Time to create the cases in case-base: 0 msec",
                          "Time to apply the Reducing Method: 0 msec", "Number of FootPrint cases: 0"}));
    QCOMPARE(find<QLabel>("Label1", w)->text(), QStringLiteral("A new Case-Base is done !!!"));
    QCOMPARE(find<QLabel>("Label7", w)->text(), QStringLiteral("Num of cases Max: 3"));
    QCOMPARE(find<QLabel>("Label10", w)->text(), QStringLiteral("Creating Cases: 3 cases"));
    QCOMPARE(find<QProgressBar>("Gauge1", w)->value(), 100);
    QVERIFY(!find<QLabel>("Label3", w)->isVisible());
    QVERIFY(!find<QWidget>("Shape1", w)->isVisible());
    QVERIFY(find<QPushButton>("Button1", w)->isEnabled());
    // The history was asked for: the process history shows a line per case.
    QVERIFY(find<QWidget>("PHist")->isVisible());
    const QString hist = find<QTextEdit>("Hist")->toPlainText();
    for (int n = 1; n <= 3; ++n) QVERIFY(hist.contains(QStringLiteral("---> Number of cases : %1").arg(n)));
    QCOMPARE(form->workspace().caseBase.CaseCount, 3);
    QVERIFY(!form->workspace().seeding.seedingMode);

    // "close": an unsaved case base, whose save proposes the domain's name.
    click("Button1", w);
    QVERIFY(!w->isVisible());
    auto* cb = find<QLabel>("StatCBLabel");
    QCOMPARE(cb->text(), QStringLiteral("Seeded (No Name)"));
    QCOMPARE(textColour(cb), QColor(255, 0, 0));
    QCOMPARE(find<StatusLight>("LuzCB")->brushColour(), QColor(0, 255, 0));
    QVERIFY(find<QPushButton>("Button48", status())->isEnabled());
    QVERIFY(find<QPushButton>("Button1", status())->isEnabled());
    click("Button48", status());
    QCOMPARE(find<QLabel>("Label58")->text(), QStringLiteral("Save Case Base as"));
    QCOMPARE(find<QLineEdit>("Edit20")->text(), QStringLiteral("BLOCKS"));
  }

  void cancelledSeedingAsksWhetherToKeepTheCases_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("Yes keeps them") << true;
    QTest::newRow("No drops them") << false;
  }
  void cancelledSeedingAsksWhetherToKeepTheCases() {
    QFETCH(bool, keep);
    loadRelation("blocks.rsd");
    QTest::mouseClick(picture("Image1"), Qt::LeftButton);
    find<QLineEdit>("Edit29", panel20())->setText(QStringLiteral("5000"));
    tick(find<QRadioButton>("RadioGroup7_0", panel20()));
    click("Button44", panel20());
    SeedingProgressWindow* w = seedingWindow();
    auto* cancel = find<QPushButton>("SeedingCancel", w);
    QVERIFY(cancel->isVisible() && cancel->isEnabled());
    // Cancel once the window shows two cases.
    auto* created = find<QLabel>("Label10", w);
    QTRY_VERIFY_WITH_TIMEOUT(created->text().section(QLatin1Char(' '), 2, 2).toInt() >= 2, 30000);
    messages.answers = {keep ? Answer::Yes : Answer::No};
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));

    QCOMPARE(messages.asked.size(), std::size_t(1));
    const QString question = QString::fromStdString(messages.asked.front());
    QVERIFY2(question.startsWith(QStringLiteral("Seeding was cancelled. Keep the ")), qPrintable(question));
    const int cases = question.section(QLatin1Char(' '), 5, 5).toInt();
    QVERIFY(cases >= 2);
    QCOMPARE(form->workspace().caseBase.CaseCount, keep ? cases : 0);
    QVERIFY(find<QPushButton>("Button1", w)->isEnabled());
    click("Button1", w);
    QCOMPARE(find<QLabel>("StatCBLabel")->text(),
             keep ? QStringLiteral("Seeded (No Name)") : QStringLiteral("No Case Base"));
  }

  // The footprint mode shows its red marker on Gauge1 at the percentage; cancelled
  // before the first case, seeding asks nothing and changes nothing.
  void footprintModeMarkerAndAnEarlyCancel() {
    loadRelation("blocks.rsd");
    QTest::mouseClick(picture("Image1"), Qt::LeftButton);
    tick(find<QRadioButton>("RadioButton2", panel20()));
    click("Button44", panel20());
    SeedingProgressWindow* w = seedingWindow();
    // Cases made before the cancel arrives (unlikely) are dropped.
    messages.answers = {Answer::No};
    form->commandRunner()->cancel();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(messages.asked.size() <= 1);
    QCOMPARE(form->workspace().caseBase.CaseCount, 0);
    QVERIFY(find<QLabel>("Label12", w)->isVisible());
    QCOMPARE(find<QLabel>("Label7", w)->text(), QStringLiteral("Num of cases Max: 5000"));
    auto* marker = find<QWidget>("Shape1", w);
    QVERIFY(marker->isVisible());
    const int width = find<QProgressBar>("Gauge1", w)->width();
    QCOMPARE(w->markerPosition(), static_cast<int>(std::nearbyint(25.0 * width / 100.0)));
    QCOMPARE(find<QLabel>("Label1", w)->text(), QStringLiteral("Seeding was cancelled: no case was kept"));
  }

  // A setup that cannot seed is refused before the window opens.
  void aSetupThatCannotSeedIsRefused() {
    loadRelation("blocks.rsd");
    QTest::mouseClick(picture("Image1"), Qt::LeftButton);
    find<QLineEdit>("Edit31", panel20())->setText(QStringLiteral("1"));
    click("Button44", panel20());
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QVERIFY(!seedingWindow()->isVisible());
    QVERIFY(panel20()->isVisible());
    QVERIFY(!form->commandRunner()->busy());
  }
};

QTEST_MAIN(RelationAndSeedingTest)
#include "tst_relation_and_seeding.moc"
