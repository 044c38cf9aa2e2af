#include "shell/planning_run.h"

#include <optional>
#include <string>
#include <vector>

#include "pddl/grounding.h"
#include "planner/solution_text.h"
#include "planner/squire.h"
#include "ports/forwarding_progress.h"
#include "ports/silent_messages.h"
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
  // "|failed" has no semicolon: there is no plan.
  r.steps = semicolons > 0 ? std::optional<int>(semicolons - 1) : std::nullopt;
  r.displayText = breakDisplayText(std::move(display));
}

// Whether the ground tables do not follow "Ground only reachable actions" for this
// problem: reachable grounding wanted and not done, done for another initial state or
// goal (the goal's facts may be missing), or done and no longer wanted.
bool reachableGroundingStale(const Workspace& ws, const std::vector<std::string>& initial,
                             const std::vector<std::string>& goal) {
  const GroundModel& g = ws.grounding.ground;
  if (g.reachableOnly != ws.settings.setup.reachableGrounding) return true;
  return g.reachableOnly && (g.reachableFrom != initial || g.reachableGoal != goal);
}

// Which search found the plan, as the result fields and the report's "SEARCH: " line.
void describeSearch(PlanningResults& r, CompleteSearchOutcome outcome, CompleteSearchOutcome lazy,
                    SearchVariant lazyFoundWith, const TPlanList& plan) {
  r.noPlanProved = false;
  if (lazy != CompleteSearchOutcome::NotRun && outcome == CompleteSearchOutcome::NotRun) {
    r.foundBy = plan.failed ? PlanFoundBy::Nothing : PlanFoundBy::LazyBestFirst;
    r.noPlanProved = plan.failed && lazy == CompleteSearchOutcome::Exhausted;
    const char* found = lazyFoundWith == SearchVariant::EnforcedHillClimbing
                            ? "SEARCH: enforced hill-climbing"
                        : lazyFoundWith == SearchVariant::ClimbingLazyBestFirst
                            ? "SEARCH: hill-climbing with lazy best-first escapes"
                            : "SEARCH: lazy best-first search with helpful actions";
    r.searchLine = !plan.failed ? found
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

namespace {

// One run: what it reads and what it stages. Everything the run changes is staged
// in `results` (and `pending`) and put into the workspace by commit(): at the end,
// or when a refused number abandons the run after the estimate. A cancelled run
// returns before any commit.
class PlanningRun {
 public:
  PlanningRun(Workspace& ws, const PlanningOptions& options, const RunHooks& hooks)
      : ws_(ws),
        o_(options),
        hooks_(hooks),
        progress_(ws.ports.progress, options.cancel),
        ports_{ws.ports.messages, ws.ports.trace, progress_, ws.ports.clock, ws.ports.random},
        shown_(problemShown(ws)),
        caseBased_(options.type != PlanningType::Generative),
        caseBase_(ws.caseBase.base.get()) {
    problemLines(ws, shown_, initial_, goal_);
    problemName_ = shown_ ? statusPanel(ws).ProbName.caption : std::string(kTestProblem);
  }

  RunOutcome run(const std::optional<std::string>& numberRefusal);

 private:
  std::optional<std::string> refusalBeforePlanning();
  bool preprocess();
  TPlanList planWithRepetition(Planner& planner, CaseBasedPlanResult& cbp, Repetition& rep);
  void report(Planner& planner, const TPlanList& plan, const CaseBasedPlanResult& cbp, const Repetition& rep,
              const State& checkState, const Goal& checkGoal);
  void statistics(const Planner& planner);
  void refineWithSquire(Planner& planner, const TPlanList& plan, const State& squireState,
                        const State& checkState, const Goal& checkGoal, std::int64_t totalMs);
  void keepProblem();
  void commit();
  RunOutcome abandon();
  bool lazySearch() const { return o_.planner.search != SearchVariant::HillClimbing && !caseBased_; }
  bool unreadCaseBase() const { return o_.type == PlanningType::Adaptive && o_.caseBaseUnread; }

  Workspace& ws_;
  const PlanningOptions& o_;
  const RunHooks& hooks_;
  // The gauge and label of the workspace's port, the cancellation of the options' token.
  ForwardingProgress progress_;
  Ports ports_;
  const bool shown_;
  const bool caseBased_;
  const CaseBase* caseBase_;
  std::vector<std::string> initial_, goal_;
  std::string problemName_;
  RunOutcome outcome_;
  PlanningResults r_;
  PendingPreprocessing pending_;
  int hashKey_ = 0;
  bool planned_ = false;
};

// The problem planned becomes the memos' (and a test problem when none is shown).
void PlanningRun::keepProblem() {
  ws_.problem.initialMemo = initial_;
  ws_.problem.goalMemo = goal_;
  if (!shown_) ws_.problem.testProblem = true;
  ws_.settings.HashKey = hashKey_;
}

void PlanningRun::commit() {
  keepProblem();
  ws_.currentInitial = initial_;
  ws_.currentGoal = goal_;
  ws_.results.planning = std::move(r_);
  if (planned_ && o_.quiet) fillBatchResult(ws_.results.planning, o_.showRetrievalTime, ws_.results.batch);
}

// A refusal keeps what the run did up to there, as the panel already shows it.
RunOutcome PlanningRun::abandon() {
  if (!applyPending(ws_, pending_)) return outcome_;
  commit();
  return outcome_;
}

// The settings that cannot plan the problem with the workspace as it is.
std::optional<std::string> PlanningRun::refusalBeforePlanning() {
  const PlanningSetup& setup = ws_.settings.setup;
  // Cases are planned from other initial states than the one reachability followed.
  if (caseBased_ && setup.reachableGrounding)
    return "\"Ground only reachable actions\" keeps the actions of one initial state: it cannot go "
           "with case-based planning. Clear it, or choose \"Generative\" planning.";
  if (caseBased_ && !unreadCaseBase() && (caseBase_ == nullptr || caseBase_->count() <= 0))
    return "No case base is loaded: \"" + std::string(planningTypeText(o_.type)) +
           "\" needs a case base. Choose \"Generative\" planning.";
  // Tables grounded under the other "Allow equal arguments" setting are grounded again,
  // and so are tables that keep only the actions reachable from another initial state.
  if (ws_.grounding.preprocessDone &&
      ((shown_ && ws_.grounding.ground.equalArguments != setup.standardGrounding) ||
       reachableGroundingStale(ws_, initial_, goal_)))
    ws_.grounding.preprocessDone = false;
  // The case base's codes are those of the grounding it was read with.
  if (caseBased_ && !ws_.grounding.preprocessDone)
    return "The problem is to be grounded again (a Planning Setup option changed) and the case base "
           "holds the codes of the old grounding: load the case base again to plan with it.";
  return std::nullopt;
}

// Pending preprocessing, timed; false when it was cancelled or refused (the refusal
// is put in place, as the panel shows it).
bool PlanningRun::preprocess() {
  pending_ = preprocessPending(ws_);
  if (!pending_.ran) return true;
  if (pending_.result.status == PreprocessStatus::Cancelled) {
    outcome_.cancelled = true;
    return false;
  }
  if (pending_.result.status == PreprocessStatus::CapacityExceeded) {
    keepProblem();
    applyPending(ws_, pending_);
    return false;
  }
  r_.preprocessingTime = pending_.durationMs;
  ws_.ports.messages.show("Time for preprocessing  = " + std::to_string(pending_.durationMs));
  return true;
}

// Plans, repeating to measure the time. The retrieval time is measured on one
// planning. A cancelled planning ends the repetition.
TPlanList PlanningRun::planWithRepetition(Planner& planner, CaseBasedPlanResult& cbp, Repetition& rep) {
  TPlanList plan = TPlanList::none();
  const PlannerFlags& flags = o_.planner;
  const bool lazy = lazySearch();
  auto planOnce = [&] {
    if (outcome_.cancelled) return;
    if (caseBased_) {
      static const CaseBase kNoCases;
      const CaseBase& cases = caseBase_ != nullptr && !unreadCaseBase() ? *caseBase_ : kNoCases;
      cbp = o_.type == PlanningType::Adaptive
                ? AdaptivePlan(planner, cases, initial_, goal_, o_.caseBased, o_.adaptive)
                : CaseBasedPlan(planner, cases, initial_, goal_, o_.caseBased);
      plan = cbp.plan;
      if (cbp.cancelled || progress_.cancelled()) outcome_.cancelled = true;
      if (hooks_.afterPlanning) hooks_.afterPlanning();
      return;
    }
    planner.lazyOutcome = CompleteSearchOutcome::NotRun;
    if (lazy)
      plan = planner.lazyBestFirstFromTexts(initial_, goal_, flags.search);
    else
      plan = flags.goalOrdering ? planner.planWithAgendaFromTexts(initial_, goal_)
                                : planner.planFromTexts(initial_, goal_);
    planner.completeOutcome = CompleteSearchOutcome::NotRun;
    // The lazy search that saw every reachable state has proved that there is no plan.
    if (plan.failed && flags.completeSearch && !progress_.cancelled() &&
        planner.lazyOutcome != CompleteSearchOutcome::Exhausted)
      plan = planner.completeSearchFromTexts(initial_, goal_);
    if (progress_.cancelled()) outcome_.cancelled = true;
    if (hooks_.afterPlanning) hooks_.afterPlanning();
  };
  // The first planning draws the search's progress; the repetitions only measure.
  planner.searchTrace = &r_.searchTrace;
  rep = repeatPlanning(ws_.ports.clock, o_.repeat.automatic, o_.repeat.times, planOnce, [&] {
    planner.flags.monitor = MonitorLevel::None;
    planner.searchTrace = nullptr;
  });
  planner.searchTrace = nullptr;
  planner.flags.monitor = flags.monitor;
  return plan;
}

// Times, plan text, verdict, the report and the result message.
void PlanningRun::report(Planner& planner, const TPlanList& plan, const CaseBasedPlanResult& cbp,
                         const Repetition& rep, const State& checkState, const Goal& checkGoal) {
  PlanningResults& r = r_;
  r.repetitions = rep.runs;
  r.totalTime = rep.totalMs;
  r.averageTime = roundHalfEven(static_cast<double>(rep.totalMs) / rep.runs);
  r.planningTime = std::to_string(r.averageTime);
  r.repetitionNote = rep.runs < 2 ? std::string()
                                  : " Test perfomed " + std::to_string(rep.runs) + " times(" +
                                        std::to_string(rep.totalMs) + " msecs)";
  describePlan(r, planner, plan, checkState, checkGoal);
  r.foundPlan = plan;
  r.lastPlan = plan;

  r.report = "PROBLEM: " + problemName_ + "\r" + "TIME: " + seconds(r.averageTime);
  if (o_.showRetrievalTime) r.report += " (including the retrieval repetition)";
  if (rep.runs > 1)
    r.report += "  --> Test perfomed " + std::to_string(rep.runs) + " times (" + std::to_string(rep.totalMs) +
                " msecs)";
  if ((o_.planner.completeSearch || lazySearch()) && !caseBased_) {
    describeSearch(r, planner.completeOutcome, planner.lazyOutcome, planner.lazyFoundWith, plan);
    r.completeExpanded = planner.completeExpanded;
    r.lazyEvaluated = planner.lazyEvaluated;
    r.report += "\r" + r.searchLine;
  }
  r.report += "\r#STEPS :" + stepsText(r.steps) + "\r\rSOLUTION:\r" + r.displayText;
  r.lastTime = r.averageTime;
  if (caseBased_) {
    r.caseBased = true;
    r.reportTail = cbp.report;
    r.cbp = cbp.cbp;
    r.retrievalList = cbp.retrieval.list.entries();
    r.relatedSets = cbp.retrieval.visitedRelatedCases;
    r.footprintCases =
        caseBase_ != nullptr && !unreadCaseBase() ? static_cast<int>(caseBase_->FootprintCases.size()) : 0;
    r.byFallback = cbp.byFallback;
    r.findCases = cbp.findCases;
    r.completing = cbp.completing;
    r.casesVisited = o_.caseBased.useFootprint ? r.relatedSets + r.footprintCases : o_.casesToConsider;
  } else {
    r.casesVisited = o_.casesToConsider;
  }
  r.message = r.report + "\r\r" + r.verdict + "\r\r\r" + r.reportTail;
  if (o_.quiet)
    r.batchDisplayText = r.displayText;
  else
    outcome_.boxes.push_back(r.message);
}

void PlanningRun::statistics(const Planner& planner) {
  PlanningResults& r = r_;
  r.stats = planner.stats;
  r.statisticsText = statisticsTable(r.findCases, r.completing, r.stats);
  if (caseBased_)
    r.statisticsText += "\rNumber of Related Set = " + std::to_string(r.relatedSets) +
                        "\rTotal of visited cases = " + std::to_string(r.relatedSets + r.footprintCases) +
                        "\r";
  if (o_.planner.completeSearch && !caseBased_)
    r.statisticsText += r.searchLine + "\rBest-first   >       " + std::to_string(r.completeExpanded) + "\r";
  if (o_.largeProblemOptions && !caseBased_) {
    r.peakMemoryKb = peakMemoryKb();
    if (lazySearch()) r.statisticsText += "Lazy best-first >    " + std::to_string(r.lazyEvaluated) + "\r";
    r.statisticsText += "Peak memory (KiB) >  " + std::to_string(r.peakMemoryKb) + "\r";
  }
  if (o_.statistics) outcome_.boxes.push_back(r.statisticsText);
}

void PlanningRun::refineWithSquire(Planner& planner, const TPlanList& plan, const State& squireState,
                                   const State& checkState, const Goal& checkGoal, std::int64_t totalMs) {
  PlanningResults& r = r_;
  Trace& trace = ws_.ports.trace;
  const bool monitoring = o_.squire.monitoring;
  if (monitoring) {
    trace.minimal(std::to_string(plan.count()) + " - " + squirePlanText(planner, plan));
    trace.minimal(hProfileText(planner, plan, squireState));
  }
  std::int64_t s0 = ws_.ports.clock.tickMs();
  TPlanList refined = squire(planner, plan, squireState, o_.squire.maxDepth, monitoring);
  r.squireTime = ws_.ports.clock.tickMs() - s0;
  if (r.squireTime < 0) r.squireTime = 0;
  r.squireApplied = true;
  r.squirePlan = refined;
  r.lastPlan = refined;
  r.lastTime = r.averageTime + r.squireTime;
  describePlan(r, planner, refined, checkState, checkGoal);
  r.squireMessage = "APPLYING THE SQUIRE METHOD....\r\rPROBLEM: " + problemName_ + "\r" +
                    "TIME: SQUIRE method: " + seconds(r.squireTime) + "\r" +
                    "           Total: " + seconds(r.squireTime + r.averageTime) + "\r" +
                    "#STEPS :" + stepsText(r.steps) + "\r\rSOLUTION:\r" + r.displayText + "\r\r" + r.verdict +
                    "\r";
  if (!o_.quiet) outcome_.boxes.push_back(r.squireMessage);
  if (monitoring) {
    trace.minimal(std::to_string(refined.count()) + " - " + squirePlanText(planner, refined));
    trace.minimal(hProfileText(planner, refined, squireState));
    trace.minimal("------------------------------------");
    trace.minimal("Time: " + std::to_string(totalMs));
  }
}

RunOutcome PlanningRun::run(const std::optional<std::string>& numberRefusal) {
  Messages& messages = ws_.ports.messages;
  const MonitorLevel level = o_.planner.monitor;
  hashKey_ = o_.planner.hashKey;
  if (std::optional<std::string> refusal = refusalBeforePlanning()) {
    messages.show(*refusal);
    keepProblem();
    return outcome_;
  }
  if (!preprocess()) return outcome_;
  const DomainModel& tables = pending_.propagated ? pending_.tables : ws_.grounding.tables;
  const GroundModel& ground = pending_.ran ? pending_.result.ground : ws_.grounding.ground;

  Planner planner(tables, ground, ports_);
  planner.flags = o_.planner;
  planner.depth = DepthLimitedMode{};
  planner.stats = RunStats{};
  const GroundView view = planner.view();

  // The initial state for planning, for the plan check and for SQUIRE; the goal twice.
  State planState = stateFromTexts(view, initial_, messages);
  State checkState = stateFromTexts(view, initial_, messages);
  State squireState = stateFromTexts(view, initial_, messages);
  Goal goal = goalFromTexts(view, goal_, messages);
  Goal checkGoal = goalFromTexts(view, goal_, messages);

  prepareMonitors(ws_.ports.trace, r_, level);
  showEstimate(r_, planner, planState, goal, level);
  // A number refused is reported before the plannings, so that it costs none.
  if (numberRefusal) {
    messages.show(*numberRefusal);
    return abandon();
  }
  r_.reportTail = "Generative planning";
  planner.stats = RunStats{};
  r_.runHeader = o_.runHeader;

  CaseBasedPlanResult cbp;
  Repetition rep;
  const TPlanList plan = planWithRepetition(planner, cbp, rep);
  if (outcome_.cancelled) return outcome_;
  report(planner, plan, cbp, rep, checkState, checkGoal);
  statistics(planner);
  if (o_.squire.apply) refineWithSquire(planner, plan, squireState, checkState, checkGoal, rep.totalMs);
  if (progress_.cancelled()) {
    outcome_.cancelled = true;
    return outcome_;
  }
  r_.lastPlanTexts = planActionTexts(ground, r_.lastPlan);
  outcome_.completed = true;
  outcome_.offerSave = !o_.quiet;

  // Panels.
  if (level == MonitorLevel::AllProcesses) r_.histShown = true;
  r_.visualminVisible = true;
  planned_ = true;
  if (!applyPending(ws_, pending_)) return RunOutcome{};
  commit();
  return outcome_;
}

}  // namespace

void fillBatchResult(const PlanningResults& done, bool showRetrievalTime, BatchResult& b) {
  // A run without a plan gives -1 steps, as the batch files have always shown it.
  if (!done.caseBased) {
    b.generativeMs = done.averageTime;
    b.generativeSteps = done.steps.value_or(-1);
  } else if (showRetrievalTime) {
    b.retrievalMs = done.cbp.retrievalMs;
  } else {
    b.caseBasedMs = done.averageTime;
    b.caseBasedSteps = done.steps.value_or(-1);
    b.caseUsed = done.cbp.caseNumber;
    b.casePosition = done.cbp.position;
  }
}

PanelOptions readPanelOptions(const Workspace& ws) {
  const CaseBase* caseBase = ws.caseBase.base.get();
  const bool hasFootprintCases = caseBase != nullptr && !caseBase->FootprintCases.empty();
  PanelOptions read = readPanelOptions(ws.settings.setup, ws.settings.execution, hasFootprintCases,
                                       ws.caseBase.competenceThreads);
  read.options.quiet = ws.results.batchMode;
  read.options.cancel = ws.ports.progress.cancelToken();
  return read;
}

RunOutcome runPlanning(Workspace& ws, const RunHooks& hooks) {
  return runPlanning(ws, readPanelOptions(ws), hooks);
}

RunOutcome runPlanning(Workspace& ws, const PanelOptions& read, const RunHooks& hooks) {
  if (read.hashKeyRefusal) {
    ws.ports.messages.show(*read.hashKeyRefusal);
    const bool shown = problemShown(ws);
    std::vector<std::string> initial, goal;
    problemLines(ws, shown, initial, goal);
    if (!shown) ws.problem.testProblem = true;
    ws.problem.initialMemo = initial;
    ws.problem.goalMemo = goal;
    return RunOutcome{};
  }
  return PlanningRun(ws, read.options, hooks).run(read.numberRefusal);
}

RunOutcome runPlanning(Workspace& ws, const PlanningOptions& options, const RunHooks& hooks) {
  return PlanningRun(ws, options, hooks).run(std::nullopt);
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

int adaptiveEstimate(const Workspace& ws) {
  const bool shown = problemShown(ws);
  std::vector<std::string> initial, goalLines;
  problemLines(ws, shown, initial, goalLines);
  // The run gives the messages of the problem's texts; this look ahead stays silent.
  SilentMessages quiet;
  Ports ports{quiet, ws.ports.trace, ws.ports.progress, ws.ports.clock, ws.ports.random};
  Planner planner(ws.grounding.tables, ws.grounding.ground, ports);
  planner.flags.monitor = MonitorLevel::None;
  const GroundView view = planner.view();
  return AdaptiveEstimate(planner, stateFromTexts(view, initial, quiet),
                          goalFromTexts(view, goalLines, quiet));
}

bool estimatePlanning(Workspace& ws) {
  const MonitorLevel level = ws.settings.execution.monitor;
  const bool shown = problemShown(ws);
  std::vector<std::string> initial, goalLines;
  problemLines(ws, shown, initial, goalLines);
  if (ws.grounding.preprocessDone &&
      ((shown && ws.grounding.ground.equalArguments != ws.settings.setup.standardGrounding) ||
       reachableGroundingStale(ws, initial, goalLines)))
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
