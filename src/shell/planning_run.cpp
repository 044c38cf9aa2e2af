#include "shell/planning_run.h"

#include <limits>
#include <string>
#include <vector>

#include "planner/solution_text.h"
#include "planner/squire.h"
#include "ports/text.h"
#include "shell/preprocess.h"
#include "shell/solution_save.h"

namespace quorvel {

namespace {

constexpr std::int64_t kDayMs = 24LL * 3600000LL;
constexpr std::int64_t kRepeatThresholdMs = 200;
constexpr std::size_t kDisplayLineWidth = 120;

std::string seconds(std::int64_t ms) { return formatDecimal(static_cast<double>(ms) / 1000.0); }

// Both captions the problem row shows when no problem is loaded name "no problem".
bool problemShown(const Workspace& ws) { return !equalsIgnoreCase(ws.problemRow.caption, kNoProblemLoaded); }

// Refills D0 and MF from the problem as loaded, or names the problem "Test problem".
void refillProblemMemos(Workspace& ws) {
  ws.D0.clear();
  ws.MF.clear();
  if (problemShown(ws)) {
    ws.D0 = ws.problem.initLines;
    ws.MF = ws.problem.goalLines;
  } else {
    ws.ProbName.caption = "Test problem";
  }
}

void prepareMonitors(Workspace& ws, MonitorLevel level) {
  PlanningResults& r = ws.planningResults;
  if (level == MonitorLevel::Minimal) {
    ws.ports.trace.clearMinimal();
  } else {
    r.visualminVisible = false;
  }
  if (level == MonitorLevel::AllProcesses || level == MonitorLevel::OnlyHeuristic) ws.ports.trace.clearHist();
}

// Build graph and extract with reset only; the value and its label.
void showEstimate(Workspace& ws, Planner& planner, const State& s, const Goal& goal, MonitorLevel level) {
  PlanningResults& r = ws.planningResults;
  planner.buildGraph(s, goal);
  r.estimate = planner.extractResetOnly(goal);
  r.label36 = estimateText(r.estimate);
  if (level == MonitorLevel::AllProcesses || level == MonitorLevel::OnlyHeuristic) r.histShown = true;
}

// Preprocesses when it is pending (object propagation first, when that is pending too).
// False when preprocessing abandoned the operation. The duration goes to *durationMs.
bool preprocessIfPending(Workspace& ws, std::int64_t* durationMs) {
  if (ws.PreprocessDone) return true;
  if (ws.PropagationPending) runObjectPropagation(ws);
  std::int64_t t0 = ws.ports.clock.msOfDay();
  bool ok = runPreprocessing(ws);
  if (durationMs) *durationMs = elapsedMs(t0, ws.ports.clock.msOfDay());
  return ok;
}

void reportBadNumber(Workspace& ws, const std::string& text, const char* field) {
  ws.ports.messages.show("\"" + text + "\" is not a valid number for \"" + field +
                         "\": the run is abandoned");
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

// Which search found the plan, as the result fields and the report's "SEARCH: " line.
void describeSearch(PlanningResults& r, CompleteSearchOutcome outcome, const TPlanList& plan) {
  r.noPlanProved = false;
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
  f.maxPlanLength = setup.noCapacityLimits ? std::numeric_limits<int>::max() : kMaxPlanLength;
  f.hashKey = *key;
  return f;
}

std::string runHeaderText(const PlanningExecution& ex) {
  std::string h = std::string("Planning Type: ") + planningTypeText(ex.type);
  if (ex.type != PlanningType::Generative) {
    if (ex.useFootprint)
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

std::string estimateText(int value) {
  return value < kNotDeterminedFrom ? std::to_string(value) : std::string("Not determined");
}

RunOutcome runPlanning(Workspace& ws, const RunHooks& hooks) {
  RunOutcome outcome;
  Messages& messages = ws.ports.messages;
  PlanningResults& r = ws.planningResults;
  const PlanningExecution& ex = ws.planningExecution;
  const MonitorLevel level = ex.monitor;

  // The monitor level; the problem memos from the problem as loaded.
  refillProblemMemos(ws);

  // The Planning Setup into flags.
  std::optional<PlannerFlags> flags = readPlanningSetup(ws.planningSetup);
  if (!flags) {
    messages.show("The Hash Key \"" + ws.planningSetup.hashKey +
                  "\" is not accepted: it must be a whole number from 1 to 102");
    return outcome;
  }
  flags->monitor = level;
  ws.HashKey = flags->hashKey;

  // Planning type: only generative planning is available without a case base.
  if (ex.type != PlanningType::Generative) {
    if (ws.CaseCount <= 0)
      messages.show("No case base is loaded: \"" + std::string(planningTypeText(ex.type)) +
                    "\" needs a case base. Choose \"Generative\" planning.");
    else
      messages.show("Case-based planning is not available: choose \"Generative\" planning.");
    return outcome;
  }
  // Without footprint cases "Use Footprint" counts as off; there are none yet.
  const bool useFootprint = false;
  const bool showRetrievalTime = ex.showRetrievalTime;

  // The problem into the fact text lists 6 and 16.
  r = PlanningResults{};
  ws.factLists[6] = ws.D0;
  ws.factLists[16] = ws.MF;

  // Tables grounded under the other "Allow equal arguments" setting are grounded again.
  if (ws.PreprocessDone && problemShown(ws) && ws.ground.equalArguments != ws.planningSetup.standardGrounding)
    ws.PreprocessDone = false;

  // Pending preprocessing.
  if (!ws.PreprocessDone) {
    std::int64_t d = 0;
    if (!preprocessIfPending(ws, &d)) return outcome;
    r.preprocessingTime = d;
    messages.show("Time for preprocessing  = " + std::to_string(d));
  }

  Planner planner(ws.domain, ws.ground, ws.ports);
  planner.flags = *flags;
  planner.depth = DepthLimitedMode{};
  planner.stats = RunStats{};
  const GroundView view = planner.view();

  // The initial state for planning, for the plan check and for SQUIRE; the goal twice.
  State planState = stateFromTexts(view, ws.D0, messages);
  State checkState = stateFromTexts(view, ws.D0, messages);
  State squireState = stateFromTexts(view, ws.D0, messages);
  Goal goal = goalFromTexts(view, ws.MF, messages);
  Goal checkGoal = goalFromTexts(view, ws.MF, messages);

  // Monitors and the estimate.
  prepareMonitors(ws, level);
  showEstimate(ws, planner, planState, goal, level);
  ws.factLists[6] = ws.D0;
  ws.factLists[16] = ws.MF;

  // Times to repeat (and the SQUIRE depth, read before the plannings so that a bad
  // number does not cost a planning).
  std::optional<int> times = parseInt(ex.repeatTimes);
  if (!times) {
    reportBadNumber(ws, ex.repeatTimes, "Times to repeat");
    return outcome;
  }
  if (*times < 1 && !ex.repeatAutomatically && !showRetrievalTime) {
    messages.show("The planning must be repeated at least once: \"" + ex.repeatTimes + "\" is not accepted");
    return outcome;
  }
  std::optional<int> maxDepth;
  if (ex.squireApply) {
    maxDepth = parseInt(ex.maxProfund);
    if (!maxDepth) {
      reportBadNumber(ws, ex.maxProfund, "Max Profund");
      return outcome;
    }
  }
  r.reportTail = "Generative planning";
  planner.stats = RunStats{};

  // The run header.
  r.runHeader = runHeaderText(ex);

  // Plan, repeating to measure the time. The retrieval time is measured on one
  // planning.
  TPlanList plan = TPlanList::none();
  auto planOnce = [&] {
    plan = flags->goalOrdering ? planner.planWithAgendaFromTexts(ws.factLists[6], ws.factLists[16])
                               : planner.planFromTexts(ws.factLists[6], ws.factLists[16]);
    planner.completeOutcome = CompleteSearchOutcome::NotRun;
    if (plan.failed && flags->completeSearch)
      plan = planner.completeSearchFromTexts(ws.factLists[6], ws.factLists[16]);
    if (hooks.afterPlanning) hooks.afterPlanning();
  };
  const bool automatic = ex.repeatAutomatically && !showRetrievalTime;
  Repetition rep = repeatPlanning(ws.ports.clock, automatic, showRetrievalTime ? 1 : *times, planOnce,
                                  [&] { planner.flags.monitor = MonitorLevel::None; });
  planner.flags.monitor = level;

  // Average time and the repetition note.
  r.repetitions = rep.runs;
  r.totalTime = rep.totalMs;
  r.averageTime = roundHalfEven(static_cast<double>(rep.totalMs) / rep.runs);
  r.label40 = std::to_string(r.averageTime);
  r.label7 = rep.runs < 2 ? std::string()
                          : " Test perfomed " + std::to_string(rep.runs) + " times(" +
                                std::to_string(rep.totalMs) + " msecs)";

  // Plan text, verdict, display text, steps.
  describePlan(r, planner, plan, checkState, checkGoal);
  r.foundPlan = plan;
  r.lastPlan = plan;

  // The report.
  r.report = "PROBLEM: " + ws.ProbName.caption + "\r" + "TIME: " + seconds(r.averageTime);
  if (showRetrievalTime) r.report += " (including the retrieval repetition)";
  if (rep.runs > 1)
    r.report += "  --> Test perfomed " + std::to_string(rep.runs) + " times (" + std::to_string(rep.totalMs) +
                " msecs)";
  if (flags->completeSearch) {
    describeSearch(r, planner.completeOutcome, plan);
    r.completeExpanded = planner.completeExpanded;
    r.report += "\r" + r.searchLine;
  }
  r.report += "\r#STEPS :" + std::to_string(r.steps) + "\r\rSOLUTION:\r" + r.displayText;
  r.lastTime = r.averageTime;
  r.casesVisited = useFootprint ? 0 : parseInt(ex.casesToConsider).value_or(0);
  r.message = r.report + "\r\r" + r.verdict + "\r\r\r" + r.reportTail;

  // The result: into BatchResult in batch mode, else one message.
  if (ws.batchMode) {
    r.batchDisplayText = r.displayText;
    ws.batchResult.set(1, seconds(r.averageTime));
    ws.batchResult.set(2, std::to_string(r.steps));
  } else {
    messages.show(r.message);
  }

  // Statistics.
  r.stats = planner.stats;
  r.statisticsText = statisticsTable(RunStats{}, RunStats{}, r.stats);
  if (flags->completeSearch)
    r.statisticsText += r.searchLine + "\rBest-first   >       " + std::to_string(r.completeExpanded) + "\r";
  if (ex.showExecutionStatistic) messages.show(r.statisticsText);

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
    r.squireMessage = "APPLYING THE SQUIRE METHOD....\r\rPROBLEM: " + ws.ProbName.caption + "\r" +
                      "TIME: SQUIRE method: " + seconds(r.squireTime) + "\r" +
                      "           Total: " + seconds(r.squireTime + r.averageTime) + "\r" +
                      "#STEPS :" + std::to_string(r.steps) + "\r\rSOLUTION:\r" + r.displayText + "\r\r" +
                      r.verdict + "\r";
    if (!ws.batchMode) messages.show(r.squireMessage);
    if (ex.squireMonitoring) {
      trace.minimal(std::to_string(refined.count()) + " - " + squirePlanText(planner, refined));
      trace.minimal(hProfileText(planner, refined, squireState));
      trace.minimal("------------------------------------");
      trace.minimal("Time: " + std::to_string(rep.totalMs));
    }
  }
  r.lastPlanTexts = planActionTexts(ws.ground, r.lastPlan);
  outcome.completed = true;

  // Offer to save.
  if (!ws.batchMode &&
      messages.ask("Would you like to save this solution ?", Question::YesNo) == Answer::Yes) {
    prepareSolutionSave(ws);
    outcome.saveWanted = true;
  }

  // Panels.
  if (level == MonitorLevel::AllProcesses) r.histShown = true;
  r.visualminVisible = true;
  return outcome;
}

void estimatePlanning(Workspace& ws) {
  const MonitorLevel level = ws.planningExecution.monitor;
  refillProblemMemos(ws);
  if (ws.PreprocessDone && problemShown(ws) && ws.ground.equalArguments != ws.planningSetup.standardGrounding)
    ws.PreprocessDone = false;
  // The estimate needs the ground tables of the problem shown.
  if (!preprocessIfPending(ws, nullptr)) return;
  Planner planner(ws.domain, ws.ground, ws.ports);
  planner.flags.monitor = level;
  const GroundView view = planner.view();
  State s = stateFromTexts(view, ws.D0, ws.ports.messages);
  Goal goal = goalFromTexts(view, ws.MF, ws.ports.messages);
  PlanningResults& r = ws.planningResults;
  r.histShown = false;
  r.visualminVisible = true;
  prepareMonitors(ws, level);
  showEstimate(ws, planner, s, goal, level);
}

}  // namespace quorvel
