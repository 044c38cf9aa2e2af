// "Build from problems…" of the case-base row: the dialog builds on the command
// runner, shows one report line a problem and makes the result the workspace case base.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>
#include <functional>

#include "build_case_base_dialog.h"
#include "command_runner.h"
#include "gui_fixture.h"
#include "help_window.h"
#include "main_form.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;

namespace {

// a, b and c on the table; a is to go on b: pick-up(a), stack(a,b).
const char* kOnAB = R"((define (problem on-ab) (:domain blocks)
  (:objects a b c)
  (:init (ontable a) (ontable b) (ontable c) (clear a) (clear b) (clear c) (handempty))
  (:goal (and (on a b))))
)";
// A block the loaded problem does not have.
const char* kFourBlocks = R"((define (problem four) (:domain blocks)
  (:objects a b c d)
  (:init (ontable d) (ontable a) (clear a) (clear d) (handempty))
  (:goal (and (on d a))))
)";
// The same as kOnAB for another domain: reading it asks the domain question.
const char* kOtherDomain = R"((define (problem on-ab) (:domain hanoi)
  (:objects a b c)
  (:init (ontable a) (ontable b) (ontable c) (clear a) (clear b) (clear c) (handempty))
  (:goal (and (on a b))))
)";

// Answers like the recorder, and runs `onAsk` first (the worker waits meanwhile).
class HookMessages final : public Messages {
 public:
  explicit HookMessages(RecordingMessages& inner) : inner_(inner) {}
  std::function<void()> onAsk;
  void show(const std::string& text) override { inner_.show(text); }
  Answer ask(const std::string& text, Question kind) override {
    if (onAsk) onAsk();
    return inner_.ask(text, kind);
  }
  void beep(int times) override { inner_.beep(times); }

 private:
  RecordingMessages& inner_;
};

}  // namespace

class BuildCaseBaseTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolder> folder;
  RecordingMessages messages;
  HookMessages hook{messages};
  std::unique_ptr<MainWindow> form;

  template <class T>
  T* find(const char* name, QObject* in = nullptr) {
    T* w = (in ? in : form.get())->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }
  BuildCaseBaseDialog* dialog() { return find<BuildCaseBaseDialog>("BuildCaseBase"); }
  QString file(const char* name) { return QString::fromStdString((folder->path() / name).string()); }
  QStringList report() {
    return find<QPlainTextEdit>("reportMemo", dialog())
        ->toPlainText()
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  void loadBlocks() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "blocks.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-3.pddl"));
    form->refreshOnActivation();
    QVERIFY(quorvel::testing::waitForCommands(*form));
  }

 private slots:
  void init() {
    messages = RecordingMessages{};
    hook.onAsk = nullptr;
    folder = std::make_unique<ProgramFolder>();
    folder->write("on-ab.pddl", kOnAB);
    folder->write("again.pddl", kOnAB);
    folder->write("four.pddl", kFourBlocks);
    folder->write("other.pddl", kOtherDomain);
    MainFormOptions options;
    options.programFolder = folder->path();
    form = std::make_unique<MainWindow>(hook, options);
    form->show();
  }
  void cleanup() {
    form.reset();
    folder.reset();
  }

  // Without a grounded problem there is nothing to build against.
  void availableOnceAProblemIsLoaded() {
    auto* button = find<QPushButton>("BuildFromProblems");
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    loadBlocks();
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(dialog()->isVisible());
  }

  // A kept, a dropped (the same problem again, within ADG 0) and a skipped problem;
  // the kept case becomes the workspace case base.
  void buildsAndLoadsTheResult() {
    loadBlocks();
    QTest::mouseClick(find<QPushButton>("BuildFromProblems"), Qt::LeftButton);
    dialog()->addProblems({file("on-ab.pddl"), file("again.pddl"), file("four.pddl")});
    QCOMPARE(find<QListWidget>("problemList", dialog())->count(), 3);
    QCOMPARE(find<QLineEdit>("limitEdit", dialog())->text(), QStringLiteral("5"));
    QVERIFY(find<QCheckBox>("competenceCheck", dialog())->isChecked());
    QVERIFY(find<QCheckBox>("footprintCheck", dialog())->isChecked());
    QTest::mouseClick(find<QPushButton>("buildButton", dialog()), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCoreApplication::processEvents();
    const QStringList lines = report();
    QVERIFY2(lines.size() == 4, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines[0], QStringLiteral("KEEP %1 as case 1 (2 steps)").arg(file("on-ab.pddl")));
    QCOMPARE(lines[1], QStringLiteral("DROP %1 as case 2 (2 steps)").arg(file("again.pddl")));
    QCOMPARE(lines[2], QStringLiteral("SKIP %1: ontable(d)").arg(file("four.pddl")));
    const Workspace& ws = form->workspace();
    QVERIFY(ws.caseBase.base);
    QCOMPARE(ws.caseBase.base->count(), 1);
    QVERIFY(ws.caseBase.base->extensible());
    QCOMPARE(ws.caseBase.base->FootprintCases, std::vector<int>{1});
    QCOMPARE(find<QLabel>("StatCBLabel")->text(), QStringLiteral("Built (No Name)"));
  }

  // A build stopped by Cancel leaves the workspace case base as it was. The domain
  // question parks the worker; Cancel is pressed while it waits.
  void cancelLeavesTheCaseBase() {
    loadBlocks();
    QTest::mouseClick(find<QPushButton>("BuildFromProblems"), Qt::LeftButton);
    dialog()->addProblems({file("other.pddl"), file("on-ab.pddl")});
    find<QCheckBox>("competenceCheck", dialog())->setChecked(false);
    hook.onAsk = [this] { form->commandRunner()->cancel(); };
    QTest::mouseClick(find<QPushButton>("buildButton", dialog()), Qt::LeftButton);
    QVERIFY(quorvel::testing::waitForCommands(*form));
    QCoreApplication::processEvents();
    QCOMPARE(messages.asked.size(), std::size_t{1});
    QVERIFY(!form->workspace().caseBase.base);
    QVERIFY(report().last().startsWith(QStringLiteral("Cancelled")));
    QVERIFY(find<QPushButton>("buildButton", dialog())->isEnabled());
  }

  void helpButtonOpensTheDialogsHelp() {
    folder->copyHelp();
    QTest::mouseClick(find<QPushButton>("helpButton", dialog()), Qt::LeftButton);
    QVERIFY(form->helpWindow()->isVisible());
    QCOMPARE(form->helpWindow()->view()->document()->firstBlock().text(),
             QStringLiteral("Building a Case Base from Problems"));
    QVERIFY(messages.shown.empty());
  }

  // A limit the insertion test cannot work with is refused before anything runs.
  void refusesALimitOfOneWithTheTest() {
    loadBlocks();
    dialog()->addProblems({file("on-ab.pddl")});
    find<QLineEdit>("limitEdit", dialog())->setText(QStringLiteral("1"));
    QVERIFY(!dialog()->startBuild());
    QVERIFY(!messages.shown.empty());
    QVERIFY(messages.shown.back().find("limit of 2 or more") != std::string::npos);
    QVERIFY(!form->workspace().caseBase.base);
  }
};

QTEST_MAIN(BuildCaseBaseTest)
#include "tst_build_case_base.moc"
