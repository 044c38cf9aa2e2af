// The loop cut, elimina_samestates and the plan check.
#include "planner/post_processing.h"

#include <gtest/gtest.h>

#include "ground_builder.h"
#include "planner/planner.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

// Fixture for three blocks a, b and c. Its members are built in the order they are declared: g
// comes from b, and p takes d, g and tp.ports(), so p must stay declared after them.
struct Blocks {
  testing::GroundBuilder b = testing::blocksWorld({"a", "b", "c"});
  GroundModel g = b.build();
  DomainModel d;
  testing::TestPorts tp;
  Planner p{d, g, tp.ports()};
  // Scans action codes from 1 up to and including actionCount(), comparing each action's text. An
  // unknown name records a test failure and returns 0.
  int act(const std::string& name) const {
    for (int a = 1; a <= g.actionCount(); ++a)
      if (g.actionText[static_cast<std::size_t>(a)] == name) return a;
    ADD_FAILURE() << "no action " << name;
    return 0;
  }
  std::vector<int> acts(std::vector<std::string> names) const {
    std::vector<int> out;
    for (const auto& n : names) out.push_back(act(n));
    return out;
  }
  State allOnTable() const {
    return b.state(
        g, {"ontable(a)", "ontable(b)", "ontable(c)", "clear(a)", "clear(b)", "clear(c)", "handempty"});
  }
  State aOnB() const {
    return b.state(g, {"on(a,b)", "ontable(b)", "ontable(c)", "clear(a)", "clear(c)", "handempty"});
  }
};

// In the first case, unstack(a,b), put-down(a), pick-up(a), stack(a,b) lead back to the aOnB
// start. The loop cut removes those four steps and leaves only pick-up(c) and stack(c,a).
TEST(LoopCut, DetoursAreRemoved) {
  struct Case {
    const char* name;
    bool fromAOnB;
    std::vector<std::string> plan;
    std::vector<std::string> cut;
  };
  const std::vector<Case> cases = {
      {"a block moved away and back",
       true,
       {"unstack(a,b)", "put-down(a)", "pick-up(a)", "stack(a,b)", "pick-up(c)", "stack(c,a)"},
       {"pick-up(c)", "stack(c,a)"}},
      {"back to the start", false, {"pick-up(a)", "stack(a,b)", "unstack(a,b)", "put-down(a)"}, {}},
      // The inner detour (stack and unstack c) goes first; then a comes back.
      {"nested detours",
       false,
       {"pick-up(b)", "stack(b,c)", "pick-up(a)", "stack(a,b)", "unstack(a,b)", "put-down(a)", "unstack(b,c)",
        "stack(b,a)"},
       {"pick-up(b)", "stack(b,a)"}},
      {"no detour", false, {"pick-up(a)", "stack(a,b)"}, {"pick-up(a)", "stack(a,b)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Blocks w;
    const State start = c.fromAOnB ? w.aOnB() : w.allOnTable();
    // states starts with the start state and is meant to hold one more entry than plan.
    // loopCutStep gets each action together with the state it produced.
    std::vector<State> states{start};
    std::vector<int> plan;
    State s = start;
    for (int a : w.acts(c.plan)) {
      // Each listed action must apply in the current state, because loopCutStep only sees the
      // state that results.
      ASSERT_TRUE(apply(w.g, a, s, w.tp.messages));
      loopCutStep(states, plan, a, s);
    }
    EXPECT_EQ(plan, w.acts(c.cut));
    // The cut keeps this invariant even when it removes a detour.
    EXPECT_EQ(states.size(), plan.size() + 1);
  }
}

TEST(LoopCut, ActionThatChangesNothingIsDropped) {
  Blocks w;
  const State start = w.allOnTable();
  std::vector<State> states{start};
  std::vector<int> plan;
  // start is passed unchanged as the resulting state, so the step matches the last recorded state
  // and nothing is kept.
  loopCutStep(states, plan, w.act("pick-up(a)"), start);
  EXPECT_TRUE(plan.empty());
  EXPECT_EQ(states.size(), 1u);
}

TEST(EliminaSamestates, KeepsTheShortPlanWhenItReachesTheGoal) {
  Blocks w;
  TPlanList plan = TPlanList::of(
      w.acts({"unstack(a,b)", "put-down(a)", "pick-up(a)", "stack(a,b)", "pick-up(c)", "stack(c,a)"}));
  // The first four actions leave the state where it began. The cut plan still reaches on(c,a), so
  // it replaces the original and no message is shown.
  w.p.eliminaSamestates(w.aOnB(), plan, w.b.goal(w.g, {"on(c,a)"}));
  EXPECT_EQ(plan.actions, w.acts({"pick-up(c)", "stack(c,a)"}));
  EXPECT_TRUE(w.tp.messages.shown.empty());
}

TEST(EliminaSamestates, LeavesAPlanThatMissesTheGoal) {
  Blocks w;
  const std::vector<int> original = w.acts({"pick-up(a)", "put-down(a)"});
  TPlanList plan = TPlanList::of(original);
  // pick-up(a) followed by put-down(a) cuts down to nothing, which misses holding(a). The original
  // plan is kept, and one error message with 7 beeps is reported.
  w.p.eliminaSamestates(w.allOnTable(), plan, w.b.goal(w.g, {"holding(a)"}));
  EXPECT_EQ(plan.actions, original);
  EXPECT_EQ(w.tp.messages.shown, std::vector<std::string>{"SYSTEM ERROR ! elimina_samestates"});
  EXPECT_EQ(w.tp.messages.beeps, 7);

  // A plan of none has count -1 and stays that way.
  TPlanList none = TPlanList::none();
  w.p.eliminaSamestates(w.allOnTable(), none, w.b.goal(w.g, {"clear(a)"}));
  EXPECT_EQ(none.count(), -1);
}

TEST(PlanCheck, SimulatesThePlan) {
  Blocks w;
  const Goal goal = w.b.goal(w.g, {"on(a,b)"});
  const State start = w.allOnTable();
  EXPECT_TRUE(w.p.planCheck(start, TPlanList::of(w.acts({"pick-up(a)", "stack(a,b)"})), goal));
  EXPECT_FALSE(w.p.planCheck(start, TPlanList::of(w.acts({"pick-up(a)"})), goal));
  EXPECT_FALSE(w.p.planCheck(start, TPlanList::none(), goal));
  // The empty plan passes because the goal already holds in the given state.
  EXPECT_TRUE(w.p.planCheck(w.b.state(w.g, {"on(a,b)"}), TPlanList::empty(), goal));
  // An action that does not apply is passed over.
  EXPECT_TRUE(w.p.planCheck(start, TPlanList::of(w.acts({"stack(a,b)", "pick-up(a)", "stack(a,b)"})), goal));
}

}  // namespace
}  // namespace quorvel
