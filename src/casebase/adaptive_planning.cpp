/*
 * Plans a problem from its fact texts in stages, each tried only when the earlier ones found no
 * plan and nothing was cancelled: a relaxed estimate decides whether retrieval runs at all,
 * retrieved cases are completed one by one under a work budget, the best case's applicable prefix
 * is replayed, and last the whole problem is planned generatively. The planner's stats are taken
 * and reset after retrieval and after completion, so findCases and completing each count their own
 * stage.
 */
#include "casebase/adaptive_planning.h"

#include <algorithm>
#include <chrono>

#include "casebase/snn_shortlist.h"
#include "planner/action_elimination.h"
#include "ports/silent_messages.h"

namespace quorvel {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::int64_t microsecondsSince(SteadyClock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - t0).count();
}

// The whole problem, generatively, with the complete search behind when the setup asks.
TPlanList generative(Planner& planner, const State& s, const Goal& goal) {
  TPlanList plan =
      planner.flags.goalOrdering ? planner.planWithAgenda(s, goal) : planner.search(s, goal, goal);
  // Reset before the complete search may run, so an outcome left from an earlier call is not
  // reported for this one.
  planner.completeOutcome = CompleteSearchOutcome::NotRun;
  if (plan.failed && planner.flags.completeSearch && !planner.ports().progress.cancelled())
    plan = planner.completeSearch(s, goal);
  return plan;
}

// The retrieval list: SNN's shortlist valued with ADG, or retrieval as "Quorvel" does it.
RetrievalResult retrieve(Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal, int bound,
                         const CaseBasedOptions& options, const AdaptiveOptions& adaptive) {
  const RetrievalOptions ro = retrievalOptionsFor(options, bound);
  const int shortlist = std::min(adaptive.shortlist, kMaxRetrieved);
  // Plain retrieval when the shortlist is off, when the case base has no more cases than the
  // shortlist, or when the rule is not ADG; e.g. a shortlist of 50 over 30 cases values every case
  // directly.
  if (shortlist <= 0 || cb.count() <= shortlist || options.rule != RetrievalRule::Adg)
    return RetrieveCases(planner, cb, options.rule, d0, goal, ro);
  if (planner.ports().progress.cancelled()) {
    RetrievalResult cancelled;
    cancelled.cancelled = true;
    return cancelled;
  }
  const SnnShortlist first = snnShortlist(cb.snnIndex(), d0.trueFacts, goal, shortlist, ro.n);
  const std::vector<int>& cases = first.cases;
  RetrievalResult r = RetrieveAmong(planner, cb, RetrievalRule::Adg, d0, goal, cases, options.k, bound);
  // Cases the shortlist left out count as passed over along with those retrieval passed over.
  r.passedOver += first.passedOver;
  return r;
}

// Completes the listed cases in order, each within the work budget; the first plan found.
void tryCases(Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal, int budget,
              CaseBasedPlanResult& r) {
  const RetrievalList& list = r.retrieval.list;
  for (int p = 1; p <= list.size(); ++p) {
    const RetrievalEntry& e = list.at(p);
    if (e.caseNumber == kNoCase) continue;
    // workBudget is a ceiling on the running graph count, not an amount: with 120 graphs built and
    // a budget of 400 it becomes 520; 0 means no ceiling.
    planner.workBudget = budget > 0 ? planner.stats.graphsBuilt + budget : 0;
    CaseSearchResult adapted = AdaptCase(planner, cb, e.caseNumber, d0, goal);
    // Read before the budget is cleared; clearing it keeps the budget from limiting the replay or
    // the generative fallback.
    const bool overBudget = planner.workBudget > 0 && planner.stats.graphsBuilt > planner.workBudget;
    planner.workBudget = 0;
    if (planner.ports().progress.cancelled()) return;
    if (!adapted.plan.failed) {
      r.plan = std::move(adapted.plan);
      // r.adaptation then carries the adaptation details with an empty plan; the plan itself is in
      // r.plan.
      adapted.plan = TPlanList::none();
      r.adaptation = adapted;
      r.cbp.position = p;
      r.cbp.caseNumber = e.caseNumber;
      r.cbp.way = kWayCase;
      return;
    }
    // A case that fails within its budget is not counted as given up.
    if (overBudget) ++r.cbp.givenUp;
  }
}

// The applicable prefix of the best case, then the generative planner from there.
void replayPrefix(Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal,
                  CaseBasedPlanResult& r) {
  const int best = r.retrieval.list.size() > 0 ? r.retrieval.list.at(1).caseNumber : kNoCase;
  if (best == kNoCase) return;
  State s = d0;
  // s advances through the prefix, so the generative planner starts where the prefix leaves the
  // problem.
  std::vector<int> prefix = applicablePrefix(planner.ground(), s, cb.at(best).plan);
  // With no applicable step there is nothing to replay, and the caller's generative fallback plans
  // from d0.
  if (prefix.empty()) return;
  const TPlanList rest = generative(planner, s, goal);
  if (rest.failed) return;
  prefix.insert(prefix.end(), rest.actions.begin(), rest.actions.end());
  r.plan = TPlanList::of(std::move(prefix));
  r.cbp.caseNumber = best;
  r.cbp.position = 1;
  r.cbp.way = kWayPrefix;
}

std::string reportOf(const CaseBasedPlanResult& r, int estimate) {
  std::string t = "Adaptive report: estimate " + std::to_string(estimate) + "\r";
  if (r.cbp.way == kWayCase)
    t += positionOrdinal(r.cbp.position) + "-->case " + std::to_string(r.cbp.caseNumber);
  else if (r.cbp.way == kWayPrefix)
    t += "prefix of case " + std::to_string(r.cbp.caseNumber) + ", then Generative planning";
  else if (r.cbp.way == kWaySmallProblem)
    t += "small problem: Generative planning";
  else if (r.cbp.way == kWayGenerative)
    t += "Solution by Generative planning";
  else
    t += "no plan";
  t += "\rcases given up at their budget: " + std::to_string(r.cbp.givenUp);
  t += "\ractions removed by shortening: " + std::to_string(r.cbp.shortenedBy);
  return t;
}

}  // namespace

int AdaptiveEstimate(Planner& planner, const State& d0, const Goal& goal) {
  planner.buildGraph(d0, goal);
  return planner.extractResetOnly(goal);
}

std::vector<int> applicablePrefix(const GroundModel& g, State& s, const TPlanList& plan) {
  SilentMessages quiet;
  std::vector<int> prefix;
  for (int a : plan.actions) {
    // Stops at the first inapplicable action; applicable actions after it are not taken.
    if (!applicable(g, a, s.trueFacts)) break;
    apply(g, a, s, quiet);
    prefix.push_back(a);
  }
  return prefix;
}

CaseBasedPlanResult AdaptivePlan(Planner& planner, const CaseBase& cb,
                                 const std::vector<std::string>& stateTexts,
                                 const std::vector<std::string>& goalTexts, const CaseBasedOptions& options,
                                 const AdaptiveOptions& adaptive) {
  CaseBasedPlanResult r;
  Ports& ports = planner.ports();
  const GroundView view = planner.view();
  const State d0 = stateFromTexts(view, stateTexts, ports.messages);
  const Goal goal = goalFromTexts(view, goalTexts, ports.messages);
  const int estimate = AdaptiveEstimate(planner, d0, goal);
  const bool small = retrievalCannotPay(adaptive, estimate);

  if (!small) {
    const SteadyClock::time_point t0 = SteadyClock::now();
    r.retrieval = retrieve(planner, cb, d0, goal, estimate, options, adaptive);
    r.cbp.retrievalUs = microsecondsSince(t0);
    // Rounded to the nearest millisecond: 1499 µs gives 1, 1500 gives 2.
    r.cbp.retrievalMs = (r.cbp.retrievalUs + 500) / 1000;
    if (r.retrieval.cancelled) {
      r.cancelled = true;
      return r;
    }
    if (r.retrieval.list.size() > 0 && r.retrieval.list.at(1).caseNumber != kNoCase)
      r.cbp.bestValue = r.retrieval.list.at(1).value;
  }
  r.cbp.estimate = estimate;
  r.findCases = planner.stats;
  planner.stats = RunStats{};

  const SteadyClock::time_point a0 = SteadyClock::now();
  if (!small) {
    // Computed in 64 bits and capped at 2^30 before the int cast; an estimate of 0 or less counts
    // as one action, e.g. 40 per step times estimate 80 gives 3200 graphs.
    const long long budget = static_cast<long long>(adaptive.budgetPerStep) * std::max(estimate, 1);
    tryCases(planner, cb, d0, goal, static_cast<int>(std::min<long long>(budget, 1 << 30)), r);
    if (r.plan.failed && adaptive.replayPrefix && !ports.progress.cancelled())
      replayPrefix(planner, cb, d0, goal, r);
  }
  if (r.plan.failed && !ports.progress.cancelled()) {
    r.plan = generative(planner, d0, goal);
    if (!r.plan.failed) {
      r.byFallback = true;
      // A small problem reports its own way even though its plan also comes from the generative
      // planner.
      r.cbp.way = small ? kWaySmallProblem : kWayGenerative;
    }
  }
  if (ports.progress.cancelled()) {
    r.cancelled = true;
    return r;
  }
  // Only plans that came from a case or a prefix go through eliminaSamestates.
  if (!r.plan.failed && r.cbp.way != kWaySmallProblem && r.cbp.way != kWayGenerative)
    planner.eliminaSamestates(d0, r.plan, goal);
  if (!r.plan.failed && adaptive.shorten) {
    const int before = r.plan.count();
    r.plan = eliminateRedundantActions(planner.ground(), d0, r.plan, goal);
    r.cbp.shortenedBy = before - r.plan.count();
  }
  r.cbp.adaptationUs = microsecondsSince(a0);
  // Set only for a completed case; every other way gives -1.
  r.cbp.adaptationMs = r.cbp.way == kWayCase ? (r.cbp.adaptationUs + 500) / 1000 : -1;
  r.completing = planner.stats;
  planner.stats = RunStats{};
  r.cbp.visited = r.retrieval.visitedRelatedCases + static_cast<int>(cb.FootprintCases.size());
  r.report = reportOf(r, estimate);
  return r;
}

}  // namespace quorvel
