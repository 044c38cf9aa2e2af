#pragma once
// The footprint set: a small subset of the case base whose solve sets together
// cover every case, chosen greedily in descending relative coverage. Computing it
// also gives every case its related set and relative coverage, which retrieval walks.
#include <cstdint>
#include <string>
#include <vector>

#include "casebase/competence.h"

namespace quorvel {

inline constexpr const char* kFootprintDoesNotSolveAll = "SYSTEM ERROR ! FP does not solve all !";
inline constexpr const char* kUnificationImpossible = "Unification is Impossible";

// Where seeding shows the work (its window's labels and second gauge); without it the
// competence panel's gauge (ports.progress) follows the covered share.
struct SeedingGauges {
  Progress& coverage;   // the covered share; its label is the window's step label
  Progress& footprint;  // the footprint share, or the competence kept while deleting
};

struct FootprintResult {
  CaseBaseStatus status = CaseBaseStatus::Done;
  // Set when the method stopped with "FP does not solve all" or "Unification is
  // Impossible": the footprint set is what was chosen until then.
  bool incomplete = false;
  std::int64_t elapsedMs = 0;  // for seeding's "Time to compute = " label
};

// Works on the whole case base, IN and OUT cases alike (callers compact first).
// Needs the reach and solve sets of the competence model. Also refreshes the
// footprint flags from the new footprint set.
FootprintResult ComputeFootprintSet(CaseBase& cb, Ports& ports, const CompetenceOptions& options = {},
                                    const SeedingGauges* seeding = nullptr);

// 100 * footprint cases / case count, rounded (0 for an empty case base).
int footprintPercentage(const CaseBase& cb);

}  // namespace quorvel
