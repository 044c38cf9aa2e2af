/*
 * Builds a case's fact sets by walking the plan's actions once while tracking bit sets:
 * MakeCaseFromPlan derives Wi and Wf, and ComputeDeletedFacts derives Wid on its own.
 */
#include "casebase/case.h"

namespace quorvel {

namespace {

bool isAction(const GroundModel& g, int a) {
  // A code counts as an action only when it also has a precondition list.
  return a >= 1 && a <= g.actionCount() && a < g.precond.listCount();
}

Goal goalOfSet(const BitSet& set) {
  Goal goal;
  goal.mask = set;
  set.forEach([&](int f) { goal.codes.push_back(f); });
  return goal;
}

}  // namespace

Goal emptyGoal(const GroundModel& g) {
  Goal goal;
  goal.mask.resize(g.factCount());
  return goal;
}

Case MakeCaseFromPlan(const GroundModel& g, const TPlanList& plan) {
  const int facts = g.factCount();
  BitSet needed(facts), produced(facts);
  for (int a : plan.actions) {
    if (!isAction(g, a)) continue;
    for (int f : g.precond[a])
      if (f >= 1 && f <= facts && !needed.test(f) && !produced.test(f)) needed.set(f);
    // Deletes are applied before adds, so an action that deletes and adds one fact leaves it
    // produced.
    for (int f : g.del[a])
      if (f >= 1 && f <= facts) produced.reset(f);
    for (int f : g.ins[a])
      if (f >= 1 && f <= facts) produced.set(f);
  }
  Case c;
  c.Wi = goalOfSet(needed);
  c.Wf = goalOfSet(produced);
  c.plan = plan;
  c.Wid = emptyGoal(g);
  return c;
}

void ComputeDeletedFacts(const GroundModel& g, Case& c) {
  const int facts = g.factCount();
  BitSet deleted(facts), added(facts);
  for (int a : c.plan.actions) {
    if (!isAction(g, a)) continue;
    for (int f : g.del[a]) {
      if (f < 1 || f > facts) continue;
      // A delete counts unless the fact was added since the start or since its last delete.
      if (!added.test(f)) deleted.set(f);
      added.reset(f);
    }
    for (int f : g.ins[a])
      if (f >= 1 && f <= facts) added.set(f);
  }
  c.Wid = goalOfSet(deleted);
}

}  // namespace quorvel
