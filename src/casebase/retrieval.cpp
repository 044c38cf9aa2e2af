#include "casebase/retrieval.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "casebase/similarity.h"
#include "ports/clock.h"
#include "ports/parallel.h"
#include "ports/silent_messages.h"

namespace quorvel {

namespace {

constexpr std::int64_t kDayMs = 24LL * 3600000LL;

// Evaluates cases under one rule, with the trace switches of one retrieval.
class Evaluator {
 public:
  Evaluator(Planner& planner, const CaseBase& cb, RetrievalRule rule, const State& d0, const Goal& goal)
      : planner_(planner), cb_(cb), rule_(rule), d0_(d0), goal_(goal) {}

  int value(int i, int bound) {
    const Case& c = cb_.at(i);
    switch (rule_) {
      case RetrievalRule::Snn:
        return SNNValue(d0_.trueFacts, c.Wi, c.Wf, goal_);
      case RetrievalRule::Prody:
        return ProdigyValue(planner_.ground(), c.plan, d0_.trueFacts, c.Wf, goal_);
      default:
        return ADGValue(planner_, c, bound, goal_).number();
    }
  }

 private:
  Planner& planner_;
  const CaseBase& cb_;
  RetrievalRule rule_;
  const State& d0_;
  const Goal& goal_;
};

// Below this many cases the pass over all cases stays on one thread: starting the
// workers and building their graphs would cost more than it saves.
constexpr int kParallelFrom = 512;

// A worker of the parallel ADG pass: its own relaxed graph from D0, with the run's
// flags but no monitor, and ports that keep nothing.
struct AdgPassWorker {
  AdgPassWorker(const GroundModel& g, const PlannerFlags& runFlags, const State& d0)
      : flags(runFlags), graph(g, ports, flags, stats) {
    flags.monitor = MonitorLevel::None;
    graph.build(d0, nullptr, 0);
  }
  SilentMessages messages;
  NullTrace trace;
  NullProgress progress;
  FakeClock clock;
  MersenneRandom random;
  Ports ports{messages, trace, progress, clock, random};
  PlannerFlags flags;
  RunStats stats;
  RelaxedGraph graph;
};

enum class PassEnd { Done, Cancelled, Overflow };

// The ADG pass over cases 1 .. n on `threads` threads, block by block: the cases of a
// block are evaluated side by side against the bound at the start of the block (the
// value of entry k then), and then handed to insert(i, parts) in case order. A block's
// bound is never below the bound a case meets in its turn on one thread, so every
// final part that one thread computes is computed here too. Overflow: a worker's
// graph overflowed a list (the caller starts again on its own graph, which reports it).
template <class Bound, class Insert>
PassEnd adgPassInBlocks(const Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal, int n,
                        int threads, const Progress& progress, Bound bound, Insert insert) {
  constexpr int kBlock = 512;
  std::vector<AdgParts> parts(static_cast<std::size_t>(kBlock));
  // Made on a worker's first chunk and kept from block to block.
  std::vector<std::unique_ptr<AdgPassWorker>> workers(static_cast<std::size_t>(threads));
  for (int start = 1; start <= n; start += kBlock) {
    const int end = std::min(n + 1, start + kBlock);
    const int b = bound();
    std::atomic<bool> overflow{false};
    parallelFor(end - start, 32, threads, [&](int worker, int from, int to) {
      std::unique_ptr<AdgPassWorker>& slot = workers[static_cast<std::size_t>(worker)];
      if (!slot) slot = std::make_unique<AdgPassWorker>(planner.ground(), planner.flags, d0);
      AdgPassWorker& w = *slot;
      for (int i = start + from; i != start + to; ++i)
        if (!cb.at(i).unresolved)
          parts[static_cast<std::size_t>(i - start)] = ADGPartsOf(w.graph, cb.at(i), b, goal);
      if (w.graph.overflow() != GraphOverflow::None) overflow.store(true, std::memory_order_relaxed);
    });
    if (progress.cancelled()) return PassEnd::Cancelled;
    if (overflow.load()) return PassEnd::Overflow;
    for (int i = start; i < end; ++i) insert(i, parts[static_cast<std::size_t>(i - start)]);
  }
  return PassEnd::Done;
}

}  // namespace

std::optional<RetrievalRule> retrievalRuleFromName(std::string_view name) {
  if (name == "ADG") return RetrievalRule::Adg;
  if (name == "SNN") return RetrievalRule::Snn;
  if (name == "Prody") return RetrievalRule::Prody;
  return std::nullopt;
}

const char* retrievalRuleName(RetrievalRule rule) {
  switch (rule) {
    case RetrievalRule::Snn:
      return "SNN";
    case RetrievalRule::Prody:
      return "Prody";
    default:
      return "ADG";
  }
}

void RetrievalList::reset(int k, int initial) {
  entries_.assign(static_cast<std::size_t>(std::max(k, 0)), RetrievalEntry{kNoCase, initial});
}

void RetrievalList::insert(int caseNumber, int value, bool lowerBetter) {
  auto beaten = [&](const RetrievalEntry& e) { return lowerBetter ? e.value > value : e.value < value; };
  auto p = std::find_if(entries_.begin(), entries_.end(), beaten);
  if (p == entries_.end()) return;
  // Entries p .. k-1 move one place down; entry k drops out.
  std::move_backward(p, entries_.end() - 1, entries_.end());
  *p = RetrievalEntry{caseNumber, value};
}

namespace {

// One RetrieveCases: the trace switches, the evaluator and the result it fills.
class RetrievalPasses {
 public:
  RetrievalPasses(Planner& planner, const CaseBase& cb, RetrievalRule rule, const State& d0, const Goal& goal,
                  const RetrievalOptions& options, RetrievalResult& r)
      : planner_(planner),
        cb_(cb),
        d0_(d0),
        goal_(goal),
        options_(options),
        r_(r),
        trace_(planner.ports().trace),
        full_(planner.flags.monitor == MonitorLevel::AllProcesses),
        minimal_(planner.flags.monitor == MonitorLevel::Minimal),
        lower_(lowerIsBetter(rule)),
        adg_(rule == RetrievalRule::Adg),
        name_(retrievalRuleName(rule)),
        caseCount_(cb.count()),
        evaluate_(planner, cb, rule, d0, goal) {}

  // The footprint cases, the best of them chosen, then the related set of the chosen
  // case when the options ask for it. False when cancelled.
  bool footprintThenRelatedSet(int initial);
  // Cases 1 .. n, on several threads when ADG has enough of them. False when cancelled.
  bool firstCases(int n);
  // The ordering and the time in the traces; the result's time and first case.
  void finish(std::int64_t elapsed, int initial);

 private:
  bool usable(int i) {
    if (!cb_.at(i).unresolved) return true;
    ++r_.passedOver;
    if (full_) trace_.hist("Case " + std::to_string(i) + ": some of its names did not resolve, passed over");
    return false;
  }
  bool better(int v, int best) const { return lower_ ? v <= best : v >= best; }
  bool relatedSet(int chosen, int best);
  // The ADG pass over cases 1 .. n on worker threads. Done, or Overflow with the
  // result as it was before (the caller evaluates on its own graph), or Cancelled.
  PassEnd parallelAdgPass(int n, int threads);

  Planner& planner_;
  const CaseBase& cb_;
  const State& d0_;
  const Goal& goal_;
  const RetrievalOptions& options_;
  RetrievalResult& r_;
  Trace& trace_;
  const bool full_, minimal_, lower_, adg_;
  const char* name_;
  const int caseCount_;
  Evaluator evaluate_;
};

bool RetrievalPasses::footprintThenRelatedSet(int initial) {
  if (full_) trace_.hist(std::string("________FOOTPRINT : ") + name_ + "_______");
  int best = initial;
  int chosen = 0;
  for (int f : cb_.FootprintCases) {
    if (f < 1 || f > caseCount_ || !usable(f)) continue;
    const int v = evaluate_.value(f, best);
    if (full_) trace_.hist("Looking footprinted case: " + std::to_string(f) + ":" + std::to_string(v));
    if (better(v, best)) {
      if (full_) trace_.hist("-----------> It is more similar");
      chosen = f;
      best = v;
      r_.list.insert(f, v, lower_);
    }
  }
  if (full_) {
    trace_.hist("");
    trace_.hist("Finally ---> chosen as footcase: " + std::to_string(chosen));
  }
  if (minimal_) trace_.minimal("Chosen --> footprinted case : " + std::to_string(chosen));
  r_.chosenFootprint = chosen;
  if (!options_.useRelatedSet || chosen == 0) return true;
  return relatedSet(chosen, best);
}

// The related set of the chosen case, each member against the value of entry k;
// footprint cases are passed over when the options avoid repeating them.
bool RetrievalPasses::relatedSet(int chosen, int best) {
  if (minimal_) trace_.minimal("Looking at RelatedSet.......");
  if (full_) {
    trace_.hist("Looking at RelatedSet of case " + std::to_string(chosen) + ".......");
    trace_.hist("Case " + std::to_string(chosen) + ":" + std::to_string(best));
  }
  const CaseCompetence& rec = cb_.record(chosen);
  const Progress& progress = planner_.ports().progress;
  int visited = 0;
  for (int m : rec.relatedCases) {
    if (progress.cancelled()) return false;
    if (m < 1 || m > caseCount_) continue;
    const bool footprintCase = cb_.FootprintFlags.test(m);
    if (options_.avoidRepeating && footprintCase) continue;
    if (!usable(m)) continue;
    ++visited;
    const int v = evaluate_.value(m, r_.list.lastValue());
    if (full_)
      trace_.hist("Case " + std::to_string(m) + ":" + std::to_string(v) +
                  (footprintCase ? "  --> Footprint case" : ""));
    r_.list.insert(m, v, lower_);
  }
  if (minimal_) {
    trace_.minimal("Number of cases in RelatedSet = " + std::to_string(rec.relatedCount));
    trace_.minimal("Number of visited cases in RelatedSet = " + std::to_string(visited));
  }
  r_.visitedRelatedCases = visited;
  return true;
}

bool RetrievalPasses::firstCases(int n) {
  if (full_) trace_.hist("Looking All cases");
  const int threads = options_.threads >= 1 ? options_.threads : defaultConcurrency();
  if (adg_ && threads > 1 && n >= kParallelFrom && planner_.flags.monitor != MonitorLevel::OnlyHeuristic) {
    const PassEnd end = parallelAdgPass(n, threads);
    if (end == PassEnd::Cancelled) return false;
    if (end == PassEnd::Done) return true;
  }
  const Progress& progress = planner_.ports().progress;
  for (int i = 1; i <= n; ++i) {
    if ((i & 255) == 0 && progress.cancelled()) return false;
    if (!usable(i)) continue;
    r_.list.insert(i, evaluate_.value(i, r_.list.lastValue()), lower_);
  }
  return true;
}

// Each case as one thread sees it: against the bound of its turn (the value of entry
// k), its final part only when that bound reaches its initial part; the extractions
// are counted as one thread makes them.
PassEnd RetrievalPasses::parallelAdgPass(int n, int threads) {
  const RetrievalList before = r_.list;
  const RunStats statsBefore = planner_.stats;
  const int passedBefore = r_.passedOver;
  const PassEnd end = adgPassInBlocks(
      planner_, cb_, d0_, goal_, n, threads, planner_.ports().progress, [&] { return r_.list.lastValue(); },
      [&](int i, const AdgParts& p) {
        if (!usable(i)) return;
        const bool over = r_.list.lastValue() < p.initial;
        planner_.stats.extractions += over ? 1 : 2;
        r_.list.insert(i, (over ? AdgValue::overBound(p.initial) : p.value()).number(), lower_);
      });
  if (end == PassEnd::Overflow) {
    r_.list = before;
    planner_.stats = statsBefore;
    r_.passedOver = passedBefore;
  }
  return end;
}

void RetrievalPasses::finish(std::int64_t elapsed, int initial) {
  r_.elapsedMs = elapsed;
  const RetrievalEntry head = r_.list.size() > 0 ? r_.list.at(1) : RetrievalEntry{kNoCase, initial};
  if (full_) {
    trace_.hist("Ordering of cases :");
    for (const RetrievalEntry& e : r_.list.entries())
      trace_.hist("case " + std::to_string(e.caseNumber) + ":" + name_ + ":" + std::to_string(e.value));
  }
  if (minimal_)
    trace_.minimal("case " + std::to_string(head.caseNumber) + ":" + std::to_string(head.value) +
                   " time:" + std::to_string(elapsed));
  if (full_) trace_.hist("The time to retrieve the cases is = " + std::to_string(elapsed));
  // The list's first entry is the case that planning adapts first.
  r_.first = head.caseNumber;
}

}  // namespace

RetrievalResult RetrieveCases(Planner& planner, const CaseBase& cb, RetrievalRule rule, const State& d0,
                              const Goal& goal, const RetrievalOptions& options) {
  RetrievalResult r;
  Trace& trace = planner.ports().trace;
  Clock& clock = planner.ports().clock;
  const int caseCount = cb.count();

  // The first n cases (all of them when n is 0 or beyond the count), and a list of
  // k entries holding ADG's bound, or 0 for the rules where higher is better.
  const int n = options.n <= 0 || options.n > caseCount ? caseCount : options.n;
  const int initial = lowerIsBetter(rule) ? options.bound : 0;
  r.list.reset(std::min(options.k, kMaxRetrieved), initial);

  // ADG evaluates every case on one graph from D0 to its fixpoint.
  if (rule == RetrievalRule::Adg) planner.buildGraph(d0, Goal{});

  if (planner.flags.monitor == MonitorLevel::AllProcesses) {
    trace.hist("---------- looking the CB----");
    trace.hist("total of cases :" + std::to_string(caseCount));
  }
  const std::int64_t t0 = clock.msOfDay();
  RetrievalPasses passes(planner, cb, rule, d0, goal, options, r);
  const bool completed =
      options.useFootprint ? passes.footprintThenRelatedSet(initial) : passes.firstCases(n);
  if (!completed) {
    r.cancelled = true;
    return r;
  }
  std::int64_t elapsed = clock.msOfDay() - t0;
  if (elapsed < 0) elapsed += kDayMs;
  passes.finish(elapsed, initial);
  return r;
}

RetrievalResult RetrieveAmong(Planner& planner, const CaseBase& cb, RetrievalRule rule, const State& d0,
                              const Goal& goal, const std::vector<int>& cases, int k, int bound) {
  RetrievalResult r;
  const bool lower = lowerIsBetter(rule);
  r.list.reset(std::min(k, kMaxRetrieved), lower ? bound : 0);
  if (rule == RetrievalRule::Adg) planner.buildGraph(d0, Goal{});
  Evaluator evaluate(planner, cb, rule, d0, goal);
  for (int i : cases) {
    if (i < 1 || i > cb.count()) continue;
    if (cb.at(i).unresolved) {
      ++r.passedOver;
      continue;
    }
    r.list.insert(i, evaluate.value(i, r.list.lastValue()), lower);
  }
  r.first = r.list.size() > 0 ? r.list.at(1).caseNumber : kNoCase;
  return r;
}

}  // namespace quorvel
