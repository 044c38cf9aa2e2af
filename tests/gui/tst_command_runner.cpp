// Long commands on the command runner: the window stays responsive while a run
// goes on, the commands that would touch the workspace wait, Cancel reaches the
// command, and questions asked on the worker are answered on the GUI thread.
// Also the labels under the command pictures while the pointer moves.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <fstream>
#include <memory>

#include "command_picture.h"
#include "command_runner.h"
#include "gui_fixture.h"
#include "gui_ports.h"
#include "main_form.h"
#include "planning_execution_panel.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

using namespace quorvel;
using quorvel::testing::ProgramFolder;
using quorvel::testing::RecordingMessages;
using quorvel::testing::waitForCommands;

namespace {

std::string exampleText(const std::string& relative) {
  std::ifstream in(std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / relative);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Long enough that a worker that never comes back fails the test instead of
// hanging it; never a measure of speed.
constexpr int kDeadlockGuardMs = 20000;

}  // namespace

class CommandRunnerTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ProgramFolder> folder;
  RecordingMessages messages;
  FakeClock clock;
  std::unique_ptr<MainWindow> form;

  template <class T>
  T* find(const char* name) {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
  }

  void openBlocks04() {
    QVERIFY(form->loadFiles(folder->path() / "DOMAINS" / "domain.pddl",
                            folder->path() / "PROBLEMS" / "BLOCKS" / "blocks-04.pddl"));
    form->refreshOnActivation();
    QVERIFY(waitForCommands(*form));
    form->openPlanningPanel();
    messages.shown.clear();
    messages.asked.clear();
  }

 private slots:
  void init() {
    messages = RecordingMessages{};
    clock.now = 8 * 3600000;
    folder = std::make_unique<ProgramFolder>();
    folder->write("DOMAINS/domain.pddl", exampleText("blocksworld/domain.pddl"));
    folder->write("PROBLEMS/BLOCKS/blocks-04.pddl", exampleText("blocksworld/blocks-04.pddl"));
    MainFormOptions options;
    options.programFolder = folder->path();
    options.clock = &clock;
    form = std::make_unique<MainWindow>(messages, options);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    form.reset();
    folder.reset();
  }

  // The pointer over a picture shows its label; over the desk, no label.
  void pictureLabelsFollowThePointer_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("label");
    QTest::newRow("Planning") << "Image4"
                              << "Label100";
    QTest::newRow("Seeding") << "Image1"
                             << "Label98";
    QTest::newRow("Batch Test") << "Image3"
                                << "Label99";
  }
  void pictureLabelsFollowThePointer() {
    QFETCH(QString, picture);
    QFETCH(QString, label);
    auto* image = form->findChild<CommandPictureWidget*>(picture);
    auto* caption = form->findChild<QLabel*>(label);
    QVERIFY(image && caption);
    QWidget* desk = image->parentWidget();
    const QStringList all = {"Label100", "Label98", "Label99"};
    QTest::mouseMove(desk, QPoint(5, 5));
    QTRY_VERIFY(!caption->isVisible());
    // Several moves across the picture: the label stays up after each one.
    for (const QPoint& p : {QPoint(20, 20), image->rect().center(), QPoint(90, 80)}) {
      QTest::mouseMove(image, p);
      QTRY_VERIFY2(caption->isVisible(), qPrintable(label));
      for (const QString& other : all)
        if (other != label) QVERIFY2(!form->findChild<QLabel*>(other)->isVisible(), qPrintable(other));
    }
    // Back over the background: hidden again.
    QTest::mouseMove(desk, QPoint(5, 5));
    QTRY_VERIFY(!caption->isVisible());
  }

  // A run of 10 plannings: the window handles its events between them, the
  // commands that would touch the workspace wait, and the results arrive.
  void runKeepsTheWindowResponsive() {
    openBlocks04();
    std::atomic<int> plannings{0};
    QSemaphore timerFired;
    bool guiWasAlive = true;
    form->planningPanel()->setRunHooks(RunHooks{[&] {
      clock.advance(150);
      // In the middle of the run the worker waits for a timer of the GUI thread:
      // only an event loop that keeps turning lets it go on.
      if (++plannings == 5 && !timerFired.tryAcquire(1, kDeadlockGuardMs)) guiWasAlive = false;
    }});
    bool busyWhenTimerFired = false;
    bool runDisabledWhileBusy = false, pictureDisabledWhileBusy = false, loadDisabledWhileBusy = false;
    bool stripShownWhileBusy = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [&] {
      busyWhenTimerFired = form->commandRunner()->busy();
      runDisabledWhileBusy = !find<QPushButton>("Button31")->isEnabled();
      pictureDisabledWhileBusy = !find<QWidget>("Image4")->isEnabled();
      loadDisabledWhileBusy = !find<QPushButton>("Button11")->isEnabled();
      stripShownWhileBusy = find<QWidget>("CommandProgress")->isVisible();
      timerFired.release();
    });
    messages.answers = {Answer::No};
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    QVERIFY(form->commandRunner()->busy());
    timer.start(0);
    QVERIFY(waitForCommands(*form));

    QVERIFY(guiWasAlive);
    QVERIFY(busyWhenTimerFired);
    QVERIFY(runDisabledWhileBusy);
    QVERIFY(pictureDisabledWhileBusy);
    QVERIFY(loadDisabledWhileBusy);
    QVERIFY(stripShownWhileBusy);
    QCOMPARE(plannings.load(), 10);
    // The result arrived on the GUI thread, and the question was answered there.
    QCOMPARE(find<QLabel>("Label7")->text(), QStringLiteral(" Test perfomed 10 times(1500 msecs)"));
    QCOMPARE(messages.asked, std::vector<std::string>{"Would you like to save this solution ?"});
    QCOMPARE(messages.shown.size(), std::size_t{1});
    // Everything is back as it was before the run.
    QVERIFY(find<QPushButton>("Button31")->isEnabled());
    QVERIFY(find<QWidget>("Image4")->isEnabled());
    QVERIFY(find<QPushButton>("Button11")->isEnabled());
    QVERIFY(!find<QWidget>("CommandProgress")->isVisible());
  }

  // Cancel in the middle of a run: the command stops and leaves the workspace as
  // it was, with no result, no question and no save panel.
  void cancelHalfWayLeavesTheWorkspace() {
    openBlocks04();
    const PlanningResults before = form->workspace().results.planning;
    std::atomic<int> plannings{0};
    std::atomic<bool> parked{false};
    QSemaphore resume;
    form->planningPanel()->setRunHooks(RunHooks{[&] {
      clock.advance(150);
      if (++plannings == 3) {
        parked = true;
        resume.tryAcquire(1, kDeadlockGuardMs);
      }
    }});
    messages.answers = {Answer::No};
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(parked.load(), kDeadlockGuardMs);
    auto* cancel = find<QPushButton>("CommandCancel");
    QVERIFY(cancel->isVisible() && cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(form->commandRunner()->token().requested());
    QVERIFY(!cancel->isEnabled());
    resume.release();
    QVERIFY(waitForCommands(*form));
    QVERIFY(!find<QWidget>("CommandProgress")->isVisible());
    QVERIFY(find<QPushButton>("Button31")->isEnabled());

    const PlanningResults& after = form->workspace().results.planning;
    const bool unchanged =
        messages.shown.empty() && messages.asked.empty() &&
        after.estimatedActions == before.estimatedActions && after.planningTime == before.planningTime &&
        after.repetitionNote == before.repetitionNote && !find<QWidget>("Panel18")->isVisible();
    QVERIFY2(unchanged, "the cancelled run changed the workspace or reported a result");
  }

  // The runner on its own: the job runs off the GUI thread, the result comes back
  // on it, and a second command waits its turn.
  void resultOnTheGuiThread() {
    CommandRunner runner;
    QThread* jobThread = nullptr;
    QThread* doneThread = nullptr;
    int result = 0;
    bool cancelledSeen = true;
    QSemaphore hold;
    QVERIFY(runner.startFor<int>(
        QStringLiteral("Sum"),
        [&](const CancelToken&) {
          jobThread = QThread::currentThread();
          hold.tryAcquire(1, kDeadlockGuardMs);
          return 2 + 3;
        },
        [&](int r, bool cancelled) {
          doneThread = QThread::currentThread();
          result = r;
          cancelledSeen = cancelled;
        }));
    QVERIFY(runner.busy());
    bool secondRan = false;
    QVERIFY(!runner.start(
        QStringLiteral("Second"), [&] { secondRan = true; }, [](bool) {}));
    hold.release();
    QVERIFY(runner.waitUntilIdle(kDeadlockGuardMs));
    QCOMPARE(result, 5);
    QVERIFY(!cancelledSeen);
    QVERIFY(jobThread != QThread::currentThread());
    QCOMPARE(doneThread, QThread::currentThread());
    QVERIFY(!secondRan);
  }

  // A window that closes while its command waits for an answer: the question is
  // answered Cancel (No where there is no Cancel) and nothing hangs.
  void closingReleasesAWaitingQuestion() {
    RecordingMessages gui;
    quorvel::testing::RecordingTrace trace;
    NullProgress progress;
    auto ports = std::make_unique<GuiThreadPorts>(gui, trace, progress);
    auto runner = std::make_unique<CommandRunner>();
    std::atomic<int> answers{-1};
    std::atomic<bool> asking{false};
    QVERIFY(runner->start(
        QStringLiteral("Ask"),
        [&] {
          asking = true;
          const Answer a = ports->messages().ask("Overwrite it ?", Question::YesNoCancel);
          const Answer b = ports->messages().ask("Continue ?", Question::YesNo);
          answers = static_cast<int>(a) * 10 + static_cast<int>(b);
        },
        [](bool) {}));
    // The GUI thread does not turn its event loop: the question stays unanswered
    // until the ports shut down.
    while (!asking) QThread::yieldCurrentThread();
    ports->shutDown();
    runner.reset();
    QCOMPARE(answers.load(), static_cast<int>(Answer::Cancel) * 10 + static_cast<int>(Answer::No));
  }
};

QTEST_MAIN(CommandRunnerTest)
#include "tst_command_runner.moc"
