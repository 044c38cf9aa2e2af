// quorvel plan DOMAIN PROBLEM [options]: loads, preprocesses and plans the problem as
// "Run" does with the planning type "Generative", and prints the solution file.
// quorvel estimate DOMAIN PROBLEM: prints the estimate as the planning panel shows it.
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "planner/solution_text.h"
#include "ports/text.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "shell/solution_save.h"
#include "shell/workspace.h"

namespace quorvel::cli {

namespace {

struct PlanOptions {
  std::string domain, problem, output;
  bool goalOrdering = true;
  bool heuristicFinal = false;
  bool minhBfs = false;
  bool tryAllGroups = false;
  bool cutPlan = true;
  std::string hashKey = "101";
  std::string monitor = "none";
  bool stats = false;
  bool report = false;
  std::string repeat = "1";
  bool squire = false;
  int maxDepth = 15;
  bool squireMonitor = false;
  bool strict = false;
  bool timings = false;
  bool completeSearch = false;
  bool standardGrounding = false;
  bool noCapacityLimits = false;
};

// The ports of one command-line run, owned together with the workspace they serve.
struct Session {
  StderrMessages messages;
  StderrTrace trace;
  NullProgress progress;
  SystemClock clock;
  MersenneRandom random{static_cast<std::uint64_t>(SystemClock().msOfDay())};
  Workspace ws{Ports{messages, trace, progress, clock, random}};
};

MonitorLevel monitorLevel(const std::string& word) {
  if (word == "minimal") return MonitorLevel::Minimal;
  if (word == "all") return MonitorLevel::AllProcesses;
  if (word == "heuristic") return MonitorLevel::OnlyHeuristic;
  return MonitorLevel::None;
}

// Loads the domain and the problem and preprocesses them, as the dialogs and the
// activation refresh of the main window do. False when an input was refused.
bool loadAndPreprocess(Session& s, const std::string& domainFile, const std::string& problemFile,
                       std::int64_t& preprocessMs) {
  Workspace& ws = s.ws;
  StagedDomain domain = chooseDomainFile(ws, domainFile);
  if (!domain.loadEnabled) {
    if (!domain.refusal.empty() && s.messages.shownCount == 0) s.messages.show(domain.refusal);
    std::cerr << "The domain file was not accepted: " << domainFile << '\n';
    return false;
  }
  commitDomain(ws, domain, domain.nameEdit, domain.constantLines);
  if (!ws.domainLoaded()) {
    std::cerr << "The domain was not loaded: " << domainFile << '\n';
    return false;
  }
  StagedProblem problem = chooseProblemFile(ws, problemFile);
  if (!problem.accepted) {
    std::cerr << "The problem file was not accepted: " << problemFile << '\n';
    return false;
  }
  commitProblem(ws, problem, problem.initLines, problem.goalLines);
  if (!ws.problemLoaded()) {
    std::cerr << "The problem was not loaded: " << problemFile << '\n';
    return false;
  }
  runObjectPropagation(ws);
  std::int64_t t0 = ws.ports.clock.msOfDay();
  bool ok = runPreprocessing(ws);
  preprocessMs = elapsedMs(t0, ws.ports.clock.msOfDay());
  if (!ok || !ws.problemLoaded()) {
    std::cerr << "The problem could not be preprocessed: " << problemFile << '\n';
    return false;
  }
  return true;
}

void printTimings(const Session& s, const PlanOptions& o, std::int64_t preprocessMs, const char* result) {
  const Workspace& ws = s.ws;
  const PlanningResults& r = ws.planningResults;
  std::cerr << "timings: facts=" << ws.ground.factCount() << " actions=" << ws.ground.actionCount()
            << " preprocess_ms=" << preprocessMs << " plan_ms=" << r.averageTime << " steps=" << r.steps
            << " nodes=" << r.stats.numStates << " graphs=" << r.stats.graphsBuilt
            << " extractions=" << r.stats.extractions << " result=" << result;
  if (o.squire) std::cerr << " squire_ms=" << r.squireTime;
  if (o.completeSearch)
    std::cerr << " search="
              << (r.foundBy == PlanFoundBy::CompleteSearch ? "best-first"
                  : r.foundBy == PlanFoundBy::HillClimbing ? "hill-climbing"
                  : r.noPlanProved                         ? "exhausted"
                                                           : "none")
              << " best_first_nodes=" << r.completeExpanded;
  std::cerr << '\n';
}

int runPlan(const PlanOptions& o) {
  auto session = std::make_unique<Session>();
  Session& s = *session;
  s.messages.strict = o.strict;
  Workspace& ws = s.ws;
  ws.planningSetup.standardGrounding = o.standardGrounding;
  ws.planningSetup.noCapacityLimits = o.noCapacityLimits;
  std::int64_t preprocessMs = 0;
  if (!loadAndPreprocess(s, o.domain, o.problem, preprocessMs)) {
    if (o.timings) std::cerr << "timings: result=refused\n";
    return kExitRefused;
  }

  PlanningSetup& setup = ws.planningSetup;
  setup.goalOrdering = o.goalOrdering;
  setup.heuristicFinal = o.heuristicFinal;
  setup.minhBfs = o.minhBfs;
  setup.tryAllGroups = o.tryAllGroups;
  setup.cutPlan = o.cutPlan;
  setup.hashKey = o.hashKey;
  setup.completeSearch = o.completeSearch;

  PlanningExecution& ex = ws.planningExecution;
  ex.type = PlanningType::Generative;
  ex.monitor = monitorLevel(o.monitor);
  ex.showExecutionStatistic = o.stats;
  if (o.repeat == "auto") {
    ex.setRepeatAutomatically(true);
  } else {
    ex.setRepeatAutomatically(false);
    ex.repeatTimes = o.repeat;
  }
  ex.squireApply = o.squire;
  ex.maxProfund = std::to_string(o.maxDepth);
  ex.squireMonitoring = o.squireMonitor;

  // The result goes to the workspace, not to message boxes; nothing is asked.
  ws.batchMode = true;
  RunOutcome outcome = runPlanning(ws);
  const PlanningResults& r = ws.planningResults;
  if (!outcome.completed) {
    if (o.timings) printTimings(s, o, preprocessMs, "refused");
    return kExitRefused;
  }
  if (o.report) {
    std::cerr << terminalText(r.message) << '\n';
    if (r.squireApplied) std::cerr << terminalText(r.squireMessage) << '\n';
  }

  if (o.output.empty()) {
    for (const auto& line :
         solutionFileLines(r.runHeader, ws.ProbName.caption, r.lastTime, r.lastPlan.count(), r.lastPlanTexts))
      std::cout << line << '\n';
    std::cout.flush();
  } else {
    std::string error;
    if (!writeSolution(ws, o.output, error)) {
      s.messages.show("The solution could not be saved in " + o.output + ": " + error);
      if (o.timings) printTimings(s, o, preprocessMs, "refused");
      return kExitRefused;
    }
  }

  const bool found = r.lastPlan.count() >= 0;
  const char* result = !found ? "no-plan" : r.planOk ? "solved" : "check-failed";
  if (o.timings) printTimings(s, o, preprocessMs, result);
  if (!found) return kExitNoPlan;
  if (!r.planOk) {
    std::cerr << "The plan found does not reach the goal: solution is false !\n";
    return kExitInternal;
  }
  return kExitDone;
}

int runEstimate(const std::string& domainFile, const std::string& problemFile, bool strict,
                bool standardGrounding, bool noCapacityLimits) {
  auto session = std::make_unique<Session>();
  session->messages.strict = strict;
  session->ws.planningSetup.standardGrounding = standardGrounding;
  session->ws.planningSetup.noCapacityLimits = noCapacityLimits;
  std::int64_t preprocessMs = 0;
  if (!loadAndPreprocess(*session, domainFile, problemFile, preprocessMs)) return kExitRefused;
  estimatePlanning(session->ws);
  std::cout << session->ws.planningResults.label36 << '\n';
  return kExitDone;
}

}  // namespace

void addPlanCommands(CLI::App& app) {
  auto o = std::make_shared<PlanOptions>();
  CLI::App* plan = app.add_subcommand("plan", "Plan a problem generatively and print the solution file");
  plan->add_option("DOMAIN", o->domain, "PDDL domain file")->required();
  plan->add_option("PROBLEM", o->problem, "PDDL problem file")->required();
  plan->add_option("-o,--output", o->output, "Write the solution file here instead of printing it");
  plan->add_flag("--goal-ordering,!--no-goal-ordering", o->goalOrdering,
                 "Ordering the predicates of the goal (default on)");
  plan->add_flag("--heuristic-final", o->heuristicFinal, "The heuristic considers all facts in the goal");
  plan->add_flag("--minh-bfs", o->minhBfs, "Choose the minimal heur.value in BFS search");
  plan->add_flag("--try-all-groups", o->tryAllGroups, "If one group of ordered goal fail, try another one");
  plan->add_flag("--cut-plan,!--no-cut-plan", o->cutPlan,
                 "Cut off the actions that make a loop in a plan (default on)");
  plan->add_option("--hash-key", o->hashKey, "Modulus of the visited-state table, 1 to 102 (default 101)");
  plan->add_option("--monitor", o->monitor, "Monitor level: traces to stderr")
      ->check(CLI::IsMember({"none", "minimal", "all", "heuristic"}));
  plan->add_flag("--stats", o->stats, "Print the statistics table to stderr");
  plan->add_flag("--report", o->report, "Print the run's result message to stderr");
  plan->add_option("--repeat", o->repeat, "Times to plan to measure the time: a number, or auto (default 1)")
      ->check([](const std::string& v) -> std::string {
        if (v == "auto") return {};
        std::optional<int> n = parseInt(v);
        return n && *n >= 1 ? std::string() : std::string("must be a whole number from 1, or auto");
      });
  plan->add_flag("--squire", o->squire, "Refine the plan with SQUIRE");
  plan->add_option("--max-depth", o->maxDepth, "SQUIRE's maximal depth (default 15)");
  plan->add_flag("--squire-monitor", o->squireMonitor, "Monitor the SQUIRE method on stderr");
  plan->add_flag("--strict", o->strict, "Answer No to \"Do you want to continue ?\" questions");
  plan->add_flag("--timings", o->timings, "Print one line of figures to stderr (for benchmarks)");
  plan->add_flag("--complete", o->completeSearch, "Complete search when the hill-climbing fails");
  plan->add_flag("--standard-grounding", o->standardGrounding, "Allow equal arguments");
  plan->add_flag("--no-capacity-limits", o->noCapacityLimits, "No capacity limits: memory bounds the tables");
  plan->callback([o] { exitCode = runPlan(*o); });

  auto e = std::make_shared<PlanOptions>();
  CLI::App* estimate = app.add_subcommand("estimate", "Print the estimated number of actions of a problem");
  estimate->add_option("DOMAIN", e->domain, "PDDL domain file")->required();
  estimate->add_option("PROBLEM", e->problem, "PDDL problem file")->required();
  estimate->add_flag("--strict", e->strict, "Answer No to \"Do you want to continue ?\" questions");
  estimate->add_flag("--standard-grounding", e->standardGrounding, "Allow equal arguments");
  estimate->add_flag("--no-capacity-limits", e->noCapacityLimits,
                     "No capacity limits: memory bounds the tables");
  estimate->callback([e] {
    exitCode = runEstimate(e->domain, e->problem, e->strict, e->standardGrounding, e->noCapacityLimits);
  });
}

}  // namespace quorvel::cli
