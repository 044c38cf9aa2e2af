// Goal ordering, the goal agenda and the two-part search through a case. The
// usable-actions masks are set by hand so that the ordering test's answers are known.
#include "planner/goal_agenda.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ground_builder.h"
#include "planner/planner.h"
#include "planner/usable_actions.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::GroundBuilder;

// Goals g1..g4, each with its own achiever Ai from s. "keep" gives s an achiever, so
// that s does not count as a static precondition in the ordering test.
struct Fixture : testing::PlannerFixture {
  Fixture() {
    for (int i = 1; i <= 4; ++i) b.action({"A" + std::to_string(i), {"s"}, {}, {"g" + std::to_string(i)}});
    b.action({"keep", {"s"}, {}, {"s"}});
  }
  // After `later` holds, `earlier` cannot be achieved any more: earlier comes first.
  void mustPrecede(const std::string& earlier, const std::string& later) {
    BitSet mask = usableMaskOf(g, b.code(later));
    mask.reset(act("A" + earlier.substr(1)));
    setUsableMask(g, b.code(later), mask);
  }
  std::vector<int> codes(std::vector<std::string> names) const {
    std::vector<int> out;
    for (const auto& n : names) out.push_back(b.code(n));
    return out;
  }
  GoalGroup order(std::vector<std::string> names) {
    GoalGroup gg;
    EXPECT_TRUE(p->orderGoal(b.goal(g, names), gg));
    return gg;
  }
};

TEST(GoalOrdering, Groups) {
  // By rank (predecessors minus successors), and by depth: the longest chain of goals
  // that must come first, where goals without any ordering join the first group
  // instead of closing the agenda.
  enum Grouping { ByRank, ByDepth };
  struct Case {
    const char* name;
    Grouping grouping;
    std::vector<std::pair<std::string, std::string>> before;
    std::vector<std::string> goal;
    std::vector<std::string> codes;
    std::vector<int> ends;
  };
  const std::vector<Case> cases = {
      {"one fact", ByRank, {}, {"g2"}, {"g2"}, {1}},
      {"unrelated goals form one last group", ByRank, {}, {"g3", "g1", "g2"}, {"g3", "g1", "g2"}, {3}},
      {"one before another, the third unrelated",
       ByRank,
       {{"g1", "g2"}},
       {"g1", "g2", "g3"},
       {"g1", "g2", "g3"},
       {1, 2, 3}},
      {"mutual requirement shares rank 0",
       ByRank,
       {{"g1", "g2"}, {"g2", "g1"}},
       {"g3", "g2", "g1"},
       {"g2", "g1", "g3"},
       {2, 3}},
      // g1 < g2 < g3 and g4 < g3; the closure adds g1 < g3, so g1 (rank -2) comes
      // before g4 (rank -1).
      {"transitive closure",
       ByRank,
       {{"g1", "g2"}, {"g2", "g3"}, {"g4", "g3"}},
       {"g1", "g2", "g3", "g4"},
       {"g1", "g4", "g2", "g3"},
       {1, 2, 3, 4}},
      {"by depth, unrelated goals form one group", ByDepth, {}, {"g3", "g1", "g2"}, {"g3", "g1", "g2"}, {3}},
      {"by depth, the unrelated goal goes with the first",
       ByDepth,
       {{"g1", "g2"}},
       {"g1", "g2", "g3"},
       {"g1", "g3", "g2"},
       {2, 3}},
      {"by depth, a mutual requirement puts both at depth 0",
       ByDepth,
       {{"g1", "g2"}, {"g2", "g1"}},
       {"g3", "g2", "g1"},
       {"g3", "g2", "g1"},
       {3}},
      // g1 < g2 < g3 and g4 < g3: g3 lies at the end of a chain of two.
      {"by depth, the longest chain counts",
       ByDepth,
       {{"g1", "g2"}, {"g2", "g3"}, {"g4", "g3"}},
       {"g3", "g2", "g1", "g4"},
       {"g1", "g4", "g2", "g3"},
       {2, 3, 4}},
      // Goal order decides within a depth, whatever the number of predecessors.
      {"by depth, a goal after a mutual pair",
       ByDepth,
       {{"g1", "g2"}, {"g2", "g1"}, {"g2", "g3"}},
       {"g3", "g4", "g1", "g2"},
       {"g4", "g1", "g2", "g3"},
       {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.make();
    for (const auto& [earlier, later] : c.before) f.mustPrecede(earlier, later);
    GoalGroup gg;
    ASSERT_TRUE(f.p->orderGoal(f.b.goal(f.g, c.goal), gg, c.grouping == ByDepth));
    EXPECT_EQ(gg.codes, f.codes(c.codes));
    EXPECT_EQ(gg.groupEnds, c.ends);
    EXPECT_EQ(gg.mask, f.b.goal(f.g, c.goal).mask);
  }
}

TEST(GoalOrdering, StaticPreconditionOrdersTheGoalFirst) {
  Fixture f;
  f.b.action({"A5", {"s", "st"}, {}, {"g5"}});  // st: no action adds it
  f.make();
  const GoalGroup gg = f.order({"g1", "g5", "g2"});
  EXPECT_EQ(gg.codes, f.codes({"g5", "g1", "g2"}));
  EXPECT_EQ(gg.groupEnds, (std::vector<int>{1, 3}));
}

TEST(GoalOrdering, TraceOfTheTests) {
  Fixture f;
  f.make();
  f.mustPrecede("g1", "g2");
  f.p->flags.monitor = MonitorLevel::AllProcesses;
  f.order({"g1", "g2"});
  EXPECT_EQ(f.tp.trace.histLines,
            (std::vector<std::string>{"testing... g1<g2...OK", "testing... g2<g1...failed"}));
}

TEST(GoalOrdering, GoalOfMoreThan850FactsIsRefused) {
  Fixture f;
  f.make();
  GoalGroup gg;
  EXPECT_FALSE(f.p->orderGoal(goalFromCodes(f.g, std::vector<int>(851, f.b.code("g1"))), gg));
  EXPECT_EQ(f.tp.messages.shown.size(), 1u);
  EXPECT_EQ(f.p->planWithAgenda(f.b.state(f.g, {"s"}), goalFromCodes(f.g, std::vector<int>(851, 2))).count(),
            -1);

  // Without capacity limits the 851 facts (all g1) are ordered: none relates to another.
  f.p->flags.noCapacityLimits = true;
  EXPECT_TRUE(f.p->orderGoal(goalFromCodes(f.g, std::vector<int>(851, f.b.code("g1"))), gg));
  EXPECT_EQ(gg.codes.size(), 851u);
  EXPECT_EQ(gg.groupEnds, std::vector<int>{851});
}

TEST(GoalAgenda, PlansGroupByGroup) {
  Fixture f;
  f.make();
  f.mustPrecede("g1", "g2");
  f.p->flags.monitor = MonitorLevel::Minimal;
  const TPlanList plan = f.p->planWithAgenda(f.b.state(f.g, {"s"}), f.b.goal(f.g, {"g2", "g1"}));
  EXPECT_EQ(plan.actions, (std::vector<int>{f.act("A1"), f.act("A2")}));
  EXPECT_EQ(f.tp.trace.minimalLines,
            (std::vector<std::string>{"1#g1", "OK ! plan:1", "2#g1#g2", "OK ! plan:1"}));

  Fixture h;
  h.make();
  h.mustPrecede("g1", "g2");
  h.p->flags.monitor = MonitorLevel::AllProcesses;
  h.p->planWithAgenda(h.b.state(h.g, {"s"}), h.b.goal(h.g, {"g2", "g1"}));
  const auto& lines = h.tp.trace.histLines;
  for (const char* line : {"Number of groups: 2", "Find a plan to the GOAL: #g1", "found this plan: ;A1",
                           "Find a plan to the GOAL: #g1#g2", "found this plan: ;A2", " in 0"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST(GoalAgenda, OneGoalFactPlansAsTheSearchDoes) {
  Fixture f;
  f.b.action({"M", {"s"}, {"s"}, {"m"}});
  f.b.action({"N", {"m"}, {"m"}, {"g5"}});
  f.make();
  const State s = f.b.state(f.g, {"s"});
  const Goal goal = f.b.goal(f.g, {"g5"});
  EXPECT_EQ(f.p->planWithAgenda(s, goal).actions, f.p->search(s, goal, goal).actions);
}

TEST(GoalAgenda, TryAllGroups) {
  // g5 has no achiever: it is ordered first, and every group fails.
  for (bool tryAll : {false, true}) {
    SCOPED_TRACE(tryAll);
    Fixture f;
    f.b.fact("g5");
    f.make();
    f.p->flags.tryAllGroups = tryAll;
    f.p->flags.monitor = MonitorLevel::Minimal;
    EXPECT_EQ(f.p->planWithAgenda(f.b.state(f.g, {"s"}), f.b.goal(f.g, {"g1", "g5"})).count(), -1);
    std::vector<std::string> expected = {"1#g5", "PLANNING Failed, no more states"};
    if (tryAll) {
      expected.push_back("2#g5#g1");
      expected.push_back("PLANNING Failed, no more states");
    }
    EXPECT_EQ(f.tp.trace.minimalLines, expected);
  }
}

TEST(GoalAgenda, StoppedSearchIsReportedAsTooLarge) {
  Fixture f;
  f.make();
  f.p->flags.hashKey = 0;
  f.p->flags.monitor = MonitorLevel::Minimal;
  EXPECT_EQ(f.p->planWithAgenda(f.b.state(f.g, {"s"}), f.b.goal(f.g, {"g1"})).count(), -1);
  EXPECT_EQ(f.tp.trace.minimalLines.back(), "The BFS is too large ! PLANNING STOPS !");
}

TEST(GoalAgenda, LoopCutBetweenGroups) {
  // Group 1 is "be at p1" (go). Group 2 adds g2, taken at p0: back, take2, go. After
  // back the state is the start state again, so go and back are cut.
  for (bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    GroundBuilder b;
    b.action({"go", {"p0"}, {"p0"}, {"p1"}});
    b.action({"back", {"p1"}, {"p1"}, {"p0"}});
    b.action({"take2", {"p0"}, {}, {"g2"}});
    GroundModel g = b.build();
    BitSet g2Mask = usableMaskOf(g, b.code("g2"));
    g2Mask.reset(1);  // p1 must come first
    setUsableMask(g, b.code("g2"), g2Mask);
    setUsableMask(g, b.code("p1"), BitSet(g.actionCount(), true));  // and g2 need not
    DomainModel d;
    testing::TestPorts tp;
    Planner p(d, g, tp.ports());
    p.flags.cutPlan = cut;
    const State start = b.state(g, {"p0"});
    const Goal goal = b.goal(g, {"p1", "g2"});
    const TPlanList plan = p.planWithAgenda(start, goal);
    const std::vector<int> expected = cut ? std::vector<int>{3, 1} : std::vector<int>{1, 2, 3, 1};
    EXPECT_EQ(plan.actions, expected);
    EXPECT_TRUE(p.planCheck(start, plan, goal));
  }
}

TEST(PlanThroughCase, JoinsFirstPartCasePlanAndSecondPart) {
  Fixture f;
  f.b.action({"M", {"s"}, {"s"}, {"m"}});
  f.b.action({"C", {"m"}, {"m"}, {"n"}});
  f.b.action({"G", {"n"}, {"n"}, {"g5"}});
  f.make();
  const State s = f.b.state(f.g, {"s"});
  const Goal wi = f.b.goal(f.g, {"m"});
  const Goal goal = f.b.goal(f.g, {"g5"});
  const TPlanList casePlan = TPlanList::of({f.act("C")});
  for (bool ordering : {false, true}) {
    SCOPED_TRACE(ordering);
    f.tp.trace.minimalLines.clear();
    f.p->flags.goalOrdering = ordering;
    f.p->flags.monitor = MonitorLevel::Minimal;
    const CaseSearchResult r = f.p->planThroughCase(s, goal, wi, casePlan);
    EXPECT_EQ(r.plan.actions, (std::vector<int>{f.act("M"), f.act("C"), f.act("G")}));
    const auto& lines = f.tp.trace.minimalLines;
    EXPECT_EQ(lines.front(), "Finding 1st part : h = 1");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Finding 2nd part : h = 1"), lines.end());
  }
  f.p->flags.goalOrdering = false;
  f.p->flags.monitor = MonitorLevel::AllProcesses;
  f.tp.trace.histLines.clear();
  f.p->planThroughCase(s, goal, wi, casePlan);
  EXPECT_EQ(f.tp.trace.histLines.front(), "Finding 1st part with h = 1");
}

TEST(PlanThroughCase, FailuresAndDurations) {
  Fixture f;
  f.b.action({"M", {"s"}, {"s"}, {"m"}});
  f.b.fact("never");
  f.make();
  f.p->flags.goalOrdering = false;
  const State s = f.b.state(f.g, {"s"});
  // The case's initial state cannot be reached: the first part fails.
  CaseSearchResult r =
      f.p->planThroughCase(s, f.b.goal(f.g, {"never"}), f.b.goal(f.g, {"never"}), TPlanList::empty());
  EXPECT_EQ(r.plan.count(), -1);
  EXPECT_EQ(r.assemblyMs, 0);
  EXPECT_EQ(r.secondMs, 0);
  // A case plan that would make the joined plan longer than 500 actions fails the case.
  r = f.p->planThroughCase(s, f.b.goal(f.g, {"m"}), f.b.goal(f.g, {"m"}),
                           TPlanList::of(std::vector<int>(500, f.act("A1"))));
  EXPECT_EQ(r.plan.count(), -1);
  // The second part cannot reach the goal.
  r = f.p->planThroughCase(s, f.b.goal(f.g, {"never"}), f.b.goal(f.g, {"m"}), TPlanList::empty());
  EXPECT_EQ(r.plan.count(), -1);
}

TEST(GoalAgenda, EnforcedClimbLeavesAnAgendaThatLeadsAstray) {
  // g1 must come before g2 (A1 is unusable once g2 holds; the masks are set so that
  // nothing orders g2 before g1), so the agenda climbs to g1 first: A1. From
  // {s, g1} the only way to g2 is P, which deletes g1: {s, p} has the
  // same value (A1, G2) as {s, g1} (P, G2), so the step needs a second state. With a
  // step limit of one state and an escape budget of one, that try gives up, and the
  // climb to the whole goal at once takes P (value 2 below 3), A1 (1), G2 (0), each
  // the first successor it values. Without the budget the agenda's plan stands:
  // A1, then the escape's P, A1, then G2. The landmarks would see that reaching p
  // deletes g1 and put p first; they are left out here.
  struct Case {
    const char* name;
    std::size_t escapeStates;
    std::vector<std::string> plan;
  };
  const Case cases[] = {
      {"the whole goal at once after the agenda gives up", 1, {"P", "A1", "G2"}},
      {"the agenda with its escape when nothing gives up", 1000, {"A1", "P", "A1", "G2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PlannerFixture f;
    f.b.action({"P", {"s"}, {"g1"}, {"p"}});
    f.b.action({"A1", {"s"}, {}, {"g1"}});
    f.b.action({"G2", {"p"}, {}, {"g2"}});
    f.b.action({"keep", {"s"}, {}, {"s"}});  // s is no static precondition
    f.make();
    // The masks by hand: g1 before g2 only (P stays usable while g1 holds).
    BitSet mask = usableMaskOf(f.g, f.b.code("g2"));
    mask.reset(f.act("A1"));
    setUsableMask(f.g, f.b.code("g2"), mask);
    BitSet keepsG1 = usableMaskOf(f.g, f.b.code("g1"));
    keepsG1.set(f.act("P"));
    setUsableMask(f.g, f.b.code("g1"), keepsG1);
    GoalGroup agenda;
    ASSERT_TRUE(f.p->orderGoal(f.gl({"g1", "g2"}), agenda, true));
    ASSERT_EQ(agenda.groupCount(), 2);
    f.p->enforcedLimits = {1, c.escapeStates, false};
    const TPlanList plan =
        f.p->lazyBestFirst(f.st({"s"}), f.gl({"g1", "g2"}), SearchVariant::EnforcedHillClimbing);
    EXPECT_EQ(plan.actions, f.acts(c.plan));
    EXPECT_EQ(f.p->lazyFoundWith, SearchVariant::EnforcedHillClimbing);
  }
}

}  // namespace
}  // namespace quorvel
