#pragma once
// The goal agenda: ordering the goal facts by the reasonableness test on the
// usable-actions masks, grouping them by rank, and planning group by group; and the
// two-part search through a stored case that case-based planning uses.
//
// The entry points are members of Planner (planner.h): orderGoal, planWithAgenda,
// planWithAgendaFromTexts, planThroughCase, planThroughCaseFromTexts. GoalGroup is
// declared there too. The usable-actions masks are those of the ground model
// (planner/usable_actions.h): after preprocessing, a goal fact's refined mask is made
// when the ordering first reads it; a fact without one has the mask grounding implies.
#include "planner/planner.h"

namespace quorvel {

inline constexpr const char* kBfsTooLargeStop = "The BFS is too large ! PLANNING STOPS !";
inline constexpr const char* kNoMoreStates = "PLANNING Failed, no more states";

}  // namespace quorvel
