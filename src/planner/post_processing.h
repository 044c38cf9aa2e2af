#pragma once
// Plan post-processing: the loop cut that removes detours (a later part of a plan
// coming back to a state passed before), and the check of a plan by simulation.
// elimina_samestates and the plan check are members of Planner (they report through
// its ports); the loop cut step is shared with the goal agenda and case adaptation.
#include <vector>

#include "planner/state.h"

namespace quorvel {

inline constexpr const char* kEliminaSamestatesFailed = "SYSTEM ERROR ! elimina_samestates";

// One loop cut step. states holds the recorded states, the start state first; plan has
// states.size() - 1 actions. newState is the state after action. When newState equals
// recorded state j (the first such, counted from 1) the states after j are dropped and
// the plan is cut back to its first j - 1 actions; otherwise the action is appended and
// newState recorded.
void loopCutStep(std::vector<State>& states, std::vector<int>& plan, int action, const State& newState);

}  // namespace quorvel
