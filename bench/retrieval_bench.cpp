// Retrieval over generated case bases of 100, 1000 and 5000 cases for one logistics
// problem (instance-10 of the benchmarks: 5 cities, 3 planes, 6 packages), under each
// rule: every case (the first n), and through the footprint set and the related set of
// the chosen footprint case. ADG is measured with the bound that "Quorvel" gives (the
// problem's relaxed plan length) and with the bound of "only CBP" (100000).
//
// The footprint sets come from the competence model with limit 3 on the case base
// (computed once per size, outside the measurement).
#include <benchmark/benchmark.h>

#include <map>

#include "bench_support.h"
#include "casebase/competence.h"
#include "casebase/footprint.h"
#include "casebase/retrieval.h"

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

}  // namespace
}  // namespace quorvel
