/*
 * Builds a near problem: refusalOf checks the workspace and request, a case is given or drawn,
 * storedProblem turns its problem into initial and goal fact codes, and makeNearProblem changes
 * them before the result is turned into fact and change texts. Every failure is returned as the
 * outcome's refusal string, with no exception, so callers test ok() on the result. The case number
 * is drawn from the Random port before makeNearProblem draws its changes, so this order fixes what
 * a seeded run produces.
 */
#include "shell/near_problem_command.h"

#include "ports/text.h"
#include "shell/preprocess.h"

namespace quorvel {

namespace {

// Returns the first unmet precondition as a message, or empty when all hold. The checks run in
// order, so an ungrounded problem is refused before the case base is looked at. With 5 cases, a
// requested case 0 or 6 is refused and 5 passes.
std::string refusalOf(const Workspace& ws, const NearProblemRequest& request) {
  if (!ws.grounding.preprocessDone || ws.grounding.ground.factCount() == 0)
    return "A near problem needs the problem preprocessed (its facts grounded)";
  // A non-empty text from reachableGroundingRefusal becomes the refusal unchanged.
  if (std::string r = reachableGroundingRefusal(ws, "a near problem"); !r.empty()) return r;
  const CaseBase* cb = ws.caseBase.base.get();
  if (cb == nullptr || cb->empty())
    return "The case base holds no case: a near problem starts from a stored case";
  if (request.changes < 0) return "The number of changes must be 0 or more";
  if (request.caseNumber && (*request.caseNumber < 1 || *request.caseNumber > cb->count()))
    return "There is no case " + std::to_string(*request.caseNumber) + ": the case base holds cases 1 to " +
           std::to_string(cb->count());
  return {};
}

// Collects the set's members in the order forEach visits them.
std::vector<int> codesOf(const BitSet& set) {
  std::vector<int> codes;
  set.forEach([&](int f) { codes.push_back(f); });
  return codes;
}

// The case's problem as fact codes: its own, or Wi (with the fixed facts of the loaded
// problem) and the goal facts of Wf.
void storedProblem(const Workspace& ws, const StateGenerator& gen, const CaseBase& cb, int i,
                   NearProblemOutcome& out, std::vector<int>& initial, std::vector<int>& goal) {
  const CaseCompetence& r = cb.record(i);
  // An extensible base whose stored initial state has a true fact gives the case's own problem. An
  // empty stored state falls through to rebuilding the problem from Wi and Wf.
  if (cb.extensible() && !r.problemState.trueFacts.none()) {
    out.storedProblem = true;
    initial = codesOf(r.problemState.trueFacts);
    goal = r.problemGoal.codes;
    return;
  }
  const Case& c = cb.at(i);
  const int facts = ws.grounding.ground.factCount();
  BitSet init(facts);
  // Codes outside 1..facts are dropped, so a case code beyond this grounding cannot index past the
  // bit set.
  for (int f : c.Wi.codes)
    if (f >= 1 && f <= facts) init.set(f);
  // The loaded problem's initial lines are grounded again, and those of their facts whose
  // predicate is fixed are added to the case's Wi.
  const State loaded = stateFromTexts(GroundView{ws.grounding.tables, ws.grounding.ground},
                                      ws.problem.data.initLines, ws.ports.messages);
  loaded.trueFacts.forEach([&](int f) {
    if (gen.fixedPredicate(gen.predicateOf(f))) init.set(f);
  });
  initial = codesOf(init);
  for (int f : c.Wf.codes) {
    const int p = gen.predicateOf(f);
    // A final fact becomes a goal only if it is allowed and its predicate is known (p != 0) and
    // not fixed. When any predicate is marked relevant, the predicate must also be relevant.
    if (gen.allowedFacts().test(f) && p != 0 && !gen.fixedPredicate(p) &&
        (!gen.anyRelevant() || gen.relevantPredicate(p)))
      goal.push_back(f);
  }
}

std::vector<std::string> textsOf(const GroundModel& g, const std::vector<int>& codes) {
  std::vector<std::string> texts;
  // The codes must be valid indices of g.factText, which is indexed directly.
  for (int f : codes) texts.push_back(g.factText[static_cast<std::size_t>(f)]);
  return texts;
}

}  // namespace

NearProblemOutcome computeNearProblem(Workspace& ws, const NearProblemRequest& request) {
  NearProblemOutcome out;
  out.refusal = refusalOf(ws, request);
  if (!out.ok()) return out;
  const CaseBase& cb = *ws.caseBase.base;
  // Adding 1 to below(count) makes a drawn number 1-based, like a given one.
  out.caseNumber = request.caseNumber ? *request.caseNumber : 1 + ws.ports.random.below(cb.count());
  // The unresolved case is refused after the draw, so the outcome still reports which case was
  // chosen.
  if (cb.at(out.caseNumber).unresolved) {
    out.refusal = "Case " + std::to_string(out.caseNumber) +
                  " names facts or actions that this problem's grounding lacks: choose another case";
    return out;
  }
  const GenerationSource source{ws.grounding.tables, ws.grounding.ground, ws.predicateRelation,
                                ws.problem.data.initLines};
  StateGenerator generator(source, ws.ports.messages);
  std::vector<int> initial, goal;
  storedProblem(ws, generator, cb, out.caseNumber, out, initial, goal);
  // The goal can be empty here because storedProblem may filter out every final fact.
  if (goal.empty()) {
    out.refusal = "Case " + std::to_string(out.caseNumber) + " leaves no fact that a goal may hold";
    return out;
  }
  Planner planner(ws.grounding.tables, ws.grounding.ground, ws.ports);
  const NearProblem near =
      makeNearProblem(generator, planner, initial, goal, request.changes, ws.ports.random);
  const std::string which = "case " + std::to_string(out.caseNumber) + "'s problem";
  // The count of possible changes sets the plural: 1 gives "1 change", 3 gives "3 changes".
  if (near.status == NearProblemStatus::TooManyChanges) {
    out.refusal = "The relation allows only " + std::to_string(near.possibleChanges) + " change" +
                  (near.possibleChanges == 1 ? "" : "s") + " to " + which + ", not " +
                  std::to_string(request.changes);
    return out;
  }
  if (near.status == NearProblemStatus::Unreachable) {
    out.refusal = "No " + std::to_string(request.changes) + " changes to " + which +
                  " kept the goal reachable in " + std::to_string(kNearProblemAttempts) + " draws";
    return out;
  }
  // Only a successful near problem fills these texts; every refusal leaves initial, goal and
  // changeLines empty.
  out.initial = textsOf(ws.grounding.ground, near.initial);
  out.goal = textsOf(ws.grounding.ground, near.goal);
  for (const NearChange& c : near.changes) out.changeLines.push_back(nearChangeText(ws.grounding.ground, c));
  return out;
}

}  // namespace quorvel
