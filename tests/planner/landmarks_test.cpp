// Landmarks and the goal orderings they give, on hand-made groundings whose
// landmarks and false sets are worked out by hand.
#include "planner/landmarks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ground_builder.h"
#include "planner/planner.h"
#include "planner/state.h"
#include "ports/progress.h"

namespace quorvel {
namespace {

using testing::GroundBuilder;

// Blocks d, x, f, w: d rests on x, the others on the table. The goal puts f on d and
// x on w, so x must be cleared (d moved) before f goes onto d.
struct TowerOnAMovingBlock : testing::PlannerFixture {
  TowerOnAMovingBlock() {
    b = testing::blocksWorld({"d", "x", "f", "w"});
    make();
  }
  State start() {
    return st({"on(d,x)", "ontable(x)", "ontable(f)", "ontable(w)", "clear(d)", "clear(f)", "clear(w)",
               "handempty"});
  }
  Goal goal() { return gl({"on(f,d)", "on(x,w)"}); }
};

TEST(Landmarks, ClearingTheBlockUnderATowerComesFirst) {
  // clear(x) is needed for on(x,w): x is picked up from the table, which needs it
  // clear, and the only way to clear it first is unstack(d,x), which needs clear(d).
  // clear(d) cannot hold with on(f,d) (stacking f deletes it), so clear(x) should be
  // reached before on(f,d). Neither goal must come before the other, and no other
  // landmark (holding(x), holding(f)) excludes a goal.
  TowerOnAMovingBlock f;
  const LandmarkOrderings lo = landmarkOrderings(f.g, f.start().trueFacts, f.goal().codes);
  EXPECT_TRUE(lo.goalBefore.empty());
  EXPECT_EQ(lo.passing, (std::vector<int>{f.b.code("clear(x)")}));
  EXPECT_EQ(lo.passingBefore, (std::vector<std::vector<int>>{{0}}));
  EXPECT_EQ(lo.passingFor, (std::vector<std::vector<int>>{{1}}));

  // The agenda: a group of the passing goal alone, then both goals.
  GoalGroup agenda;
  const State start = f.start();
  ASSERT_TRUE(f.p->orderGoal(f.goal(), agenda, true, &start));
  EXPECT_EQ(agenda.codes, f.goal().codes);
  EXPECT_EQ(agenda.groupEnds, (std::vector<int>{0, 2}));
  EXPECT_EQ(agenda.passing, (std::vector<std::vector<int>>{{f.b.code("clear(x)")}, {}}));

  // Without a start state the agenda has no landmarks: one group.
  GoalGroup plain;
  ASSERT_TRUE(f.p->orderGoal(f.goal(), plain, true));
  EXPECT_EQ(plain.groupEnds, (std::vector<int>{2}));
  EXPECT_TRUE(plain.passing.empty());
}

TEST(Landmarks, AStopRequestLeavesTheLandmarksOut) {
  TowerOnAMovingBlock f;
  CancelToken stop;
  stop.request();
  f.tp.progress.setCancelToken(&stop);
  GoalGroup agenda;
  const State start = f.start();
  ASSERT_TRUE(f.p->orderGoal(f.goal(), agenda, true, &start));
  EXPECT_EQ(agenda.groupEnds, (std::vector<int>{2}));
  EXPECT_EQ(agenda.passing, (std::vector<std::vector<int>>{{}}));
}

TEST(Landmarks, EnforcedClimbMovesTheBlockBeforeBuildingOnIt) {
  TowerOnAMovingBlock f;
  const TPlanList plan = f.p->lazyBestFirst(f.start(), f.goal(), SearchVariant::EnforcedHillClimbing);
  ASSERT_FALSE(plan.failed);
  EXPECT_EQ(f.p->lazyFoundWith, SearchVariant::EnforcedHillClimbing);
  State s = f.start();
  for (int a : plan.actions) ASSERT_TRUE(apply(f.g, a, s, f.tp.ports().messages));
  EXPECT_TRUE(goalHolds(f.goal(), s.trueFacts));
  // d comes off x before f goes onto d, and f is stacked once.
  const auto unstack = std::find(plan.actions.begin(), plan.actions.end(), f.act("unstack(d,x)"));
  const auto stack = std::find(plan.actions.begin(), plan.actions.end(), f.act("stack(f,d)"));
  EXPECT_LT(unstack, stack);
  EXPECT_EQ(std::count(plan.actions.begin(), plan.actions.end(), f.act("stack(f,d)")), 1);
}

TEST(Landmarks, OrderingsFromTheFactsNeededRightBefore) {
  // Xs makes x (needed right before gj) and deletes gi; when it is the only achiever
  // of x, x and gi exclude each other, so gj goes before gi, and x is a passing goal
  // before gi.
  struct Case {
    const char* name;
    std::vector<testing::ActionSpec> actions;
    std::vector<std::string> start, goal;
    std::vector<std::pair<int, int>> goalBefore;
    std::vector<std::string> passing;  // each before gi, for gj
  };
  const std::vector<Case> cases = {
      {"a fact needed right before gj deletes gi",
       {{"Ai", {"s"}, {}, {"gi"}}, {"Aj", {"x"}, {}, {"gj"}}, {"Xs", {"s"}, {"gi"}, {"x"}}},
       {"s"},
       {"gi", "gj"},
       {{1, 0}},
       {"x"}},
      {"x holds at the start: nothing to reach first",
       {{"Ai", {"s"}, {}, {"gi"}}, {"Aj", {"x"}, {}, {"gj"}}, {"Xs", {"s"}, {"gi"}, {"x"}}},
       {"s", "x"},
       {"gi", "gj"},
       {},
       {}},
      {"a second achiever of x keeps gi: x holds with gi",
       {{"Ai", {"s"}, {}, {"gi"}},
        {"Aj", {"x"}, {}, {"gj"}},
        {"Xs", {"s"}, {"gi"}, {"x"}},
        {"Xt", {"s"}, {}, {"x"}}},
       {"s"},
       {"gi", "gj"},
       {},
       {}},
      {"every achiever of gj deletes gi",
       {{"Ai", {"s"}, {}, {"gi"}}, {"Aj", {"s"}, {"gi"}, {"gj"}}},
       {"s"},
       {"gi", "gj"},
       {{1, 0}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GroundBuilder b;
    for (const auto& a : c.actions) b.action(a);
    const GroundModel g = b.build();
    const LandmarkOrderings lo = landmarkOrderings(g, b.state(g, c.start).trueFacts, b.goal(g, c.goal).codes);
    EXPECT_EQ(lo.goalBefore, c.goalBefore);
    std::vector<int> passing;
    for (const auto& name : c.passing) passing.push_back(b.code(name));
    EXPECT_EQ(lo.passing, passing);
    for (std::size_t k = 0; k < lo.passing.size(); ++k) {
      EXPECT_EQ(lo.passingBefore[k], (std::vector<int>{0}));
      EXPECT_EQ(lo.passingFor[k], (std::vector<int>{1}));
    }
  }
}

TEST(Landmarks, CodesThatNameNoFactTakePartInNothing) {
  GroundBuilder b;
  b.action({"Ai", {"s"}, {}, {"gi"}});
  const GroundModel g = b.build();
  const LandmarkOrderings lo = landmarkOrderings(g, b.state(g, {"s"}).trueFacts, {0, b.code("gi"), 99, -3});
  EXPECT_TRUE(lo.goalBefore.empty());
  EXPECT_TRUE(lo.passing.empty());
}

TEST(Landmarks, GoalsReachableOnceAnotherHolds) {
  // Blocks a, b, c on the table; the goal is a on b and c on a. Once c is on a, clear(a)
  // (in the false set of on(c,a): stacking c deletes it) stays false, so a can no
  // longer be picked up: on(a,b) is out of reach. Once a is on b, c can still go onto
  // a. A code that names no fact reaches everything and is reached from everything.
  GroundBuilder b = testing::blocksWorld({"a", "b", "c"});
  const GroundModel g = b.build();
  const State start =
      b.state(g, {"ontable(a)", "ontable(b)", "ontable(c)", "clear(a)", "clear(b)", "clear(c)", "handempty"});
  const std::vector<BitSet> held =
      reachableOnceHeld(g, start.trueFacts, {b.code("on(a,b)"), b.code("on(c,a)"), 0});
  ASSERT_EQ(held.size(), 3U);
  EXPECT_TRUE(held[0].test(2));   // on(c,a) once on(a,b) holds
  EXPECT_FALSE(held[1].test(1));  // on(a,b) once on(c,a) holds
  EXPECT_TRUE(held[1].test(3));
  EXPECT_EQ(held[2].count(), 3);
}

}  // namespace
}  // namespace quorvel
