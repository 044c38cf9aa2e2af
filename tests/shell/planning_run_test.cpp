/*
 * Exercises a planning run from end to end and its separate pieces: reading the hash key, the
 * repetition loop, breaking display text, the statistics table and the run header. The
 * PlanningRunTest fixture writes the PDDL fixtures into a temporary directory of its own for each
 * test, loads the domain in SetUp and lets each test load a problem, optionally with the deferred
 * propagation and preprocessing. A run goes through runPlanning, which computes a RunOutcome and
 * fills the workspace's results, then presentRun, which shows the outcome's boxes and asks the
 * save question through the fake Messages port. Durations come from the fake clock in TestPorts,
 * advanced by a RunHooks afterPlanning hook so each test sets how long every planning takes.
 */
#include "shell/planning_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/status_panel.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestPorts;

constexpr const char* kDomain = quorvel::testing::kBlocksGluedDomain;

// A run as the planning panel does it: computed, then presented through the
// workspace's Messages port (boxes, then the save question).
struct Presented {
  bool completed = false;
  bool saveWanted = false;
};
// Default hooks advance nothing, so with the fake clock every timed figure of such a run is 0.
Presented run(Workspace& ws, const RunHooks& hooks = {}) {
  const RunOutcome outcome = runPlanning(ws, hooks);
  const bool save = presentRun(ws, outcome);
  return {outcome.completed, save};
}
constexpr const char* kTwo = quorvel::testing::kTwoBlocksProblem;
constexpr const char* kGlued = quorvel::testing::kGluedProblem;

class PlanningRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the current test so tests never share files, and it is removed
    // first so files left by an earlier run are gone.
    dir = fs::temp_directory_path() /
          ("quorvel_planning_run_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write("domain.pddl", kDomain);
    write("two.pddl", kTwo);
    write("glued.pddl", kGlued);
    // chooseDomainFile only stages the file; commitDomain then loads it with the staged name and
    // constants kept as they are.
    StagedDomain d = chooseDomainFile(ws, dir / "domain.pddl");
    ASSERT_TRUE(d.loadEnabled) << d.refusal;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    ASSERT_TRUE(ws.domain.loaded());
    // One planning a run unless a test asks for the automatic repetition.
    ws.settings.execution.setRepeatAutomatically(false);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete before any later read.
  void write(const char* name, const char* text) { std::ofstream(dir / name) << text; }

  // Loads a problem; with preprocess, runs the deferred work as the main window would.
  void loadProblem(const char* name, bool preprocess = true) {
    // Staging then committing with the staged init and goal lines unchanged, as a user accepting
    // the file would.
    StagedProblem p = chooseProblemFile(ws, dir / name);
    ASSERT_TRUE(p.accepted) << p.refusal;
    commitProblem(ws, p, p.initLines, p.goalLines);
    ASSERT_TRUE(ws.problem.loaded());
    if (preprocess) {
      runObjectPropagation(ws);
      ASSERT_TRUE(runPreprocessing(ws));
    }
    // Cleared so each test counts only the boxes shown by its own run.
    ports.messages.shown.clear();
  }

  // A hook that advances the fake clock by the next figure at every planning (the last
  // figure again when the list runs out) and counts the plannings.
  RunHooks advancing(std::vector<std::int64_t> steps) {
    RunHooks hooks;
    // steps is captured by value so the hook outlives the caller's vector; plannings is a fixture
    // member so the test can read the count afterwards.
    hooks.afterPlanning = [this, steps] {
      // With steps {25, 20}, the first planning advances the clock 25 ms and every later one 20
      // ms; callers always pass at least one figure.
      std::size_t i = std::min(plannings, steps.size() - 1);
      ports.clock.advance(steps[i]);
      ++plannings;
    };
    return hooks;
  }

  // Declared before ws so the ports exist when ws is constructed from them, members being built in
  // declaration order.
  TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
  std::size_t plannings = 0;
};

// With automatic repetition the count 7 is not used: the number of runs follows from the time of
// the first plannings, from 1 for a slow planning up to 100 for a fast one, as the table sets out.
TEST(RepeatPlanning, AutomaticRepetitionAndItsThreshold) {
  struct Case {
    const char* name;
    std::int64_t msPerPlanning;
    int runs;
    std::int64_t total;
  };
  const Case cases[] = {
      {"150 ms: 10 runs", 150, 10, 1500},
      {"15 ms: 150 over 10 runs is below 200, so 100 runs", 15, 100, 1500},
      {"20 ms: 200 over 10 runs is not below 200", 20, 10, 200},
      {"250 ms: once", 250, 1, 250},
      {"no time at all", 0, 100, 0},
  };
  for (const auto& c : cases) {
    FakeClock clock;
    // Starting at 1000 shows that totalMs is measured from the first reading, not from zero.
    clock.now = 1000;
    int calls = 0, offs = 0;
    Repetition r = repeatPlanning(
        clock, true, 7,
        [&] {
          ++calls;
          clock.advance(c.msPerPlanning);
        },
        [&] {
          // The second callback turns the monitors off and runs once, right after the first
          // planning.
          EXPECT_EQ(calls, 1) << c.name;  // the monitors go off after the first planning
          ++offs;
        });
    EXPECT_EQ(r.runs, c.runs) << c.name;
    EXPECT_EQ(calls, c.runs) << c.name;
    EXPECT_EQ(r.totalMs, c.total) << c.name;
    EXPECT_EQ(offs, 1) << c.name;
  }
}

// Fixed repetition runs exactly the given 3 times, and time crossing midnight still counts
// forward.
TEST(RepeatPlanning, FixedTimesAndMidnight) {
  FakeClock clock;
  clock.now = 24LL * 3600000 - 10;  // ten milliseconds before midnight
  int calls = 0, offs = 0;
  Repetition r = repeatPlanning(
      clock, false, 3,
      [&] {
        ++calls;
        // Each planning takes 7 ms on a clock that wraps at a day: 10 ms before midnight, the
        // second planning ends past midnight, and the total is still 3 × 7 = 21.
        clock.now = (clock.now + 7) % (24LL * 3600000);
      },
      [&] { ++offs; });
  EXPECT_EQ(r.runs, 3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(offs, 1);
  EXPECT_EQ(r.totalMs, 21);
}

// Accepted keys are whole numbers 1 to 102 with the empty edit meaning 101; zero, 103, a negative
// number, trailing text and a number too large for int are all refused.
TEST(PlanningRunPieces, HashKeyEdit) {
  struct Case {
    const char* edit;
    std::optional<int> key;
  };
  const Case cases[] = {
      {"", 101},
      {"101", 101},
      {"1", 1},
      {"102", 102},
      {"0", std::nullopt},
      {"103", std::nullopt},
      {"-5", std::nullopt},
      {"1x", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readHashKey(c.edit), c.key) << c.edit;
}

// A "\r" is inserted so that each 120th character of the result is the break: 120 characters give
// 119, "\r", then the last one.
TEST(PlanningRunPieces, DisplayTextBreaksBeforeEvery120thCharacter) {
  EXPECT_EQ(breakDisplayText(std::string(119, 'x')), std::string(119, 'x'));
  EXPECT_EQ(breakDisplayText(std::string(120, 'x')), std::string(119, 'x') + "\r" + "x");
  // 250 characters: "\r" becomes character 120, then character 240 of the grown text.
  std::string text;
  // The letters cycle through the alphabet so a misplaced break would show in the compared text.
  for (int i = 0; i < 250; ++i) text += static_cast<char>('a' + i % 26);
  std::string broken = breakDisplayText(text);
  EXPECT_EQ(broken, text.substr(0, 119) + "\r" + text.substr(119, 119) + "\r" + text.substr(238));
}

// The three RunStats fill the columns Find CASES, Completing and Generative in that order; the
// labels differ in width, so the first figure of each row starts at its own column.
TEST(PlanningRunPieces, StatisticsTable) {
  RunStats generative;
  generative.maxProfund = 1;
  generative.maxLayers = 2;
  generative.numStates = 30;
  generative.graphsBuilt = 4;
  generative.extractions = 5;
  RunStats find;
  find.numStates = 7;
  // Between the figures of this example the columns are 17 and 19 blanks apart.
  const std::string s17 = "                 ";    // 17 blanks
  const std::string s19 = "                   ";  // 19 blanks
  EXPECT_EQ(statisticsTable(find, RunStats{}, generative),
            "STATISTICS\r\r                   Find CASES     Completing    Generative\r"
            "Max profund >        0" +
                s17 + "0" + s19 +
                "1\r"
                "Max layers   >         0" +
                s17 + "0" + s19 +
                "2\r"
                "Num States   >       7" +
                s17 + "0" + s19 +
                "30\r"
                "Relax Graph >        0" +
                s17 + "0" + s19 +
                "4\r"
                "Relax Solut >          0" +
                s17 + "0" + s19 + "5\r");
}

// This overload reads the panel itself: a default panel is Generative, and once case-based the
// default edits show "Looking cases: 100" and "Number of Ret cases: 5"; the SNN label carries a
// trailing blank.
TEST(PlanningRunPieces, RunHeader) {
  PlanningExecution ex;
  EXPECT_EQ(runHeaderText(ex), "Planning Type: Generative");
  ex.squireApply = true;
  EXPECT_EQ(runHeaderText(ex), "Planning Type: Generative - Apply SQUIRE");
  ex.type = PlanningType::Quorvel;
  ex.useFootprint = false;
  ex.similarity = SimilarityRule::Snn;
  ex.squireApply = false;
  EXPECT_EQ(runHeaderText(ex),
            "Planning Type: Quorvel - Looking cases: 100 - Number of Ret cases: 5 - Similarity Rule: SNN ");
  ex.type = PlanningType::OnlyCbp;
  ex.useFootprint = true;
  ex.similarity = SimilarityRule::Adg;
  ex.squireApply = true;
  EXPECT_EQ(runHeaderText(ex),
            "Planning Type: only CBP - Using Footprint cases - Number of Ret cases: 5 - Similarity Rule: ADG"
            " - Apply SQUIRE");
}

// Showing the retrieval time turns automatic repetition off, sets the times to "1" and disables
// that edit; turning automatic repetition on clears the retrieval time, and turning the retrieval
// time off enables the times edit again.
TEST(PlanningRunPieces, ShowRetrievalTimeAndRepeatAutomaticallyExcludeEachOther) {
  PlanningExecution ex;
  ex.repeatTimes = "7";
  ex.setShowRetrievalTime(true);
  EXPECT_FALSE(ex.repeatAutomatically);
  EXPECT_EQ(ex.repeatTimes, "1");
  EXPECT_FALSE(ex.repeatTimesEnabled);
  ex.setRepeatAutomatically(true);
  EXPECT_FALSE(ex.showRetrievalTime);
  ex.setShowRetrievalTime(false);
  EXPECT_TRUE(ex.repeatTimesEnabled);
}

// Full run on the two-block problem with the default answer to the save question, which the
// fixture ports give as yes.
TEST_F(PlanningRunTest, ARunReportsPlanTimeAndVerdictAndOffersToSave) {
  loadProblem("two.pddl");
  auto out = run(ws);
  EXPECT_TRUE(out.completed);
  const PlanningResults& r = ws.results.planning;
  EXPECT_EQ(r.estimatedActions, "2");
  EXPECT_EQ(r.planningTime, "0");
  EXPECT_EQ(r.repetitionNote, "");
  EXPECT_EQ(r.runHeader, "Planning Type: Generative");
  EXPECT_EQ(r.steps, 2);
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  // Lines are broken with "\r": problem, time, steps, then the plan with each action after a ';',
  // the verdict " OK ! ", and the planning type last.
  EXPECT_EQ(ports.messages.shown[0],
            "PROBLEM: two.pddl\rTIME: 0\r#STEPS :2\r\rSOLUTION:\r;pick-up(a);stack(a,b);\r\r OK ! \r\r\r"
            "Generative planning");
  EXPECT_EQ(r.lastPlanTexts, (std::vector<std::string>{"pick-up(a)", "stack(a,b)"}));
  EXPECT_EQ(r.foundPlan.actions, r.lastPlan.actions);
  // After the run the problem's memos and the workspace's current initial and goal states match
  // the loaded problem.
  EXPECT_EQ(ws.problem.initialMemo, ws.problem.data.initLines);
  EXPECT_EQ(ws.currentInitial, ws.problem.initialMemo);
  EXPECT_EQ(ws.currentGoal, ws.problem.goalMemo);

  // Yes to the question prepares the save panel.
  EXPECT_EQ(ports.messages.asked, (std::vector<std::string>{"Would you like to save this solution ?"}));
  EXPECT_TRUE(out.saveWanted);
  EXPECT_TRUE(ws.savePanel.visible);
  EXPECT_EQ(ws.savePanel.title(), "Save Solution as");
  // The suggested name replaces the problem file's extension with ".sol".
  EXPECT_EQ(ws.savePanel.fileName, "two.sol");

  ports.messages.answers = {Answer::No};
  // The panel is reset so that a hidden panel after the second run comes from the No answer alone.
  ws.savePanel = SavePanel{};
  out = run(ws);
  EXPECT_FALSE(out.saveWanted);
  EXPECT_FALSE(ws.savePanel.visible);
}

TEST_F(PlanningRunTest, RepetitionRuleWithTheTimeOfEachPlanning) {
  loadProblem("two.pddl");
  ws.settings.execution.setRepeatAutomatically(true);
  struct Case {
    std::vector<std::int64_t> steps;
    std::size_t plannings;
    const char* planningTime;
    const char* repetitionNote;
    const char* time;
  };
  // The expected notes keep the spelling "perfomed" and differ in their blanks, as the run writes
  // them; planningTime is the average of one planning in ms, repetitionNote names the count and
  // total, and time is the report's line in seconds.
  const Case cases[] = {
      {{150},
       10,
       "150",
       " Test perfomed 10 times(1500 msecs)",
       "TIME: 0.15  --> Test perfomed 10 times (1500 msecs)\r"},
      {{15},
       100,
       "15",
       " Test perfomed 100 times(1500 msecs)",
       "TIME: 0.015  --> Test perfomed 100 times (1500 msecs)\r"},
      // 205 / 10 = 20.5 goes to the even 20; 215 / 10 = 21.5 to the even 22.
      {{25, 20},
       10,
       "20",
       " Test perfomed 10 times(205 msecs)",
       "TIME: 0.02  --> Test perfomed 10 times (205 msecs)\r"},
      {{35, 20},
       10,
       "22",
       " Test perfomed 10 times(215 msecs)",
       "TIME: 0.022  --> Test perfomed 10 times (215 msecs)\r"},
      {{300}, 1, "300", "", "TIME: 0.3\r"},
  };
  for (const auto& c : cases) {
    // Reset per case, with No as the answer, so counts and the save panel carry nothing over from
    // the previous case.
    plannings = 0;
    ports.messages.shown.clear();
    ports.messages.answers = {Answer::No};
    auto out = run(ws, advancing(c.steps));
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(plannings, c.plannings) << c.planningTime;
    EXPECT_EQ(ws.results.planning.repetitions, static_cast<int>(c.plannings));
    EXPECT_EQ(ws.results.planning.planningTime, c.planningTime);
    EXPECT_EQ(ws.results.planning.repetitionNote, c.repetitionNote);
    EXPECT_EQ(ws.results.planning.report.substr(0, 19), "PROBLEM: two.pddl\rT");
    // The time line sits between the problem line and the steps line of the report.
    EXPECT_NE(ws.results.planning.report.find(std::string("\r") + c.time + "#STEPS :2\r"), std::string::npos)
        << ws.results.planning.report;
    // lastTime holds the same average as planningTime, as a number.
    EXPECT_EQ(ws.results.planning.lastTime, std::stoll(c.planningTime));
  }
}

// Although automatic repetition is asked for first, showing the retrieval time switches it off:
// one planning, no repetition note, and a time line that says the retrieval was repeated.
TEST_F(PlanningRunTest, ShowRetrievalTimePlansOnceAndSaysSo) {
  loadProblem("two.pddl");
  ws.settings.execution.setRepeatAutomatically(true);
  ws.settings.execution.setShowRetrievalTime(true);
  run(ws, advancing({10}));
  EXPECT_EQ(plannings, 1u);
  EXPECT_EQ(ws.results.planning.repetitionNote, "");
  EXPECT_EQ(ws.results.planning.report,
            "PROBLEM: two.pddl\rTIME: 0.01 (including the retrieval repetition)\r#STEPS :2\r\rSOLUTION:\r"
            ";pick-up(a);stack(a,b);");
}

// Both problem states count as no problem: the run plans the empty state, names "Test problem",
// shows 0 steps and the empty solution ";".
TEST_F(PlanningRunTest, WithoutAProblemTheRunIsATestProblem) {
  // Only the domain is loaded; the problem row says so in either spelling.
  for (ProblemState state : {ProblemState::AwaitingAfterDomain, ProblemState::Cleared}) {
    ws.problem.state = state;
    ports.messages.shown.clear();
    auto out = run(ws);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(statusPanel(ws).ProbName.caption, "Test problem");
    EXPECT_TRUE(ws.problem.initialMemo.empty());
    ASSERT_FALSE(ports.messages.shown.empty());
    EXPECT_EQ(ports.messages.shown.back(),
              "PROBLEM: Test problem\rTIME: 0\r#STEPS :0\r\rSOLUTION:\r;\r\r OK ! \r\r\rGenerative planning");
  }
}

// The glued problem has no plan: the estimate reads "Not determined", steps are empty, the plan's
// count is -1, the box shows "#STEPS :-1" and "solution is false !", and the save question is
// still asked.
TEST_F(PlanningRunTest, AFailedPlanningIsReportedAndStillOffersToSave) {
  loadProblem("glued.pddl");
  auto out = run(ws);
  EXPECT_TRUE(out.completed);
  EXPECT_EQ(ws.results.planning.estimatedActions, "Not determined");
  EXPECT_EQ(ws.results.planning.steps, std::nullopt);
  EXPECT_EQ(ws.results.planning.lastPlan.count(), -1);
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_EQ(ports.messages.shown[0],
            "PROBLEM: glued.pddl\rTIME: 0\r#STEPS :-1\r\rSOLUTION:\r|failed\r\rsolution is false !\r\r\r"
            "Generative planning");
  EXPECT_EQ(ports.messages.asked.size(), 1u);
}

// An estimate alone sets estimatedActions and asks nothing.
TEST_F(PlanningRunTest, EstimateShowsTheValueOrNotDetermined) {
  loadProblem("two.pddl");
  estimatePlanning(ws);
  EXPECT_EQ(ws.results.planning.estimatedActions, "2");
  loadProblem("glued.pddl");
  estimatePlanning(ws);
  EXPECT_EQ(ws.results.planning.estimatedActions, "Not determined");
  EXPECT_TRUE(ports.messages.asked.empty());
}

// Loaded without preprocessing: the run performs it first and shows its time in a box of its own
// before the result box, so two boxes.
TEST_F(PlanningRunTest, PendingPreprocessingRunsFirstAndIsTimed) {
  loadProblem("two.pddl", false);
  EXPECT_FALSE(ws.grounding.preprocessDone);
  ports.messages.answers = {Answer::No};
  auto out = run(ws);
  EXPECT_TRUE(out.completed);
  EXPECT_TRUE(ws.grounding.preprocessDone);
  EXPECT_FALSE(ws.grounding.propagationPending);
  ASSERT_EQ(ports.messages.shown.size(), 2u);
  EXPECT_EQ(ports.messages.shown[0], "Time for preprocessing  = 0");
  EXPECT_EQ(ws.results.planning.steps, 2);
}

// Each case makes one setting unacceptable; the run then stops before planning, shows exactly one
// box and asks nothing.
TEST_F(PlanningRunTest, RefusedSettingsAbandonTheRunWithAMessage) {
  loadProblem("two.pddl");
  struct Case {
    const char* name;
    void (*set)(Workspace&);
  };
  const Case cases[] = {
      {"hash key 0", [](Workspace& w) { w.settings.setup.hashKey = "0"; }},
      {"hash key 103", [](Workspace& w) { w.settings.setup.hashKey = "103"; }},
      {"hash key text", [](Workspace& w) { w.settings.setup.hashKey = "ab"; }},
      {"times empty", [](Workspace& w) { w.settings.execution.repeatTimes = ""; }},
      {"times text", [](Workspace& w) { w.settings.execution.repeatTimes = "x2"; }},
      {"times 0", [](Workspace& w) { w.settings.execution.repeatTimes = "0"; }},
      {"max profund empty",
       [](Workspace& w) {
         w.settings.execution.squireApply = true;
         w.settings.execution.maxProfund = "";
       }},
      {"case-based type", [](Workspace& w) { w.settings.execution.type = PlanningType::Quorvel; }},
      {"only CBP", [](Workspace& w) { w.settings.execution.type = PlanningType::OnlyCbp; }},
  };
  for (const auto& c : cases) {
    // Settings are reset each time so only the case's own edit differs from the defaults.
    ws.settings.setup = PlanningSetup{};
    ws.settings.execution = PlanningExecution{};
    ws.settings.execution.setRepeatAutomatically(false);
    c.set(ws);
    ports.messages.shown.clear();
    ports.messages.asked.clear();
    auto out = run(ws);
    EXPECT_FALSE(out.completed) << c.name;
    EXPECT_EQ(ports.messages.shown.size(), 1u) << c.name;
    EXPECT_TRUE(ports.messages.asked.empty()) << c.name;
  }
  // An empty hash key counts as 101; Max Profund is read only for SQUIRE.
  ws.settings.setup = PlanningSetup{};
  ws.settings.setup.hashKey = "";
  ws.settings.execution = PlanningExecution{};
  ws.settings.execution.setRepeatAutomatically(false);
  ws.settings.execution.maxProfund = "";
  EXPECT_TRUE(run(ws).completed);
  // The accepted key read from the empty edit is stored in the settings as 101.
  EXPECT_EQ(ws.settings.HashKey, 101);
}

// In batch mode nothing is shown or asked; batch text 1 is the time in seconds (1500 ms gives
// "1.5") and text 2 the number of steps.
TEST_F(PlanningRunTest, BatchModeFillsTheBatchResultInsteadOfAsking) {
  loadProblem("two.pddl");
  ws.results.batchMode = true;
  run(ws, advancing({1500}));
  EXPECT_TRUE(ports.messages.shown.empty());
  EXPECT_TRUE(ports.messages.asked.empty());
  EXPECT_EQ(ws.results.batch.texts()[1], "1.5");
  EXPECT_EQ(ws.results.batch.texts()[2], "2");
  EXPECT_EQ(ws.results.planning.batchDisplayText, ";pick-up(a);stack(a,b);");
}

// The run polls the token it is given, not the Progress port's: a batch lets a test
// go to its end while the port's token asks to stop.
TEST_F(PlanningRunTest, TheRunStopsOnTheTokenItIsGivenOnly) {
  loadProblem("two.pddl");
  CancelToken stop;
  stop.request();
  PanelOptions read = readPanelOptions(ws);
  ASSERT_FALSE(read.hashKeyRefusal);
  ASSERT_FALSE(read.numberRefusal);
  ports.progress.setCancelToken(&stop);
  read.options.cancel = nullptr;
  // The Progress port's token asks to stop, but the options carry none, so the run goes to its end
  // and leaves the port's token as it was.
  const RunOutcome toTheEnd = runPlanning(ws, read.options);
  EXPECT_TRUE(toTheEnd.completed);
  EXPECT_EQ(ws.results.planning.steps, 2);
  EXPECT_EQ(ports.progress.cancelToken(), &stop);

  ports.progress.setCancelToken(nullptr);
  read.options.cancel = &stop;
  ws.results.planning.planText.clear();
  // Now the options hold the requested token: the run is cancelled, not completed, and planText
  // stays as cleared above.
  const RunOutcome stopped = runPlanning(ws, read.options);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_FALSE(stopped.completed);
  EXPECT_EQ(ws.results.planning.planText, "");  // a cancelled run changes nothing
}

// A quiet run keeps its figures for the batch tests and presents nothing, whatever
// the workspace's batch mode says.
TEST_F(PlanningRunTest, AQuietRunFillsTheBatchResult) {
  loadProblem("two.pddl");
  PanelOptions read = readPanelOptions(ws);
  read.options.quiet = true;
  ASSERT_FALSE(ws.results.batchMode);
  // 250 ms of planning gives "0.25" in the batch result; the outcome holds no boxes and no save
  // offer.
  const RunOutcome out = runPlanning(ws, read.options, advancing({250}));
  EXPECT_TRUE(out.completed);
  EXPECT_FALSE(out.offerSave);
  EXPECT_TRUE(out.boxes.empty());
  EXPECT_EQ(ws.results.batch.texts()[1], "0.25");
  EXPECT_EQ(ws.results.batch.texts()[2], "2");
}

// With statistics and SQUIRE on, three boxes follow one another: the result, the statistics table,
// then the SQUIRE report with its own and total times.
TEST_F(PlanningRunTest, StatisticsAndSquireMessagesFollowTheResult) {
  loadProblem("two.pddl");
  ws.settings.execution.showExecutionStatistic = true;
  ws.settings.execution.squireApply = true;
  ws.settings.execution.squireMonitoring = true;
  ports.messages.answers = {Answer::No};
  auto out = run(ws);
  ASSERT_TRUE(out.completed);
  const PlanningResults& r = ws.results.planning;
  EXPECT_EQ(r.runHeader, "Planning Type: Generative - Apply SQUIRE");
  ASSERT_EQ(ports.messages.shown.size(), 3u);
  EXPECT_EQ(ports.messages.shown[1], r.statisticsText);
  EXPECT_EQ(r.statisticsText.substr(0, 11), "STATISTICS\r");
  EXPECT_EQ(
      ports.messages.shown[2],
      "APPLYING THE SQUIRE METHOD....\r\rPROBLEM: two.pddl\rTIME: SQUIRE method: 0\r           Total: 0\r"
      "#STEPS :2\r\rSOLUTION:\r;pick-up(a);stack(a,b);\r\r OK ! \r");
  // The plan has no detour: SQUIRE keeps it. Its profile is 1, 2.
  EXPECT_EQ(r.lastPlan.actions, r.foundPlan.actions);
  // The minimal monitor gets the plan with its step count and profile, twice, then a separator and
  // the time.
  const std::vector<std::string> monitor = {"2 - pick-up(a);stack(a,b);",           "1 - 2 - \a\r",
                                            "2 - pick-up(a);stack(a,b);",           "1 - 2 - \a\r",
                                            "------------------------------------", "Time: 0"};
  EXPECT_EQ(ports.trace.minimalLines, monitor);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The run plans the memos' new states, not the loaded problem's: the plan is pick-up(b),
// stack(b,a), the report names "Test problem", the goal memo is left as set, and the estimate also
// reads 2 from the memos.
TEST_F(PlanningRunTest, RunPlansTheRandomStatesThatReplacedTheProblem) {
  loadProblem("two.pddl");
  // As "Create New Random States" leaves it: the memos hold the new pair, the
  // problem row reads "No Problem Loaded".
  ws.problem.randomStates = true;
  ws.problem.initialMemo = {"ontable(a)", "ontable(b)", "clear(a)", "clear(b)", "handempty"};
  ws.problem.goalMemo = {"on(b,a)"};
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_EQ(ws.results.planning.planText, ";pick-up(b);stack(b,a);");
  EXPECT_EQ(ws.results.planning.report.substr(0, 22), "PROBLEM: Test problem\r");
  EXPECT_EQ(ws.problem.goalMemo, std::vector<std::string>{"on(b,a)"});
  ASSERT_TRUE(estimatePlanning(ws));
  EXPECT_EQ(ws.results.planning.estimatedActions, "2");
}

}  // namespace
}  // namespace quorvel
