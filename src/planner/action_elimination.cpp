#include "planner/action_elimination.h"

#include "ports/silent_messages.h"

namespace quorvel {

namespace {

// Runs steps from..end of plan from s, leaving out `skip` and every step that does not
// apply; the steps kept go to kept. Whether the goal holds at the end.
bool runWithout(const GroundModel& g, State s, const std::vector<int>& plan, std::size_t skip,
                const Goal& goal, std::vector<int>& kept, Messages& quiet) {
  kept.clear();
  for (std::size_t k = skip + 1; k < plan.size(); ++k) {
    if (!applicable(g, plan[k], s.trueFacts)) continue;
    apply(g, plan[k], s, quiet);
    kept.push_back(plan[k]);
  }
  return goalHolds(goal, s.trueFacts);
}

bool valid(const GroundModel& g, State s, const std::vector<int>& plan, const Goal& goal, Messages& quiet) {
  for (int a : plan) {
    if (!applicable(g, a, s.trueFacts)) return false;
    apply(g, a, s, quiet);
  }
  return goalHolds(goal, s.trueFacts);
}

}  // namespace

TPlanList eliminateRedundantActions(const GroundModel& g, const State& initial, const TPlanList& plan,
                                    const Goal& goal) {
  SilentMessages quiet;
  if (plan.failed || !valid(g, initial, plan.actions, goal, quiet)) return plan;
  std::vector<int> steps = plan.actions;
  std::vector<int> kept;
  State before = initial;  // the state before step i
  for (std::size_t i = 0; i < steps.size();) {
    if (runWithout(g, before, steps, i, goal, kept, quiet)) {
      steps.resize(i);
      steps.insert(steps.end(), kept.begin(), kept.end());
      continue;
    }
    apply(g, steps[i], before, quiet);
    ++i;
  }
  return TPlanList::of(std::move(steps));
}

}  // namespace quorvel
