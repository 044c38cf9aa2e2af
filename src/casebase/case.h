#pragma once
// A case: a solved problem of the loaded domain, kept as what its plan needs from
// its initial state (Wi), what the plan consumes of that state (Wid), the plan
// itself and what the plan leaves behind (Wf). Fact sets are goals (codes in list
// order plus a bit set over fact codes); the plan is a list of action codes.
#include "pddl/model.h"
#include "planner/state.h"

namespace quorvel {

struct Case {
  Goal Wi;         // preconditions of the steps that no earlier step provides
  Goal Wid;        // facts the plan deletes before it has added them
  TPlanList plan;  // action codes in execution order
  Goal Wf;         // facts the plan adds that still hold after its last step
  // Some fact or action name of the case did not resolve when it was read, so its
  // lists miss what those names stood for. Retrieval passes such a case over.
  bool unresolved = false;
};

// A goal with no facts, its mask sized for the grounding.
Goal emptyGoal(const GroundModel& g);

// Wi and Wf from the plan (ascending fact codes), Wid empty. A plan with count -1
// gives an empty case that keeps the "no plan" mark; codes that name no action are
// passed over.
Case MakeCaseFromPlan(const GroundModel& g, const TPlanList& plan);

// Fills Wid from the plan: every fact deleted before any step has added it, once,
// in ascending code order.
void ComputeDeletedFacts(const GroundModel& g, Case& c);

}  // namespace quorvel
