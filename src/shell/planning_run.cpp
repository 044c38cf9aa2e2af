#include "shell/planning_run.h"

#include <limits>
#include <string>
#include <vector>

#include "pddl/grounding.h"
#include "planner/solution_text.h"
#include "planner/squire.h"
#include "ports/text.h"
#include "shell/memory_report.h"
#include "shell/preprocess.h"
#include "shell/solution_save.h"
#include "shell/status_panel.h"

namespace quorvel {

namespace {

constexpr std::int64_t kDayMs = 24LL * 3600000LL;
constexpr std::int64_t kRepeatThresholdMs = 200;
constexpr std::size_t kDisplayLineWidth = 120;

std::string seconds(std::int64_t ms) { return formatDecimal(static_cast<double>(ms) / 1000.0); }

// Both captions the problem row shows when no problem is loaded name "no problem".
bool problemShown(const Workspace& ws) {
  return !equalsIgnoreCase(statusPanel(ws).problemRow.caption, kNoProblemLoaded);
}

// The problem a run or an estimate plans: the lines stored when the problem was loaded,
// none when no problem is shown -- except after "Create New Random States", whose
// states (in the memos) replace the problem's while its row reads "No Problem
// Loaded": planning nothing then would make the button useless.
void problemLines(const Workspace& ws, bool shown, std::vector<std::string>& initial,
                  std::vector<std::string>& goal) {
  if (ws.problem.randomStates && ws.problem.loaded()) {
    initial = ws.problem.initialMemo;
    goal = ws.problem.goalMemo;
  } else if (shown) {
    initial = ws.problem.data.initLines;
    goal = ws.problem.data.goalLines;
  } else {
    initial.clear();
    goal.clear();
  }
}

void prepareMonitors(Trace& trace, PlanningResults& r, MonitorLevel level) {
  if (level == MonitorLevel::Minimal) {
    trace.clearMinimal();
  } else {
    r.visualminVisible = false;
  }
  if (level == MonitorLevel::AllProcesses || level == MonitorLevel::OnlyHeuristic) trace.clearHist();
}

// Build graph and extract with reset only; the value and its label.
void showEstimate(PlanningResults& r, Planner& planner, const State& s, const Goal& goal,
                  MonitorLevel level) {
  planner.buildGraph(s, goal);
  r.estimate = planner.extractResetOnly(goal);
  r.estimatedActions = estimateText(r.estimate);
  if (level == MonitorLevel::AllProcesses || level == MonitorLevel::OnlyHeuristic) r.histShown = true;
}

// Preprocessing that a run or an estimate found pending, computed apart from the
// workspace (object propagation first, on a copy of the tables, when that is
// pending too), so that a cancelled command changes nothing.
struct PendingPreprocessing {
  bool ran = false;
  bool propagated = false;
  DomainModel tables;
  PreprocessResult result;
  std::int64_t durationMs = 0;
};

PendingPreprocessing preprocessPending(Workspace& ws) {
  PendingPreprocessing p;
  if (ws.grounding.preprocessDone) return p;
  p.ran = true;
  if (ws.preprocessingSign) ws.preprocessingSign(true);
  std::int64_t t0 = ws.ports.clock.msOfDay();
  if (ws.grounding.propagationPending) {
    p.propagated = true;
    p.tables = ws.grounding.tables;
    propagateObjects(p.tables, ws.ports.messages);
    // The tables are swapped in for the grounding and back, so that it reads them.
    std::swap(p.tables, ws.grounding.tables);
    p.result = computePreprocessing(ws);
    std::swap(p.tables, ws.grounding.tables);
  } else {
    p.result = computePreprocessing(ws);
  }
  p.durationMs = elapsedMs(t0, ws.ports.clock.msOfDay());
  if (p.result.status != PreprocessStatus::CapacityExceeded && ws.preprocessingSign)
    ws.preprocessingSign(false);
  return p;
}

// Puts pending preprocessing in place; false when it was abandoned.
bool applyPending(Workspace& ws, PendingPreprocessing& p) {
  if (!p.ran) return true;
  if (p.propagated) {
    ws.grounding.tables = std::move(p.tables);
    ws.grounding.propagationPending = false;
  }
  p.ran = false;
  return applyPreprocessing(ws, std::move(p.result));
}

void reportBadNumber(Messages& messages, const std::string& text, const char* field) {
  messages.show("\"" + text + "\" is not a valid number for \"" + field + "\": the run is abandoned");
}

// Plan text, verdict, display text and steps of a plan.
void describePlan(PlanningResults& r, Planner& planner, const TPlanList& plan, const State& checkState,
                  const Goal& goal) {
  r.planText = runPlanText(planner, plan);
  r.planOk = planner.planCheck(checkState, plan, goal);
  r.verdict = r.planOk ? " OK ! " : "solution is false !";
  std::string display;
  display.reserve(r.planText.size());
  for (std::size_t i = 0; i < r.planText.size(); ++i) {
    if (r.planText[i] == ';' && i + 1 < r.planText.size() && r.planText[i + 1] == ';') {
      display += ';';
      ++i;
    } else {
      display += r.planText[i];
    }
  }
  int semicolons = 0;
  for (char c : display)
    if (c == ';') ++semicolons;
  r.steps = semicolons - 1;
  r.displayText = breakDisplayText(std::move(display));
}

// Whether the ground tables do not follow "Ground only reachable actions" for this
// initial state: reachable grounding wanted and not done, done for other facts, or
// done and no longer wanted.
bool reachableGroundingStale(const Workspace& ws, const std::vector<std::string>& initial) {
  const GroundModel& g = ws.grounding.ground;
  if (g.reachableOnly != ws.settings.setup.reachableGrounding) return true;
  return g.reachableOnly && g.reachableFrom != initial;
}

// Which search found the plan, as the result fields and the report's "SEARCH: " line.
void describeSearch(PlanningResults& r, CompleteSearchOutcome outcome, CompleteSearchOutcome lazy,
                    const TPlanList& plan) {
  r.noPlanProved = false;
  if (lazy != CompleteSearchOutcome::NotRun && outcome == CompleteSearchOutcome::NotRun) {
    r.foundBy = plan.failed ? PlanFoundBy::Nothing : PlanFoundBy::LazyBestFirst;
    r.noPlanProved = plan.failed && lazy == CompleteSearchOutcome::Exhausted;
    r.searchLine = !plan.failed ? "SEARCH: lazy best-first search with helpful actions"
                   : r.noPlanProved
                       ? "SEARCH: lazy best-first search explored every reachable state: there is no plan"
                       : "SEARCH: lazy best-first search stopped before the end";
    return;
  }
  if (!plan.failed) {
    r.foundBy =
        outcome == CompleteSearchOutcome::Found ? PlanFoundBy::CompleteSearch : PlanFoundBy::HillClimbing;
    r.searchLine = r.foundBy == PlanFoundBy::CompleteSearch ? "SEARCH: complete best-first search"
                                                            : "SEARCH: hill-climbing";
    return;
  }
  r.foundBy = PlanFoundBy::Nothing;
  if (outcome == CompleteSearchOutcome::Exhausted) {
    r.noPlanProved = true;
    r.searchLine = "SEARCH: complete best-first search explored every reachable state: there is no plan";
  } else {
    r.searchLine = "SEARCH: complete best-first search stopped before the end";
  }
}

}  // namespace

std::int64_t elapsedMs(std::int64_t from, std::int64_t to) {
  std::int64_t d = to - from;
  return d < 0 ? d + kDayMs : d;
}

std::optional<int> readHashKey(const std::string& edit) {
  if (trim(edit).empty()) return 101;
  std::optional<int> v = parseInt(edit);
  if (!v || *v < 1 || *v > 102) return std::nullopt;
  return v;
}

std::optional<PlannerFlags> readPlanningSetup(const PlanningSetup& setup) {
  std::optional<int> key = readHashKey(setup.hashKey);
  if (!key) return std::nullopt;
  PlannerFlags f;
  f.goalOrdering = setup.goalOrdering;
  f.heuristicFinal = setup.heuristicFinal;
  f.minhBfs = setup.minhBfs;
  f.tryAllGroups = setup.tryAllGroups;
  f.cutPlan = setup.cutPlan;
  f.wiAsGoal = setup.adgFinalValueType == AdgFinalValueType::WiAsGoal;
  f.completeSearch = setup.completeSearch;
  f.search = setup.search;
  f.maxPlanLength = setup.noCapacityLimits ? std::numeric_limits<int>::max() : kMaxPlanLength;
  f.noCapacityLimits = setup.noCapacityLimits;
  f.hashKey = *key;
  return f;
}

std::string runHeaderText(const PlanningExecution& ex, bool hasFootprintCases) {
  std::string h = std::string("Planning Type: ") + planningTypeText(ex.type);
  if (ex.type != PlanningType::Generative) {
    if (ex.useFootprint && hasFootprintCases)
      h += " - Using Footprint cases";
    else
      h += " - Looking cases: " + ex.casesToConsider;
    h += " - Number of Ret cases: " + ex.retrievedCases;
    h += std::string(" - Similarity Rule: ") + similarityRuleText(ex.similarity);
  }
  if (ex.squireApply) h += " - Apply SQUIRE";
  return h;
}

Repetition repeatPlanning(Clock& clock, bool automatic, int times, const std::function<void()>& planOnce,
                          const std::function<void()>& monitorsOff) {
  Repetition rep;
  std::int64_t t0 = clock.msOfDay();
  auto plan = [&](int n) {
    for (int i = 0; i < n; ++i) planOnce();
  };
  if (automatic) {
    rep.runs = 1;
    plan(1);
    rep.totalMs = elapsedMs(t0, clock.msOfDay());
    monitorsOff();
    if (rep.totalMs < kRepeatThresholdMs) {
      rep.runs = 10;
      plan(9);
      rep.totalMs = elapsedMs(t0, clock.msOfDay());
      if (rep.totalMs < kRepeatThresholdMs) {
        rep.runs = 100;
        plan(90);
        rep.totalMs = elapsedMs(t0, clock.msOfDay());
      }
    }
  } else {
    rep.runs = times;
    for (int i = 0; i < times; ++i) {
      planOnce();
      if (i == 0) monitorsOff();
    }
    rep.totalMs = elapsedMs(t0, clock.msOfDay());
  }
  return rep;
}

std::string runPlanText(const Planner& planner, const TPlanList& plan) {
  if (plan.count() < 0) return "|failed";
  const int actions = planner.ground().actionCount();
  std::string text = ";";
  for (int a : plan.actions) {
    if (a >= 1 && a <= actions) text += planner.actionText(a);
    text += ';';
  }
  return text;
}

std::string breakDisplayText(std::string text) {
  for (std::size_t pos = kDisplayLineWidth; pos <= text.size(); pos += kDisplayLineWidth)
    text.insert(pos - 1, 1, '\r');
  return text;
}

std::string statisticsTable(const RunStats& findCases, const RunStats& completing,
                            const RunStats& generative) {
  std::string t = "STATISTICS\r\r                   Find CASES     Completing    Generative\r";
  auto row = [&](const char* label, int RunStats::*field) {
    t += label;
    t += std::to_string(findCases.*field);
    t += std::string(17, ' ');
    t += std::to_string(completing.*field);
    t += std::string(19, ' ');
    t += std::to_string(generative.*field);
    t += '\r';
  };
  row("Max profund >        ", &RunStats::maxProfund);
  row("Max layers   >         ", &RunStats::maxLayers);
  row("Num States   >       ", &RunStats::numStates);
  row("Relax Graph >        ", &RunStats::graphsBuilt);
  row("Relax Solut >          ", &RunStats::extractions);
  return t;
}

bool largeProblemOptions(const PlanningSetup& setup) {
  return setup.search != SearchVariant::HillClimbing || setup.reachableGrounding || setup.largeProblems;
}

std::string estimateText(int value) {
  return value < kNotDeterminedFrom ? std::to_string(value) : std::string("Not determined");
}

RunOutcome runPlanning(Workspace& ws, const RunHooks& hooks) {
  RunOutcome outcome;
  Messages& messages = ws.ports.messages;
  const PlanningExecution& ex = ws.settings.execution;
  const MonitorLevel level = ex.monitor;

  // Everything the run changes is staged here and put into the workspace by commit():
  // at the end, or when a refused setting abandons the run after the estimate. A
  // cancelled run returns before any commit.
  PlanningResults r;
  const bool shown = problemShown(ws);
  std::vector<std::string> initial, goalLines;
  problemLines(ws, shown, initial, goalLines);
  PendingPreprocessing pending;
  int hashKey = ws.settings.HashKey;
  bool planned = false;
  auto commit = [&] {
    ws.problem.initialMemo = initial;
    ws.problem.goalMemo = goalLines;
    if (!shown) ws.problem.testProblem = true;
    ws.settings.HashKey = hashKey;
    ws.currentInitial = initial;
    ws.currentGoal = goalLines;
    ws.results.planning = std::move(r);
    if (planned && ws.results.batchMode) {
      const PlanningResults& done = ws.results.planning;
      BatchResult& b = ws.results.batch;
      if (!done.caseBased) {
        b.generativeMs = done.averageTime;
        b.generativeSteps = done.steps;
      } else if (ws.settings.execution.showRetrievalTime) {
        b.retrievalMs = done.cbp.retrievalMs;
      } else {
        b.caseBasedMs = done.averageTime;
        b.caseBasedSteps = done.steps;
        b.caseUsed = done.cbp.caseNumber;
        b.casePosition = done.cbp.position;
      }
    }
  };
  auto abandon = [&] {
    // A refusal keeps what the run did up to there, as the panel already shows it.
    if (!applyPending(ws, pending)) return outcome;
    commit();
    return outcome;
  };
  const std::string problemName = shown ? statusPanel(ws).ProbName.caption : std::string(kTestProblem);

  // The Planning Setup into flags.
  std::optional<PlannerFlags> flags = readPlanningSetup(ws.settings.setup);
  if (!flags) {
    messages.show("The Hash Key \"" + ws.settings.setup.hashKey +
                  "\" is not accepted: it must be a whole number from 1 to 102");
    if (!shown) ws.problem.testProblem = true;
    ws.problem.initialMemo = initial;
    ws.problem.goalMemo = goalLines;
    return outcome;
  }
  flags->monitor = level;
  hashKey = flags->hashKey;

  // Planning type: the case-based types need a loaded case base with cases.
  const bool caseBased = ex.type != PlanningType::Generative;
  const CaseBase* caseBase = ws.caseBase.base.get();
  auto refuse = [&](const std::string& text) {
    messages.show(text);
    ws.problem.initialMemo = initial;
    ws.problem.goalMemo = goalLines;
    if (!shown) ws.problem.testProblem = true;
    ws.settings.HashKey = hashKey;
    return outcome;
  };
  // Cases are planned from other initial states than the one reachability followed.
  if (caseBased && ws.settings.setup.reachableGrounding)
    return refuse(
        "\"Ground only reachable actions\" keeps the actions of one initial state: it cannot go "
        "with case-based planning. Clear it, or choose \"Generative\" planning.");
  if (caseBased && (caseBase == nullptr || caseBase->count() <= 0))
    return refuse("No case base is loaded: \"" + std::string(planningTypeText(ex.type)) +
                  "\" needs a case base. Choose \"Generative\" planning.");
  // Without footprint cases "Use Footprint" and "Use Related Set" count as off.
  const bool hasFootprintCases = caseBased && !caseBase->FootprintCases.empty();
  const bool useFootprint = hasFootprintCases && ex.useFootprint;
  const bool useRelatedSet = useFootprint && ex.useRelatedSet;
  const bool showRetrievalTime = ex.showRetrievalTime;

  // Tables grounded under the other "Allow equal arguments" setting are grounded again,
  // and so are tables that keep only the actions reachable from another initial state.
  if (ws.grounding.preprocessDone &&
      ((shown && ws.grounding.ground.equalArguments != ws.settings.setup.standardGrounding) ||
       reachableGroundingStale(ws, initial)))
    ws.grounding.preprocessDone = false;

  // The case base's codes are those of the grounding it was read with.
  if (caseBased && !ws.grounding.preprocessDone)
    return refuse(
        "The problem is to be grounded again (a Planning Setup option changed) and the case base "
        "holds the codes of the old grounding: load the case base again to plan with it.");

  // Pending preprocessing.
  pending = preprocessPending(ws);
  if (pending.ran) {
    if (pending.result.status == PreprocessStatus::Cancelled) {
      outcome.cancelled = true;
      return outcome;
    }
    if (pending.result.status == PreprocessStatus::CapacityExceeded) {
      ws.problem.initialMemo = initial;
      ws.problem.goalMemo = goalLines;
      if (!shown) ws.problem.testProblem = true;
      ws.settings.HashKey = hashKey;
      applyPending(ws, pending);
      return outcome;
    }
    r.preprocessingTime = pending.durationMs;
    messages.show("Time for preprocessing  = " + std::to_string(pending.durationMs));
  }
  const DomainModel& tables = pending.propagated ? pending.tables : ws.grounding.tables;
  const GroundModel& ground = pending.ran ? pending.result.ground : ws.grounding.ground;

  Planner planner(tables, ground, ws.ports);
  planner.flags = *flags;
  planner.depth = DepthLimitedMode{};
  planner.stats = RunStats{};
  const GroundView view = planner.view();

  // The initial state for planning, for the plan check and for SQUIRE; the goal twice.
  State planState = stateFromTexts(view, initial, messages);
  State checkState = stateFromTexts(view, initial, messages);
  State squireState = stateFromTexts(view, initial, messages);
  Goal goal = goalFromTexts(view, goalLines, messages);
  Goal checkGoal = goalFromTexts(view, goalLines, messages);

  // Monitors and the estimate.
  prepareMonitors(ws.ports.trace, r, level);
  showEstimate(r, planner, planState, goal, level);

  // Times to repeat (and the SQUIRE depth, read before the plannings so that a bad
  // number does not cost a planning).
  std::optional<int> times = parseInt(ex.repeatTimes);
  if (!times) {
    reportBadNumber(messages, ex.repeatTimes, "Times to repeat");
    return abandon();
  }
  if (*times < 1 && !ex.repeatAutomatically && !showRetrievalTime) {
    messages.show("The planning must be repeated at least once: \"" + ex.repeatTimes + "\" is not accepted");
    return abandon();
  }
  CaseBasedOptions cbOptions;
  if (caseBased) {
    std::optional<int> k = parseInt(ex.retrievedCases);
    if (!k) {
      reportBadNumber(messages, ex.retrievedCases, "Num of Retrieved Cases");
      return abandon();
    }
    if (*k < 1) {
      messages.show("At least one case must be retrieved: \"" + ex.retrievedCases +
                    "\" is not accepted for \"Num of Retrieved Cases\"");
      return abandon();
    }
    std::optional<int> n = useFootprint ? std::optional<int>(0) : parseInt(ex.casesToConsider);
    if (!n || *n < 0) {
      reportBadNumber(messages, ex.casesToConsider, "Cases to consider in Searching");
      return abandon();
    }
    std::optional<int> repeats = showRetrievalTime ? parseInt(ex.retrievalTimes) : std::optional<int>(1);
    if (!repeats || *repeats < 1) {
      reportBadNumber(messages, ex.retrievalTimes, "Retrievals to time");
      return abandon();
    }
    cbOptions.rule = static_cast<RetrievalRule>(static_cast<int>(ex.similarity));
    cbOptions.fallback = ex.type == PlanningType::Quorvel || ex.type == PlanningType::Adaptive;
    cbOptions.k = std::min(*k, kMaxRetrieved);
    cbOptions.n = *n;
    cbOptions.useFootprint = useFootprint;
    cbOptions.useRelatedSet = useRelatedSet;
    cbOptions.retrievalRepeats = *repeats;
    cbOptions.threads = ws.caseBase.competenceThreads;
  }
  std::optional<int> maxDepth;
  if (ex.squireApply) {
    maxDepth = parseInt(ex.maxProfund);
    if (!maxDepth) {
      reportBadNumber(messages, ex.maxProfund, "Max Profund");
      return abandon();
    }
  }
  r.reportTail = "Generative planning";
  planner.stats = RunStats{};

  // The run header.
  r.runHeader = runHeaderText(ex, hasFootprintCases);

  // Plan, repeating to measure the time. The retrieval time is measured on one
  // planning. A cancelled planning ends the repetition.
  TPlanList plan = TPlanList::none();
  CaseBasedPlanResult cbp;
  const bool lazy = flags->search != SearchVariant::HillClimbing && !caseBased;
  auto planOnce = [&] {
    if (outcome.cancelled) return;
    if (caseBased) {
      cbp = ex.type == PlanningType::Adaptive
                ? AdaptivePlan(planner, *caseBase, initial, goalLines, cbOptions, ex.adaptive)
                : CaseBasedPlan(planner, *caseBase, initial, goalLines, cbOptions);
      plan = cbp.plan;
      if (cbp.cancelled || ws.ports.progress.cancelled()) outcome.cancelled = true;
      if (hooks.afterPlanning) hooks.afterPlanning();
      return;
    }
    planner.lazyOutcome = CompleteSearchOutcome::NotRun;
    if (lazy)
      plan = planner.lazyBestFirstFromTexts(initial, goalLines,
                                            flags->search == SearchVariant::ClimbingLazyBestFirst);
    else
      plan = flags->goalOrdering ? planner.planWithAgendaFromTexts(initial, goalLines)
                                 : planner.planFromTexts(initial, goalLines);
    planner.completeOutcome = CompleteSearchOutcome::NotRun;
    // The lazy search that saw every reachable state has proved that there is no plan.
    if (plan.failed && flags->completeSearch && !ws.ports.progress.cancelled() &&
        planner.lazyOutcome != CompleteSearchOutcome::Exhausted)
      plan = planner.completeSearchFromTexts(initial, goalLines);
    if (ws.ports.progress.cancelled()) outcome.cancelled = true;
    if (hooks.afterPlanning) hooks.afterPlanning();
  };
  const bool automatic = ex.repeatAutomatically && !showRetrievalTime;
  // The first planning draws the search's progress; the repetitions only measure.
  planner.searchTrace = &r.searchTrace;
  Repetition rep = repeatPlanning(ws.ports.clock, automatic, showRetrievalTime ? 1 : *times, planOnce, [&] {
    planner.flags.monitor = MonitorLevel::None;
    planner.searchTrace = nullptr;
  });
  planner.searchTrace = nullptr;
  planner.flags.monitor = level;
  if (outcome.cancelled) return outcome;

  // Average time and the repetition note.
  r.repetitions = rep.runs;
  r.totalTime = rep.totalMs;
  r.averageTime = roundHalfEven(static_cast<double>(rep.totalMs) / rep.runs);
  r.planningTime = std::to_string(r.averageTime);
  r.repetitionNote = rep.runs < 2 ? std::string()
                                  : " Test perfomed " + std::to_string(rep.runs) + " times(" +
                                        std::to_string(rep.totalMs) + " msecs)";

  // Plan text, verdict, display text, steps.
  describePlan(r, planner, plan, checkState, checkGoal);
  r.foundPlan = plan;
  r.lastPlan = plan;

  // The report.
  r.report = "PROBLEM: " + problemName + "\r" + "TIME: " + seconds(r.averageTime);
  if (showRetrievalTime) r.report += " (including the retrieval repetition)";
  if (rep.runs > 1)
    r.report += "  --> Test perfomed " + std::to_string(rep.runs) + " times (" + std::to_string(rep.totalMs) +
                " msecs)";
  if ((flags->completeSearch || lazy) && !caseBased) {
    describeSearch(r, planner.completeOutcome, planner.lazyOutcome, plan);
    r.completeExpanded = planner.completeExpanded;
    r.lazyEvaluated = planner.lazyEvaluated;
    r.report += "\r" + r.searchLine;
  }
  r.report += "\r#STEPS :" + std::to_string(r.steps) + "\r\rSOLUTION:\r" + r.displayText;
  r.lastTime = r.averageTime;
  if (caseBased) {
    r.caseBased = true;
    r.reportTail = cbp.report;
    r.cbp = cbp.cbp;
    r.retrievalList = cbp.retrieval.list.entries();
    r.relatedSets = cbp.retrieval.visitedRelatedCases;
    r.footprintCases = static_cast<int>(caseBase->FootprintCases.size());
    r.byFallback = cbp.byFallback;
    r.findCases = cbp.findCases;
    r.completing = cbp.completing;
    r.casesVisited =
        useFootprint ? r.relatedSets + r.footprintCases : parseInt(ex.casesToConsider).value_or(0);
  } else {
    r.casesVisited = parseInt(ex.casesToConsider).value_or(0);
  }
  r.message = r.report + "\r\r" + r.verdict + "\r\r\r" + r.reportTail;

  // The result: into BatchResult in batch mode, else a message to present.
  if (ws.results.batchMode)
    r.batchDisplayText = r.displayText;
  else
    outcome.boxes.push_back(r.message);

  // Statistics.
  r.stats = planner.stats;
  r.statisticsText = statisticsTable(r.findCases, r.completing, r.stats);
  if (caseBased)
    r.statisticsText += "\rNumber of Related Set = " + std::to_string(r.relatedSets) +
                        "\rTotal of visited cases = " + std::to_string(r.relatedSets + r.footprintCases) +
                        "\r";
  if (flags->completeSearch && !caseBased)
    r.statisticsText += r.searchLine + "\rBest-first   >       " + std::to_string(r.completeExpanded) + "\r";
  if (largeProblemOptions(ws.settings.setup) && !caseBased) {
    r.peakMemoryKb = peakMemoryKb();
    if (lazy) r.statisticsText += "Lazy best-first >    " + std::to_string(r.lazyEvaluated) + "\r";
    r.statisticsText += "Peak memory (KiB) >  " + std::to_string(r.peakMemoryKb) + "\r";
  }
  if (ex.showExecutionStatistic) outcome.boxes.push_back(r.statisticsText);

  // SQUIRE.
  if (ex.squireApply) {
    Trace& trace = ws.ports.trace;
    if (ex.squireMonitoring) {
      trace.minimal(std::to_string(plan.count()) + " - " + squirePlanText(planner, plan));
      trace.minimal(hProfileText(planner, plan, squireState));
    }
    std::int64_t s0 = ws.ports.clock.tickMs();
    TPlanList refined = squire(planner, plan, squireState, *maxDepth, ex.squireMonitoring);
    r.squireTime = ws.ports.clock.tickMs() - s0;
    if (r.squireTime < 0) r.squireTime = 0;
    r.squireApplied = true;
    r.squirePlan = refined;
    r.lastPlan = refined;
    r.lastTime = r.averageTime + r.squireTime;
    describePlan(r, planner, refined, checkState, checkGoal);
    r.squireMessage = "APPLYING THE SQUIRE METHOD....\r\rPROBLEM: " + problemName + "\r" +
                      "TIME: SQUIRE method: " + seconds(r.squireTime) + "\r" +
                      "           Total: " + seconds(r.squireTime + r.averageTime) + "\r" +
                      "#STEPS :" + std::to_string(r.steps) + "\r\rSOLUTION:\r" + r.displayText + "\r\r" +
                      r.verdict + "\r";
    if (!ws.results.batchMode) outcome.boxes.push_back(r.squireMessage);
    if (ex.squireMonitoring) {
      trace.minimal(std::to_string(refined.count()) + " - " + squirePlanText(planner, refined));
      trace.minimal(hProfileText(planner, refined, squireState));
      trace.minimal("------------------------------------");
      trace.minimal("Time: " + std::to_string(rep.totalMs));
    }
  }
  if (ws.ports.progress.cancelled()) {
    outcome.cancelled = true;
    return outcome;
  }
  r.lastPlanTexts = planActionTexts(ground, r.lastPlan);
  outcome.completed = true;
  outcome.offerSave = !ws.results.batchMode;

  // Panels.
  if (level == MonitorLevel::AllProcesses) r.histShown = true;
  r.visualminVisible = true;
  planned = true;
  if (!applyPending(ws, pending)) return RunOutcome{};
  commit();
  return outcome;
}

bool presentRun(Workspace& ws, const RunOutcome& outcome) {
  Messages& messages = ws.ports.messages;
  for (const auto& box : outcome.boxes) messages.show(box);
  if (!outcome.offerSave) return false;
  return askPending(messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return offerSolutionSave(ws, a, q);
  });
}

bool offerSolutionSave(Workspace& ws, std::optional<Answer> answer, std::optional<PendingQuestion>& pending) {
  if (!answer) {
    pending = PendingQuestion{kSaveQuestion, Question::YesNo};
    return false;
  }
  if (*answer != Answer::Yes) return false;
  prepareSolutionSave(ws);
  return true;
}

bool estimatePlanning(Workspace& ws) {
  const MonitorLevel level = ws.settings.execution.monitor;
  const bool shown = problemShown(ws);
  std::vector<std::string> initial, goalLines;
  problemLines(ws, shown, initial, goalLines);
  if (ws.grounding.preprocessDone &&
      ((shown && ws.grounding.ground.equalArguments != ws.settings.setup.standardGrounding) ||
       reachableGroundingStale(ws, initial)))
    ws.grounding.preprocessDone = false;
  // The estimate needs the ground tables of the problem shown.
  PendingPreprocessing pending = preprocessPending(ws);
  if (pending.ran && pending.result.status == PreprocessStatus::Cancelled) return false;
  ws.problem.initialMemo = initial;
  ws.problem.goalMemo = goalLines;
  if (!shown) ws.problem.testProblem = true;
  if (!applyPending(ws, pending)) return false;
  Planner planner(ws.grounding.tables, ws.grounding.ground, ws.ports);
  planner.flags.monitor = level;
  const GroundView view = planner.view();
  State s = stateFromTexts(view, initial, ws.ports.messages);
  Goal goal = goalFromTexts(view, goalLines, ws.ports.messages);
  PlanningResults& r = ws.results.planning;
  r.histShown = false;
  r.visualminVisible = true;
  prepareMonitors(ws.ports.trace, r, level);
  showEstimate(r, planner, s, goal, level);
  return true;
}

}  // namespace quorvel
