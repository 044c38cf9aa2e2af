#include "casebase/case_adaptation.h"

#include <algorithm>

namespace quorvel {

namespace {

std::int64_t roundedAverage(std::int64_t total, int count) {
  if (count <= 1) return total;
  std::int64_t q = total / count;
  const std::int64_t r = total % count;
  if (2 * r > count || (2 * r == count && (q & 1))) ++q;
  return q;
}

}  // namespace

RetrievalOptions retrievalOptionsFor(const CaseBasedOptions& options, int bound) {
  RetrievalOptions ro;
  ro.k = options.k;
  ro.n = options.n;
  ro.bound = bound;
  ro.useFootprint = options.useFootprint;
  ro.useRelatedSet = options.useFootprint && options.useRelatedSet;
  ro.threads = options.threads;
  return ro;
}

std::string positionOrdinal(int p) {
  if (p == 1) return "1st";
  if (p == 2) return "2nd";
  return std::to_string(p) + "th";
}

CaseSearchResult AdaptCase(Planner& planner, const CaseBase& cb, int i, const State& s, const Goal& goal) {
  const Case& c = cb.at(i);
  return planner.planThroughCase(s, goal, c.Wi, c.plan);
}

namespace {

// Retrieval, repeated as the options ask and timed on the tick counter around the
// calls (the average time is kept); only the first retrieval writes its traces.
// False when cancelled.
bool retrieveTimed(Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal,
                   const CaseBasedOptions& options, int bound, CaseBasedPlanResult& r) {
  Clock& clock = planner.ports().clock;
  const MonitorLevel level = planner.flags.monitor;
  const RetrievalOptions ro = retrievalOptionsFor(options, bound);
  const int repeats = std::max(options.retrievalRepeats, 1);
  const std::int64_t t0 = clock.tickMs();
  for (int rep = 0; rep < repeats; ++rep) {
    r.retrieval = RetrieveCases(planner, cb, options.rule, d0, goal, ro);
    if (r.retrieval.cancelled) {
      planner.flags.monitor = level;
      r.cancelled = true;
      return false;
    }
    planner.flags.monitor = MonitorLevel::None;  // the lines of one retrieval are enough
  }
  planner.flags.monitor = level;
  r.cbp.retrievalMs = roundedAverage(std::max<std::int64_t>(clock.tickMs() - t0, 0), repeats);
  return true;
}

// Where trying the retrieval list ended.
struct ListTrial {
  int found = 0;            // the position whose case gave a plan, 0 for none
  int foundCase = kNoCase;  // its case
  int firstEmpty = 0;       // the first position without a case, 0 when none was met
};

// Tries the cases of the list in order until one adapts to a plan; that plan, the
// adaptation's times and its time go into r. False when cancelled.
bool tryRetrievedCases(Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal,
                       const CaseBasedOptions& options, CaseBasedPlanResult& r, ListTrial& trial) {
  Ports& ports = planner.ports();
  Clock& clock = ports.clock;
  const bool full = planner.flags.monitor == MonitorLevel::AllProcesses;
  const bool minimal = planner.flags.monitor == MonitorLevel::Minimal;
  const char* rule = retrievalRuleName(options.rule);
  const RetrievalList& list = r.retrieval.list;
  const int k = list.size();
  for (int p = 1; p <= k && trial.found == 0; ++p) {
    const RetrievalEntry& e = list.at(p);
    if (e.caseNumber == kNoCase && trial.firstEmpty == 0) trial.firstEmpty = p;
    const std::string line =
        "Trying case " + std::to_string(e.caseNumber) + ":" + rule + ":" + std::to_string(e.value);
    if (full) ports.trace.hist(line);
    if (minimal) ports.trace.minimal(line);
    if (e.caseNumber == kNoCase) continue;
    const std::int64_t a0 = clock.tickMs();
    CaseSearchResult adapted = AdaptCase(planner, cb, e.caseNumber, d0, goal);
    const std::int64_t a1 = clock.tickMs();
    if (ports.progress.cancelled()) {
      r.cancelled = true;
      return false;
    }
    if (!adapted.plan.failed) {
      r.cbp.adaptationMs = std::max<std::int64_t>(a1 - a0, 0);
      trial.found = p;
      trial.foundCase = e.caseNumber;
      r.plan = std::move(adapted.plan);
      adapted.plan = TPlanList::none();
      r.adaptation = adapted;
    }
  }
  return true;
}

// The report of a plan adapted from the case at list position `found`.
std::string adaptedCaseReport(const CaseBasedPlanResult& r, int found, int foundCase) {
  const CaseSearchResult& t = r.adaptation;
  return positionOrdinal(found) + "-->case " + std::to_string(foundCase) + "\r" + "time for finding case " +
         std::to_string(r.cbp.retrievalMs) + "\r" + "times: initial->" + std::to_string(t.firstMs) +
         "   perform->" + std::to_string(t.assemblyMs) + "   final->" + std::to_string(t.secondMs) + "\r" +
         "--> Total time for adapting -> " + std::to_string(t.firstMs + t.assemblyMs + t.secondMs) + " (" +
         std::to_string(r.cbp.adaptationMs) + ")";
}

// No case gave a plan: the whole problem, generatively (the goal agenda when "Goal
// ordering" is on, then the complete search when it is asked for). False when
// cancelled.
bool planWholeProblem(Planner& planner, const State& d0, const Goal& goal, int casesTried,
                      CaseBasedPlanResult& r) {
  const Progress& progress = planner.ports().progress;
  r.plan = planner.flags.goalOrdering ? planner.planWithAgenda(d0, goal) : planner.search(d0, goal, goal);
  planner.completeOutcome = CompleteSearchOutcome::NotRun;
  if (r.plan.failed && planner.flags.completeSearch && !progress.cancelled())
    r.plan = planner.completeSearch(d0, goal);
  if (progress.cancelled()) {
    r.cancelled = true;
    return false;
  }
  if (!r.plan.failed) {
    r.byFallback = true;
    r.report += "Solution by Generative planning after " + std::to_string(casesTried) + " cases";
  }
  return true;
}

}  // namespace

CaseBasedPlanResult CaseBasedPlan(Planner& planner, const CaseBase& cb,
                                  const std::vector<std::string>& stateTexts,
                                  const std::vector<std::string>& goalTexts,
                                  const CaseBasedOptions& options) {
  CaseBasedPlanResult r;
  Ports& ports = planner.ports();
  const bool full = planner.flags.monitor == MonitorLevel::AllProcesses;
  const bool minimal = planner.flags.monitor == MonitorLevel::Minimal;

  // The problem; nothing below changes d0 or goal.
  const GroundView view = planner.view();
  const State d0 = stateFromTexts(view, stateTexts, ports.messages);
  const Goal goal = goalFromTexts(view, goalTexts, ports.messages);

  // ADG's bound: the relaxed plan length of the whole problem when planning may fall
  // back on the generative planner, otherwise a bound no case reaches.
  int bound = kOnlyCbpBound;
  if (options.fallback) {
    planner.buildGraph(d0, goal);
    bound = planner.extractResetOnly(goal);
  }

  if (!retrieveTimed(planner, cb, d0, goal, options, bound, r)) return r;
  // What retrieval cost.
  r.findCases = planner.stats;
  planner.stats = RunStats{};

  r.report = "CBP report: ";
  ListTrial trial;
  if (!tryRetrievedCases(planner, cb, d0, goal, options, r, trial)) return r;
  // A list without empty positions counts all its cases as tried.
  if (trial.firstEmpty == 0) trial.firstEmpty = r.retrieval.list.size() + 1;
  if (trial.found == 0) {
    if (minimal) ports.trace.minimal("---Generative FF");
    if (full) ports.trace.hist("Trying the Generative FF");
  }
  // What completing cost.
  r.completing = planner.stats;
  planner.stats = RunStats{};

  if (trial.found != 0) {
    r.report += adaptedCaseReport(r, trial.found, trial.foundCase);
    r.cbp.caseNumber = trial.foundCase;
    r.cbp.position = trial.found;
    planner.eliminaSamestates(d0, r.plan, goal);
  } else if (options.fallback) {
    if (!planWholeProblem(planner, d0, goal, trial.firstEmpty - 1, r)) return r;
  }
  // The cases retrieval looked at: the footprint cases and the related-set members.
  r.cbp.visited = r.retrieval.visitedRelatedCases + static_cast<int>(cb.FootprintCases.size());
  return r;
}

}  // namespace quorvel
