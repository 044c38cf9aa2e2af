#pragma once
// Adaptive case-based planning (the planning type "Adaptive"): case-based planning
// that spends on the cases only what they can save, and returns plans as short as it
// can. Each of its means has its own switch:
//
// - Small problems: when the problem's relaxed estimate is below minEstimate,
//   retrieval cannot pay for itself and the generative planner plans at once.
// - A work budget: completing one retrieved case may build at most budgetPerStep
//   relaxed graphs per action of the estimate (the planner's own work, not time);
//   past it the case is given up and the next one is tried. Cases whose ADG value is
//   not below the estimate are never tried (the bound of "Quorvel").
// - Replay: when no case completes, the applicable prefix of the best case's plan is
//   kept and the generative planner plans on from where it leaves the problem; when
//   that fails too, the whole problem is planned generatively.
// - A shortlist: with more cases than `shortlist`, SNN (two popcounts a case) picks
//   that many, and only they are valued with ADG.
// - Shortening: the plan found loses its loops and then every action the goal does
//   not need (greedy action elimination).
// Every plan is checked by the caller as any other.
#include <cstdint>
#include <string>
#include <vector>

#include "casebase/case_adaptation.h"

namespace quorvel {

struct AdaptiveOptions {
  int minEstimate = 12;    // 0: retrieval is always tried
  int budgetPerStep = 40;  // relaxed graphs per action of the estimate; 0: no budget
  bool replayPrefix = true;
  int shortlist = 50;  // at most 100; 0: ADG over the cases as "Quorvel" chooses them
  bool shorten = true;
};

// How an adaptive planning found its plan (CbpResult::way).
inline constexpr const char* kWaySmallProblem = "small problem";
inline constexpr const char* kWayCase = "case completed";
inline constexpr const char* kWayPrefix = "prefix replayed";
inline constexpr const char* kWayGenerative = "generative";

// The plan of the problem given as fact texts. The retrieval options (rule, k, n,
// footprint) are those of "Quorvel"; the generative fallback is always allowed.
CaseBasedPlanResult AdaptivePlan(Planner& planner, const CaseBase& cb,
                                 const std::vector<std::string>& stateTexts,
                                 const std::vector<std::string>& goalTexts, const CaseBasedOptions& options,
                                 const AdaptiveOptions& adaptive);

// The longest prefix of the plan that applies from s, one action after the other; s
// becomes the state it leaves.
std::vector<int> applicablePrefix(const GroundModel& g, State& s, const TPlanList& plan);

}  // namespace quorvel
