#pragma once
// The h profile of the last run's plan, for its picture: the relaxed distance from the
// run's initial state to the state after each step (the measure SQUIRE works with),
// of the plan as planned and, when SQUIRE refined it, of the refined plan.
#include <vector>

#include "shell/workspace.h"

namespace quorvel {

struct PlanProfile {
  std::vector<int> before;  // the plan as planned (empty when no plan was found)
  std::vector<int> after;   // the plan after SQUIRE; empty when SQUIRE was not applied
};

// Reads the workspace only; the messages of rebuilding the initial state were shown by
// the run itself and are not repeated.
PlanProfile lastRunProfile(const Workspace& ws);

}  // namespace quorvel
