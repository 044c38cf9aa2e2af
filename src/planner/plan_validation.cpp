/*
 * Checks a file's plan by replaying it: each step's action text is looked up in a map from the
 * grounding's action texts to their codes, its preconditions are tested against the current state,
 * and it is then applied with messages silenced. After the last step every goal fact must hold.
 * The first failure fills the result and returns it at once. Only a plan that passes every test
 * gets its action codes in the result.
 */
#include "planner/plan_validation.h"

#include <unordered_map>

#include "ports/silent_messages.h"
#include "ports/text.h"

namespace quorvel {

namespace {

std::string stepName(int step, const PlanFileStep& s) {
  return "step " + std::to_string(step) + " (line " + std::to_string(s.line) + ", " + s.action + ")";
}

}  // namespace

PlanCheckResult checkPlanSteps(const GroundModel& g, const std::vector<PlanFileStep>& steps,
                               const State& initial, const Goal& goal, int maxLength) {
  PlanCheckResult r;
  // The cast keeps the size-to-int comparison in signed arithmetic. With maxLength 0, every plan
  // of one or more steps is refused here.
  if (static_cast<long long>(steps.size()) > maxLength) {
    r.failure = PlanCheckFailure::TooLong;
    r.message = "the plan has " + std::to_string(steps.size()) + " steps, more than the " +
                std::to_string(maxLength) + " a plan may hold";
    return r;
  }
  // Ground action texts are lower case and unique.
  std::unordered_map<std::string, int> codes;
  codes.reserve(static_cast<std::size_t>(g.actionCount()));
  // Codes run from 1 to actionCount. On duplicate keys, emplace keeps the first code. A step's
  // text must match a lowered action text exactly.
  for (int a = 1; a <= g.actionCount(); ++a)
    codes.emplace(toLower(g.actionText[static_cast<std::size_t>(a)]), a);

  // A plan that deletes a fact it does not hold is not refused for it: the check is
  // about preconditions and the goal, so the apply step's message is not shown.
  SilentMessages quiet;
  State s = initial;
  std::vector<int> plan;
  plan.reserve(steps.size());
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const int step = static_cast<int>(k) + 1;
    const auto it = codes.find(steps[k].action);
    if (it == codes.end()) {
      r.failure = PlanCheckFailure::UnknownAction;
      r.step = step;
      r.message = stepName(step, steps[k]) + " is no action of the grounding";
      return r;
    }
    const int a = it->second;
    // Preconditions are tested in the grounding's order, so the first one missing is the fact
    // named.
    for (int p : g.precond[a])
      if (!s.trueFacts.test(p)) {
        r.failure = PlanCheckFailure::NotApplicable;
        r.step = step;
        r.fact = g.factText[static_cast<std::size_t>(p)];
        r.message = stepName(step, steps[k]) + " does not apply: it needs " + r.fact;
        return r;
      }
    apply(g, a, s, quiet);
    plan.push_back(a);
  }
  for (int f : goal.codes)
    if (!s.trueFacts.test(f)) {
      r.failure = PlanCheckFailure::GoalNotReached;
      // There is no failing step here, so the plan's length is given: a three-step plan gives 3,
      // an empty plan 0.
      r.step = static_cast<int>(steps.size());
      // A goal code outside 1..factCount has no fact text, so its number is shown instead.
      r.fact = f >= 1 && f <= g.factCount() ? g.factText[static_cast<std::size_t>(f)] : std::to_string(f);
      r.message = "the plan does not reach the goal: after its last step (" + std::to_string(steps.size()) +
                  ") the goal needs " + r.fact;
      return r;
    }
  r.plan = TPlanList::of(std::move(plan));
  return r;
}

}  // namespace quorvel
