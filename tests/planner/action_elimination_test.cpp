// Greedy action elimination on the three-block world, from all blocks on the table.
#include "planner/action_elimination.h"

#include <gtest/gtest.h>

#include "ground_builder.h"

namespace quorvel {
namespace {

TEST(ActionElimination, DropsWhatTheGoalDoesNotNeedWithTheStepsThatDependOnIt) {
  testing::GroundBuilder b = testing::blocksWorld({"a", "b", "c"});
  const GroundModel g = b.build();
  const State start =
      b.state(g, {"ontable(a)", "ontable(b)", "ontable(c)", "clear(a)", "clear(b)", "clear(c)", "handempty"});
  auto codes = [&](const std::vector<std::string>& names) {
    std::vector<int> out;
    for (const std::string& n : names)
      for (int a = 1; a <= g.actionCount(); ++a)
        if (g.actionText[static_cast<std::size_t>(a)] == n) out.push_back(a);
    EXPECT_EQ(out.size(), names.size());
    return out;
  };
  struct Case {
    const char* name;
    std::vector<std::string> goal, plan, expected;
  };
  const Case cases[] = {
      // Without pick-up(c) none of the three steps on c applies any more.
      {"a detour through c",
       {"on(a,b)"},
       {"pick-up(c)", "stack(c,b)", "unstack(c,b)", "put-down(c)", "pick-up(a)", "stack(a,b)"},
       {"pick-up(a)", "stack(a,b)"}},
      {"a needless pair at the end",
       {"on(a,b)"},
       {"pick-up(a)", "stack(a,b)", "pick-up(c)", "stack(c,a)"},
       {"pick-up(a)", "stack(a,b)"}},
      // c on a is part of the goal: nothing can go.
      {"every step needed",
       {"on(a,b)", "on(c,a)"},
       {"pick-up(a)", "stack(a,b)", "pick-up(c)", "stack(c,a)"},
       {"pick-up(a)", "stack(a,b)", "pick-up(c)", "stack(c,a)"}},
      // A plan that does not reach its goal is left as it is.
      {"not a plan for the goal", {"on(a,b)"}, {"pick-up(a)"}, {"pick-up(a)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPlanList plan = TPlanList::of(codes(c.plan));
    const TPlanList shorter = eliminateRedundantActions(g, start, plan, b.goal(g, c.goal));
    EXPECT_FALSE(shorter.failed);
    EXPECT_EQ(shorter.actions, codes(c.expected));
  }
  // No plan stays no plan.
  EXPECT_TRUE(eliminateRedundantActions(g, start, TPlanList::none(), b.goal(g, {"on(a,b)"})).failed);
}

}  // namespace
}  // namespace quorvel
