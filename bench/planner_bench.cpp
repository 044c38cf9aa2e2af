// Micro-benchmarks of the generative planner: the relaxed graph (build and
// extraction) on a problem's initial state, one breadth-first level (every
// applicable action of the start applied and evaluated, as an improvement step does),
// and whole searches.
//
// Problems come from the public benchmark set beside the repository
// (../shared/benchmarks) when it is there, otherwise from examples/.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "planner/planner.h"
#include "ports/clock.h"
#include "ports/progress.h"
#include "ports/random.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"

namespace quorvel {
namespace {

using bench::SilentMessages;

// Members are initialized in declaration order, so the message, trace, progress, clock and random
// ports exist before ws is built from them. planner stays null and ok stays false unless load gets
// through preprocessing, which is why every benchmark checks ok before it touches planner.
struct Problem {
  SilentMessages messages;
  NullTrace trace;
  NullProgress progress;
  SystemClock clock;
  // A fixed seed, so the random port starts from the same state on every run.
  MersenneRandom random{1};
  Workspace ws{Ports{messages, trace, progress, clock, random}};
  std::unique_ptr<Planner> planner;
  State start;
  Goal goal;
  bool ok = false;
};

// The public benchmark set is preferred. When depots/instance-4.pddl is absent, for example, the
// result is examples/logistics/logistics-03.pddl, with example given as "folder/problem".
std::filesystem::path problemFile(const char* domain, const char* problem, const char* example) {
  const std::filesystem::path source(QUORVEL_SOURCE_DIR);
  const auto shared = source / ".." / "shared" / "benchmarks" / domain;
  if (std::filesystem::exists(shared / problem)) return shared / problem;
  return source / "examples" / example;
}

std::unique_ptr<Problem> load(const char* domain, const char* problem, const char* exampleFolder,
                              const char* exampleProblem) {
  auto p = std::make_unique<Problem>();
  // The joined example string is a temporary that lives until problemFile returns, and problemFile
  // builds its path from it before then.
  const auto problemPath =
      problemFile(domain, problem, (std::string(exampleFolder) + "/" + exampleProblem).c_str());
  // The domain is always the domain.pddl in the chosen problem's own folder, so a fallback problem
  // gets the example's domain.
  const auto domainPath = problemPath.parent_path() / "domain.pddl";
  StagedDomain d = chooseDomainFile(p->ws, domainPath);
  // Each early return leaves ok false, so the benchmarks of this problem are skipped with an error
  // instead of running.
  if (!d.loadEnabled) return p;
  commitDomain(p->ws, d, d.nameEdit, d.constantLines);
  StagedProblem sp = chooseProblemFile(p->ws, problemPath);
  if (!sp.accepted) return p;
  commitProblem(p->ws, sp, sp.initLines, sp.goalLines);
  runObjectPropagation(p->ws);
  if (!runPreprocessing(p->ws)) return p;
  // The planner is made only after preprocessing, from the workspace's grounding tables and ground
  // model.
  p->planner = std::make_unique<Planner>(p->ws.grounding.tables, p->ws.grounding.ground, p->ws.ports);
  // Start and goal are parsed from the problem's init and goal lines through the planner's view of
  // the ground model.
  p->start = stateFromTexts(p->planner->view(), p->ws.problem.data.initLines, p->messages);
  p->goal = goalFromTexts(p->planner->view(), p->ws.problem.data.goalLines, p->messages);
  p->ok = true;
  return p;
}

// Each problem is loaded on its first use and kept in a function-local static, so every benchmark
// of that problem shares one planner and workspace.
Problem& depots() {
  static auto p = load("depots", "instance-4.pddl", "logistics", "logistics-03.pddl");
  return *p;
}
Problem& logistics() {
  static auto p = load("logistics", "instance-22.pddl", "logistics", "logistics-03.pddl");
  return *p;
}
Problem& blocks() {
  static auto p = load("blocks", "probBLOCKS-9-1.pddl", "blocksworld", "blocks-09.pddl");
  return *p;
}

// Every iteration evaluates the initial state against the goal. layers is read after the last
// evaluation, and evals/s is iterations per second.
void graphBuildExtract(benchmark::State& st, Problem& p) {
  if (!p.ok) return st.SkipWithError("problem not loaded");
  for (auto _ : st) benchmark::DoNotOptimize(p.planner->heuristic(p.start, p.goal));
  st.counters["layers"] = p.planner->lastLayer();
  st.counters["evals/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// One breadth-first level from the start: every applicable action applied and the
// successor evaluated.
void oneLevel(benchmark::State& st, Problem& p) {
  if (!p.ok) return st.SkipWithError("problem not loaded");
  // The start is evaluated first and its applicable actions are read after it. The list is copied,
  // so the evaluations inside the loop cannot change it.
  p.planner->heuristic(p.start, p.goal);
  const std::vector<int> actions = p.planner->applicableActions();
  State s = p.start;
  for (auto _ : st) {
    for (int a : actions) {
      // Each successor is built from a fresh copy of the start, so every action is applied to the
      // start and not to the previous successor.
      s = p.start;
      apply(p.ws.grounding.ground, a, s, p.messages);
      benchmark::DoNotOptimize(p.planner->heuristic(s, p.goal));
    }
  }
  st.counters["successors"] = static_cast<double>(actions.size());
  // Counts one evaluation per successor per iteration. For example, 12 successors over 100
  // iterations gives 1200 evaluations, divided by the elapsed time.
  st.counters["evals/s"] =
      benchmark::Counter(static_cast<double>(st.iterations() * actions.size()), benchmark::Counter::kIsRate);
}

void wholeSearch(benchmark::State& st, Problem& p, bool agenda) {
  if (!p.ok) return st.SkipWithError("problem not loaded");
  int steps = 0;
  // The planner is shared with the other benchmarks of the same problem, so its stats are reset
  // here to count only this benchmark's searches.
  p.planner->stats = RunStats{};
  for (auto _ : st) {
    const TPlanList plan =
        agenda ? p.planner->planWithAgenda(p.start, p.goal) : p.planner->search(p.start, p.goal, p.goal);
    // Only the last plan's length is kept; every iteration searches the same start and goal.
    steps = plan.count();
  }
  st.counters["steps"] = steps;
  // numStates and graphsBuilt accumulate over all iterations, and kIsRate divides them by the
  // elapsed seconds.
  st.counters["nodes/s"] =
      benchmark::Counter(static_cast<double>(p.planner->stats.numStates), benchmark::Counter::kIsRate);
  st.counters["evals/s"] =
      benchmark::Counter(static_cast<double>(p.planner->stats.graphsBuilt), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(graphBuildExtract, depots, depots());
BENCHMARK_CAPTURE(graphBuildExtract, logistics, logistics());
BENCHMARK_CAPTURE(graphBuildExtract, blocks, blocks());
BENCHMARK_CAPTURE(oneLevel, depots, depots());
BENCHMARK_CAPTURE(oneLevel, logistics, logistics());
BENCHMARK_CAPTURE(oneLevel, blocks, blocks());
BENCHMARK_CAPTURE(wholeSearch, depots_agenda, depots(), true);
BENCHMARK_CAPTURE(wholeSearch, logistics_agenda, logistics(), true);
BENCHMARK_CAPTURE(wholeSearch, blocks_direct, blocks(), false);

}  // namespace
}  // namespace quorvel
