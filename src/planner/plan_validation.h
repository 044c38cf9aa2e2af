#pragma once
// The check of a plan read from a plan file: its actions are looked up in the ground
// tables and applied one by one from the problem's initial state, and the goal is
// tested after the last one. Unlike the plan check of a run (which passes over an
// action that does not apply), a plan from a file must apply step by step, so the
// check stops at the first step that fails and names it with the fact it needs.
#include <string>
#include <vector>

#include "pddl/plan_file.h"
#include "planner/state.h"

namespace quorvel {

enum class PlanCheckFailure { None, UnknownAction, NotApplicable, GoalNotReached, TooLong };

struct PlanCheckResult {
  PlanCheckFailure failure = PlanCheckFailure::None;
  TPlanList plan = TPlanList::none();  // the action codes when the plan passed
  int step = 0;                        // the failing step, from 1 (for the goal: the number of steps)
  std::string fact;                    // the fact the step (or the goal) needs
  std::string message;                 // why the plan was refused; empty when it passed
  bool ok() const { return failure == PlanCheckFailure::None; }
};

// Checks the steps against the grounding from `initial` to `goal`. maxLength: the
// most actions a plan may hold.
PlanCheckResult checkPlanSteps(const GroundModel& g, const std::vector<PlanFileStep>& steps,
                               const State& initial, const Goal& goal, int maxLength = kMaxPlanLength);

}  // namespace quorvel
