// The competence model over generated case bases of 100, 500 and 1000 cases (logistics;
// blocks as a second domain): the whole model with every ADG value computed (one
// relaxed graph per case and an ADG evaluation per pair) on 1 and on 2 threads (the
// `threads` argument; wall-clock time), and again from the stored values
// (comparisons only). bench/competence_speedup.py turns the first into a table.
//
// Cases come from random walks in one problem of a domain: a walk of a few steps
// from the problem's initial state gives the case's problem state, a further walk
// is the case's plan, and a few of the facts it leaves behind are the goal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_support.h"
#include "casebase/case_base_file.h"
#include "casebase/competence.h"
#include "casebase/footprint.h"
#include "ports/clock.h"
#include "ports/progress.h"
#include "ports/random.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"

namespace quorvel {
namespace {

using bench::load;
using bench::Problem;

Problem& logistics() {
  static auto p = load("logistics", "instance-10.pddl", "logistics", "logistics-03.pddl");
  return *p;
}

using bench::generated;

Problem& blocks() {
  static auto p = load("blocks", "probBLOCKS-9-1.pddl", "blocksworld", "blocks-09.pddl");
  return *p;
}

CaseBase& caseBase(Problem& p, int cases) {
  static std::map<std::pair<Problem*, int>, CaseBase> bases;
  auto it = bases.find({&p, cases});
  if (it == bases.end()) it = bases.emplace(std::make_pair(&p, cases), generated(p, cases)).first;
  return it->second;
}
CaseBase& caseBase(int cases) { return caseBase(logistics(), cases); }

void computeAll(benchmark::State& st, Problem& p) {
  if (!p.ok) return st.SkipWithError("problem not loaded");
  CaseBase& cb = caseBase(p, static_cast<int>(st.range(0)));
  CompetenceOptions options;
  options.threads = static_cast<int>(st.range(1));
  for (auto _ : st) RecomputeCompetence(cb, p.ws.grounding.ground, 1, false, false, p.ports, options);
  long long solving = 0;
  for (int i = 1; i <= cb.count(); ++i) solving += cb.record(i).solveCount;
  st.counters["pairs/s"] = benchmark::Counter(
      static_cast<double>(st.iterations()) * cb.count() * (cb.count() - 1), benchmark::Counter::kIsRate);
  st.counters["solving"] = static_cast<double>(solving);
}

void fromStoredValues(benchmark::State& st) {
  Problem& p = logistics();
  if (!p.ok) return st.SkipWithError("problem not loaded");
  CaseBase& cb = caseBase(static_cast<int>(st.range(0)));
  RecomputeCompetence(cb, p.ws.grounding.ground, 1, false, false, p.ports);
  int L = 0;
  for (auto _ : st) RecomputeCompetence(cb, p.ws.grounding.ground, L++ % 4, false, true, p.ports);
}

void footprint(benchmark::State& st) {
  Problem& p = logistics();
  if (!p.ok) return st.SkipWithError("problem not loaded");
  CaseBase& cb = caseBase(static_cast<int>(st.range(0)));
  RecomputeCompetence(cb, p.ws.grounding.ground, 1, false, false, p.ports);
  for (auto _ : st) ComputeFootprintSet(cb, p.ports);
  st.counters["footprint"] = static_cast<double>(cb.FootprintCases.size());
}

BENCHMARK_CAPTURE(computeAll, logistics, logistics())
    ->ArgNames({"cases", "threads"})
    ->ArgsProduct({{100, 500, 1000}, {1, 2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(computeAll, blocks, blocks())
    ->ArgNames({"cases", "threads"})
    ->ArgsProduct({{100, 500, 1000}, {1, 2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(fromStoredValues)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(footprint)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvel
