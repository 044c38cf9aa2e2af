#pragma once
// The preprocessing driver: grounds the loaded domain and problem, writes the
// preprocessing report and refines the usable-actions masks. The activation refresh, the
// planning run and the batch runs call it when preprocessing is pending; object
// propagation must have run for the current problem before.
//
// It computes, then applies: computePreprocessing reads the workspace's tables and
// builds new ground tables and a report without changing the workspace, so that a
// cancelled preprocessing leaves everything as it was; applyPreprocessing puts the
// result in place (or shows the capacity message and drops the problem).
#include <cstdint>
#include <string>
#include <vector>

#include "shell/workspace.h"

namespace quorvel {

// Runs object propagation when it is pending (and only then: it appends to the type
// object lists), and clears the pending flag.
void runObjectPropagation(Workspace& ws);

// How long the two heavy steps took, for benchmarks (steady clock, microseconds).
struct PreprocessTimings {
  std::int64_t groundingUs = 0;
  std::int64_t maskRefinementUs = 0;
};

enum class PreprocessStatus { Done, CapacityExceeded, Cancelled };

struct PreprocessResult {
  PreprocessStatus status = PreprocessStatus::Done;
  GroundModel ground;               // the new ground tables (partial after a capacity error)
  std::vector<std::string> report;  // the preprocessing report (memo12)
  std::string message;              // the capacity message
  PreprocessTimings timings;
};

// Tables grounded with "Ground only reachable actions" hold the facts and actions of
// one initial state and goal, for planning it: what draws other states or reads cases
// needs the whole grounding. The refusal naming what, or empty when the tables are whole.
std::string reachableGroundingRefusal(const Workspace& ws, const std::string& what);

// Grounds, reports and refines into a new result. The workspace is not changed; the
// sign is not shown. Polls the cancellation token between its steps.
// progress: the port to poll instead of the workspace's.
PreprocessResult computePreprocessing(const Workspace& ws, Progress* progress = nullptr);

// Puts a computed result in place. A capacity error shows its message, hides the
// sign, drops the problem (the row shows "No Problem Loaded" in #909090 with a green
// light), keeps the preprocessing report as it was and marks preprocessing done; it returns false, and
// the caller abandons its own operation too. A cancelled result changes nothing and
// returns false.
bool applyPreprocessing(Workspace& ws, PreprocessResult&& result);

// Shows the sign, computes, applies. The reported time is the difference of two
// clock readings of the day; a run that passes midnight adds a whole day
// (86,400,000 ms) so that it is never negative.
bool runPreprocessing(Workspace& ws, PreprocessTimings* timings = nullptr, Progress* progress = nullptr);

// The preprocessing time from two readings of the day's clock, across midnight too.
std::int64_t elapsedOfDay(std::int64_t startMs, std::int64_t endMs);

}  // namespace quorvel
