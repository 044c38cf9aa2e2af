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

class SilentMessages final : public Messages {
 public:
  void show(const std::string&) override {}
  Answer ask(const std::string&, Question) override { return Answer::Yes; }
  void beep(int) override {}
};

struct Problem {
  SilentMessages messages;
  NullTrace trace;
  NullProgress progress;
  SystemClock clock;
  MersenneRandom random{7};
  Ports ports{messages, trace, progress, clock, random};
  Workspace ws{ports};
  State start;
  bool ok = false;
};

std::unique_ptr<Problem> load(const char* domain, const char* problem, const char* exampleFolder,
                              const char* exampleProblem) {
  auto p = std::make_unique<Problem>();
  const std::filesystem::path source(QUORVEL_SOURCE_DIR);
  auto problemPath = source / ".." / "shared" / "benchmarks" / domain / problem;
  if (!std::filesystem::exists(problemPath))
    problemPath = source / "examples" / exampleFolder / exampleProblem;
  StagedDomain d = chooseDomainFile(p->ws, problemPath.parent_path() / "domain.pddl");
  if (!d.loadEnabled) return p;
  commitDomain(p->ws, d, d.nameEdit, d.constantLines);
  StagedProblem sp = chooseProblemFile(p->ws, problemPath);
  if (!sp.accepted) return p;
  commitProblem(p->ws, sp, sp.initLines, sp.goalLines);
  runObjectPropagation(p->ws);
  if (!runPreprocessing(p->ws)) return p;
  p->start = stateFromTexts(GroundView{p->ws.grounding.tables, p->ws.grounding.ground},
                            p->ws.problem.data.initLines, p->messages);
  p->ok = true;
  return p;
}

Problem& logistics() {
  static auto p = load("logistics", "instance-10.pddl", "logistics", "logistics-03.pddl");
  return *p;
}

// One random step: an applicable action chosen uniformly; false when none applies.
bool randomStep(const GroundModel& g, State& s, Random& random, Messages& messages, std::vector<int>* plan) {
  std::vector<int> applicableActions;
  for (int a = 1; a <= g.actionCount(); ++a)
    if (applicable(g, a, s.stcod)) applicableActions.push_back(a);
  if (applicableActions.empty()) return false;
  const int a =
      applicableActions[static_cast<std::size_t>(random.below(static_cast<int>(applicableActions.size())))];
  apply(g, a, s, messages);
  if (plan) plan->push_back(a);
  return true;
}

CaseBase generated(Problem& p, int cases) {
  const GroundModel& g = p.ws.grounding.ground;
  p.random.reseed(static_cast<std::uint64_t>(cases));
  CaseBase cb;
  cb.setNoCaseSetLength(cases);
  for (int k = 0; k < cases; ++k) {
    State s = p.start;
    for (int i = p.random.below(20); i > 0; --i) randomStep(g, s, p.random, p.messages, nullptr);
    const State problemState = s;
    std::vector<int> walk;
    for (int i = 3 + p.random.below(10); i > 0; --i) randomStep(g, s, p.random, p.messages, &walk);
    Case c = MakeCaseFromPlan(g, TPlanList::of(walk));
    ComputeDeletedFacts(g, c);
    std::vector<int> goal;
    for (int f : c.Wf.codes)
      if (goal.size() < 3 && p.random.below(2) == 0) goal.push_back(f);
    if (goal.empty() && !c.Wf.codes.empty()) goal.push_back(c.Wf.codes.front());
    const int n = cb.append(std::move(c));
    cb.ResetCaseCompetence(n, problemState, goalFromCodes(g, goal));
  }
  cb.CompetenceLimit = 1;
  return cb;
}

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
