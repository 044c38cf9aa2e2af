// START and THESIS TESTS over a workspace: the files, line by line, and the rows of
// tests that cannot run, cancel, and the names the batch gives its files.
#include "experiments/batch.h"

#include <gtest/gtest.h>

#include <clocale>

#include "experiments/batch_fixture.h"
#include "ports/text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::BatchFixture;
using testing::fileLines;

using Lines = std::vector<std::string>;

// The expected solution file for two.pddl in a generative batch: the time is 0 because the test
// clock never moves, and each action line ends with a space.
const Lines kTwoGenerative = {
    ";; BATCH_TEST Quorvel system",
    ";;",
    ";; CONDITIONS: Generative ",
    ";; PROBLEM: two.pddl",
    ";;",
    ";; Solved by GENERATIVE Planner",
    ";; SOLUTION TIME: 0",
    ";; SOLUTION STEPS: 2",
    ";; SOLUTION PLAN:",
    "(pick-up a) ",
    "(stack a b) ",
    ";;",
    ";; end-------",
};

// An empty name gives Results.txt. A name without a dot, or ending in its only dot, gets "txt"
// added ("res" and "res." both become res.txt). "res.dat" and "a.b." stay as they are, and "."
// becomes ".txt".
TEST(BatchNames, ResultFileName) {
  const std::pair<const char*, const char*> rows[] = {
      {"", "Results.txt"},    {"res.", "res.txt"}, {"res", "res.txt"},
      {"res.dat", "res.dat"}, {"a.b.", "a.b."},    {".", ".txt"},
  };
  for (const auto& [edit, name] : rows) EXPECT_EQ(resultFileName(edit), name) << edit;
}

// Numbers are padded with zeros to three digits; 1000 simply takes four.
TEST(BatchNames, SolutionFileNamesHaveAtLeastThreeDigits) {
  EXPECT_EQ(solutionFileName(1), "solutfile001.txt");
  EXPECT_EQ(solutionFileName(10), "solutfile010.txt");
  EXPECT_EQ(solutionFileName(100), "solutfile100.txt");
  EXPECT_EQ(solutionFileName(1000), "solutfile1000.txt");
}

// The default settings describe a generative run; the text keeps its trailing space. For the
// case-based types the text gives the similarity rule, the number of retrieved cases and whether
// all cases or only footprint cases are used.
TEST(BatchNames, ConditionsText) {
  BatchSettings s;
  EXPECT_EQ(conditionsText(s), "Generative ");
  s.type = PlanningType::Quorvel;
  EXPECT_EQ(conditionsText(s), "Quorvel - ADG Similarity  - Number of ret cases:5 - Using All cases");
  s.type = PlanningType::OnlyCbp;
  s.similarity = SimilarityRule::FootprintProdigy;
  s.retrievedCases = "12";
  s.footprintCases = true;
  EXPECT_EQ(conditionsText(s),
            "Only CBP - Prodigy Footprint  - Number of ret cases:12 - Using Footprint cases");
}

// leaveRetrievedCases limits the count to 100 and leaves a smaller value as it is.
TEST(BatchNames, RetrievedCasesAbove100BecomeHundred) {
  BatchSettings s;
  s.retrievedCases = "250";
  s.leaveRetrievedCases();
  EXPECT_EQ(s.retrievedCases, "100");
  s.retrievedCases = "7";
  s.leaveRetrievedCases();
  EXPECT_EQ(s.retrievedCases, "7");
}

// A generative batch needs no case bases; the three problems run with no case-base list at all.
TEST_F(BatchFixture, GenerativeBatchRunsEveryProblemWithoutCaseBases) {
  settings.problems = {"two.pddl", "glued.pddl", "two.pddl"};
  const BatchOutcome o = runBatchStart(ws, settings);
  ASSERT_TRUE(o.ran);
  EXPECT_FALSE(o.stopped);
  EXPECT_EQ(o.messages, Lines{kBatchDone});
  EXPECT_EQ(out("solutfile001.txt"), kTwoGenerative);
  EXPECT_EQ(out("solutfile003.txt"), kTwoGenerative);
  // No plan: the steps the run stored and no action.
  const Lines glued = {
      ";; BATCH_TEST Quorvel system",
      ";;",
      ";; CONDITIONS: Generative ",
      ";; PROBLEM: glued.pddl",
      ";;",
      ";; Solved by GENERATIVE Planner",
      ";; SOLUTION TIME: 0",
      ";; SOLUTION STEPS: -1",
      ";; SOLUTION PLAN:",
      ";;",
      ";; end-------",
  };
  // glued.pddl has no plan: the steps are -1 and the plan has no action lines.
  EXPECT_EQ(out("solutfile002.txt"), glued);
  // Results.txt starts with a header naming the domain, then gives one line per test: the problem,
  // the time and the steps.
  EXPECT_EQ(out("Results.txt"),
            (Lines{"Result File ---> BLOCKS", "two.pddl  0  2", "glued.pddl  0  -1", "two.pddl  0  2"}));
  ASSERT_EQ(o.records.size(), 3u);
  EXPECT_EQ(o.records[0].status, TestStatus::Solved);
  EXPECT_EQ(o.records[1].status, TestStatus::NoPlan);
  // The settings written stay in force, batch mode stays on.
  EXPECT_TRUE(ws.results.batchMode);
  EXPECT_EQ(ws.settings.execution.type, PlanningType::Generative);
}

// OnlyCbp runs each test twice: a timed run, then a run with "Show Retrieval Time" for the
// retrieval field.
TEST_F(BatchFixture, OnlyCbpRunsEachTestTwiceAndWritesTheRetrievalTime) {
  settings.type = PlanningType::OnlyCbp;
  settings.similarity = SimilarityRule::Snn;
  settings.applySquire = true;
  settings.problems = {"two.pddl", "glued.pddl"};
  settings.caseBases = {"cases.ccb", "cases.ccb"};
  settings.resultName = "res";
  const BatchOutcome o = runBatchStart(ws, settings);
  ASSERT_TRUE(o.ran);
  // The result name "res" becomes res.txt.
  EXPECT_EQ(o.resultName, "res.txt");
  // SNN ranks case 2 first (75 against 50), and completing it gives the two-step plan, so the
  // solution case is 2 at position 1. SQUIRE keeps both steps.
  const Lines two = {
      ";; BATCH_TEST Quorvel system",
      ";;",
      ";; CONDITIONS: Only CBP - SNN Similarity  - Number of ret cases:5 - Using All cases",
      ";; PROBLEM: two.pddl",
      ";; CASEBASE: cases.ccb",
      ";; SOLUTION CASE: 2",
      ";; POSITION CASE IN RETRIEVED ORDER: 1",
      ";; RETRIEVAL TIME: 0",
      ";;",
      ";; Solved by CBP",
      ";; SOLUTION TIME: 0",
      ";; SOLUTION STEPS: 2",
      ";; SOLUTION PLAN:",
      "(pick-up a) ",
      "(stack a b) ",
      ";;",
      ";; SQUIRE TIME: 0",
      ";; SQUIRE STEPS: 2",
      ";; SQUIRE PLAN:",
      "(pick-up a) ",
      "(stack a b) ",
      ";;",
      ";; end-------",
  };
  EXPECT_EQ(out("solutfile001.txt"), two);
  // Nothing completes glued(a): the first run stored time and -1 steps, case -1.
  const Lines glued = fileLines(settings.outputFolder / "solutfile002.txt");
  ASSERT_GE(glued.size(), 13u);
  EXPECT_EQ(glued[5], ";; SOLUTION CASE: -1");
  EXPECT_EQ(glued[6], ";; POSITION CASE IN RETRIEVED ORDER: -1");
  EXPECT_EQ(glued[7], ";; RETRIEVAL TIME: 0");
  EXPECT_EQ(glued[11], ";; SOLUTION STEPS: -1");
  EXPECT_EQ(glued[12], ";; SOLUTION PLAN:");
  EXPECT_EQ(out("res.txt"), (Lines{"Result File ---> BLOCKS", "two.pddl  0  2", "glued.pddl  0  -1"}));

  // The first run (timed) wrote fields 3, 4, 6, 7; the second ("Show Retrieval Time")
  // field 5, and left its settings in force.
  const BatchResult& b = o.records[0].batch;
  EXPECT_EQ(b.caseBasedSteps, 2);
  EXPECT_EQ(b.caseUsed, 2);
  EXPECT_EQ(b.retrievalMs, 0);
  EXPECT_TRUE(ws.settings.execution.showRetrievalTime);
  EXPECT_FALSE(ws.settings.execution.repeatAutomatically);
  // One repetition, as the second run leaves "Repeat automatically" off.
  EXPECT_EQ(ws.results.planning.repetitions, 1);
}

TEST_F(BatchFixture, QuorvelHasNoRetrievalTimeAndNoSquireBlockWhenSquireIsOff) {
  settings.type = PlanningType::Quorvel;
  settings.similarity = SimilarityRule::Snn;
  settings.problems = {"two.pddl"};
  settings.caseBases = {"cases.ccb"};
  ASSERT_TRUE(runBatchStart(ws, settings).ran);
  const Lines expected = {
      ";; BATCH_TEST Quorvel system",
      ";;",
      ";; CONDITIONS: Quorvel - SNN Similarity  - Number of ret cases:5 - Using All cases",
      ";; PROBLEM: two.pddl",
      ";; CASEBASE: cases.ccb",
      ";; SOLUTION CASE: 2",
      ";; POSITION CASE IN RETRIEVED ORDER: 1",
      ";;",
      ";; Solved by CBP",
      ";; SOLUTION TIME: 0",
      ";; SOLUTION STEPS: 2",
      ";; SOLUTION PLAN:",
      "(pick-up a) ",
      "(stack a b) ",
      ";;",
      ";; end-------",
  };
  EXPECT_EQ(out("solutfile001.txt"), expected);
  // The Quorvel run repeats automatically; with a clock that never moves it ends at 100
  // repetitions.
  EXPECT_EQ(ws.results.planning.repetitions, 100);  // "Repeat automatically", a clock that never moves
}

TEST_F(BatchFixture, TestsThatCannotRunGetARowAndTheBatchGoesOn) {
  // A case base headed with another domain, holding the stack case.
  write("in/other.ccb", "##Domain##LOGISTICS\r\n" + testing::kStackCase);
  write("in/bad.pddl", "(define (problem x) oops");
  settings.type = PlanningType::Quorvel;
  // Six problems against five case bases: the lists differ, which is reported, and the sixth
  // problem has no case base.
  settings.problems = {"missing.pddl", "two.pddl", "two.pddl", "bad.pddl", "two.pddl", "two.pddl"};
  settings.caseBases = {"cases.ccb", "other.ccb", "none.ccb", "cases.ccb", "stack.ccb"};
  const BatchOutcome o = runBatchStart(ws, settings);
  ASSERT_TRUE(o.ran);
  EXPECT_TRUE(ports.messages.saw(kListsDiffer));
  ASSERT_EQ(o.records.size(), 6u);
  // By position: missing problem, case base of another domain, missing case base, unreadable
  // problem, solved with stack.ccb, no case base paired.
  const TestStatus expected[] = {TestStatus::Refused, TestStatus::Refused, TestStatus::Refused,
                                 TestStatus::Refused, TestStatus::Solved,  TestStatus::Refused};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(o.records[i].status, expected[i]) << i + 1;
  EXPECT_NE(o.records[0].reason.find("missing.pddl"), std::string::npos) << o.records[0].reason;
  EXPECT_EQ(o.records[1].reason, "the case base other.ccb is of another domain (LOGISTICS)");
  EXPECT_NE(o.records[2].reason.find("none.ccb"), std::string::npos) << o.records[2].reason;
  EXPECT_EQ(o.records[5].reason, "no case base is paired with this problem");

  const Lines result = out("Results.txt");
  // The header plus one line for each of the six tests, refused ones included.
  ASSERT_EQ(result.size(), 7u);
  EXPECT_EQ(result[2], "two.pddl  NOT RUN: the case base other.ccb is of another domain (LOGISTICS)");
  EXPECT_EQ(result[5], "two.pddl  0  2");
  EXPECT_EQ(result[6], "two.pddl  NOT RUN: no case base is paired with this problem");
  // A test that did not run still gets a solution file, with an empty CASEBASE line and the
  // reason.
  EXPECT_EQ(out("solutfile006.txt"),
            (Lines{";; BATCH_TEST Quorvel system", ";;",
                   ";; CONDITIONS: Quorvel - ADG Similarity  - Number of ret cases:5 - Using All cases",
                   ";; PROBLEM: two.pddl", ";; CASEBASE: ", ";;",
                   ";; NOT RUN: no case base is paired with this problem", ";;", ";; end-------"}));

  // The same case base is taken when the batch is told to accept other domains.
  settings.acceptOtherDomain = true;
  settings.problems = {"two.pddl"};
  settings.caseBases = {"other.ccb"};
  EXPECT_EQ(runBatchStart(ws, settings).records.at(0).status, TestStatus::Solved);
}

TEST_F(BatchFixture, AnOutputFolderThatCannotBeMadeStopsBeforeAnyTest) {
  // A plain file stands where a folder would have to be, so the output folder cannot be created.
  write("in/file", "x");
  settings.outputFolder = dir / "in/file/sub";
  settings.problems = {"two.pddl"};
  const BatchOutcome o = runBatchStart(ws, settings);
  EXPECT_FALSE(o.ran);
  EXPECT_TRUE(o.records.empty());
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_EQ(ports.messages.shown[0].rfind("The output folder ", 0), 0u) << ports.messages.shown[0];
}

// Each refusal shows one message and writes nothing: an empty number of retrieved cases, then an
// empty depth while SQUIRE is on.
TEST_F(BatchFixture, BadNumbersAndNamesAreRefusedBeforeAnythingIsWritten) {
  settings.problems = {"two.pddl"};
  settings.caseBases = {"cases.ccb"};
  settings.type = PlanningType::OnlyCbp;
  settings.retrievedCases = "";
  EXPECT_FALSE(runBatchStart(ws, settings).ran);
  settings.retrievedCases = "5";
  settings.applySquire = true;
  settings.maxProfund = "";
  EXPECT_FALSE(runBatchStart(ws, settings).ran);
  settings.maxProfund = "15";
  // A result file may not leave the folder nor take another file's name.
  for (const char* name : {"../escape.txt", "results.csv", "solutfile001.txt", "batch.txt"}) {
    settings.resultName = name;
    EXPECT_FALSE(runBatchStart(ws, settings).ran) << name;
  }
  EXPECT_FALSE(fs::exists(settings.outputFolder / "Results.txt"));
  // Six messages: the two number refusals and the four name refusals.
  EXPECT_EQ(ports.messages.shown.size(), 6u);
  // solutfile1x.txt is not the name of any solution file, so it is accepted.
  settings.resultName = "solutfile1x.txt";
  EXPECT_TRUE(runBatchStart(ws, settings).ran);
}

// The token is set on the progress port; the panel hook requests the cancel while test 2 is
// planning.
TEST_F(BatchFixture, CancelStopsAfterTheRunningTest) {
  CancelToken token;
  ports.progress.setCancelToken(&token);
  settings.problems = {"two.pddl", "two.pddl", "two.pddl"};
  BatchHooks hooks;
  // Asked while test 2 plans: test 2 still completes, then the batch stops.
  hooks.panel = [&](const BatchPanel& p) {
    // Matches only the planning panel of test 2, so the cancel cannot arrive during test 1.
    if (p.visible && p.label == kPlanningLabel && p.testNumber == "Executing test number 2") token.request();
  };
  const BatchOutcome o = runBatchStart(ws, settings, hooks);
  EXPECT_TRUE(o.stopped);
  EXPECT_EQ(o.stoppedAfter, 2);
  ASSERT_EQ(o.records.size(), 2u);
  EXPECT_EQ(o.records[1].status, TestStatus::Solved);
  EXPECT_EQ(out("solutfile002.txt"), kTwoGenerative);
  // The cancel is seen only after test 2, so test 3 never runs and its file is never created.
  EXPECT_FALSE(fs::exists(settings.outputFolder / "solutfile003.txt"));
  EXPECT_EQ(out("Results.txt"), (Lines{"Result File ---> BLOCKS", "two.pddl  0  2", "two.pddl  0  2",
                                       "Batch stopped by the user after test 2 of 3"}));
  EXPECT_EQ(o.messages, Lines{"Batch stopped by the user after test 2 of 3. See the solution files !"});
  // The token is the port's again.
  EXPECT_EQ(ports.progress.cancelToken(), &token);
  std::string error;
  // The manifest records the stop as well, which is what the merge relies on to refuse a stopped
  // shard.
  const auto manifest = parseManifest(testing::fileText(settings.outputFolder / kBatchManifest), error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->stoppedAfter, 2);
}

// A clock that moves 5 ms at every reading: rewrites of the files now cost time, so
// the batch puts some off; the files still hold every test at the end.
class MovingClock final : public Clock {
 public:
  std::int64_t now = 0;
  std::int64_t msOfDay() override { return now += 5; }
  std::int64_t tickMs() override { return now += 5; }
};

TEST_F(BatchFixture, FilesPutOffWhileTheyAreCostlyAreCompleteAtTheEnd) {
  MovingClock clock;
  Workspace moving{Ports{ports.messages, ports.trace, ports.progress, clock, ports.random}};
  StagedDomain d = chooseDomainFile(moving, dir / "in/domain.pddl");
  commitDomain(moving, d, d.nameEdit, d.constantLines);
  settings.problems = {"two.pddl", "glued.pddl", "two.pddl", "two.pddl", "glued.pddl"};
  std::vector<std::size_t> rowsSeen;
  BatchHooks hooks;
  hooks.afterTest = [&](int) {
    // Lines minus the header: the number of tests already in Results.txt at the end of each test.
    rowsSeen.push_back(fileLines(settings.outputFolder / "Results.txt").size() - 1);
  };
  const BatchOutcome o = runBatchStart(moving, settings, hooks);
  ASSERT_EQ(o.records.size(), 5u);
  // After the (i+1)-th test at most i+1 rows can be there; fewer means that rewriting the file was
  // put off.
  for (std::size_t i = 0; i < rowsSeen.size(); ++i) EXPECT_LE(rowsSeen[i], i + 1);
  const Lines result = out("Results.txt");
  ASSERT_EQ(result.size(), 6u);
  // At the end the last test, glued.pddl, is in the file all the same, and the CSV has all five
  // rows.
  EXPECT_EQ(result[5].substr(0, 12), "glued.pddl  ");
  std::string error;
  const auto rows = parseCsv(testing::fileText(settings.outputFolder / kResultsCsv), error);
  ASSERT_TRUE(rows) << error;
  EXPECT_EQ(rows->size(), 5u);
}

TEST_F(BatchFixture, ProgressPanelShowsTheConfiguration) {
  settings.type = PlanningType::Quorvel;
  settings.applySquire = true;
  settings.problems = {"two.pddl"};
  settings.caseBases = {"cases.ccb"};
  std::vector<BatchPanel> seen;
  BatchHooks hooks;
  hooks.panel = [&](const BatchPanel& p) { seen.push_back(p); };
  runBatchStart(ws, settings, hooks);
  // Keeps the last visible planning panel; preprocessing only has to be seen for test 1.
  const BatchPanel* planning = nullptr;
  bool preprocessing = false;
  for (const auto& p : seen) {
    if (p.visible && p.label == kPlanningLabel) planning = &p;
    preprocessing = preprocessing || (p.visible && p.label == kPreprocessingLabel &&
                                      p.testNumber == "Executing test number 1");
  }
  EXPECT_TRUE(preprocessing);
  ASSERT_NE(planning, nullptr);
  // The configuration lines, including the two cases of cases.ccb being looked at.
  EXPECT_EQ(planning->configuration,
            (Lines{"Planning Type: Quorvel", "Looking cases: 2", "Number of Ret cases: 5",
                   "Similarity Rule: ADG", "Apply SQUIRE"}));
  // While planning, the first problem and the first case base are selected; at the end the
  // selections go back to -1.
  EXPECT_EQ(planning->selectedProblem, 0);
  EXPECT_EQ(planning->selectedCaseBase, 0);
  // At the end the panel is hidden and the selections removed.
  EXPECT_FALSE(seen.back().visible);
  EXPECT_EQ(seen.back().selectedProblem, -1);
}

TEST_F(BatchFixture, ThesisReportLinesAndNameSequence) {
  settings.problems = {"two.pddl"};
  settings.caseBases = {"stack.ccb"};
  BatchHooks hooks;
  // A fixed date and time make the start line of the report predictable.
  hooks.dateTime = [] { return std::string("2024-05-06 07:08:09"); };
  const BatchOutcome o = runThesisTests(ws, settings, hooks);
  ASSERT_TRUE(o.ran);
  // The thesis report gets its own name, not the batch's Results.txt.
  EXPECT_EQ(o.resultFile, settings.outputFolder / "SolutionTestADG.txt");
  // One case: it is case 1 at rank 1 whatever the rule; a case base without footprint
  // cases is looked at whole in both runs.
  const Lines expected = {
      "Solution of Batch test  - start:2024-05-06 07:08:09",
      "  ",
      "=============================================================",
      "two.pddl",
      "-------------------------------------------------------------",
      "FF Generative   Time: 0   #STEPS: 2",
      "SQUIRE          Time: 0   #STEPS: 2",
      "  ",
      "##stack.ccb  - FP: 0 - Total Cases: 1  - Sim: 0",
      "Looking all cases  ------------------------------",
      "Retrieval       Time: 0   Number of visited cases: 1",
      "Adaptation      Time: 0   Chosen case: 1 - rank: 1",
      "Solution        Time: 0   #STEPS: 2",
      "SQUIRE          Time: 0   #STEPS: 2",
      " ",
      "Using Footprint cases ------------------------------",
      "Retrieval       Time: 0   Number of visited cases: 1",
      "Adaptation      Time: 0   Chosen case: 1 - rank: 1",
      "Solution        Time: 0   #STEPS: 2",
      "SQUIRE          Time: 0   #STEPS: 2",
      " ",
      "------ ENDFILE ------------",
  };
  EXPECT_EQ(out("SolutionTestADG.txt"), expected);
  EXPECT_EQ(o.messages, Lines{std::string(kThesisDone) + "\rThe results were saved in " +
                              (settings.outputFolder / "SolutionTestADG.txt").string()});
  // The settings of the series stay in force.
  EXPECT_TRUE(ws.settings.execution.squireApply);
  EXPECT_EQ(ws.settings.execution.type, PlanningType::OnlyCbp);

  // An existing report is not overwritten: each later run adds "I" to the name, giving ADGI and
  // then ADGII, with the same contents.
  EXPECT_EQ(runThesisTests(ws, settings, hooks).resultFile, settings.outputFolder / "SolutionTestADGI.txt");
  EXPECT_EQ(runThesisTests(ws, settings, hooks).resultFile, settings.outputFolder / "SolutionTestADGII.txt");
  EXPECT_EQ(out("SolutionTestADGII.txt"), expected);
}

TEST_F(BatchFixture, ThesisPairsThatCannotRunSaySo) {
  settings.problems = {"missing.pddl", "two.pddl"};
  settings.caseBases = {"stack.ccb"};
  const BatchOutcome o = runThesisTests(ws, settings);
  ASSERT_TRUE(o.ran);
  EXPECT_TRUE(ports.messages.saw(kListsDiffer));
  const Lines report = out("SolutionTestADG.txt");
  // Each of the two problems takes four lines after the three heading lines, and the ENDFILE line
  // comes last: 3 + 4 + 4 + 1 = 12.
  ASSERT_EQ(report.size(), 12u);
  EXPECT_EQ(report[3], "missing.pddl");
  EXPECT_EQ(report[5].rfind("NOT RUN: ", 0), 0u) << report[5];
  EXPECT_EQ(report[7], "two.pddl");
  EXPECT_EQ(report[9], "NOT RUN: no case base is paired with this problem");
  EXPECT_EQ(report[11], "------ ENDFILE ------------");
}

TEST_F(BatchFixture, TimesIgnoreACommaDecimalLocale) {
  const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "pt_BR.UTF-8", "de_DE"};
  // The name is copied into a string, since the text setlocale returns may change with the next
  // call.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* found = nullptr;
  // Tries each comma locale until one is installed; a failed setlocale leaves the current locale
  // unchanged.
  for (const char* name : commaLocales)
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      found = name;
      break;
    }
  if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(formatDecimal(1.5), "1.5");
  EXPECT_EQ(formatDecimal(0.015), "0.015");
  BatchResult b;
  b.generativeMs = 1250;
  // The second text is the generative time: 1250 ms is written as "1.25", with a point, even under
  // the comma locale.
  EXPECT_EQ(b.texts()[1], "1.25");
  // The EXPECTs above do not stop the test, so the locale is restored even when one of them fails.
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
}  // namespace quorvel
