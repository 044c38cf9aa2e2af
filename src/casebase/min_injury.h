#pragma once
// Minimal-injury deletion: cases are marked OUT one at a time, first the auxiliary
// cases (whose coverage another case provides), then always the case whose deletion
// injures least; each deletion updates the reach and solve sets, injuries and shared
// groups of the rest. Compaction then removes the OUT cases and renumbers.
#include <string>

#include "casebase/footprint.h"

namespace quorvel {

inline constexpr const char* kNewCaseBaseTrace = "NEW CASE-BASE - -- - - - -";

// Marks case x OUT and updates the competence records of the others. A case that is
// already OUT or does not exist is left alone.
void DeleteCase(CaseBase& cb, int x, Messages& messages);

// Deletes cases until at most t are IN (a negative t counts as 0); with compact,
// compacts afterwards. Progress: ports.progress follows the deletions, or in seeding
// mode the seeding gauges (deletions, and the competence kept). A cancelled
// reduction leaves the case base as it was.
CaseBaseStatus MinInjuryReduce(CaseBase& cb, int t, bool compact, Ports& ports,
                               const CompetenceOptions& options = {}, const SeedingGauges* seeding = nullptr);

// Removes the OUT cases and renumbers the rest in order: ADG values, cases, records,
// reach and solve sets follow; shared groups are dropped; injuries and competence
// values are measured again. Related sets and the footprint set are renumbered too
// (positions of removed cases dropped), so that they never name a case that is gone;
// they still describe the case base before the deletions until the footprint method
// runs again.
void CompactCaseBase(CaseBase& cb, Ports& ports, const CompetenceOptions& options = {});

}  // namespace quorvel
