/*
 * Recomputes the h profiles of the last run's plans with a planner on throwaway ports (silent
 * messages, null trace and progress, a fake clock), so nothing is shown or traced again. The
 * profile stays empty when the plan failed or nothing is grounded.
 */
#include "shell/plan_profile.h"

#include "planner/planner.h"
#include "planner/squire.h"
#include "ports/silent_messages.h"

namespace quorvel {

namespace {}  // namespace

PlanProfile lastRunProfile(const Workspace& ws) {
  PlanProfile profile;
  const PlanningResults& r = ws.results.planning;
  if (r.foundPlan.count() < 0 || ws.grounding.ground.factCount() == 0) return profile;
  SilentMessages quiet;
  NullTrace trace;
  NullProgress progress;
  FakeClock clock;
  MersenneRandom random;
  Planner planner(ws.grounding.tables, ws.grounding.ground, Ports{quiet, trace, progress, clock, random});
  const State s0 = stateFromTexts(planner.view(), ws.problem.initialMemo, quiet);
  profile.before = hProfile(planner, r.foundPlan, s0);
  if (r.squireApplied) profile.after = hProfile(planner, r.lastPlan, s0);
  return profile;
}

}  // namespace quorvel
