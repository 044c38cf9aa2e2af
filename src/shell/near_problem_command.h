#pragma once
// "Near problem": the problem of a stored case, changed in a few places that the
// predicate relation allows (seeding/near_problem.h), as fact texts ready for a PDDL
// problem file over the loaded problem's objects.
//
// The stored problem is the case's own (its initial state and goal) in a case base
// that keeps them (an extensible one); otherwise the case's initial facts Wi with the
// loaded problem's facts of the fixed predicates, and as goal the facts of its final
// facts Wf that a goal may hold (allowed, not fixed, relevant when the relation marks
// relevant predicates).
#include <optional>
#include <string>
#include <vector>

#include "seeding/near_problem.h"
#include "shell/workspace.h"

namespace quorvel {

struct NearProblemRequest {
  int changes = 0;
  std::optional<int> caseNumber;  // 1-based; drawn with the Random port when not given
};

struct NearProblemOutcome {
  std::string refusal;  // why nothing was made; empty when made
  int caseNumber = 0;
  bool storedProblem = false;              // the case's own problem (else Wi and Wf)
  std::vector<std::string> initial, goal;  // atom texts
  std::vector<std::string> changeLines;    // one a change
  bool ok() const { return refusal.empty(); }
};

// Needs a grounded problem, a relation and a case base with cases; draws from the
// workspace's Random port (the case first, when not given, then the changes).
NearProblemOutcome computeNearProblem(Workspace& ws, const NearProblemRequest& request);

}  // namespace quorvel
