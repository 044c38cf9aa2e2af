// The load dialogs: what the four share (file list, mask, Cancel), and the main
// paths and messages of the domain and problem dialogs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "command_picture.h"
#include "file_browser.h"
#include "gui_fixture.h"
#include "load_case_base.h"
#include "load_domain.h"
#include "load_prob.h"
#include "load_relation.h"
#include "main_form.h"
#include "pddl/problem_reader.h"
#include "shell/workspace.h"
#include "status_light.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

class LoadDialogsTest : public QObject {
  Q_OBJECT

 private:
  // Owns the program folder; `folder` is a plain pointer to it, set in init().
  std::unique_ptr<ProgramFolder> folderOwner;  // a fresh program folder for every test
  ProgramFolder* folder = nullptr;
  RecordingMessages messages;
  // Built in init() and destroyed in cleanup() before the folder, so the window never outlives the
  // files it reads.
  std::unique_ptr<MainWindow> form;

  // Logs the name of a control that is not found before returning nullptr, so a failing lookup
  // names the missing control.
  template <class T>
  T* find(QObject* in, const char* name) {
    T* w = in->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  LoadDomainDialog* domainDialog() { return form->loadDomainDialog(); }
  LoadProblemDialog* problemDialog() { return form->loadProbDialog(); }
  // Reads the file list of any of the dialogs through their common list name FileListBox1, in list
  // order.
  QStringList files(QWidget* dialog) {
    QStringList names;
    auto* list = find<QListWidget>(dialog, "FileListBox1");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

 private slots:
  void init() {
    // Clears the recorded messages and the queued answers, so each test sees only its own.
    messages = RecordingMessages{};
    folderOwner = std::make_unique<ProgramFolder>();
    folder = folderOwner.get();
    MainFormOptions options;
    options.programFolder = folder->path();
    // The tests below expect the program folder to hold DOMAINS/blocks.pddl and
    // PROBLEMS/BLOCKS/blocks-3.pddl from the start.
    form = std::make_unique<MainWindow>(messages, options);
    form->show();
  }
  void cleanup() {
    form.reset();
    folderOwner.reset();
  }

  // Each dialog lists the files its mask matches, "Change" applies a typed mask and
  // "Cancel" closes it; the mask edit and the buttons have each form's own names.
  void everyDialogFiltersItsFilesAndCancels_data() {
    // `dialog` indexes the `dialogs` array below: 0 domain, 1 problem, 2 relation, 3 case base.
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("maskEdit");
    QTest::addColumn<QString>("changeButton");
    QTest::addColumn<QString>("cancelButton");
    QTest::addColumn<QStringList>("listed");
    // Only the domain dialog cancels with Button1; the problem dialog also has its own mask edit
    // and Change button.
    QTest::newRow("domain") << 0 << "Edit5"
                            << "Button16"
                            << "Button1" << QStringList{"a.pddl"};
    QTest::newRow("problem") << 1 << "Edit4"
                             << "Button3"
                             << "Button2" << QStringList{"a.pddl"};
    QTest::newRow("relation") << 2 << "Edit5"
                              << "Button16"
                              << "Button2" << QStringList{"c.rsd"};
    QTest::newRow("case base") << 3 << "Edit5"
                               << "Button16"
                               << "Button2" << QStringList{"b.ccb"};
  }
  void everyDialogFiltersItsFilesAndCancels() {
    QFETCH(int, dialog);
    QFETCH(QString, maskEdit);
    QFETCH(QString, changeButton);
    QFETCH(QString, cancelButton);
    QFETCH(QStringList, listed);
    // One empty file per extension in a single folder, so each dialog's default mask lists exactly
    // one of them and none of the default masks lists d.txt.
    for (const char* name : {"mixed/a.pddl", "mixed/b.ccb", "mixed/c.rsd", "mixed/d.txt"})
      folder->write(name, "");
    LoadFileDialog* const dialogs[] = {form->loadDomainDialog(), form->loadProbDialog(),
                                       form->loadRelationDialog(), form->loadCaseBaseDialog()};
    LoadFileDialog* d = dialogs[dialog];
    d->show();
    // Points the browser at the mixed folder instead of the dialog's default folder.
    d->browser()->setFolder(folder->path() / "mixed");
    QCOMPARE(files(d), listed);
    // The typed mask takes effect only once Change is clicked.
    d->findChild<QLineEdit*>(maskEdit)->setText(QStringLiteral("*.txt"));
    QTest::mouseClick(d->findChild<QPushButton*>(changeButton), Qt::LeftButton);
    QCOMPARE(files(d), QStringList{"d.txt"});
    QTest::mouseClick(d->findChild<QPushButton*>(cancelButton), Qt::LeftButton);
    QVERIFY(!d->isVisible());
  }

  void domainDialogOpensInTheDomainsFolder() {
    LoadDomainDialog* d = domainDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("LoadDomain"));
    QCOMPARE(d->browser()->folder(), folder->path() / "DOMAINS");
    QCOMPARE(files(d), QStringList{"blocks.pddl"});
    QCOMPARE(find<QLineEdit>(d, "Edit5")->text(), QStringLiteral("*.pddl"));
  }

  void maskChangeFiltersTheFileList() {
    // Written after the dialog was built, so refresh() is needed to re-read the folder; the *.pddl
    // mask still hides the new file.
    folder->write("DOMAINS/notes.txt", "not a domain");
    LoadDomainDialog* d = domainDialog();
    d->browser()->refresh();
    QCOMPARE(files(d), QStringList{"blocks.pddl"});
    find<QLineEdit>(d, "Edit5")->setText(QStringLiteral("*.txt"));
    QTest::mouseClick(find<QPushButton>(d, "Button16"), Qt::LeftButton);
    QCOMPARE(files(d), QStringList{"notes.txt"});
    // A semicolon separates several patterns, and files matching either of them are listed.
    find<QLineEdit>(d, "Edit5")->setText(QStringLiteral("*.txt;*.pddl"));
    QTest::mouseClick(find<QPushButton>(d, "Button16"), Qt::LeftButton);
    QCOMPARE(files(d), (QStringList{"blocks.pddl", "notes.txt"}));
  }

  void notADomainFile() {
    // A problem definition in the domains folder: it is PDDL, but not a domain.
    folder->write("DOMAINS/broken.pddl", "(define (problem p) (:objects a))");
    LoadDomainDialog* d = domainDialog();
    d->chooseFile(folder->path() / "DOMAINS" / "broken.pddl");
    // Exactly one message is shown; the name field falls back to NO DOMAIN and Load is disabled.
    QCOMPARE(messages.shown, std::vector<std::string>{"This is not a valid domain file in .pddl language"});
    QCOMPARE(find<QLineEdit>(d, "Edit1")->text(), QStringLiteral("NO DOMAIN"));
    QVERIFY(!d->loadButton()->isEnabled());
    // The button does nothing either way, and the workspace is untouched.
    d->load();
    QVERIFY(form->workspace().domain.name.empty());
  }

  void domainDialogShowsWhatWasRead() {
    LoadDomainDialog* d = domainDialog();
    d->chooseFile(folder->path() / "DOMAINS" / "blocks.pddl");
    QVERIFY(messages.shown.empty());
    QVERIFY(d->loadButton()->isEnabled());
    QVERIFY(find<QCheckBox>(d, "CheckBox1")->isChecked());
    QVERIFY(!find<QCheckBox>(d, "CheckBox2")->isChecked());
    QVERIFY(!find<QCheckBox>(d, "CheckBox3")->isChecked());
    // For blocks.pddl the objects memo holds only its heading, the second memo five lines and the
    // action list four actions.
    QCOMPARE(find<QPlainTextEdit>(d, "Memo1")->toPlainText(), QStringLiteral("OBJECTS --> "));
    QCOMPARE(find<QPlainTextEdit>(d, "Memo2")->toPlainText().split('\n').size(), 5);
    QCOMPARE(find<QListWidget>(d, "ListBox1")->count(), 4);
    // A click on a staged action shows its schema.
    auto* actions = find<QListWidget>(d, "ListBox1");
    // The dialog must be shown and exposed so the mouse click lands on the item's rectangle in the
    // viewport.
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QTest::mouseClick(actions->viewport(), Qt::LeftButton, {},
                      actions->visualItemRect(actions->item(0)).center());
    // The click shows one message, the schema of the first listed action, PICK-UP.
    QCOMPARE(messages.shown.size(), 1u);
    QVERIFY(messages.shown[0].rfind("ACTION :", 0) == 0);
    QVERIFY(messages.shown[0].find("PICK-UP") != std::string::npos);
  }

  void editedDomainNameIsLoaded() {
    LoadDomainDialog* d = domainDialog();
    d->chooseFile(folder->path() / "DOMAINS" / "blocks.pddl");
    // The name typed over the one read from the file is the one loaded, both into the workspace
    // and on the main window's status label.
    find<QLineEdit>(d, "Edit1")->setText(QStringLiteral("TOWERS"));
    d->load();
    QCOMPARE(form->workspace().domain.name, std::string("TOWERS"));
    QCOMPARE(find<QLabel>(form.get(), "StatDoLabel")->text(), QStringLiteral("TOWERS"));
  }

  void cancelKeepsTheLoadedDomain() {
    // An empty problem path loads only the domain.
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl", {}));
    folder->write("DOMAINS/world.pddl", quorvel::testing::kTypedDomain);
    LoadDomainDialog* d = domainDialog();
    d->show();
    // world.pddl is read into the dialog, but Cancel discards it, so the workspace keeps BLOCKS.
    d->chooseFile(folder->path() / "DOMAINS" / "world.pddl");
    QTest::mouseClick(find<QPushButton>(d, "Button1"), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(form->workspace().domain.name, std::string("BLOCKS"));
  }

  void problemForAnotherDomain_data() {
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("No refuses the file") << false;
    QTest::newRow("Yes accepts it") << true;
  }
  // The problem names domain towers while BLOCKS is loaded, so choosing it asks one question; the
  // queued answer in messages.answers decides whether Load is enabled.
  void problemForAnotherDomain() {
    QFETCH(bool, answerYes);
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl", {}));
    folder->write(
        "PROBLEMS/BLOCKS/other.pddl",
        "(define (problem q) (:domain towers) (:objects a b) (:init (clear a)) (:goal (and (on a b))))");
    messages.answers = {answerYes ? Answer::Yes : Answer::No};
    LoadProblemDialog* p = problemDialog();
    p->chooseFile(folder->path() / "PROBLEMS" / "BLOCKS" / "other.pddl");
    QCOMPARE(messages.asked, std::vector<std::string>{kOtherDomainQuestion});
    // Edit2 shows the problem's own domain name, upper-cased.
    QCOMPARE(find<QLineEdit>(p, "Edit2")->text(), QStringLiteral("TOWERS"));
    QCOMPARE(p->loadButton()->isEnabled(), answerYes);
    // load() is called in both rows; only after Yes does the workspace hold a problem.
    p->load();
    QCOMPARE(form->workspace().problem.loaded(), answerYes);
  }

  void notAProblemFile() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl", {}));
    // A domain definition in the problems folder, which is reported as not a problem file.
    folder->write("PROBLEMS/BLOCKS/bad.pddl", "(define (domain blocks))");
    LoadProblemDialog* p = problemDialog();
    p->chooseFile(folder->path() / "PROBLEMS" / "BLOCKS" / "bad.pddl");
    QCOMPARE(messages.shown, std::vector<std::string>{kNotAProblemFile});
    QCOMPARE(find<QLineEdit>(p, "Edit1")->text(), QStringLiteral("NO PROBLEM"));
    QVERIFY(!p->loadButton()->isEnabled());
  }

  void problemDialogShowsWhatWasRead() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl", {}));
    LoadProblemDialog* p = problemDialog();
    QCOMPARE(p->windowTitle(), QStringLiteral("Problem File"));
    // With BLOCKS loaded the problem dialog lists PROBLEMS/BLOCKS.
    QCOMPARE(files(p), QStringList{"blocks-3.pddl"});
    p->chooseFile(folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-3.pddl");
    QVERIFY(messages.asked.empty());
    QCOMPARE(find<QLineEdit>(p, "Edit1")->text(), QStringLiteral("BLOCKS-3"));
    QCOMPARE(find<QLineEdit>(p, "Edit2")->text(), QStringLiteral("BLOCKS"));
    QCOMPARE(find<QLineEdit>(p, "Edit3")->text(), QStringLiteral("NO REQUIREMENTS"));
    // The goal field holds one fact per line in name(args) form; the init field six lines.
    QCOMPARE(find<QPlainTextEdit>(p, "goal")->toPlainText(), QStringLiteral("on(a,b)\non(b,c)"));
    QCOMPARE(find<QPlainTextEdit>(p, "init")->toPlainText().split('\n').size(), 6);
    QVERIFY(p->loadButton()->isEnabled());
    // The goal is taken as it stands in its field.
    find<QPlainTextEdit>(p, "goal")->setPlainText(QStringLiteral("on(a,b)"));
    p->load();
    QCOMPARE(form->workspace().problem.goalMemo, std::vector<std::string>{"on(a,b)"});
    QVERIFY(!form->workspace().grounding.preprocessDone);
    QVERIFY(form->workspace().grounding.propagationPending);
  }

  void noneClearsTheProblem() {
    // Both files are loaded, and the activation refresh is run and waited for so the planning
    // picture Image4 becomes available.
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-3.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(find<CommandPictureWidget>(form.get(), "Image4")->isAvailable());
    LoadProblemDialog* p = problemDialog();
    p->show();
    // None hides the dialog and clears the problem: the caption turns grey and ProbName red.
    QTest::mouseClick(find<QPushButton>(p, "None"), Qt::LeftButton);
    QVERIFY(!p->isVisible());
    auto* caption = find<QLabel>(form.get(), "StatProblemLabel");
    QCOMPARE(caption->text(), QStringLiteral("No Problem Loaded"));
    QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(0x90, 0x90, 0x90));
    // LuzProblem then shows (0, 128, 0), the same colour as the domain light before any load.
    QCOMPARE(find<StatusLight>(form.get(), "LuzProblem")->brushColour(), QColor(0, 128, 0));
    QCOMPARE(find<QLabel>(form.get(), "ProbName")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Image4's availability changes only with the next activation refresh.
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QVERIFY(!find<CommandPictureWidget>(form.get(), "Image4")->isAvailable());
    // The ground tables of the previous problem stay.
    QVERIFY(form->workspace().grounding.ground.factCount() > 0);
  }
};

QTEST_MAIN(LoadDialogsTest)
#include "tst_load_dialogs.moc"
