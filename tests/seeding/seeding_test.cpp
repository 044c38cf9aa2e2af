// Seeding: the setup panel, both stopping rules, the competence test, the three
// reductions and the report; and the cases it makes replay their plans.
#include "seeding/seeding.h"

#include <gtest/gtest.h>

#include "casebase/competence.h"
#include "casebase/footprint.h"
#include "seeding/relation_file.h"
#include "seeding/seeding_fixture.h"
#include "support/pddl_fixtures.h"

namespace quorvel {
namespace {

using testing::kBlocksGluedDomain;
using testing::kFourBlocksProblem;
using testing::kRoadsDomain;
using testing::kRoadsProblem;
using testing::kThreeBlocksProblem;

// A new panel starts in number mode with the competence box ticked and the maximum edit hidden.
// Choosing None clears the box, while MinInjury ticks it again and shows the maximum. Footprint
// keeps the box but hides the maximum. Choosing the footprint percentage leaves number mode and
// clears the box.
TEST(SeedingSetup, PanelEventsAndDefaults) {
  SeedingSetup s;
  EXPECT_TRUE(s.limitedNumber);
  EXPECT_TRUE(s.considerCompetence);
  EXPECT_FALSE(s.maxCasesVisible());
  s.chooseReduction(SeedingReduction::None);
  EXPECT_FALSE(s.considerCompetence);
  s.chooseReduction(SeedingReduction::MinInjury);
  EXPECT_TRUE(s.considerCompetence);
  EXPECT_TRUE(s.maxCasesVisible());
  s.chooseReduction(SeedingReduction::Footprint);
  EXPECT_TRUE(s.considerCompetence);
  EXPECT_FALSE(s.maxCasesVisible());
  s.chooseFootprintPercentage();
  EXPECT_FALSE(s.limitedNumber);
  EXPECT_FALSE(s.considerCompetence);
  // In footprint mode a reduction leaves the box alone.
  s.chooseReduction(SeedingReduction::MinInjury);
  EXPECT_FALSE(s.considerCompetence);

  // leaveTotalCases caps a typed total at 5000 when the edit is left. 6000 and an overlong digit
  // string both become 5000, 123 and 5000 stay as typed, and an empty edit stays empty.
  for (auto [typed, left] : {std::pair<const char*, const char*>{"6000", "5000"},
                             {"5000", "5000"},
                             {"123", "123"},
                             {"99999999999999", "5000"},
                             {"", ""}}) {
    SeedingSetup t;
    t.totalCases = typed;
    t.leaveTotalCases();
    EXPECT_EQ(t.totalCases, left) << typed;
  }
}

// The defaults read as number mode with a limit of 50, similarity limit 5, maximum 100 and
// relevant predicates only.
TEST(SeedingSetup, ReadingThePanel) {
  SeedingSetup s;
  SeedingParameters p = readSeedingSetup(s);
  EXPECT_FALSE(p.footprintMode);
  EXPECT_EQ(p.limit(), 50);
  EXPECT_EQ(p.similarityLimit, 5);
  EXPECT_EQ(p.maximum, 100);
  EXPECT_TRUE(p.relevantOnly);
  // Edit31 rules in number mode unless it is empty; empty edits count as 0.
  s.withLimit = "7";
  s.similarityLimit = "3";
  // withLimit "7" wins over similarityLimit "3". Once withLimit is emptied, the 3 comes through.
  EXPECT_EQ(readSeedingSetup(s).similarityLimit, 7);
  s.withLimit = "";
  EXPECT_EQ(readSeedingSetup(s).similarityLimit, 3);
  s.chooseFootprintPercentage();
  s.withLimit = "9";
  s.footprintPercent = "";
  // In footprint mode withLimit is passed over: the similarity limit stays 3 although withLimit
  // holds "9". The empty percentage edit reads as a limit of 0.
  p = readSeedingSetup(s);
  EXPECT_EQ(p.similarityLimit, 3);
  EXPECT_EQ(p.limit(), 0);
  // The footprint mode measures competence whatever the box says.
  EXPECT_FALSE(p.considerCompetence);
  // considerCompetence keeps the box's own value, while competenceConsidered() gives the rule
  // actually applied, so callers that act on the competence test should ask
  // competenceConsidered().
  EXPECT_TRUE(p.competenceConsidered());
}

// Default parameters are accepted and a total of 0 is refused. A similarity limit of 1 is refused
// only while the competence test applies. The Footprint reduction brings the test back, so the
// same limit is refused again.
TEST(SeedingSetup, SetupsThatCannotSeedAreRefused) {
  SeedingParameters p;
  EXPECT_EQ(seedingRefusal(p), "");
  p.total = 0;
  EXPECT_NE(seedingRefusal(p), "");
  p.total = 10;
  p.similarityLimit = 1;
  EXPECT_NE(seedingRefusal(p), "");
  p.considerCompetence = false;
  EXPECT_EQ(seedingRefusal(p), "");
  p.reduction = SeedingReduction::Footprint;  // forces the competence test on
  EXPECT_NE(seedingRefusal(p), "");
}

TEST(SeedingStop, FootprintShareToTheNearestPercentAndAtLeastFiftyCases) {
  struct Case {
    int footprint, cases, limit;
    bool goOn;
  };
  const Case cases[] = {
      {13, 52, 25, false},   // 25 %
      {14, 52, 25, true},    // 26.9 % -> 27
      {12, 49, 25, true},    // 24.5 %, but fewer than 50 cases
      {49, 200, 25, false},  // 24.5 % -> 24 (half to even)
      {51, 200, 25, true},   // 25.5 % -> 26 (half to even)
      {50, 50, 100, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(footprintStopContinues(c.footprint, c.cases, c.limit), c.goOn) << c.footprint << "/" << c.cases;
}

// Runs a seeding on the loaded workspace and gives helpers to inspect the case base it returns.
class SeedingTest : public testing::LoadedWorkspace {
 protected:
  // Builds the generation source from the workspace's grounding, predicate relation and init
  // lines, and seeds with default planner flags. Every window update appends its cases-created
  // label to labels10, in order.
  SeedingResult seed(const SeedingParameters& p) {
    const GenerationSource source{ws.grounding.tables, ws.grounding.ground, ws.predicateRelation,
                                  ws.problem.data.initLines};
    const SeedingInput input{ws.grounding.tables, source, PlannerFlags{}, p};
    return seedCaseBase(input, ws.ports,
                        [this](const SeedingWindow& w) { labels10.push_back(w.casesCreated); });
  }
  // Reads the blocksworld relation file from the source tree against the loaded domain model and
  // installs it as the workspace's predicate relation. A refused read fails the test with the
  // refusal text.
  void blocksRelation() {
    const RelationFileResult r = readRelationFile(
        std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples/blocksworld/blocks.rsd", &ws.domain.model);
    ASSERT_TRUE(r.read) << r.refusal;
    ws.predicateRelation = r.relation;
  }
  // Joins each action's ground text with a trailing ';', so a two-step plan reads
  // "go(a,b);go(b,d);".
  std::string planText(const Case& c) const {
    std::string t;
    for (int a : c.plan.actions) {
      t += ws.grounding.ground.actionText[static_cast<std::size_t>(a)];
      t += ';';
    }
    return t;
  }
  // Every case's plan runs from Wi alone and leaves Wf.
  void expectReplays(const CaseBase& cb) {
    const GroundModel& g = ws.grounding.ground;
    for (int i = 1; i <= cb.count(); ++i) {
      const Case& c = cb.at(i);
      ASSERT_GT(c.plan.count(), 0) << "case " << i;
      // The state starts empty and holds only Wi's facts, so a plan that needs a fact from the
      // loaded problem's init fails here.
      State s = emptyState(g);
      for (int f : c.Wi.codes) setFact(s, f);
      // Actions are applied in plan order, and a failed apply stops the check for that case.
      for (int a : c.plan.actions) ASSERT_TRUE(apply(g, a, s, ports.messages)) << "case " << i;
      EXPECT_TRUE(goalHolds(c.Wf, s.trueFacts)) << "case " << i;
    }
  }
  std::vector<std::string> labels10;
};

TEST_F(SeedingTest, DroppedCasesDoNotCountAndTheRunEndsAtTheTotal) {
  load(kRoadsDomain, kRoadsProblem);
  ws.predicateRelation.setOccurrence("road(X,Y)", kFixedPredicate);
  ws.predicateRelation.setOccurrence("at(X)", kAtMostOne);
  ws.predicateRelation.setRelevant("at(X)", true);
  // Three problems: a to d, a to d again, a to e (initial place, r, goal place).
  random.script = {0, 0, 3, 0, 0, 3, 0, 0, 4};
  // Two cases are wanted, and the script holds three problems, so the duplicate costs one extra
  // turn.
  SeedingParameters p;
  p.total = 2;
  const SeedingResult r = seed(p);
  EXPECT_EQ(r.status, SeedingStatus::Done);
  const CaseBase& cb = r.base;
  ASSERT_EQ(cb.count(), 2);
  EXPECT_EQ(planText(cb.at(1)), "go(a,b);go(b,d);");
  EXPECT_EQ(planText(cb.at(2)), "go(a,c);go(c,e);");
  // The repeated problem came within ADG 0 of case 1 and was dropped.
  EXPECT_EQ(r.figures.turns, 3);
  EXPECT_EQ(r.figures.dropped, 1);
  // CompetenceLimit takes the similarity limit in effect, which is 5 by default. The number-mode
  // test below shows it stays 0 when competence is not considered.
  EXPECT_EQ(cb.CompetenceLimit, 5);
  // Each case reaches the other's goal in 2 relaxed steps: 2 <= 5 both ways.
  EXPECT_EQ(cb.ADGMatrix.at(1, 2), 2);
  EXPECT_EQ(cb.ADGMatrix.at(2, 1), 2);
  EXPECT_EQ(cb.record(1).reachCount, 1);
  EXPECT_EQ(cb.record(1).solveCount, 1);
  // The problem goal is stored as fact codes. at(e) is code 5 in the fixture's numbering.
  EXPECT_EQ(cb.record(2).problemGoal.codes, (std::vector<int>{fact("at(e)")}));
  EXPECT_EQ(r.window.casesCreated, "Creating Cases: 2 cases");
  // The gauge is full at 2 cases made out of a total of 2.
  EXPECT_EQ(r.window.casesGauge, 100);
  EXPECT_EQ(r.window.maxCases, "Num of cases Max: 2");
  EXPECT_EQ(r.window.step, kSeedingDone);
  EXPECT_EQ(r.window.processReport[1], "Number of cases: 2");
  EXPECT_EQ(r.window.processReport[4], "Number of FootPrint cases: 0");
  EXPECT_TRUE(ports.trace.histLines.empty());
  // The labels as the window saw them: one case, the dropped turn, the second case.
  std::vector<std::string> counts;
  for (const std::string& l : labels10)
    if (counts.empty() || counts.back() != l) counts.push_back(l);
  EXPECT_EQ(counts, (std::vector<std::string>{"", "Creating Cases: 0 cases", "Creating Cases: 1 cases",
                                              "Creating Cases: 2 cases"}));
}

// Only road(X,Y) is relevant, and it is fixed, so the goal pool is empty. The run gives up before
// Random is asked for anything, and its stop reason is the only message shown.
TEST_F(SeedingTest, GoalsThatAreAlwaysEmptyStopTheRunAtOnce) {
  load(kRoadsDomain, kRoadsProblem);
  ws.predicateRelation.setOccurrence("road(X,Y)", kFixedPredicate);
  ws.predicateRelation.setRelevant("road(X,Y)", true);  // relevant, but fixed: never in a goal
  SeedingParameters p;
  p.reduction = SeedingReduction::MinInjury;
  const SeedingResult r = seed(p);
  EXPECT_EQ(r.status, SeedingStatus::GaveUp);
  EXPECT_EQ(r.base.count(), 0);
  EXPECT_TRUE(random.asked.empty());
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{r.stopReason}));
  EXPECT_NE(r.stopReason.find("No goal can be drawn"), std::string::npos);
}

// Without the competence test nothing is dropped, so exactly p.total cases are made and
// CompetenceLimit stays 0. Because the script is empty, reseed(3) fixes the fallback generator's
// draws.
TEST_F(SeedingTest, NumberModeWithoutCompetenceMakesExactlyTheTotal) {
  load(kBlocksGluedDomain, kThreeBlocksProblem);
  blocksRelation();
  random.reseed(3);
  SeedingParameters p;
  p.total = 8;
  p.considerCompetence = false;
  const SeedingResult r = seed(p);
  ASSERT_EQ(r.status, SeedingStatus::Done);
  EXPECT_EQ(r.base.count(), 8);
  EXPECT_EQ(r.base.CompetenceLimit, 0);
  EXPECT_EQ(r.figures.dropped, 0);
  expectReplays(r.base);
  EXPECT_EQ(r.window.processReport, seedingReportLines(8, r.figures.creationMs, r.figures.reductionMs, 0));
}

// The case base's capacity of 5000 cases ends a run only under the capacity limits.
TEST_F(SeedingTest, WithoutCapacityLimitsTheRunGoesPastFiveThousandCases) {
  load(kBlocksGluedDomain, kThreeBlocksProblem);
  blocksRelation();
  random.reseed(3);
  SeedingParameters p;
  p.total = 5002;
  p.considerCompetence = false;
  PlannerFlags flags;
  // With noCapacityLimits set, the 5000-case capacity does not end the run. The window callback
  // does nothing here.
  flags.noCapacityLimits = true;
  const GenerationSource source{ws.grounding.tables, ws.grounding.ground, ws.predicateRelation,
                                ws.problem.data.initLines};
  const SeedingResult r = seedCaseBase(SeedingInput{ws.grounding.tables, source, flags, p}, ws.ports,
                                       [](const SeedingWindow&) {});
  ASSERT_EQ(r.status, SeedingStatus::Done);
  EXPECT_EQ(r.base.count(), 5002);
}

// Although considerCompetence is false, footprint mode still measures competence. The similarity
// limit of 2 therefore becomes CompetenceLimit and a footprint set is built. The gauge shows the
// footprint share, the marker sits at the 100 percent limit, and the maximum label shows the 5000
// capacity.
TEST_F(SeedingTest, FootprintModeRunsToFiftyCasesAtLeast) {
  load(kBlocksGluedDomain, kFourBlocksProblem);
  blocksRelation();
  random.reseed(11);
  SeedingParameters p;
  p.footprintMode = true;
  p.percentage = 100;  // any share passes: the run stops at the fiftieth kept case
  p.considerCompetence = false;
  p.similarityLimit = 2;
  const SeedingResult r = seed(p);
  ASSERT_EQ(r.status, SeedingStatus::Done) << r.stopReason;
  EXPECT_EQ(r.base.count(), 50);
  EXPECT_EQ(r.base.CompetenceLimit, 2);
  EXPECT_FALSE(r.base.FootprintCases.empty());
  EXPECT_EQ(r.window.competence,
            "Number of Footprint Cases: " + std::to_string(r.base.FootprintCases.size()));
  EXPECT_EQ(r.window.casesGauge, footprintPercentage(r.base));
  EXPECT_TRUE(r.window.markerVisible);
  EXPECT_EQ(r.window.markerPercent, 100);
  EXPECT_EQ(r.window.maxCases, "Num of cases Max: 5000");
  // The footprint set is not reported without the footprint reduction.
  EXPECT_EQ(r.window.processReport[4], "Number of FootPrint cases: 0");
  expectReplays(r.base);
}

// Both runs are reseeded with 5. The first makes 12 cases and minimal-injury deletion cuts them to
// the maximum of 5. The second makes 10, and the footprint reduction keeps all 10 while reporting
// the size of the footprint set.
TEST_F(SeedingTest, ReductionsAfterSeeding) {
  load(kBlocksGluedDomain, kFourBlocksProblem);
  blocksRelation();
  {
    random.reseed(5);
    SeedingParameters p;
    p.total = 12;
    p.reduction = SeedingReduction::MinInjury;
    p.maximum = 5;
    const SeedingResult r = seed(p);
    ASSERT_EQ(r.status, SeedingStatus::Done);
    EXPECT_EQ(r.base.count(), 5);
    EXPECT_EQ(r.base.inCount(), 5);
    expectReplays(r.base);
    EXPECT_TRUE(r.window.reductionVisible);
    EXPECT_EQ(r.window.reductionMethod, "Minimal-Injury Case-Deletion");
    // The competence report before the deletion, without "Seeding History".
    ASSERT_GE(ports.trace.histLines.size(), 2u);
    EXPECT_EQ(ports.trace.histLines[1], "Competence for 12 cases");
  }
  {
    // The first run wrote its competence report to histLines even with history off. Clearing them
    // shows that the footprint run writes none.
    ports.trace.histLines.clear();
    random.reseed(5);
    SeedingParameters p;
    p.total = 10;
    p.reduction = SeedingReduction::Footprint;
    const SeedingResult r = seed(p);
    ASSERT_EQ(r.status, SeedingStatus::Done);
    EXPECT_EQ(r.base.count(), 10);
    const int footprint = static_cast<int>(r.base.FootprintCases.size());
    EXPECT_GT(footprint, 0);
    EXPECT_EQ(r.figures.footprintCases, footprint);
    EXPECT_EQ(r.window.processReport[4], "Number of FootPrint cases: " + std::to_string(footprint));
    EXPECT_EQ(r.window.similarityLimit, "Similarity Limit ==> 5");
    EXPECT_EQ(r.window.computeTime.rfind("Time to compute = ", 0), 0u);
    EXPECT_TRUE(ports.trace.histLines.empty());
  }
}

// This is the same scripted roads run as above, with history on. Case 1's reach test logs LIMIT 5,
// the repeated problem logs kNotInserted, each kept case logs the running count, and the
// competence report for both cases follows.
TEST_F(SeedingTest, HistoryTracesEveryTurnAndTheFinalReport) {
  load(kRoadsDomain, kRoadsProblem);
  ws.predicateRelation.setOccurrence("road(X,Y)", kFixedPredicate);
  ws.predicateRelation.setOccurrence("at(X)", kAtMostOne);
  ws.predicateRelation.setRelevant("at(X)", true);
  random.script = {0, 0, 3, 0, 0, 3, 0, 0, 4};
  SeedingParameters p;
  p.total = 2;
  p.history = true;
  seed(p);
  const auto& h = ports.trace.histLines;
  auto has = [&](const std::string& line) { return std::find(h.begin(), h.end(), line) != h.end(); };
  EXPECT_TRUE(has("Testing Reached cases for case 1 LIMIT = 5"));
  EXPECT_TRUE(has(kNotInserted));
  EXPECT_TRUE(has("---> Number of cases : 1"));
  EXPECT_TRUE(has("---> Number of cases : 2"));
  EXPECT_TRUE(has("Competence for 2 cases"));
}

}  // namespace
}  // namespace quorvel
