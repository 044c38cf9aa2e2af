#pragma once
// Case-based planning: retrieve the best cases for the problem and complete the
// first one that can be completed -- a plan from the problem's initial state to the
// case's initial facts Wi, the case's own plan, then a plan on to the goal, both
// completions by the generative planner. With the generative fallback allowed (the
// planning type "Quorvel") a problem that no retrieved case completes is planned
// generatively as a whole; without it ("only CBP") it stays unsolved.
//
// The planner's flags are the Planning Setup of the run (read by the caller) and
// its monitor level decides the trace lines. The effort counters of the planner
// (its RunStats) are split into what retrieval cost ("Find CASES") and what
// completing the cases and the fallback cost ("Completing").
#include <cstdint>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "casebase/retrieval.h"
#include "planner/planner.h"

namespace quorvel {

inline constexpr int kOnlyCbpBound = 100000;

// What one case-based planning leaves for the batch tests and the command line.
struct CbpResult {
  std::int64_t retrievalMs = 0;    // tick-counter time around retrieval
  std::int64_t adaptationMs = -1;  // tick-counter time around the completing AdaptCase, -1 for none
  int position = -1;               // position of the completed case in the list, -1 for none
  int caseNumber = -1;             // the completed case, -1 for none
  int visited = 0;                 // VisitedRelatedCases + the number of footprint cases
  // Adaptive planning only: steady-clock microseconds around retrieval and around the
  // completions (-1 when not measured), the way the plan was found, the cases given up
  // at their work budget and the actions that shortening removed.
  std::int64_t retrievalUs = -1;
  std::int64_t adaptationUs = -1;
  std::string way;
  int givenUp = 0;
  int shortenedBy = 0;
  int estimate = -1;   // the problem's relaxed estimate
  int bestValue = -1;  // ADG value of the first retrieved case, -1 when none was retrieved
};

struct CaseBasedOptions {
  RetrievalRule rule = RetrievalRule::Adg;
  bool fallback = true;  // "Quorvel": the generative fallback and the ADG bound from the problem
  int k = 5;             // "Num of Retrieved Cases"
  int n = 0;             // "Cases to consider in Searching"
  bool useFootprint = false;
  bool useRelatedSet = false;
  // Retrievals per planning, the figure averaged (at least 1): timing a fast
  // retrieval on the millisecond tick counter needs repetitions.
  int retrievalRepeats = 1;
  int threads = 1;  // for retrieval's ADG pass over all cases (0: one a core)
};

// The retrieval options that the case-based settings give, under an ADG bound.
RetrievalOptions retrievalOptionsFor(const CaseBasedOptions& options, int bound);

struct CaseBasedPlanResult {
  TPlanList plan = TPlanList::none();
  CbpResult cbp;
  std::string report;  // "CBP report: ..."
  RetrievalResult retrieval;
  CaseSearchResult adaptation;  // the three times of the completing case (plan left empty)
  bool byFallback = false;      // the plan came from the generative fallback
  RunStats findCases;           // effort of retrieval
  RunStats completing;          // effort of the completions and the fallback
  bool cancelled = false;
};

// The ordinal of a list position as the report writes it: "1st", "2nd", then
// the number followed by "th" (so 3 gives "3th").
std::string positionOrdinal(int p);

// AdaptCase: the two-part search through case i from s to goal, with its three times.
CaseSearchResult AdaptCase(Planner& planner, const CaseBase& cb, int i, const State& s, const Goal& goal);

// CaseBasedPlan from the problem as fact texts (the initial state and the goal).
CaseBasedPlanResult CaseBasedPlan(Planner& planner, const CaseBase& cb,
                                  const std::vector<std::string>& stateTexts,
                                  const std::vector<std::string>& goalTexts, const CaseBasedOptions& options);

}  // namespace quorvel
