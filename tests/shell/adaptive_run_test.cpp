// "Run" with the planning type "Adaptive": each of its means on a small hand-made
// problem where switching it changes how the plan is found or the plan itself, and
// every plan passes the plan check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "casebase/case_base_file.h"
#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Blocks a and b on the table, goal on(a,b): the estimate is 2 (pick-up, stack).
// Case 1 pick-up(a), case 2 stack(a,b); SNN ranks case 2 (75) above case 1 (50).
const std::string kBlockCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

// A walk along p0 - p1 - ... - p6 (links both ways); the express from p2 to p6 needs
// a ticket that nothing gives.
constexpr const char* kWalkDomain = R"((define (domain WALK)
  (:requirements :strips)
  (:predicates (at ?x) (link ?x ?y) (express ?x ?y) (ticket))
  (:action move
     :parameters (?x ?y)
     :precondition (and (at ?x) (link ?x ?y))
     :effect (and (not (at ?x)) (at ?y)))
  (:action ride
     :parameters (?x ?y)
     :precondition (and (at ?x) (express ?x ?y) (ticket))
     :effect (and (not (at ?x)) (at ?y))))
)";
constexpr const char* kWalkInit = R"(
  (:objects p0 p1 p2 p3 p4 p5 p6)
  (:init (at p0) (link p0 p1) (link p1 p0) (link p1 p2) (link p2 p1) (link p2 p3) (link p3 p2)
         (link p3 p4) (link p4 p3) (link p4 p5) (link p5 p4) (link p5 p6) (link p6 p5) (express p2 p6))
)";
// From p0: the goal p1 is one step away (estimate 1).
const std::string kToP1 =
    std::string("(define (problem TOP1) (:domain WALK)") + kWalkInit + "(:goal (at p1)))";
const std::string kToP3 =
    std::string("(define (problem TOP3) (:domain WALK)") + kWalkInit + "(:goal (at p3)))";
// A case far off: it starts at p5, five steps from p0, so completing it costs five
// steps of climbing before its own plan even starts.
const std::string kFarCase = "%;at(p5);link(p5,p6);%;move(p5,p6);%;at(p6);%\r\n";
// A case that needs the ticket: it cannot be completed (nothing gives a ticket), but
// the first two steps of its plan apply from p0.
const std::string kTicketCase =
    "%;at(p0);link(p0,p1);link(p1,p2);ticket;express(p2,p6);%;move(p0,p1);move(p1,p2);ride(p2,p6);%;at(p6);%"
    "\r\n";

// Packages p1, p2 at a; goal p1 at b. The case moves both: p2's move is not needed.
constexpr const char* kShuttleDomain = R"((define (domain SHUTTLE)
  (:requirements :strips)
  (:predicates (at ?p ?l))
  (:action move
     :parameters (?p ?from ?to)
     :precondition (at ?p ?from)
     :effect (and (not (at ?p ?from)) (at ?p ?to))))
)";
constexpr const char* kShuttleProblem = R"((define (problem ONE) (:domain SHUTTLE)
  (:objects p1 p2 a b)
  (:init (at p1 a) (at p2 a))
  (:goal (at p1 b)))
)";
const std::string kBothMoved = "%;at(p1,a);at(p2,a);%;move(p2,a,b);move(p1,a,b);%;at(p1,b);at(p2,b);%\r\n";

class AdaptiveRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() /
        ("quorvel_adaptive_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write("blocks.pddl", testing::kBlocksGluedDomain);
    write("two.pddl", testing::kTwoBlocksProblem);
    write("blocks.ccb", kBlockCases);
    write("walk.pddl", kWalkDomain);
    write("top1.pddl", kToP1);
    write("top3.pddl", kToP3);
    write("far.ccb", kFarCase);
    write("ticket.ccb", kTicketCase);
    write("shuttle.pddl", kShuttleDomain);
    write("one.pddl", kShuttleProblem);
    write("both.ccb", kBothMoved);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  // Loads the three files; every means off, so that a test switches on the one it shows.
  void load(const char* domain, const char* problem, const char* caseBase) {
    StagedDomain d = chooseDomainFile(ws, dir / domain);
    ASSERT_TRUE(d.loadEnabled);
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    StagedProblem p = chooseProblemFile(ws, dir / problem);
    ASSERT_TRUE(p.accepted);
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    ASSERT_TRUE(runPreprocessing(ws));
    ASSERT_TRUE(loadCaseBase(ws, dir / caseBase));
    PlanningExecution& ex = ws.settings.execution;
    ex.setRepeatAutomatically(false);
    ex.selectType(PlanningType::Adaptive, false);
    ex.adaptive = AdaptiveOptions{0, 0, false, 0, false};
    ws.results.batchMode = true;
  }
  const PlanningResults& run(SimilarityRule rule = SimilarityRule::Adg) {
    ws.settings.execution.similarity = rule;
    EXPECT_TRUE(runPlanning(ws).completed);
    const PlanningResults& r = ws.results.planning;
    EXPECT_TRUE(r.planOk) << r.planText;
    return r;
  }

  testing::TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
};

TEST_F(AdaptiveRun, ASmallEstimateSkipsRetrieval) {
  load("blocks.pddl", "two.pddl", "blocks.ccb");
  struct Case {
    int minEstimate;
    const char* way;
  };
  for (const Case c : {Case{3, "small problem"}, Case{2, "case completed"}, Case{0, "case completed"}}) {
    SCOPED_TRACE(c.minEstimate);
    ws.settings.execution.adaptive.minEstimate = c.minEstimate;
    const PlanningResults& r = run();
    EXPECT_EQ(r.cbp.way, c.way);
    EXPECT_EQ(r.planText, ";pick-up(a);stack(a,b);");
    EXPECT_EQ(r.runHeader.rfind("Planning Type: Adaptive - ", 0), 0u) << r.runHeader;
    // A small problem is not retrieved for at all.
    EXPECT_EQ(r.retrievalList.empty(), c.minEstimate == 3);
  }
}

TEST_F(AdaptiveRun, TheWorkBudgetGivesUpACaseTooFarToComplete) {
  // SNN lists the far case (it shares link(p5,p6) with the problem); completing it
  // walks five steps, building more than one relaxed graph a step.
  load("walk.pddl", "top1.pddl", "far.ccb");
  ws.settings.execution.adaptive.budgetPerStep = 0;
  const PlanningResults& unbounded = run(SimilarityRule::Snn);
  EXPECT_EQ(unbounded.cbp.way, "case completed");
  EXPECT_EQ(unbounded.cbp.givenUp, 0);
  // One graph per action of the estimate (1): the case is given up at once.
  ws.settings.execution.adaptive.budgetPerStep = 1;
  const PlanningResults& bounded = run(SimilarityRule::Snn);
  EXPECT_EQ(bounded.cbp.way, "generative");
  EXPECT_EQ(bounded.cbp.givenUp, 1);
  EXPECT_EQ(bounded.planText, ";move(p0,p1);");
}

TEST_F(AdaptiveRun, ReplayKeepsTheApplicablePrefixOfACaseThatDoesNotComplete) {
  load("walk.pddl", "top3.pddl", "ticket.ccb");
  const PlanningResults& off = run(SimilarityRule::Snn);
  EXPECT_EQ(off.cbp.way, "generative");
  EXPECT_EQ(off.cbp.caseNumber, -1);
  ws.settings.execution.adaptive.replayPrefix = true;
  const PlanningResults& on = run(SimilarityRule::Snn);
  EXPECT_EQ(on.cbp.way, "prefix replayed");
  EXPECT_EQ(on.cbp.caseNumber, 1);
  EXPECT_EQ(on.planText, ";move(p0,p1);move(p1,p2);move(p2,p3);");
  EXPECT_NE(on.reportTail.find("prefix of case 1, then Generative planning"), std::string::npos)
      << on.reportTail;
}

TEST_F(AdaptiveRun, TheShortlistLimitsWhatAdgValues) {
  load("blocks.pddl", "two.pddl", "blocks.ccb");
  auto listed = [&] {
    std::set<int> cases;
    for (const RetrievalEntry& e : ws.results.planning.retrievalList)
      if (e.caseNumber != -1) cases.insert(e.caseNumber);
    return cases;
  };
  run();
  EXPECT_EQ(listed(), (std::set<int>{1, 2}));
  // A shortlist of one: SNN's best, case 2, is the only case ADG values.
  ws.settings.execution.adaptive.shortlist = 1;
  run();
  EXPECT_EQ(listed(), (std::set<int>{2}));
  EXPECT_EQ(ws.results.planning.cbp.caseNumber, 2);
}

TEST_F(AdaptiveRun, ShorteningDropsTheActionsTheGoalDoesNotNeed) {
  load("shuttle.pddl", "one.pddl", "both.ccb");
  const PlanningResults& off = run();
  EXPECT_EQ(off.planText, ";move(p2,a,b);move(p1,a,b);");
  EXPECT_EQ(off.cbp.shortenedBy, 0);
  ws.settings.execution.adaptive.shorten = true;
  const PlanningResults& on = run();
  EXPECT_EQ(on.cbp.way, "case completed");
  EXPECT_EQ(on.planText, ";move(p1,a,b);");
  EXPECT_EQ(on.cbp.shortenedBy, 1);
  EXPECT_EQ(on.steps, 1);
}

// Reading a case base finds each action by the facts its name implies (what it needs,
// adds or deletes); the code must be that of the grounding's action of that text,
// whatever the case of the letters, and a name that is no action keeps its messages.
TEST_F(AdaptiveRun, CaseBaseNamesResolveToTheGroundActionsOfTheirText) {
  write("mini.pddl", testing::kMiniDomain);
  write("drive.pddl", testing::kMiniDriveProblem);
  // refuel needs at(t1,depot): a constant of the domain in the name's fact.
  write("mini.ccb",
        "%;at(t1,a);fuel(t1);%;DRIVE(T1,A,B);Drive(t1,b,a);Refuel(t1);drive(t1,a,b);%;at(t1,b);%\r\n");
  load("mini.pddl", "drive.pddl", "mini.ccb");
  const GroundModel& g = ws.grounding.ground;
  auto code = [&](const char* text) {
    for (int a = 1; a <= g.actionCount(); ++a)
      if (g.actionText[static_cast<std::size_t>(a)] == text) return a;
    return 0;
  };
  ASSERT_EQ(ws.caseBase.base->count(), 1);
  const std::vector<int> expected{code("drive(t1,a,b)"), code("drive(t1,b,a)"), code("refuel(t1)"),
                                  code("drive(t1,a,b)")};
  for (int a : expected) EXPECT_NE(a, 0);
  EXPECT_EQ(ws.caseBase.base->at(1).plan.actions, expected);
  EXPECT_FALSE(ws.caseBase.base->at(1).unresolved);

  // An object the problem does not have, then an action the domain does not have.
  ports.messages.shown.clear();
  write("bad.ccb", "%;at(t1,a);%;drive(t1,a,nowhere);fly(t1);drive(t1,a,b);%;at(t1,b);%\r\n");
  ASSERT_TRUE(loadCaseBase(ws, dir / "bad.ccb"));
  const Case& c = ws.caseBase.base->at(1);
  EXPECT_TRUE(c.unresolved);
  EXPECT_EQ(c.plan.actions, std::vector<int>{code("drive(t1,a,b)")});
  EXPECT_EQ(ports.messages.shown,
            (std::vector<std::string>{"SYSTEM ERROR ! Action drive(t1,a,nowhere)is not in AllAct list!",
                                      "SYSTEM ERROR ! The action drive(t1,a,nowhere) is not in AllAct",
                                      std::string(kNoActionPrefix) + "fly"}));
}

TEST_F(AdaptiveRun, WithoutACaseBaseTheRunIsRefused) {
  StagedDomain d = chooseDomainFile(ws, dir / "blocks.pddl");
  commitDomain(ws, d, d.nameEdit, d.constantLines);
  StagedProblem p = chooseProblemFile(ws, dir / "two.pddl");
  commitProblem(ws, p, p.initLines, p.goalLines);
  ws.settings.execution.type = PlanningType::Adaptive;
  EXPECT_FALSE(runPlanning(ws).completed);
  ASSERT_FALSE(ports.messages.shown.empty());
  EXPECT_NE(ports.messages.shown.back().find("\"Adaptive\" needs a case base"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
