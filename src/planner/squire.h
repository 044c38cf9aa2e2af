#pragma once
// SQUIRE: shortens a finished plan by replacing detours with shorter sub-plans.
//
// The h profile of a plan is, for every step, the relaxed distance from the plan's
// initial state to the state after that step, measured on one relaxed graph grown
// from the initial state to its fixpoint. A drop followed by a rise marks a detour:
// SQUIRE picks a segment around it and asks the search, in depth-limited mode, for a
// shorter way from the state before the segment to the state after it. A shorter
// sub-plan replaces the segment and the analysis starts again; a failed pass moves the
// start of the analysis past the detour. Every replacement shortens the plan and every
// failed pass moves forward, so the refinement ends.
//
// Lines for the minimal monitor go to the planner's Trace; the two error texts go to
// its Messages. The planner's depth-limited mode is set per sub-search and cleared
// at the end.
#include <string>
#include <vector>

#include "planner/planner.h"
#include "planner/state.h"

namespace quorvel {

struct HProfileScan {
  bool free = true;           // no drop followed by a rise after the start position
  int backStep = 0;           // step of the first drop after the start position
  std::vector<int> profile;   // entry i - 1: distance after step i, up to the rise
  std::vector<State> states;  // entry i - 1: state after step i
};

// Scans the plan from s0; drops are counted only after step `start`.
HProfileScan hProfileScan(Planner& planner, const TPlanList& plan, const State& s0, int start);

// "|falhou" for no plan, otherwise "action;" for each action.
std::string squirePlanText(const Planner& planner, const TPlanList& plan);

// The h profile of the whole plan: entry i - 1 is the distance from s0 to the state
// after step i (a step that does not apply leaves the state as it was). Empty for no plan.
std::vector<int> hProfile(Planner& planner, const TPlanList& plan, const State& s0);

// "d1 - d2 - ... " followed by the bell character and "\r".
std::string hProfileText(Planner& planner, const TPlanList& plan, const State& s0);

// The refined plan; the input plan is not changed.
TPlanList squire(Planner& planner, const TPlanList& plan, const State& s0, int maxDepth, bool monitoring);

}  // namespace quorvel
