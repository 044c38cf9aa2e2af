#pragma once
// The preprocessing driver: grounds the loaded domain and problem, writes the report
// into memo12 and refines the usable-actions masks. The activation refresh, the
// planning run and the batch runs call it when PreprocessDone is false; object
// propagation must have run for the current problem before.
#include <cstdint>

#include "shell/workspace.h"

namespace quorvel {

// Runs object propagation when it is pending (and only then: it appends to the type
// object lists), and clears PropagationPending.
void runObjectPropagation(Workspace& ws);

// How long the two heavy steps took, for benchmarks (steady clock, microseconds).
struct PreprocessTimings {
  std::int64_t groundingUs = 0;
  std::int64_t maskRefinementUs = 0;
};

// Grounds, reports and refines; sets PreprocessDone. Returns false when a capacity
// error abandoned the run: the message has been shown, the sign hidden, the problem
// row reset to "No Problem Loaded" (#909090, green light), PreprocessDone set, memo12
// kept as it was; the caller abandons its own operation too.
//
// The reported time is the difference of two clock readings of the day; a run that
// passes midnight adds a whole day (86,400,000 ms) so that it is never negative.
bool runPreprocessing(Workspace& ws, PreprocessTimings* timings = nullptr);

// The preprocessing time from two readings of the day's clock, across midnight too.
std::int64_t elapsedOfDay(std::int64_t startMs, std::int64_t endMs);

}  // namespace quorvel
