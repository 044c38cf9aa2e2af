#pragma once
// Adaptive case-based planning (the planning type "Adaptive"): case-based planning
// that spends on the cases only what they can save, and returns plans as short as it
// can. Each of its means has its own switch:
//
// - Small problems: when the problem's relaxed estimate is below minEstimate,
//   retrieval cannot pay for itself and the generative planner plans at once (the
//   command line then leaves the case base unread). The default comes from logistics
//   measured whole-process: below an estimate of about 50 a planning takes 2 to 3 ms
//   of CPU, reading and retrieving a tenth of it, and a near case saved at most a fifth.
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
  int minEstimate = 50;    // 0: retrieval is always tried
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

// The problem's relaxed estimate, as adaptive planning computes it first.
int AdaptiveEstimate(Planner& planner, const State& d0, const Goal& goal);
// Whether retrieval cannot pay for itself on a problem of this estimate: the problem
// is planned generatively, and its case base need not even be read.
inline bool retrievalCannotPay(const AdaptiveOptions& adaptive, int estimate) {
  return adaptive.minEstimate > 0 && estimate < adaptive.minEstimate;
}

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
