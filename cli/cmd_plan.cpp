// quorvel plan DOMAIN PROBLEM [options]: loads, preprocesses and plans the problem as
// "Run" does, with the planning type "Generative" or, given a case base, "Quorvel" or
// "only CBP", and prints the solution file.
// quorvel estimate DOMAIN PROBLEM: prints the estimate as the planning panel shows it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/plot_tool.h"
#include "cli/retrieval_options.h"
#include "cli/session.h"
#include "planner/solution_text.h"
#include "ports/text.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "shell/solution_save.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"

namespace quorvel::cli {

namespace {

struct PlanOptions {
  InputOptions input;
  std::string output;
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
  bool timings = false;
  bool completeSearch = false;
  std::string search = searchVariantName(SearchVariant::HillClimbing);
  bool searchGiven = false;  // --search named on the command line
  bool reachableGrounding = false;
  bool large = false;
  // Case-based planning.
  std::string type = "generative";
  std::string caseBase;
  RetrievalCli retrieval;
  std::string retrievalTimes;  // "Show Retrieval Time" with this many retrievals
  std::string plot;
  std::string plotSearch;
  AdaptiveOptions adaptive;  // --type adaptive
};

PlanningType planningType(const std::string& word) {
  if (word == "quorvel") return PlanningType::Quorvel;
  if (word == "cbp") return PlanningType::OnlyCbp;
  if (word == "adaptive") return PlanningType::Adaptive;
  return PlanningType::Generative;
}

MonitorLevel monitorLevel(const std::string& word) {
  if (word == "minimal") return MonitorLevel::Minimal;
  if (word == "all") return MonitorLevel::AllProcesses;
  if (word == "heuristic") return MonitorLevel::OnlyHeuristic;
  return MonitorLevel::None;
}

// The steps of the --timings line: -1 for a run without a plan, 0 when no plan was
// described (the run was refused).
std::string timingSteps(const PlanningResults& r) {
  if (r.steps) return std::to_string(*r.steps);
  return r.planText.empty() ? "0" : "-1";
}

// Writes one space-separated key=value line to stderr. The fields after result= depend on the
// options in force: squire_ms with --squire, a search= block shaped by the search variant and by
// --complete or --large, and peak_kb when the setup holds the large-problem options.
void printTimings(const Session& s, const PlanOptions& o, std::int64_t preprocessMs, const char* result) {
  const Workspace& ws = s.ws;
  const PlanningResults& r = ws.results.planning;
  std::cerr << "timings: facts=" << ws.grounding.ground.factCount()
            << " actions=" << ws.grounding.ground.actionCount() << " preprocess_ms=" << preprocessMs
            << " plan_ms=" << r.averageTime << " steps=" << timingSteps(r) << " nodes=" << r.stats.numStates
            << " graphs=" << r.stats.graphsBuilt << " extractions=" << r.stats.extractions
            << " result=" << result;
  if (o.squire) std::cerr << " squire_ms=" << r.squireTime;
  // Any variant other than hill-climbing counts as lazy here, so its lazy_evaluated count is
  // printed.
  const bool lazy = ws.settings.setup.search != SearchVariant::HillClimbing;
  // With --complete or --large and a lazy variant, both searches can report. For example, a plan
  // found by the best-first fallback prints search=best-first together with both counters.
  if ((o.completeSearch || o.large) && lazy)
    std::cerr << " search="
              << (r.foundBy == PlanFoundBy::LazyBestFirst    ? "lazy-best-first"
                  : r.foundBy == PlanFoundBy::CompleteSearch ? "best-first"
                  : r.noPlanProved                           ? "exhausted"
                                                             : "none")
              << " lazy_evaluated=" << r.lazyEvaluated << " best_first_nodes=" << r.completeExpanded;
  else if (lazy)
    std::cerr << " search="
              << (r.foundBy == PlanFoundBy::LazyBestFirst ? "lazy-best-first"
                  : r.noPlanProved                        ? "exhausted"
                                                          : "none")
              << " lazy_evaluated=" << r.lazyEvaluated;
  else if (o.completeSearch)
    std::cerr << " search="
              << (r.foundBy == PlanFoundBy::CompleteSearch ? "best-first"
                  : r.foundBy == PlanFoundBy::HillClimbing ? "hill-climbing"
                  : r.noPlanProved                         ? "exhausted"
                                                           : "none")
              << " best_first_nodes=" << r.completeExpanded;
  // This is keyed on the workspace setup, not on the --large flag, so it follows what
  // setLargeProblems put into the setup.
  if (largeProblemOptions(ws.settings.setup)) std::cerr << " peak_kb=" << r.peakMemoryKb;
  std::cerr << '\n';
}

// A regular file that can be opened for reading.
bool caseBaseFileOpens(const std::string& file) {
  // The error_code overload keeps is_regular_file from throwing on a path it cannot inspect; it
  // returns false instead.
  std::error_code ec;
  // Both tests must hold. A directory or a missing path fails the first test; a file that cannot
  // be opened for reading fails the second.
  return std::filesystem::is_regular_file(file, ec) && std::ifstream(file).good();
}

// Options that cannot go together, as the message to give; nothing when they can.
std::optional<std::string> optionClash(const PlanOptions& o, bool caseBased) {
  // --large fixes the search, so an explicit --search naming any other variant is refused. The
  // default, or an explicit large-problems variant, passes; searchGiven is what tells a typed
  // hill-climbing from the default.
  if (o.large && o.searchGiven && o.search != searchVariantName(kLargeProblemsSearch))
    return "--large plans with --search " + std::string(searchVariantName(kLargeProblemsSearch)) +
           ": it cannot go with --search " + o.search;
  // Generative runs accept every remaining combination.
  if (!caseBased) return std::nullopt;
  // Only the first clash found is reported, checked in this order: --large, then
  // --reachable-grounding, then any --search other than hill-climbing.
  const char* option = o.large                                                      ? "--large"
                       : o.reachableGrounding                                       ? "--reachable-grounding"
                       : o.search != searchVariantName(SearchVariant::HillClimbing) ? "--search"
                                                                                    : nullptr;
  if (!option) return std::nullopt;
  return std::string(option) + " is for generative planning: it cannot go with --type " + o.type +
         " (cases are completed by the hill-climbing, from initial states of their own)";
}

// The run's options from the flags. The grounding options are the workspace's setup,
// written before the problem was loaded; a case base, when given, is loaded.
PlanningOptions planningOptions(const Workspace& ws, const PlanOptions& o, int hashKey,
                                const std::optional<CheckedRetrieval>& retrieval) {
  // Combines the flags with the workspace setup, which runPlan wrote before loading, so the
  // planner and the grounded problem agree on search and capacity.
  PlanningOptions options;
  PlannerFlags& f = options.planner;
  f.goalOrdering = o.goalOrdering;
  f.heuristicFinal = o.heuristicFinal;
  f.minhBfs = o.minhBfs;
  f.tryAllGroups = o.tryAllGroups;
  f.cutPlan = o.cutPlan;
  // Wi-as-goal takes effect only when a checked retrieval exists, that is, only for case-based
  // types.
  f.wiAsGoal = retrieval && o.retrieval.wiAsGoal;
  // --large implies the complete search, as its help text lists --complete.
  f.completeSearch = o.completeSearch || o.large;
  f.search = ws.settings.setup.search;
  f.noCapacityLimits = ws.settings.setup.noCapacityLimits;
  // Without capacity limits the plan length is bounded only by the int range; otherwise
  // kMaxPlanLength applies.
  f.maxPlanLength = f.noCapacityLimits ? std::numeric_limits<int>::max() : kMaxPlanLength;
  f.hashKey = hashKey;
  f.monitor = monitorLevel(o.monitor);
  options.largeProblemOptions = largeProblemOptions(ws.settings.setup);

  options.type = planningType(o.type);
  options.adaptive = o.adaptive;
  options.statistics = o.stats;
  // "auto" selects automatic repetition. Any other text is parsed as a count, with 1 if parsing
  // fails; the CLI11 check on --repeat already demands a whole number from 1.
  options.repeat.automatic = o.repeat == "auto";
  if (!options.repeat.automatic) options.repeat.times = parseInt(o.repeat).value_or(1);
  if (retrieval) {
    const CaseBase* caseBase = ws.caseBase.base.get();
    CaseBasedOptions& cb = options.caseBased;
    cb.rule = retrieval->rule;
    // Only Quorvel and Adaptive set fallback. OnlyCbp leaves it false, matching the help text
    // "cases, then generative" for quorvel.
    cb.fallback = options.type == PlanningType::Quorvel || options.type == PlanningType::Adaptive;
    cb.k = retrieval->k;
    // Footprint retrieval needs three things: a loaded case base, at least one footprint case in
    // it, and --footprint on. A base without footprint cases turns it off silently.
    cb.useFootprint = caseBase != nullptr && !caseBase->FootprintCases.empty() && o.retrieval.footprint;
    cb.useRelatedSet = cb.useFootprint && o.retrieval.related;
    // Without --n, every case of the loaded base is considered.
    options.casesToConsider = retrieval->n.value_or(ws.caseBase.CaseCount);
    // With the footprint in use, cb.n is 0 and the count survives only in casesToConsider.
    cb.n = cb.useFootprint ? 0 : options.casesToConsider;
    cb.threads = ws.caseBase.competenceThreads;
    if (!o.retrievalTimes.empty()) {
      // One planning, its retrieval repeated.
      options.showRetrievalTime = true;
      // --retrieval-time overrides --repeat: there is a single planning, and its retrieval is what
      // repeats.
      options.repeat = RepeatOptions{false, 1};
      cb.retrievalRepeats = parseInt(trim(o.retrievalTimes)).value_or(1);
    }
  }
  options.squire = SquireOptions{o.squire, o.maxDepth, o.squireMonitor};
  // The header is derived from the options, so it must be computed after every field above is set.
  options.runHeader = runHeaderText(options);
  // The result goes to the workspace, not to message boxes; nothing is asked.
  options.quiet = true;
  // The cancel token comes from the progress port, so a cancellation there reaches the running
  // search.
  options.cancel = ws.ports.progress.cancelToken();
  return options;
}

// Checks option combinations before any file is read, then loads and preprocesses, reads the case
// base when needed, plans, reports, and prints or writes the solution. Exit codes: Usage for bad
// combinations, Refused for invalid values or failed steps, Cancelled, NoPlan, Internal when a
// found plan fails its check, and Done otherwise.
ExitCode runPlan(const PlanOptions& o) {
  const PlanningType type = planningType(o.type);
  const bool caseBased = type != PlanningType::Generative;
  std::optional<CheckedRetrieval> retrieval;
  if (caseBased) {
    if (o.caseBase.empty()) {
      std::cerr << "--type " << o.type << " plans from a case base: give it with --casebase CCB\n";
      return ExitCode::Usage;
    }
    // checkRetrievalOptions prints its own message before returning nothing.
    if (!(retrieval = checkRetrievalOptions(o.retrieval))) return ExitCode::Refused;
    if (!o.retrievalTimes.empty()) {
      // The text is trimmed, so " 3 " is accepted; 0, negatives and non-numbers are refused.
      const std::optional<int> n = parseInt(trim(o.retrievalTimes));
      if (!n || *n < 1) {
        std::cerr
            << "\"" << o.retrievalTimes
            << "\" is not a valid number of retrievals (--retrieval-time): a whole number from 1 is needed\n";
        return ExitCode::Refused;
      }
    }
  } else if (!o.caseBase.empty()) {
    // For a generative type, a given case base only draws a warning; planning goes on without it.
    std::cerr << "--casebase is used with --type quorvel or --type cbp only; planning generatively\n";
  }
  if (std::optional<std::string> clash = optionClash(o, caseBased)) {
    std::cerr << *clash << '\n';
    return ExitCode::Usage;
  }
  auto session = makeSession(o.input);
  Session& s = *session;
  Workspace& ws = s.ws;
  // The setup must be written before loading, because grounding reads it. An unmatched name would
  // give hill-climbing, but the CLI11 membership check already limits the names.
  ws.settings.setup.search = searchVariantFromName(o.search).value_or(SearchVariant::HillClimbing);
  ws.settings.setup.reachableGrounding = o.reachableGrounding;
  // setLargeProblems runs after the search is set; optionClash has already refused a conflicting
  // explicit --search.
  if (o.large) ws.settings.setup.setLargeProblems(true);
  LoadFigures figures;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem, &figures)) {
    // With --timings, a run that stops while loading still prints a line, carrying only
    // result=refused because no figures exist yet.
    if (o.timings) std::cerr << "timings: result=refused\n";
    return stopped(s);
  }
  const std::int64_t preprocessMs = figures.preprocessMs;
  // The thread count is set before loadCaseBase runs.
  if (caseBased) ws.caseBase.competenceThreads = o.retrieval.threads;
  // The clock spans both the skip decision and the case-base load; the result is printed as
  // reading-us on the Adaptive result line.
  const auto reading0 = std::chrono::steady_clock::now();
  // Adaptive planning reads only the cases (it never shows the competence model), and
  // none at all for a problem whose estimate says retrieval cannot pay: a file that
  // cannot be opened is still refused.
  const bool caseBaseUnread = type == PlanningType::Adaptive && o.adaptive.minEstimate > 0 &&
                              caseBaseFileOpens(o.caseBase) &&
                              retrievalCannotPay(o.adaptive, adaptiveEstimate(ws));
  // The third argument is true only for Adaptive. When caseBaseUnread holds, no load is attempted
  // at all.
  if (caseBased && !caseBaseUnread && !s.loadCaseBase(o.caseBase, nullptr, type == PlanningType::Adaptive)) {
    if (o.timings) std::cerr << "timings: result=refused\n";
    return stopped(s);
  }
  const auto readingUs =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - reading0)
          .count();

  // The hash key is parsed only after preprocessing, so a refused key still gets a full timings
  // line with the load figures.
  const std::optional<int> hashKey = readHashKey(o.hashKey);
  if (!hashKey) {
    s.messages.show(hashKeyRefusal(o.hashKey));
    if (o.timings) printTimings(s, o, preprocessMs, "refused");
    return ExitCode::Refused;
  }
  PlanningOptions options = planningOptions(ws, o, *hashKey, retrieval);
  // Set here because planningOptions does not see caseBaseUnread.
  options.caseBaseUnread = caseBaseUnread;
  RunOutcome outcome = runPlanning(ws, options);
  const PlanningResults& r = ws.results.planning;
  // Cancellation is checked before completion: a cancelled run writes nothing and prints no
  // timings line.
  if (outcome.cancelled) {
    std::cerr << "Cancelled: nothing was written\n";
    return ExitCode::Cancelled;
  }
  if (!outcome.completed) {
    if (o.timings) printTimings(s, o, preprocessMs, "refused");
    return ExitCode::Refused;
  }
  // In batch mode the run presents only its statistics; nothing is asked.
  for (const auto& box : outcome.boxes) s.messages.show(box);
  if (o.report) {
    std::cerr << terminalText(r.message) << '\n';
    if (r.squireApplied) std::cerr << terminalText(r.squireMessage) << '\n';
  }
  if (r.caseBased) {
    // When --report has already printed the result message, the case-based report tail is left
    // out.
    if (!o.report) std::cerr << terminalText(r.reportTail) << '\n';
    std::cerr << "CBP result: case " << r.cbp.caseNumber << " position " << r.cbp.position << " visited "
              << r.cbp.visited << " retrieval-ms " << r.cbp.retrievalMs << " adaptation-ms "
              << r.cbp.adaptationMs << '\n';
    if (type == PlanningType::Adaptive)
      std::cerr << "Adaptive result: way " << r.cbp.way << " retrieval-us " << r.cbp.retrievalUs
                << " adaptation-us " << r.cbp.adaptationUs << " given-up " << r.cbp.givenUp
                << " shortened-by " << r.cbp.shortenedBy << " find-graphs " << r.findCases.graphsBuilt
                << " completing-graphs " << r.completing.graphsBuilt << " reading-us " << readingUs
                << " estimate " << r.cbp.estimate << " best-value " << r.cbp.bestValue << '\n';
  }

  // Plots are drawn before the solution is emitted. A failed plot returns Refused, and no solution
  // is printed or written.
  if (!o.plot.empty() && !plotPlanProfile(ws, o.plot)) return ExitCode::Refused;
  if (!o.plotSearch.empty() && !plotSearchProgress(ws, o.plotSearch)) return ExitCode::Refused;
  if (o.output.empty()) {
    // The problem name is the status panel's caption, the same text the panel shows.
    for (const auto& line : solutionFileLines(r.runHeader, statusPanel(ws).ProbName.caption, r.lastTime,
                                              r.lastPlan.count(), r.lastPlanTexts))
      std::cout << line << '\n';
    std::cout.flush();
  } else {
    std::string error;
    // On failure writeSolution fills error, which goes into the message.
    if (!writeSolution(ws, o.output, error)) {
      s.messages.show("The solution could not be saved in " + o.output + ": " + error);
      if (o.timings) printTimings(s, o, preprocessMs, "refused");
      return ExitCode::Refused;
    }
  }

  // A negative plan count means no plan. A count of 0, an empty plan, still counts as found.
  const bool found = r.lastPlan.count() >= 0;
  // For example, a plan whose check fails gives check-failed here and exit code Internal below.
  const char* result = !found ? "no-plan" : r.planOk ? "solved" : "check-failed";
  if (o.timings) printTimings(s, o, preprocessMs, result);
  ExitCode code = ExitCode::Done;
  if (!found) {
    code = ExitCode::NoPlan;
  } else if (!r.planOk) {
    std::cerr << "The plan found does not reach the goal: solution is false !\n";
    code = ExitCode::Internal;
  }
  // Reached only after the solution was printed or written; every earlier return skips this call.
  s.leaveTablesToExit();
  return code;
}

// Loads and preprocesses the problem, then estimates it. Any failure, including a failed estimate,
// goes through stopped(s).
ExitCode runEstimate(const InputOptions& o) {
  auto session = makeSession(o);
  Session& s = *session;
  if (!s.loadAndPreprocess(o.domain, o.problem) || !estimatePlanning(s.ws)) return stopped(s);
  // Only the estimated number of actions goes to stdout.
  std::cout << s.ws.results.planning.estimatedActions << '\n';
  return ExitCode::Done;
}

// Defaults stated in the help texts come from AdaptiveOptions' own values, not from here. The
// shortlist is held to 0..100 by CLI11's Range, and the other numbers to non-negative values.
void addAdaptiveOptions(CLI::App& plan, AdaptiveOptions& a) {
  plan.add_option("--adaptive-min-estimate", a.minEstimate,
                  "Adaptive: below this estimate plan generatively at once, without reading the case base "
                  "(default 50; 0: always retrieve)")
      ->check(CLI::NonNegativeNumber);
  plan.add_option("--adaptive-budget", a.budgetPerStep,
                  "Adaptive: relaxed graphs a case completion may build per action of the estimate "
                  "(default 40; 0: no budget)")
      ->check(CLI::NonNegativeNumber);
  plan.add_flag("--adaptive-replay,!--no-adaptive-replay", a.replayPrefix,
                "Adaptive: when no case completes, keep the applicable prefix of the best case's plan "
                "(default on)");
  plan.add_option(
          "--adaptive-shortlist", a.shortlist,
          "Adaptive: SNN shortlists this many cases for ADG when the case base is larger (default 50, "
          "at most 100; 0: no shortlist)")
      ->check(CLI::Range(0, 100));
  plan.add_flag("--adaptive-shorten,!--no-adaptive-shorten", a.shorten,
                "Adaptive: remove the actions the goal does not need from the plan (default on)");
}

}  // namespace

// The options live in a shared_ptr captured by the callback, so they outlive this function. CLI11
// fills them while parsing, before the callback runs.
void addPlanCommand(CLI::App& app) {
  auto o = std::make_shared<PlanOptions>();
  CLI::App* plan = app.add_subcommand(
      "plan", "Plan a problem (generatively, or from a case base) and print the solution file");
  addInputFiles(*plan, o->input);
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
  // The check returns an empty string to accept a value, "auto" or a whole number from 1, and a
  // message otherwise.
  plan->add_option("--repeat", o->repeat, "Times to plan to measure the time: a number, or auto (default 1)")
      ->check([](const std::string& v) -> std::string {
        if (v == "auto") return {};
        std::optional<int> n = parseInt(v);
        return n && *n >= 1 ? std::string() : std::string("must be a whole number from 1, or auto");
      });
  plan->add_flag("--squire", o->squire, "Refine the plan with SQUIRE");
  plan->add_option("--max-depth", o->maxDepth, "SQUIRE's maximal depth (default 15)");
  plan->add_flag("--squire-monitor", o->squireMonitor, "Monitor the SQUIRE method on stderr");
  addStrictFlag(*plan, o->input);
  plan->add_flag("--timings", o->timings, "Print one line of figures to stderr (for benchmarks)");
  plan->add_flag("--complete", o->completeSearch, "Complete search when the hill-climbing fails");
  addStandardGroundingFlag(*plan, o->input);
  addCapacityFlag(*plan, o->input, CapacityScope::Tables);
  // The each() hook marks searchGiven whenever --search appears, even when it names hill-climbing.
  plan->add_option("--search", o->search,
                   "The search: hill-climbing (default: breadth-first escapes, the goal agenda), "
                   "lazy-gbfs-helpful (greedy best-first search, deferred evaluation, helpful actions "
                   "favoured; complete), climbing-lazy-gbfs (hill-climbing through the goal agenda whose "
                   "escapes are lazy best-first searches; at a dead end, lazy-gbfs-helpful), "
                   "enforced-hill-climbing (each step a breadth-first search, past 20,000 states a lazy one, "
                   "over every "
                   "action that inserts a subgoal of the relaxed plan's first level, to the first better "
                   "state; goal agenda by depth, ordered also by the landmarks from the start; at a dead "
                   "end, lazy-gbfs-helpful)")
      ->check(CLI::IsMember(searchVariantNames()))
      ->each([o](const std::string&) { o->searchGiven = true; });
  plan->add_flag("--reachable-grounding", o->reachableGrounding,
                 "Ground only the actions reachable from the initial state (ignoring deletes); with "
                 "--no-capacity-limits only the facts they, the initial state and the goal name");
  plan->add_flag("--large", o->large,
                 "Large problems: --search enforced-hill-climbing --reachable-grounding --standard-grounding "
                 "--no-capacity-limits --complete");
  plan->add_option("--type", o->type,
                   "Planning type: generative (default), quorvel (cases, then generative), cbp (only CBP), "
                   "adaptive (cases where they pay, shortened plans)")
      ->check(CLI::IsMember({"generative", "quorvel", "cbp", "adaptive"}));
  // For generative runs, --casebase is accepted but only warned about.
  plan->add_option("--casebase", o->caseBase, "Case-base file for --type quorvel, cbp or adaptive");
  addAdaptiveOptions(*plan, o->adaptive);
  addRetrievalOptions(*plan, o->retrieval, false);
  plan->add_option("--retrieval-time", o->retrievalTimes,
                   "Show Retrieval Time: one planning, its retrieval repeated N times and averaged");
  plan->add_option("--plot", o->plot,
                   "Draw the plan's h profile (before and after SQUIRE) into this .svg or .png file");
  plan->add_option("--plot-search", o->plotSearch,
                   "Draw the search's progress (best h against nodes expanded, breadth-first escapes "
                   "shaded) into this .svg or .png file");
  plan->callback([o] { runGuarded([&] { return runPlan(*o); }); });
}

void addEstimateCommand(CLI::App& app) {
  auto input = std::make_shared<InputOptions>();
  CLI::App* estimate = app.add_subcommand("estimate", "Print the estimated number of actions of a problem");
  addInputFiles(*estimate, *input);
  addInputFlags(*estimate, *input, CapacityScope::Tables);
  estimate->callback([input] { runGuarded([&] { return runEstimate(*input); }); });
}

}  // namespace quorvel::cli
