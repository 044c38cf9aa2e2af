// Runs under "Complete search when the hill-climbing fails", "Allow equal
// arguments", the search variants, "Ground only reachable actions" and "Large
// problems", on small hand-written problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "pddl/grounding.h"
#include "ports/silent_messages.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "shell/seeding_commands.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using quorvel::testing::kSendDomain;
using quorvel::testing::kSendProblem;

namespace fs = std::filesystem;
using testing::TestPorts;

// A car with one tank of fuel. drive uses the fuel up; refuel fills it at a station;
// jump needs no fuel. From s, jump(s,t) looks best to the relaxed plan (jump, drive,
// drive: 3 actions, against 4 drives the other way), but at t the fuel is enough for
// one drive only, and nothing can be done at u: a dead end the climb walks into.
constexpr const char* kFuelDomain = R"((define (domain FUEL)
  (:requirements :strips)
  (:predicates (at ?l) (link ?x ?y) (hop ?x ?y) (station ?l) (fuel))
  (:action drive
     :parameters (?x ?y)
     :precondition (and (at ?x) (link ?x ?y) (fuel))
     :effect (and (not (at ?x)) (not (fuel)) (at ?y)))
  (:action jump
     :parameters (?x ?y)
     :precondition (and (at ?x) (hop ?x ?y))
     :effect (and (not (at ?x)) (at ?y)))
  (:action refuel
     :parameters (?x)
     :precondition (and (at ?x) (station ?x))
     :effect (fuel)))
)";

// Stations at a, b and c: the long way round is the only way.
constexpr const char* kDetour = R"((define (problem DETOUR) (:domain FUEL)
  (:objects s t u a b c g)
  (:init (at s) (fuel) (hop s t) (link t u) (link u g)
         (link s a) (link a b) (link b c) (link c g) (station a) (station b) (station c))
  (:goal (at g)))
)";

// No station: g cannot be reached at all, though the relaxed plan reaches it.
constexpr const char* kNoWay = R"((define (problem NOWAY) (:domain FUEL)
  (:objects s t u a b c g)
  (:init (at s) (fuel) (hop s t) (link t u) (link u g)
         (link s a) (link a b) (link b c) (link c g))
  (:goal (at g)))
)";

class SearchOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quorvel_search_options_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "fuel.pddl") << kFuelDomain;
    std::ofstream(dir / "detour.pddl") << kDetour;
    std::ofstream(dir / "noway.pddl") << kNoWay;
    std::ofstream(dir / "send.pddl") << kSendDomain;
    std::ofstream(dir / "send1.pddl") << kSendProblem;
    ws.settings.execution.setRepeatAutomatically(false);
  }
  void TearDown() override { fs::remove_all(dir); }

  void load(const std::string& domain, const std::string& problem) {
    StagedDomain d = chooseDomainFile(ws, dir / domain);
    ASSERT_TRUE(d.loadEnabled) << d.refusal;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    StagedProblem p = chooseProblemFile(ws, dir / problem);
    ASSERT_TRUE(p.accepted) << p.refusal;
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    ASSERT_TRUE(runPreprocessing(ws));
    ports.messages.shown.clear();
  }

  TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
};

TEST_F(SearchOptionsTest, WhichSearchFindsThePlan) {
  struct Case {
    const char* name;
    const char* domain;
    const char* problem;
    bool complete;
    bool equalArguments;
    bool goalOrdering;
    const char* planText;
    PlanFoundBy foundBy;
    bool proved;
  };
  const char* detourPlan = ";drive(s,a);refuel(a);drive(a,b);refuel(b);drive(b,c);refuel(c);drive(c,g);";
  const Case cases[] = {
      {"the climb walks into the dead end", "fuel.pddl", "detour.pddl", false, false, true, "|failed",
       PlanFoundBy::Nothing, false},
      {"best-first goes round", "fuel.pddl", "detour.pddl", true, false, true, detourPlan,
       PlanFoundBy::CompleteSearch, false},
      {"best-first goes round, direct search", "fuel.pddl", "detour.pddl", true, false, false, detourPlan,
       PlanFoundBy::CompleteSearch, false},
      {"no way at all", "fuel.pddl", "noway.pddl", true, false, true, "|failed", PlanFoundBy::Nothing, true},
      {"send(w1,w1) is not grounded", "send.pddl", "send1.pddl", true, false, true, "|failed",
       PlanFoundBy::Nothing, true},
      {"send(w1,w1) grounded", "send.pddl", "send1.pddl", false, true, true, ";send(w1,w1);",
       PlanFoundBy::Nothing, false},
      {"send(w1,w1) grounded, the climb finds it", "send.pddl", "send1.pddl", true, true, true,
       ";send(w1,w1);", PlanFoundBy::HillClimbing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ws.settings.setup.standardGrounding = c.equalArguments;
    load(c.domain, c.problem);
    ws.settings.setup.completeSearch = c.complete;
    ws.settings.setup.goalOrdering = c.goalOrdering;
    ws.results.batchMode = true;
    ASSERT_TRUE(runPlanning(ws).completed);
    const PlanningResults& r = ws.results.planning;
    EXPECT_EQ(r.planText, c.planText);
    EXPECT_EQ(r.planOk, std::string(c.planText) != "|failed");
    EXPECT_EQ(r.noPlanProved, c.proved);
    if (c.complete) {
      EXPECT_EQ(r.foundBy, c.foundBy);
      EXPECT_NE(r.report.find("\r" + r.searchLine + "\r#STEPS :"), std::string::npos) << r.report;
      EXPECT_NE(r.statisticsText.find(r.searchLine), std::string::npos);
    } else {
      // Without the option the report and the statistics are as they always were.
      EXPECT_TRUE(r.searchLine.empty());
      EXPECT_EQ(r.report.find("SEARCH"), std::string::npos);
      EXPECT_EQ(r.statisticsText.find("Best-first"), std::string::npos);
    }
  }
}

TEST_F(SearchOptionsTest, ProofOfNoPlanExpandsOnlyTheLiveStates) {
  // s and t are expanded; a (no fuel, no station) and u (no fuel) are dead ends that
  // the relaxed graph recognises, so they are never expanded.
  load("fuel.pddl", "noway.pddl");
  ws.settings.setup.completeSearch = true;
  ws.results.batchMode = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_TRUE(ws.results.planning.noPlanProved);
  EXPECT_EQ(ws.results.planning.completeExpanded, 2);
  EXPECT_EQ(ws.results.planning.steps, std::nullopt);
}

TEST_F(SearchOptionsTest, ChangingEqualArgumentsGroundsAgainAtTheNextRun) {
  load("send.pddl", "send1.pddl");  // grounded without equal arguments
  EXPECT_EQ(ws.grounding.ground.actionCount(), 2);
  ws.settings.setup.standardGrounding = true;
  ws.results.batchMode = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_EQ(ws.grounding.ground.actionCount(), 4);  // send over (w1,w1), (w1,w2), (w2,w1), (w2,w2)
  EXPECT_EQ(ws.results.planning.planText, ";send(w1,w1);");
  ws.settings.setup.standardGrounding = false;
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_EQ(ws.grounding.ground.actionCount(), 2);
  EXPECT_EQ(ws.results.planning.planText, "|failed");
}

TEST_F(SearchOptionsTest, SearchVariantsAroundTheDeadEnd) {
  // lazy-gbfs-helpful never commits: jump(s,t) is tried first (it is the helpful
  // action), t's successors are dead ends, and the open list still holds drive(s,a).
  // climbing-lazy-gbfs adopts t (value 2 below 3), finds no lower value from there,
  // and starts again from s without climbing. enforced-hill-climbing adopts t too, its
  // one helpful successor (drive(t,u)) is a dead end, so it starts again from s the
  // same way. None needs the complete search behind.
  struct Case {
    const char* name;
    const char* problem;
    SearchVariant search;
    bool complete;
    const char* planText;
    PlanFoundBy foundBy;
    bool proved;
    const char* searchLine;
  };
  const char* detourPlan = ";drive(s,a);refuel(a);drive(a,b);refuel(b);drive(b,c);refuel(c);drive(c,g);";
  const char* found = "SEARCH: lazy best-first search with helpful actions";
  const char* noPlan = "SEARCH: lazy best-first search explored every reachable state: there is no plan";
  const Case cases[] = {
      {"lazy best-first goes round", "detour.pddl", SearchVariant::LazyBestFirstHelpful, false, detourPlan,
       PlanFoundBy::LazyBestFirst, false, found},
      {"the lazy climb starts again", "detour.pddl", SearchVariant::ClimbingLazyBestFirst, false, detourPlan,
       PlanFoundBy::LazyBestFirst, false, found},
      {"the enforced climb starts again", "detour.pddl", SearchVariant::EnforcedHillClimbing, false,
       detourPlan, PlanFoundBy::LazyBestFirst, false, found},
      {"the enforced climb ends in the proof", "noway.pddl", SearchVariant::EnforcedHillClimbing, true,
       "|failed", PlanFoundBy::Nothing, true, noPlan},
      {"lazy best-first proves there is no plan", "noway.pddl", SearchVariant::LazyBestFirstHelpful, false,
       "|failed", PlanFoundBy::Nothing, true, noPlan},
      // The proof stands: the complete search is not run again behind it.
      {"the proof needs no complete search", "noway.pddl", SearchVariant::ClimbingLazyBestFirst, true,
       "|failed", PlanFoundBy::Nothing, true, noPlan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load("fuel.pddl", c.problem);
    ws.settings.setup.search = c.search;
    ws.settings.setup.completeSearch = c.complete;
    ws.results.batchMode = true;
    ASSERT_TRUE(runPlanning(ws).completed);
    const PlanningResults& r = ws.results.planning;
    EXPECT_EQ(r.planText, c.planText);
    EXPECT_EQ(r.foundBy, c.foundBy);
    EXPECT_EQ(r.noPlanProved, c.proved);
    EXPECT_EQ(r.searchLine, c.searchLine);
    EXPECT_EQ(r.completeExpanded, 0);
    EXPECT_NE(r.report.find("\r" + r.searchLine + "\r#STEPS :"), std::string::npos) << r.report;
    EXPECT_GT(r.lazyEvaluated, 0);
    EXPECT_NE(r.statisticsText.find("Peak memory (KiB) >  "), std::string::npos) << r.statisticsText;
    EXPECT_GT(r.peakMemoryKb, 0);
  }
}

TEST_F(SearchOptionsTest, TheSearchLineNamesThePartThatFoundThePlan) {
  // send(w1,w1) reaches the goal in one step: the climbs find the plan themselves,
  // without the lazy best-first search from the start behind them.
  struct Case {
    SearchVariant search;
    const char* searchLine;
  };
  const Case cases[] = {
      {SearchVariant::LazyBestFirstHelpful, "SEARCH: lazy best-first search with helpful actions"},
      {SearchVariant::ClimbingLazyBestFirst, "SEARCH: hill-climbing with lazy best-first escapes"},
      {SearchVariant::EnforcedHillClimbing, "SEARCH: enforced hill-climbing"},
  };
  ws.settings.setup.standardGrounding = true;
  load("send.pddl", "send1.pddl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.searchLine);
    ws.settings.setup.search = c.search;
    ws.results.batchMode = true;
    ASSERT_TRUE(runPlanning(ws).completed);
    EXPECT_EQ(ws.results.planning.planText, ";send(w1,w1);");
    EXPECT_EQ(ws.results.planning.searchLine, c.searchLine);
  }
}

TEST_F(SearchOptionsTest, TheDefaultStatisticsHaveNoPeakMemory) {
  load("fuel.pddl", "detour.pddl");
  ws.settings.setup.completeSearch = true;
  ws.results.batchMode = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_EQ(ws.results.planning.statisticsText.find("Peak memory"), std::string::npos);
  EXPECT_EQ(ws.results.planning.statisticsText.find("Lazy"), std::string::npos);
}

TEST_F(SearchOptionsTest, ReachableGroundingKeepsOnlyReachableActionsAndTheSamePlan) {
  // Seven objects: drive and jump over every pair of distinct objects (42 each) and
  // refuel at every object (7). From s only the six links, the one hop and the three
  // stations can ever be used.
  load("fuel.pddl", "detour.pddl");
  EXPECT_EQ(ws.grounding.ground.actionCount(), 91);
  ws.settings.setup.completeSearch = true;
  ws.results.batchMode = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  const std::string whole = ws.results.planning.planText;

  ws.settings.setup.reachableGrounding = true;
  ASSERT_TRUE(runPlanning(ws).completed);  // grounds again
  const GroundModel& g = ws.grounding.ground;
  EXPECT_EQ(g.actionCount(), 10);
  EXPECT_EQ(ws.results.planning.planText, whole);
  EXPECT_EQ(ws.grounding.report.back(), "Predicates: " + std::to_string(g.factCount()) + "  -  Actions: 10");
  // The lists name each other: a fact's lists hold exactly the kept actions naming it.
  for (const auto& [byAction, byFact] :
       {std::pair{&g.precond, &g.precondOf}, std::pair{&g.del, &g.delOf}, std::pair{&g.ins, &g.insOf}}) {
    int pairs = 0;
    for (int a = 1; a <= g.actionCount(); ++a)
      for (int f : (*byAction)[a]) {
        const auto users = (*byFact)[f];
        EXPECT_NE(std::find(users.begin(), users.end(), a), users.end()) << g.actionText[a] << " " << f;
        ++pairs;
      }
    EXPECT_EQ(static_cast<int>(byFact->items.size()), pairs);
  }

  ws.settings.setup.reachableGrounding = false;
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_EQ(ws.grounding.ground.actionCount(), 91);
}

TEST_F(SearchOptionsTest, ReachableGroundingKeepsTheProblemsFactsAndGroundsAgainForAnotherGoal) {
  load("fuel.pddl", "detour.pddl");
  EXPECT_EQ(ws.grounding.ground.factCount(), 7 + 42 + 42 + 7 + 1);  // at, link, hop, station, fuel
  ws.settings.setup.reachableGrounding = true;
  ws.settings.setup.noCapacityLimits = true;  // (with the limits every fact stays)
  ws.settings.setup.completeSearch = true;
  ws.results.batchMode = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  ASSERT_TRUE(ws.results.planning.steps.has_value());
  // The facts the start, the goal and the ten reachable actions name: at for all seven
  // places, the six links, the hop, the three stations and fuel.
  EXPECT_EQ(ws.grounding.ground.factCount(), 7 + 6 + 1 + 3 + 1);
  SilentMessages quiet;
  EXPECT_EQ(factCodeWhole(ws.grounding.ground, "station(g)", false, quiet), 0);

  // A goal whose fact those tables lack: grounded again for it, and proved unreachable,
  // never planned as if that goal fact were not asked for.
  ws.problem.data.goalLines = {"station(g)"};
  ports.messages.shown.clear();
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_NE(factCodeWhole(ws.grounding.ground, "station(g)", false, quiet), 0);
  EXPECT_EQ(ws.grounding.ground.reachableGoal, ws.problem.data.goalLines);
  EXPECT_TRUE(ws.results.planning.noPlanProved);
  EXPECT_EQ(ws.results.planning.steps, std::nullopt);
  for (const std::string& text : ports.messages.shown)
    EXPECT_EQ(text.find("Allpred"), std::string::npos) << text;
}

TEST_F(SearchOptionsTest, TablesOfOneProblemAreRefusedWhereStatesAreDrawn) {
  load("fuel.pddl", "detour.pddl");
  ws.settings.setup.reachableGrounding = true;
  ws.results.batchMode = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  ASSERT_TRUE(ws.grounding.ground.reachableOnly);
  ports.messages.shown.clear();
  EXPECT_FALSE(createRandomStates(ws));
  ASSERT_FALSE(ports.messages.shown.empty());
  EXPECT_EQ(ports.messages.shown.back(),
            "\"Ground only reachable actions\" keeps the facts and actions of one problem, and Create New "
            "Random States needs them all: clear it, then load the problem again.");
}

TEST_F(SearchOptionsTest, ReachableGroundingRefusesCaseBasedPlanning) {
  load("fuel.pddl", "detour.pddl");
  ws.settings.setup.reachableGrounding = true;
  ws.settings.execution.type = PlanningType::Quorvel;
  ws.results.batchMode = true;
  EXPECT_FALSE(runPlanning(ws).completed);
  ASSERT_FALSE(ports.messages.shown.empty());
  EXPECT_NE(ports.messages.shown.back().find("\"Ground only reachable actions\""), std::string::npos)
      << ports.messages.shown.back();
}

TEST_F(SearchOptionsTest, LargeProblemsTurnsOnTheCombinationAndOffAgain) {
  PlanningSetup& s = ws.settings.setup;
  s.setLargeProblems(true);
  EXPECT_TRUE(s.largeProblems);
  EXPECT_EQ(s.search, SearchVariant::EnforcedHillClimbing);
  EXPECT_TRUE(s.reachableGrounding && s.standardGrounding && s.noCapacityLimits && s.completeSearch);
  s.setLargeProblems(false);
  EXPECT_FALSE(s.largeProblems || s.reachableGrounding || s.standardGrounding || s.noCapacityLimits ||
               s.completeSearch);
  EXPECT_EQ(s.search, SearchVariant::HillClimbing);
  EXPECT_EQ(searchVariantFromName("climbing-lazy-gbfs"), SearchVariant::ClimbingLazyBestFirst);
  EXPECT_EQ(searchVariantFromName("lazy-gbfs-helpful"), SearchVariant::LazyBestFirstHelpful);
  EXPECT_EQ(searchVariantFromName("enforced-hill-climbing"), SearchVariant::EnforcedHillClimbing);
  EXPECT_EQ(searchVariantFromName("gbfs"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
