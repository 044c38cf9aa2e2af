// Retrieval over generated case bases of 100, 1000 and 5000 cases for one logistics
// problem (instance-10 of the benchmarks: 5 cities, 3 planes, 6 packages), under each
// rule: every case (the first n), and through the footprint set and the related set of
// the chosen footprint case. ADG is measured with the bound that "Quorvel" gives (the
// problem's relaxed plan length) and with the bound of "only CBP" (100000).
//
// The footprint sets come from the competence model with limit 3 on the case base
// (computed once per size, outside the measurement).
//
// shortlistOrFull: the adaptive mode's SNN shortlist of 50 against full ADG retrieval on a
// case-base file named by QUORVEL_BENCH_CASEBASE (skipped without it; grounded with
// the example logistics problem logistics-03, see bench/large_casebases.sh), for 50
// random problems drawn with the example relation. shortlistLoss counts how often
// the best case of full ADG (bound 100000, k 5) is better than the best case a
// shortlist of 50 or 100 leaves, and by how much.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

#include "bench_support.h"
#include "casebase/competence.h"
#include "casebase/footprint.h"
#include "casebase/retrieval.h"
#include "casebase/snn_shortlist.h"
#include "shell/casebase_commands.h"
#include "shell/relation_commands.h"
#include "shell/seeding_commands.h"

namespace quorvel {
namespace {

using bench::Problem;

Problem& logistics() {
  static auto p = bench::load("logistics", "instance-10.pddl", "logistics", "logistics-03.pddl");
  return *p;
}

struct Base {
  CaseBase cb;
  bool footprint = false;
};

Base& caseBase(int cases, bool withFootprint) {
  static std::map<std::pair<int, bool>, Base> bases;
  auto it = bases.find({cases, withFootprint});
  if (it != bases.end()) return it->second;
  Problem& p = logistics();
  Base b;
  b.cb = bench::generated(p, cases);
  if (withFootprint) {
    RecomputeCompetence(b.cb, p.ground(), 3, false, false, p.ports);
    ComputeFootprintSet(b.cb, p.ports);
    b.footprint = !b.cb.FootprintCases.empty();
  }
  return bases.emplace(std::make_pair(cases, withFootprint), std::move(b)).first->second;
}

enum class Bound { Problem, OnlyCbp };

void retrieve(benchmark::State& st, RetrievalRule rule, bool footprint, Bound bound, int threads) {
  Problem& p = logistics();
  if (!p.ok) return st.SkipWithError("problem not loaded");
  Base& b = caseBase(static_cast<int>(st.range(0)), footprint);
  if (footprint && !b.footprint) return st.SkipWithError("no footprint cases");
  Planner planner(p.tables(), p.ground(), p.ports);
  RetrievalOptions o;
  o.k = 5;
  o.useFootprint = o.useRelatedSet = footprint;
  o.threads = threads;
  if (bound == Bound::Problem) {
    planner.buildGraph(p.start, p.goal);
    o.bound = planner.extractResetOnly(p.goal);
  }
  RetrievalResult r;
  for (auto _ : st) {
    r = RetrieveCases(planner, b.cb, rule, p.start, p.goal, o);
    benchmark::DoNotOptimize(r.first);
  }
  st.counters["bound"] = o.bound;
  st.counters["first"] = r.first;
  st.counters["visited"] = footprint ? static_cast<double>(b.cb.FootprintCases.size() + r.visitedRelatedCases)
                                     : static_cast<double>(b.cb.count());
}

#define RETRIEVAL(name, rule, footprint, bound, threads)             \
  BENCHMARK_CAPTURE(retrieve, name, rule, footprint, bound, threads) \
      ->Unit(benchmark::kMillisecond)                                \
      ->UseRealTime()                                                \
      ->Arg(100)                                                     \
      ->Arg(1000)                                                    \
      ->Arg(5000)

RETRIEVAL(adg_all_problem_bound, RetrievalRule::Adg, false, Bound::Problem, 1);
RETRIEVAL(adg_all_bound_100000, RetrievalRule::Adg, false, Bound::OnlyCbp, 1);
RETRIEVAL(adg_all_problem_bound_2_threads, RetrievalRule::Adg, false, Bound::Problem, 2);
RETRIEVAL(adg_all_bound_100000_2_threads, RetrievalRule::Adg, false, Bound::OnlyCbp, 2);
RETRIEVAL(snn_all, RetrievalRule::Snn, false, Bound::OnlyCbp, 1);
RETRIEVAL(prody_all, RetrievalRule::Prody, false, Bound::OnlyCbp, 1);
RETRIEVAL(adg_footprint_problem_bound, RetrievalRule::Adg, true, Bound::Problem, 1);
RETRIEVAL(adg_footprint_bound_100000, RetrievalRule::Adg, true, Bound::OnlyCbp, 1);
RETRIEVAL(snn_footprint, RetrievalRule::Snn, true, Bound::OnlyCbp, 1);
RETRIEVAL(prody_footprint, RetrievalRule::Prody, true, Bound::OnlyCbp, 1);

// The case-base file of QUORVEL_BENCH_CASEBASE over logistics-03, with 50 random
// problems of the example relation (seed 1).
struct FileWorkload {
  std::unique_ptr<Problem> p;
  const CaseBase* cb = nullptr;
  std::vector<std::pair<State, Goal>> problems;
};

FileWorkload& fileWorkload() {
  static FileWorkload w = [] {
    FileWorkload f;
    const char* file = std::getenv("QUORVEL_BENCH_CASEBASE");
    if (!file) return f;
    f.p = bench::load("none", "none", "logistics", "logistics-03.pddl");
    if (!f.p->ok) return f;
    Workspace& ws = f.p->ws;
    ws.settings.setup.noCapacityLimits = true;
    const std::filesystem::path examples =
        std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples" / "logistics";
    if (!loadCaseBase(ws, file) || !loadRelationFile(ws, examples / "logistics.rsd")) return f;
    f.cb = ws.caseBase.base.get();
    f.p->random.reseed(1);
    const GroundView view{f.p->tables(), f.p->ground()};
    while (f.problems.size() < 50) {
      RandomStatesResult r = computeRandomStates(ws, f.p->progress);
      if (!r.ok()) return f;
      f.problems.emplace_back(stateFromTexts(view, r.initial, f.p->messages),
                              goalFromTexts(view, r.goal, f.p->messages));
    }
    return f;
  }();
  return w;
}

// The adaptive mode's retrieval: SNN picks 50, ADG orders them.
RetrievalResult shortlisted(Planner& planner, const CaseBase& cb, const State& d0, const Goal& goal,
                            int bound, int size = 50) {
  const SnnShortlist s = snnShortlist(cb.snnIndex(), d0.trueFacts, goal, size);
  return RetrieveAmong(planner, cb, RetrievalRule::Adg, d0, goal, s.cases, 5, bound);
}

void shortlistOrFull(benchmark::State& st, bool shortlist) {
  FileWorkload& w = fileWorkload();
  if (!w.cb) return st.SkipWithError("QUORVEL_BENCH_CASEBASE not set or not loaded");
  Planner planner(w.p->tables(), w.p->ground(), w.p->ports);
  RetrievalOptions o;
  o.threads = 1;
  std::size_t k = 0;
  for (auto _ : st) {
    const auto& [d0, goal] = w.problems[k++ % w.problems.size()];
    planner.buildGraph(d0, goal);
    o.bound = planner.extractResetOnly(goal);
    const RetrievalResult r = shortlist ? shortlisted(planner, *w.cb, d0, goal, o.bound)
                                        : RetrieveCases(planner, *w.cb, RetrievalRule::Adg, d0, goal, o);
    benchmark::DoNotOptimize(r.first);
  }
  st.counters["cases"] = w.cb->count();
}

void shortlistLoss(benchmark::State& st) {
  FileWorkload& w = fileWorkload();
  if (!w.cb) return st.SkipWithError("QUORVEL_BENCH_CASEBASE not set or not loaded");
  Planner planner(w.p->tables(), w.p->ground(), w.p->ports);
  RetrievalOptions o;
  o.threads = 1;
  int missed = 0, worst = 0;
  long long lost = 0;
  for (auto _ : st) {
    missed = worst = 0;
    lost = 0;
    for (const auto& [d0, goal] : w.problems) {
      const RetrievalResult full = RetrieveCases(planner, *w.cb, RetrievalRule::Adg, d0, goal, o);
      const RetrievalResult s = shortlisted(planner, *w.cb, d0, goal, o.bound, static_cast<int>(st.range(0)));
      const int difference = s.list.at(1).value - full.list.at(1).value;
      if (difference > 0) ++missed;
      lost += difference;
      worst = std::max(worst, difference);
    }
  }
  st.counters["problems"] = static_cast<double>(w.problems.size());
  st.counters["best_missed"] = missed;
  st.counters["mean_adg_lost"] = static_cast<double>(lost) / static_cast<double>(w.problems.size());
  st.counters["worst_adg_lost"] = worst;
}

BENCHMARK_CAPTURE(shortlistOrFull, shortlist_50_then_adg, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(shortlistOrFull, full_adg_1_thread, false)->Unit(benchmark::kMillisecond);
BENCHMARK(shortlistLoss)
    ->ArgName("shortlist")
    ->Arg(50)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
