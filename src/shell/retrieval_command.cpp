/*
 * Runs case retrieval on its own for the workspace's loaded problem. It checks, in turn, for a
 * grounded problem, a reachable grounding, a case base with cases and an accepted Planning Setup,
 * and shows a message and returns nothing at the first gap. It then builds a planner over the
 * grounding and turns the problem's init and goal lines into a state and a goal. These go, with
 * the request's options, to RetrieveCases.
 */
#include "shell/retrieval_command.h"

#include "shell/planning_run.h"
#include "shell/preprocess.h"

namespace quorvel {

std::optional<RetrievalResult> retrieveForProblem(Workspace& ws, const RetrievalRequest& request) {
  Messages& messages = ws.ports.messages;
  const CaseBase* cb = ws.caseBase.base.get();
  if (!ws.problem.loaded() || !ws.grounding.preprocessDone) {
    messages.show("No problem is loaded and grounded: load a domain and a problem first.");
    return std::nullopt;
  }
  if (const std::string r = reachableGroundingRefusal(ws, "retrieval"); !r.empty()) {
    messages.show(r);
    return std::nullopt;
  }
  if (cb == nullptr || cb->count() <= 0) {
    messages.show("No case base is loaded: load a case base with cases first.");
    return std::nullopt;
  }
  std::optional<PlannerFlags> flags = readPlanningSetup(ws.settings.setup);
  if (!flags) {
    messages.show("The Hash Key \"" + ws.settings.setup.hashKey +
                  "\" is not accepted: it must be a whole number from 1 to 102");
    return std::nullopt;
  }
  Planner planner(ws.grounding.tables, ws.grounding.ground, ws.ports);
  planner.flags = *flags;
  planner.flags.monitor = ws.settings.execution.monitor;
  const GroundView view = planner.view();
  const State d0 = stateFromTexts(view, ws.problem.data.initLines, messages);
  const Goal goal = goalFromTexts(view, ws.problem.data.goalLines, messages);
  RetrievalOptions o;
  o.k = request.k;
  o.n = request.n;
  o.bound = request.bound;
  // Footprint use is turned off when the case base has no footprint cases, and the related set
  // counts only while footprint use stays on. For example, both requested over a base without
  // footprint cases leaves both off.
  o.useFootprint = request.useFootprint && !cb->FootprintCases.empty();
  o.useRelatedSet = o.useFootprint && request.useRelatedSet;
  o.threads = request.threads;
  return RetrieveCases(planner, *cb, request.rule, d0, goal, o);
}

}  // namespace quorvel
