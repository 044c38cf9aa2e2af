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
#include <new>
#include <stdexcept>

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

// What reached the GUI thread through the ports, in the order it came.
class GuiLog final : public Messages, public Trace, public Progress {
 public:
  std::vector<std::string> entries;
  void show(const std::string& text) override { entries.push_back("show " + text); }
  Answer ask(const std::string& text, Question) override {
    entries.push_back("ask " + text);
    return Answer::Yes;
  }
  void beep(int) override {}
  void hist(const std::string& line) override { entries.push_back("hist " + line); }
  void minimal(const std::string& line) override { entries.push_back("minimal " + line); }
  void setGauge(int position, int maximum) override {
    entries.push_back("gauge " + std::to_string(position) + "/" + std::to_string(maximum));
  }
  void setLabel(const std::string& text) override { entries.push_back("label " + text); }
};

// Counts the events delivered to an object.
class EventCounter final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    ++count;
    return QObject::eventFilter(watched, event);
  }
};

// The ports over a GuiLog, and a runner whose commands report through them.
struct LoggedRunner {
  GuiLog log;
  GuiThreadPorts ports{log, log, log};
  CommandRunner runner;
  LoggedRunner() { runner.setChannel(ports.channel()); }
};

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

  // A search that writes every node to the history: the worker's lines reach the
  // GUI thread in one flush, not one event each, so a Cancel posted after them is
  // not queued behind thousands of events; no line is lost or reordered.
  void floodOfTraceLinesLetsCancelThrough() {
    LoggedRunner bench;
    EventCounter channelEvents;
    bench.ports.channel().installEventFilter(&channelEvents);
    constexpr int kLines = 5000;
    QSemaphore flooded;
    std::atomic<bool> cancelSeen{false};
    QVERIFY(bench.runner.start(
        QStringLiteral("Flood"),
        [&](const CancelToken& token) {
          for (int i = 0; i < kLines; ++i) bench.ports.trace().hist("node " + std::to_string(i));
          flooded.release();
          const QDeadlineTimer guard(kDeadlockGuardMs);
          while (!token.requested() && !guard.hasExpired()) QThread::msleep(1);
          cancelSeen = token.requested();
        },
        [](bool) {}));
    // The GUI thread turns no event loop while the worker floods it.
    QVERIFY(flooded.tryAcquire(1, kDeadlockGuardMs));
    int eventsBeforeCancel = -1;
    QMetaObject::invokeMethod(
        &bench.runner,
        [&] {
          eventsBeforeCancel = channelEvents.count;
          bench.runner.cancel();
        },
        Qt::QueuedConnection);
    QVERIFY(bench.runner.waitUntilIdle(kDeadlockGuardMs));

    QVERIFY(cancelSeen);
    QVERIFY2(eventsBeforeCancel >= 0 && eventsBeforeCancel <= 1,
             qPrintable(QString::number(eventsBeforeCancel)));
    QVERIFY2(bench.ports.channel().flushesRun() <= 2,
             qPrintable(QString::number(bench.ports.channel().flushesRun())));
    QCOMPARE(bench.log.entries.size(), std::size_t{kLines});
    for (int i = 0; i < kLines; ++i) QCOMPARE(bench.log.entries[i], "hist node " + std::to_string(i));
  }

  // A question comes after the lines written before it and before those written
  // after it, and the worker gets its answer.
  void traceOrderKeptAcrossAQuestion() {
    LoggedRunner bench;
    std::atomic<int> answer{-1};
    QVERIFY(bench.runner.start(
        QStringLiteral("Ask"),
        [&] {
          Trace& trace = bench.ports.trace();
          trace.hist("first");
          trace.hist("second");
          answer = static_cast<int>(bench.ports.messages().ask("Go on ?", Question::YesNo));
          trace.hist("third");
          bench.ports.messages().show("Done");
          trace.hist("fourth");
        },
        [](bool) {}));
    QVERIFY(bench.runner.waitUntilIdle(kDeadlockGuardMs));
    QCOMPARE(answer.load(), static_cast<int>(Answer::Yes));
    const std::vector<std::string> expected = {"hist first", "hist second", "ask Go on ?",
                                               "hist third", "show Done",   "hist fourth"};
    QCOMPARE(bench.log.entries, expected);
  }

  // Gauge steps and labels sent while the GUI thread is busy: each keeps only its
  // newest value, but a label sent between two steps stays between them (a window
  // that reads the label as the gauge moves sees every phase end).
  void gaugeKeepsItsNewestValue_data() {
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("shown");
    QStringList steps;
    for (int i = 1; i <= 100; ++i) steps << QStringLiteral("G %1 100").arg(i);
    QTest::newRow("steps") << steps << QStringList{"gauge 100/100"};
    QTest::newRow("labels") << QStringList{"L Reading", "L Grounding"} << QStringList{"label Grounding"};
    QTest::newRow("phases") << QStringList{"L Cases",    "G 1 3", "G 2 3", "G 3 3",
                                           "L Problems", "G 1 2", "G 2 2"}
                            << QStringList{"label Cases", "gauge 3/3", "label Problems", "gauge 2/2"};
    QTest::newRow("step back") << QStringList{"G 7 10", "G 2 10"} << QStringList{"gauge 2/10"};
  }
  void gaugeKeepsItsNewestValue() {
    QFETCH(QStringList, sent);
    QFETCH(QStringList, shown);
    LoggedRunner bench;
    QSemaphore allSent;
    QVERIFY(bench.runner.start(
        QStringLiteral("Gauge"),
        [&] {
          for (const QString& op : sent) {
            const QStringList parts = op.split(QLatin1Char(' '));
            if (parts[0] == QLatin1String("L"))
              bench.ports.progress().setLabel(parts[1].toStdString());
            else
              bench.ports.progress().setGauge(parts[1].toInt(), parts[2].toInt());
          }
          allSent.release();
        },
        [](bool) {}));
    // Nothing is shown before the worker has sent everything.
    QVERIFY(allSent.tryAcquire(1, kDeadlockGuardMs));
    QVERIFY(bench.runner.waitUntilIdle(kDeadlockGuardMs));
    QStringList got;
    for (const std::string& e : bench.log.entries) got << QString::fromStdString(e);
    QCOMPARE(got, shown);
  }

  // A job that throws ends like a failed command: the error is shown, the callback
  // gets the failure result, and the runner takes the next command.
  void jobThatThrowsShowsTheError_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("std::exception") << 0 << "The command stopped on an internal error: disk on fire";
    QTest::newRow("out of memory") << 1 << "The command stopped on an internal error: std::bad_alloc";
    QTest::newRow("anything") << 2 << "The command stopped on an internal error: an unknown error";
  }
  void jobThatThrowsShowsTheError() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    RecordingMessages shown;
    CommandRunner runner;
    runner.setMessages(&shown);
    int result = 0;
    bool doneRan = false;
    QVERIFY(runner.startFor<int>(
        QStringLiteral("Throw"),
        [kind](const CancelToken&) -> int {
          if (kind == 0) throw std::runtime_error("disk on fire");
          if (kind == 1) throw std::bad_alloc();
          throw 7;
        },
        [&](int r, bool cancelled) {
          doneRan = true;
          result = cancelled ? -100 : r;
        },
        -1));
    QVERIFY(runner.waitUntilIdle(kDeadlockGuardMs));
    QVERIFY(doneRan);
    QCOMPARE(result, -1);
    QCOMPARE(shown.shown, std::vector<std::string>{message.toStdString()});
    // The next command runs as usual.
    QVERIFY(runner.startFor<int>(
        QStringLiteral("Sum"), [](const CancelToken&) { return 2 + 3; }, [&](int r, bool) { result = r; }));
    QVERIFY(runner.waitUntilIdle(kDeadlockGuardMs));
    QCOMPARE(result, 5);
    QCOMPARE(shown.shown.size(), std::size_t{1});
  }

  // A planning run that throws half-way: the error is the only message, and the
  // workspace, the panels and the controls are as they were before the run.
  void runThatThrowsLeavesTheWorkspace() {
    openBlocks04();
    const PlanningResults before = form->workspace().results.planning;
    std::atomic<int> plannings{0};
    form->planningPanel()->setRunHooks(RunHooks{[&] {
      clock.advance(150);
      if (++plannings == 3) throw std::runtime_error("no room for the search");
    }});
    messages.answers = {Answer::No};
    QTest::mouseClick(find<QPushButton>("Button31"), Qt::LeftButton);
    QVERIFY(waitForCommands(*form));
    QCOMPARE(plannings.load(), 3);
    QCOMPARE(messages.shown,
             std::vector<std::string>{"The command stopped on an internal error: no room for the search"});
    QVERIFY(messages.asked.empty());
    QVERIFY(!find<QWidget>("CommandProgress")->isVisible());
    QVERIFY(find<QPushButton>("Button31")->isEnabled());
    QVERIFY(!find<QWidget>("Panel18")->isVisible());
    const PlanningResults& after = form->workspace().results.planning;
    QCOMPARE(after.estimatedActions, before.estimatedActions);
    QCOMPARE(after.planningTime, before.planningTime);
    QCOMPARE(after.repetitionNote, before.repetitionNote);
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
