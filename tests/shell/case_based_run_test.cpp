// "Run" with the planning types "Quorvel" and "only CBP" over a loaded case base.
// Blocks a and b on the table, goal on(a,b). Two cases:
//   1 pick-up(a):  Wi {clear(a), ontable(a), handempty}, Wf {holding(a)}
//     SNN = (3/3 of Wi in D0 = 100 + 0 of the goal) / 2 = 50
//   2 stack(a,b):  Wi {holding(a), clear(b)}, Wf {on(a,b), clear(a), handempty}
//     SNN = (1/2 = 50 + 1/1 = 100) / 2 = 75
// so SNN lists case 2 first; its completion is pick-up(a) then its own stack(a,b).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Each line is one case: "%;" separates its initial facts, its plan and its final facts, and every
// line ends in CRLF.
const std::string kCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";
// The same cases with case 1 as the only footprint case, related to case 2.
const std::string kFootprinted = kCases + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\n1:01\r\n2:10\r\n";

// The domain is loaded once in SetUp. Each test then picks a problem and an optional case base
// through load.
class CaseBasedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quorvel_cbp_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write("domain.pddl", testing::kBlocksGluedDomain);
    write("two.pddl", testing::kTwoBlocksProblem);
    write("glued.pddl", testing::kGluedProblem);
    write("cases.ccb", kCases);
    write("footprinted.ccb", kFootprinted);
    StagedDomain d = chooseDomainFile(ws, dir / "domain.pddl");
    ASSERT_TRUE(d.loadEnabled);
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    ws.settings.execution.setRepeatAutomatically(false);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  void load(const char* problem, const char* caseBase) {
    StagedProblem p = chooseProblemFile(ws, dir / problem);
    ASSERT_TRUE(p.accepted);
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    ASSERT_TRUE(runPreprocessing(ws));
    if (caseBase) {
      ASSERT_TRUE(loadCaseBase(ws, dir / caseBase));
    }
    // Messages from loading are cleared so that saw() sees only what the run shows.
    ports.messages.shown.clear();
  }
  RunOutcome run(PlanningType type, SimilarityRule rule = SimilarityRule::Snn) {
    PlanningExecution& ex = ws.settings.execution;
    // The second argument is true only when the loaded case base has footprint cases. In the
    // footprint test this gives the "Using Footprint cases" header instead of "Looking cases".
    ex.selectType(type, ws.caseBase.base && !ws.caseBase.base->FootprintCases.empty());
    ex.similarity = rule;
    return runPlanning(ws);
  }

  testing::TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
};

TEST_F(CaseBasedRun, QuorvelCompletesTheBestCaseAndReportsIt) {
  load("two.pddl", "cases.ccb");
  // Loading the case base sets "Cases to consider" to the number of cases read, here 2.
  EXPECT_EQ(ws.settings.execution.casesToConsider, "2");
  const RunOutcome o = run(PlanningType::Quorvel);
  ASSERT_TRUE(o.completed);
  const PlanningResults& r = ws.results.planning;
  EXPECT_EQ(r.planText, ";pick-up(a);stack(a,b);");
  EXPECT_EQ(r.verdict, " OK ! ");
  // "Number of Ret cases: 5" matches the five entries of the retrieval list, which is padded with
  // {-1, 0} where there are fewer cases.
  EXPECT_EQ(r.runHeader,
            "Planning Type: Quorvel - Looking cases: 2 - Number of Ret cases: 5 - Similarity Rule: SNN ");
  EXPECT_EQ(r.cbp.caseNumber, 2);
  EXPECT_EQ(r.cbp.position, 1);
  EXPECT_EQ(r.casesVisited, 2);  // "Cases to consider in Searching"
  EXPECT_EQ(r.reportTail,
            "CBP report: 1st-->case 2\rtime for finding case 0\rtimes: initial->0   perform->0   final->0\r"
            "--> Total time for adapting -> 0 (0)");
  ASSERT_EQ(o.boxes.size(), 1u);
  // The single box is the report, then the verdict framed by returns, then the CBP report tail.
  EXPECT_EQ(o.boxes[0], r.report + "\r\r OK ! \r\r\r" + r.reportTail);
  EXPECT_TRUE(o.offerSave);
  // The retrieval list: case 2 (75), case 1 (50), three empty entries.
  ASSERT_EQ(r.retrievalList.size(), 5u);
  EXPECT_EQ(r.retrievalList[0], (RetrievalEntry{2, 75}));
  EXPECT_EQ(r.retrievalList[1], (RetrievalEntry{1, 50}));
  EXPECT_EQ(r.retrievalList[2], (RetrievalEntry{-1, 0}));
}

TEST_F(CaseBasedRun, FootprintCasesChangeTheHeaderVisitedCasesAndStatistics) {
  load("two.pddl", "footprinted.ccb");
  ws.settings.execution.showExecutionStatistic = true;
  const RunOutcome o = run(PlanningType::OnlyCbp);
  ASSERT_TRUE(o.completed);
  const PlanningResults& r = ws.results.planning;
  EXPECT_EQ(
      r.runHeader,
      "Planning Type: only CBP - Using Footprint cases - Number of Ret cases: 5 - Similarity Rule: SNN ");
  // Footprint case 1 (50) is chosen; its related set adds case 2 (75) in front.
  EXPECT_EQ(r.retrievalList[0], (RetrievalEntry{2, 75}));
  EXPECT_EQ(r.retrievalList[1], (RetrievalEntry{1, 50}));
  // The related set of the chosen footprint case is used once, and that set brings case 2 into the
  // visited count.
  EXPECT_EQ(r.relatedSets, 1);
  EXPECT_EQ(r.casesVisited, 2);
  EXPECT_EQ(r.cbp.visited, 2);
  ASSERT_EQ(o.boxes.size(), 2u);
  const std::string tail = "\r\rNumber of Related Set = 1\rTotal of visited cases = 2\r";
  ASSERT_GE(o.boxes[1].size(), tail.size());
  // The statistics box begins with "STATISTICS" and ends with the related-set and visited-case
  // totals.
  EXPECT_EQ(o.boxes[1].substr(o.boxes[1].size() - tail.size()), tail);
  EXPECT_EQ(o.boxes[1].substr(0, 10), "STATISTICS");

  // Without "Use Footprint" all cases are looked at.
  ws.settings.execution.setUseFootprint(false);
  // Turning footprint off re-enables "Cases to consider" and disables "Use Related Set".
  EXPECT_TRUE(ws.settings.execution.casesToConsiderEnabled);
  EXPECT_FALSE(ws.settings.execution.useRelatedSetEnabled);
  ASSERT_TRUE(run(PlanningType::OnlyCbp).completed);
  EXPECT_EQ(ws.results.planning.runHeader,
            "Planning Type: only CBP - Looking cases: 2 - Number of Ret cases: 5 - Similarity Rule: SNN ");
  EXPECT_EQ(ws.results.planning.relatedSets, 0);
}

TEST_F(CaseBasedRun, OnlyCbpWithoutACompletableCaseFails) {
  // Neither case can be completed on the glued problem, so "only CBP" ends its run with a failed
  // plan instead of refusing to run.
  load("glued.pddl", "cases.ccb");
  const RunOutcome o = run(PlanningType::OnlyCbp);
  ASSERT_TRUE(o.completed);
  const PlanningResults& r = ws.results.planning;
  EXPECT_EQ(r.planText, "|failed");
  EXPECT_EQ(r.steps, std::nullopt);
  EXPECT_EQ(r.verdict, "solution is false !");
  EXPECT_EQ(r.reportTail, "CBP report: ");
  EXPECT_EQ(r.cbp.caseNumber, -1);
  // With no case chosen, both the case number and the adaptation time are -1.
  EXPECT_EQ(r.cbp.adaptationMs, -1);
  EXPECT_TRUE(o.offerSave);
}

TEST_F(CaseBasedRun, BatchModeWritesTheCaseBasedFields) {
  load("two.pddl", "cases.ccb");
  ws.results.batchMode = true;
  ASSERT_TRUE(run(PlanningType::OnlyCbp).completed);
  auto t = ws.results.batch.texts();
  EXPECT_EQ(t[1], "");
  EXPECT_EQ(t[3], "0");
  EXPECT_EQ(t[4], "2");
  EXPECT_EQ(t[5], "");
  EXPECT_EQ(t[6], "2");
  EXPECT_EQ(t[7], "1");

  // With "Show Retrieval Time" only the retrieval time is written.
  ws.results.batch.clear();
  // With "Show Retrieval Time" on, field 5 is filled and field 3 is left empty. The report notes
  // that the retrieval repetition is included, while repetitions still reads 1.
  ws.settings.execution.setShowRetrievalTime(true);
  ws.settings.execution.retrievalTimes = "3";
  ASSERT_TRUE(run(PlanningType::OnlyCbp).completed);
  t = ws.results.batch.texts();
  EXPECT_EQ(t[3], "");
  EXPECT_EQ(t[5], "0");
  EXPECT_EQ(ws.results.planning.repetitions, 1);
  EXPECT_NE(ws.results.planning.report.find(" (including the retrieval repetition)"), std::string::npos);
}

TEST_F(CaseBasedRun, RefusedSettingsAndAMissingCaseBase) {
  load("two.pddl", nullptr);
  EXPECT_FALSE(run(PlanningType::Quorvel).completed);
  EXPECT_TRUE(ports.messages.saw(
      "No case base is loaded: \"Quorvel\" needs a case base. Choose \"Generative\" planning."));

  load("two.pddl", "cases.ccb");
  struct Bad {
    const char* retrieved;
    const char* retrievalTimes;
    const char* message;
  };
  // Each row pairs the two typed settings with the refusal message that a run must show for them.
  const Bad bad[] = {
      {"0", "1", "At least one case must be retrieved: \"0\" is not accepted for \"Num of Retrieved Cases\""},
      {"x", "1", "\"x\" is not a valid number for \"Num of Retrieved Cases\": the run is abandoned"},
      {"5", "0", "\"0\" is not a valid number for \"Retrievals to time\": the run is abandoned"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.message);
    ports.messages.shown.clear();
    PlanningExecution& ex = ws.settings.execution;
    ex.retrievedCases = b.retrieved;
    ex.retrievalTimes = b.retrievalTimes;
    ex.setShowRetrievalTime(true);
    EXPECT_FALSE(run(PlanningType::Quorvel).completed);
    EXPECT_TRUE(ports.messages.saw(b.message));
  }
}

TEST_F(CaseBasedRun, CreateNewCaseBaseUpdatesThePlanningPanelsCount) {
  load("two.pddl", "cases.ccb");
  EXPECT_EQ(ws.settings.execution.casesTotal, "Total: 2");
  // Marking case 1 as not in, then creating a new base, leaves only the file's case 2. That case
  // is renumbered 1, and both panel counts drop to 1.
  ws.caseBase.base->setIn(1, false);
  createNewCaseBase(ws);
  EXPECT_EQ(ws.caseBase.CaseCount, 1);
  EXPECT_EQ(ws.settings.execution.casesTotal, "Total: 1");
  EXPECT_EQ(ws.settings.execution.casesToConsider, "1");
  // The case left is case 2 of the file, now case 1: it still plans the problem.
  ASSERT_TRUE(run(PlanningType::OnlyCbp).completed);
  EXPECT_EQ(ws.results.planning.cbp.caseNumber, 1);
  EXPECT_EQ(ws.results.planning.planText, ";pick-up(a);stack(a,b);");
}

TEST(PlanningExecutionPanel, RetrievedCasesAboveOneHundredBecomeOneHundred) {
  PlanningExecution ex;
  for (const auto& [typed, left] : std::vector<std::pair<std::string, std::string>>{
           {"101", "100"}, {"100", "100"}, {"7", "7"}, {"99999999999999", "100"}, {"", ""}}) {
    ex.retrievedCases = typed;
    ex.leaveRetrievedCases();
    EXPECT_EQ(ex.retrievedCases, left) << typed;
  }
}

}  // namespace
}  // namespace quorvel
