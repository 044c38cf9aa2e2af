#pragma once
// Retrieval: the best cases of the case base for a problem under one similarity
// rule, in a list of at most 100 entries that case-based planning tries in order.
//
// Either the first n cases are evaluated, or, with the footprint set in use, the
// footprint cases are evaluated, the best of them is chosen and then the related set
// of the chosen case is evaluated. ADG evaluations run on the planner's relaxed graph
// (built here from D0 to its fixpoint) and always get a bound, so that a case already
// out of the running costs one relaxed plan extraction instead of two.
//
// Trace lines go to the planner's ports as its monitor level asks: "All Processes"
// writes the detailed lines to the history report, "Minimal " the short ones to the monitor memo.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "casebase/case_base.h"
#include "planner/planner.h"

namespace quorvel {

inline constexpr int kMaxRetrieved = 100;
inline constexpr int kNoCase = -1;

enum class RetrievalRule { Adg, Snn, Prody };

// "ADG", "SNN" or "Prody"; nothing for any other name.
std::optional<RetrievalRule> retrievalRuleFromName(std::string_view name);
const char* retrievalRuleName(RetrievalRule rule);
// ADG: lower is better; SNN and Prodigy: higher is better.
inline bool lowerIsBetter(RetrievalRule rule) { return rule == RetrievalRule::Adg; }

struct RetrievalEntry {
  int caseNumber = kNoCase;
  int value = 0;
  bool operator==(const RetrievalEntry&) const = default;
};

// The retrieval list: k entries, best first. An entry enters only when it beats an
// entry already there; equal values go after the entries already there.
class RetrievalList {
 public:
  // k empty entries holding the initial value.
  void reset(int k, int initial);
  void insert(int caseNumber, int value, bool lowerBetter);
  int size() const { return static_cast<int>(entries_.size()); }
  const RetrievalEntry& at(int p) const { return entries_[static_cast<std::size_t>(p - 1)]; }  // p from 1
  // The value of entry k, the bound that a newcomer has to beat.
  int lastValue() const { return entries_.empty() ? 0 : entries_.back().value; }
  const std::vector<RetrievalEntry>& entries() const { return entries_; }

 private:
  std::vector<RetrievalEntry> entries_;
};

struct RetrievalOptions {
  int k = 5;           // entries in the list, 1 .. 100
  int n = 0;           // the first n cases; 0 or more than the case count: all
  int bound = 100000;  // ADG's cut-off and initial entry value
  bool useFootprint = false;
  bool useRelatedSet = false;
  bool avoidRepeating = true;  // skip related-set members that are footprint cases
  // Threads for the ADG pass over all cases (0: one a core; 1: on the calling
  // thread). The list, the values and the counters are those of one thread.
  int threads = 1;
};

struct RetrievalResult {
  RetrievalList list;
  int first = kNoCase;          // the first entry's case number
  int chosenFootprint = 0;      // the footprint case whose related set was walked, 0 for none
  int visitedRelatedCases = 0;  // VisitedRelatedCases
  int passedOver = 0;           // cases skipped because their names did not all resolve
  std::int64_t elapsedMs = 0;   // retrieval's own clock reading (milliseconds of the day)
  bool cancelled = false;       // the Progress port's token stopped it
};

// RetrieveCases. d0 is the problem's initial state, goal its goal G. The options'
// footprint switches are taken as given: the caller turns them off when the case base
// has no footprint cases. A case whose names did not all resolve when it was read is
// passed over: a part of its plan or of its states is missing.
RetrievalResult RetrieveCases(Planner& planner, const CaseBase& cb, RetrievalRule rule, const State& d0,
                              const Goal& goal, const RetrievalOptions& options);

// The same list over the given cases only (a shortlist that a cheaper rule made), in
// their order, without traces: k entries, each case against the value of entry k
// (ADG's bound starting at `bound`). Cases out of range or unresolved are passed over.
RetrievalResult RetrieveAmong(Planner& planner, const CaseBase& cb, RetrievalRule rule, const State& d0,
                              const Goal& goal, const std::vector<int>& cases, int k, int bound);

}  // namespace quorvel
