#pragma once
// Greedy action elimination: a valid plan made shorter by dropping actions the goal
// does not need. Step by step from the front, the plan is tried without step i and
// without every later step that then no longer applies; when the goal still holds at
// the end, that shorter plan is kept and step i is tried again, else step i stays and
// the next one is tried. The result is a valid plan that is never longer than the
// plan given; a plan that does not apply or reach the goal is returned unchanged.
//
// Cost: at most (steps)^2 action applications, no relaxed graph and no search.
#include "pddl/model.h"
#include "planner/state.h"

namespace quorvel {

TPlanList eliminateRedundantActions(const GroundModel& g, const State& initial, const TPlanList& plan,
                                    const Goal& goal);

}  // namespace quorvel
