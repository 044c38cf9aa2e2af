/*
 * Shortens plans by cutting out loops and checks plans by simulation. eliminaSamestates replays
 * the plan from the start state, passes each state it reaches to loopCutStep, and adopts the
 * shortened plan only when it still reaches the goal.
 */
#include "planner/post_processing.h"

#include "planner/planner.h"

namespace quorvel {

void loopCutStep(std::vector<State>& states, std::vector<int>& plan, int action, const State& newState) {
  for (std::size_t j = 0; j < states.size(); ++j) {
    // Equal fact sets have equal code sums: most states differ there, without a word compared.
    if (states[j].codeSum == newState.codeSum && states[j].trueFacts == newState.trueFacts) {
      // Coming back to recorded state j cuts the loop. With states S0 S1 S2, an action that leads
      // back to S1 leaves S0 S1 and one action.
      states.resize(j + 1);
      plan.resize(j);
      return;
    }
  }
  plan.push_back(action);
  states.push_back(newState);
}

void Planner::eliminaSamestates(const State& start, TPlanList& plan, const Goal& goal) {
  if (plan.failed) return;  // no plan: nothing to shorten
  std::vector<State> states{start};
  std::vector<int> reduced;
  State work = start;
  for (int a : plan.actions) {
    apply(ground_, a, work, ports_.messages);
    loopCutStep(states, reduced, a, work);
  }
  TPlanList q = TPlanList::of(std::move(reduced));
  State check = start;
  if (simulate(ground_, q, check, goal, ports_.messages)) {
    plan = std::move(q);
  } else {
    // When the check fails, the unshortened plan stays in place and an error is shown.
    ports_.messages.error(kEliminaSamestatesFailed);
  }
}

bool Planner::planCheck(const State& initial, const TPlanList& plan, const Goal& goal) {
  if (plan.count() < 0) return false;
  State s = initial;
  return simulate(ground_, plan, s, goal, ports_.messages);
}

}  // namespace quorvel
