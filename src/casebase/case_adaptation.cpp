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

CaseBasedPlanResult CaseBasedPlan(Planner& planner, const CaseBase& cb,
                                  const std::vector<std::string>& stateTexts,
                                  const std::vector<std::string>& goalTexts,
                                  const CaseBasedOptions& options) {
  CaseBasedPlanResult r;
  Ports& ports = planner.ports();
  Trace& trace = ports.trace;
  Clock& clock = ports.clock;
  const MonitorLevel level = planner.flags.monitor;
  const bool full = level == MonitorLevel::AllProcesses;
  const bool minimal = level == MonitorLevel::Minimal;

  // 1. The problem; nothing below changes d0 or goal.
  const GroundView view = planner.view();
  const State d0 = stateFromTexts(view, stateTexts, ports.messages);
  const Goal goal = goalFromTexts(view, goalTexts, ports.messages);

  // 3. The bound.
  int bound = kOnlyCbpBound;
  if (options.fallback) {
    planner.buildGraph(d0, goal);
    bound = planner.extractResetOnly(goal);
  }

  // 4-5. Retrieval, timed on the tick counter around the call(s).
  const RetrievalOptions ro = retrievalOptionsFor(options, bound);
  const int repeats = std::max(options.retrievalRepeats, 1);
  std::int64_t t0 = clock.tickMs();
  for (int rep = 0; rep < repeats; ++rep) {
    r.retrieval = RetrieveCases(planner, cb, options.rule, d0, goal, ro);
    if (r.retrieval.cancelled) {
      planner.flags.monitor = level;
      r.cancelled = true;
      return r;
    }
    planner.flags.monitor = MonitorLevel::None;  // the lines of one retrieval are enough
  }
  planner.flags.monitor = level;
  r.cbp.retrievalMs = roundedAverage(std::max<std::int64_t>(clock.tickMs() - t0, 0), repeats);

  // 6. What retrieval cost.
  r.findCases = planner.stats;
  planner.stats = RunStats{};

  // 7-8. Try the list in order.
  r.report = "CBP report: ";
  const char* rule = retrievalRuleName(options.rule);
  const RetrievalList& list = r.retrieval.list;
  const int k = list.size();
  int firstEmpty = 0;
  int found = 0;
  int foundCase = kNoCase;
  for (int p = 1; p <= k && found == 0; ++p) {
    const RetrievalEntry& e = list.at(p);
    if (e.caseNumber == kNoCase && firstEmpty == 0) firstEmpty = p;
    const std::string line =
        "Trying case " + std::to_string(e.caseNumber) + ":" + rule + ":" + std::to_string(e.value);
    if (full) trace.hist(line);
    if (minimal) trace.minimal(line);
    if (e.caseNumber == kNoCase) continue;
    const std::int64_t a0 = clock.tickMs();
    CaseSearchResult adapted = AdaptCase(planner, cb, e.caseNumber, d0, goal);
    const std::int64_t a1 = clock.tickMs();
    if (ports.progress.cancelled()) {
      r.cancelled = true;
      return r;
    }
    if (!adapted.plan.failed) {
      r.cbp.adaptationMs = std::max<std::int64_t>(a1 - a0, 0);
      found = p;
      foundCase = e.caseNumber;
      r.plan = std::move(adapted.plan);
      adapted.plan = TPlanList::none();
      r.adaptation = adapted;
    }
  }
  // 9.
  if (firstEmpty == 0) firstEmpty = k + 1;
  // 10.
  if (found == 0) {
    if (minimal) trace.minimal("---Generative FF");
    if (full) trace.hist("Trying the Generative FF");
  }
  // 11. What completing cost.
  r.completing = planner.stats;
  planner.stats = RunStats{};

  if (found != 0) {
    // 12.
    const CaseSearchResult& t = r.adaptation;
    r.report += positionOrdinal(found) + "-->case " + std::to_string(foundCase) + "\r" +
                "time for finding case " + std::to_string(r.cbp.retrievalMs) + "\r" + "times: initial->" +
                std::to_string(t.firstMs) + "   perform->" + std::to_string(t.assemblyMs) + "   final->" +
                std::to_string(t.secondMs) + "\r" + "--> Total time for adapting -> " +
                std::to_string(t.firstMs + t.assemblyMs + t.secondMs) + " (" +
                std::to_string(r.cbp.adaptationMs) + ")";
    r.cbp.caseNumber = foundCase;
    r.cbp.position = found;
    planner.eliminaSamestates(d0, r.plan, goal);
  } else if (options.fallback) {
    // 13. The whole problem, generatively.
    r.plan = planner.flags.goalOrdering ? planner.planWithAgenda(d0, goal) : planner.search(d0, goal, goal);
    planner.completeOutcome = CompleteSearchOutcome::NotRun;
    if (r.plan.failed && planner.flags.completeSearch && !ports.progress.cancelled())
      r.plan = planner.completeSearch(d0, goal);
    if (ports.progress.cancelled()) {
      r.cancelled = true;
      return r;
    }
    if (!r.plan.failed) {
      r.byFallback = true;
      r.report += "Solution by Generative planning after " + std::to_string(firstEmpty - 1) + " cases";
    }
  }
  // 14.
  r.cbp.visited = r.retrieval.visitedRelatedCases + static_cast<int>(cb.FootprintCases.size());
  return r;
}

}  // namespace quorvel
