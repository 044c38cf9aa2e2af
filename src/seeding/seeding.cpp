#include "seeding/seeding.h"

#include <limits>
#include <optional>

#include "casebase/competence.h"
#include "casebase/footprint.h"
#include "casebase/min_injury.h"
#include "ports/text.h"

namespace quorvel {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
// The largest number an edit of the setup panel is read as.
constexpr int kLargestEditNumber = 1'000'000'000;
// The footprint mode never stops with fewer cases ("Minimal Number of cases = 50").
constexpr int kFootprintMinimumCases = 50;

std::int64_t elapsed(std::int64_t from, std::int64_t to) { return ((to - from) % kDayMs + kDayMs) % kDayMs; }

// A number edit: digits only, empty counts as 0.
int editNumber(const std::string& text) {
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    if (v > kLargestEditNumber) return kLargestEditNumber;
  }
  return static_cast<int>(v);
}

int nearestPercent(long long part, long long whole) {
  if (whole <= 0) return 0;
  return static_cast<int>(roundHalfEven(static_cast<double>(part) * 100.0 / static_cast<double>(whole)));
}

// A gauge or label of the seeding window: writes the field and shows the window.
class WindowProgress final : public Progress {
 public:
  WindowProgress(SeedingWindow& window, int* gauge, std::string* label, const SeedingObserver& observer,
                 const CancelToken* token)
      : window_(window), gauge_(gauge), label_(label), observer_(observer) {
    setCancelToken(token);
  }
  void setGauge(int position, int maximum) override {
    if (gauge_ == nullptr) return;
    const int v = maximum > 0 && maximum != 100 ? nearestPercent(position, maximum) : position;
    if (v == *gauge_) return;
    *gauge_ = v;
    if (observer_) observer_(window_);
  }
  void setLabel(const std::string& text) override {
    if (label_ == nullptr || *label_ == text) return;
    *label_ = text;
    if (observer_) observer_(window_);
  }

 private:
  SeedingWindow& window_;
  int* gauge_;
  std::string* label_;
  const SeedingObserver& observer_;
};

}  // namespace

void SeedingSetup::chooseFootprintPercentage() {
  limitedNumber = false;
  considerCompetence = false;
}

void SeedingSetup::chooseReduction(SeedingReduction r) {
  reduction = r;
  if (limitedNumber) considerCompetence = r != SeedingReduction::None;
}

void SeedingSetup::leaveTotalCases() {
  if (editNumber(totalCases) > kMaxCases) totalCases = std::to_string(kMaxCases);
}

SeedingParameters readSeedingSetup(const SeedingSetup& setup) {
  SeedingParameters p;
  p.relevantOnly = setup.relevantOnly;
  p.footprintMode = !setup.limitedNumber;
  p.similarityLimit = editNumber(setup.similarityLimit);
  if (setup.limitedNumber && !setup.withLimit.empty()) p.similarityLimit = editNumber(setup.withLimit);
  p.percentage = editNumber(setup.footprintPercent);
  p.total = editNumber(setup.totalCases);
  p.reduction = setup.reduction;
  p.maximum = editNumber(setup.maxCases);
  p.considerCompetence = setup.considerCompetence;
  p.history = setup.history;
  return p;
}

std::string seedingRefusal(const SeedingParameters& p) {
  if (!p.footprintMode && p.total < 1)
    return "The Total Number of Cases is " + std::to_string(p.total) + ": seeding needs at least 1 case";
  if (p.competenceConsidered() && p.similarityLimit <= 1)
    return "With the similarity limit " + std::to_string(p.similarityLimit) +
           " no new case can pass the competence test (it keeps a case only when no case comes within ADG 1 "
           "of it): give a limit of 2 or more";
  return {};
}

bool footprintStopContinues(int footprintCases, int caseCount, int percentageLimit) {
  return nearestPercent(footprintCases, caseCount) > percentageLimit || caseCount < kFootprintMinimumCases;
}

std::vector<std::string> seedingReportLines(int caseCount, std::int64_t creationMs, std::int64_t reductionMs,
                                            int footprintCases) {
  return {"The features of the Case-Base:", "Number of cases: " + std::to_string(caseCount),
          "Time to create the cases in case-base: " + std::to_string(creationMs) + " msec",
          "Time to apply the Reducing Method: " + std::to_string(reductionMs) + " msec",
          "Number of FootPrint cases: " + std::to_string(footprintCases)};
}

TPlanList planGeneratively(Planner& planner, const State& initial, const Goal& goal) {
  TPlanList plan = planner.flags.goalOrdering ? planner.planWithAgenda(initial, goal)
                                              : planner.search(initial, goal, goal);
  // "Complete search when the hill-climbing fails", when the setup asks for it.
  if (plan.failed && planner.flags.completeSearch && !planner.ports().progress.cancelled())
    plan = planner.completeSearch(initial, goal);
  return plan;
}

namespace {

// The problem of one turn, planned and checked against its goal.
struct SolvedProblem {
  State initial;
  Goal goal;
  TPlanList plan;
  State final;
};

// How a turn's problem came out: the run stops (its status says why), the turn gives
// no case (no plan, an empty plan or a plan that misses the goal), or it is solved.
enum class TurnOutcome { Stop, NoCase, Solved };

// One seeding run: the window and the gauges it shows, the ports of the long steps
// and the result it builds.
class SeedingRun {
 public:
  SeedingRun(const SeedingInput& input, Ports& ports, const SeedingObserver& observer)
      : input_(input),
        p_(input.params),
        ground_(input.source.ground),
        ports_(ports),
        observer_(observer),
        statesGauge_(result_.window, &result_.window.statesGauge, nullptr, observer,
                     ports.progress.cancelToken()),
        coverage_(result_.window, &result_.window.coverageGauge, &result_.window.step, observer,
                  ports.progress.cancelToken()),
        footprintGauge_(result_.window, &result_.window.footprintGauge, nullptr, observer,
                        ports.progress.cancelToken()),
        pollOnly_(result_.window, nullptr, nullptr, observer, ports.progress.cancelToken()),
        gauges_{coverage_, footprintGauge_},
        work_{ports.messages, p_.history ? ports.trace : quiet_, pollOnly_, ports.clock, ports.random},
        options_{p_.history} {}

  SeedingResult run() {
    result_.figures.seed = ports_.random.seed();
    showWindowBeforeRun();
    Clock& clock = ports_.clock;
    const std::int64_t start = clock.msOfDay();
    result_.window.casesCreated = "Creating Cases: 0 cases";
    result_.window.competence.clear();
    result_.base.CompetenceLimit = p_.competenceConsidered() ? p_.similarityLimit : 0;

    PlannerFlags flags = input_.flags;
    flags.heuristicFinal = true;
    flags.monitor = MonitorLevel::None;
    Planner planner(input_.domain, ground_, work_);
    planner.flags = flags;
    StateGenerator generator(input_.source, ports_.messages);
    if (goalsCanBeDrawn(generator)) createCases(planner, generator);
    result_.figures.creationMs = elapsed(start, clock.msOfDay());
    if (result_.status == SeedingStatus::Cancelled) return std::move(result_);
    if (!reduce()) return std::move(result_);
    showFinalReport();
    return std::move(result_);
  }

 private:
  void show() {
    if (observer_) observer_(result_.window);
  }

  void showWindowBeforeRun();
  bool goalsCanBeDrawn(const StateGenerator& generator);
  std::vector<char> relevantFacts(const StateGenerator& generator) const;
  void createCases(Planner& planner, StateGenerator& generator);
  TurnOutcome solveNewProblem(Planner& planner, StateGenerator& generator, SolvedProblem& solved);
  std::optional<bool> keepIfCompetent(int n, const SolvedProblem& solved,
                                      const std::vector<char>& relevantFact);
  std::optional<bool> goOnAfterCase(bool kept);
  bool reduce();
  void showFinalReport();

  const SeedingInput& input_;
  const SeedingParameters& p_;
  const GroundModel& ground_;
  Ports& ports_;
  const SeedingObserver& observer_;
  SeedingResult result_;
  NullTrace quiet_;
  // The window's gauges and labels as progress objects.
  WindowProgress statesGauge_, coverage_, footprintGauge_, pollOnly_;
  const SeedingGauges gauges_;
  // The ports of planning, competence and reduction: progress only polls for
  // cancellation, the trace keeps the history only when it is asked for.
  Ports work_;
  const CompetenceOptions options_;
};

void SeedingRun::showWindowBeforeRun() {
  SeedingWindow& w = result_.window;
  if (p_.footprintMode) {
    w.markerVisible = true;
    w.markerPercent = p_.percentage;
  }
  // Case sets as long as the largest case base, so that every set of the run has room.
  result_.base.setNoCaseSetLength(kMaxCases);
  w.processReport.clear();
  w.computeTime = " ";
  switch (p_.reduction) {
    case SeedingReduction::Footprint:
      w.reductionVisible = true;
      w.reductionMethod = "FootPrint-Based Cases";
      w.reductionMeasure = "Percentage of FootPrint Cases";
      w.similarityLimit = "Similarity Limit ==> " + std::to_string(p_.similarityLimit);
      break;
    case SeedingReduction::MinInjury:
      w.reductionVisible = true;
      w.reductionMethod = "Minimal-Injury Case-Deletion";
      w.reductionMeasure = "Residual Competence";
      w.similarityLimit = " ";
      break;
    case SeedingReduction::None:
      w.reductionVisible = false;
      break;
  }
  w.maxCases = "Num of cases Max: " + std::to_string(p_.footprintMode ? kMaxCases : p_.total);
  w.casesGauge = w.statesGauge = w.coverageGauge = w.footprintGauge = 0;
  if (p_.history) ports_.trace.clearHist();
  show();
}

// Goals that are always empty give empty plans only: the run says so at once.
bool SeedingRun::goalsCanBeDrawn(const StateGenerator& generator) {
  if (generator.canDrawGoal(p_.relevantOnly)) return true;
  result_.status = SeedingStatus::GaveUp;
  result_.stopReason = p_.relevantOnly
                           ? "SYSTEM ERROR ! No goal can be drawn: no fact of a relevant predicate "
                             "that is not a Fixed Predicate is allowed by the relation"
                           : "SYSTEM ERROR ! No goal can be drawn: the relation allows no fact of a "
                             "predicate that is not a Fixed Predicate";
  ports_.messages.error(result_.stopReason);
  return false;
}

// The facts of relevant predicates, by code: the goal a new case is measured with.
std::vector<char> SeedingRun::relevantFacts(const StateGenerator& generator) const {
  std::vector<char> relevantFact(static_cast<std::size_t>(ground_.factCount()) + 1, 0);
  for (int f = 1; f <= ground_.factCount(); ++f) {
    const int q = generator.predicateOf(f);
    if (q > 0 && input_.source.relation.isRelevant(
                     predicateSignature(input_.source.tables.predicates[static_cast<std::size_t>(q) - 1])))
      relevantFact[static_cast<std::size_t>(f)] = 1;
  }
  return relevantFact;
}

// Turn after turn: a new problem, its plan as a case, the competence test, the stop
// test. Ends at the stop test, at the case-base capacity, after too many turns in a
// row without a new case, or when cancelled (the status says which).
void SeedingRun::createCases(Planner& planner, StateGenerator& generator) {
  const std::vector<char> relevantFact = relevantFacts(generator);
  SeedingFigures& fig = result_.figures;
  int idle = 0;
  bool go = true;
  while (go) {
    if (pollOnly_.cancelled()) {
      result_.status = SeedingStatus::Cancelled;
      return;
    }
    if (idle >= kMaxIdleTurns) {
      result_.status = SeedingStatus::GaveUp;
      result_.stopReason =
          "SYSTEM ERROR ! Seeding stopped: " + std::to_string(idle) +
          " problems in a row gave no new case (the planner failed, the plans were empty or the "
          "competence test dropped them)";
      ports_.messages.error(result_.stopReason);
      return;
    }
    ++fig.turns;
    ++idle;
    SolvedProblem solved;
    const TurnOutcome outcome = solveNewProblem(planner, generator, solved);
    if (outcome == TurnOutcome::Stop) return;
    if (outcome == TurnOutcome::NoCase) continue;

    const int n = result_.base.append(MakeCaseFromPlan(ground_, solved.plan));
    bool kept = true;
    if (p_.competenceConsidered()) {
      const std::optional<bool> competent = keepIfCompetent(n, solved, relevantFact);
      if (!competent) return;
      kept = *competent;
    }
    if (kept) idle = 0;
    const std::optional<bool> goOn = goOnAfterCase(kept);
    if (!goOn) return;
    go = *goOn;
  }
}

// Draws a problem the relation allows and plans it generatively.
TurnOutcome SeedingRun::solveNewProblem(Planner& planner, StateGenerator& generator, SolvedProblem& solved) {
  SeedingWindow& w = result_.window;
  SeedingFigures& fig = result_.figures;
  Clock& clock = ports_.clock;
  Messages& messages = ports_.messages;
  w.step = "Creating Initial and Final States ...";
  w.statesGaugeVisible = true;
  show();
  std::int64_t tick = clock.tickMs();
  CorrectStates states =
      createCorrectStates(generator, planner, p_.relevantOnly, ports_.random, messages, statesGauge_);
  fig.generationTicks += clock.tickMs() - tick;
  if (states.status == CorrectStatesStatus::Cancelled) {
    result_.status = SeedingStatus::Cancelled;
    return TurnOutcome::Stop;
  }
  if (states.status == CorrectStatesStatus::GaveUp) {
    result_.status = SeedingStatus::GaveUp;
    result_.stopReason = states.cause;
    return TurnOutcome::Stop;
  }

  result_.lastInitial = states.initial;
  result_.lastGoal = states.goal;
  w.step = "Planning....";
  w.statesGaugeVisible = false;
  show();
  tick = clock.tickMs();
  const GroundView view{input_.source.tables, ground_};
  solved.initial = stateFromTexts(view, states.initial, messages);
  solved.goal = goalFromTexts(view, states.goal, messages);
  solved.plan = planGeneratively(planner, solved.initial, solved.goal);
  fig.planningTicks += clock.tickMs() - tick;
  if (pollOnly_.cancelled()) {
    result_.status = SeedingStatus::Cancelled;
    return TurnOutcome::Stop;
  }
  if (solved.plan.count() < 0) {
    ++fig.unsolved;
    return TurnOutcome::NoCase;
  }
  if (solved.plan.count() == 0) {
    ++fig.emptyPlans;
    return TurnOutcome::NoCase;
  }
  solved.final = solved.initial;
  if (!simulate(ground_, solved.plan, solved.final, solved.goal, messages)) {
    ++fig.unsolved;
    return TurnOutcome::NoCase;
  }
  return TurnOutcome::Solved;
}

// The competence test of the new case n, measured against the relevant facts of the
// state its plan reaches: whether it was kept, nothing when cancelled.
std::optional<bool> SeedingRun::keepIfCompetent(int n, const SolvedProblem& solved,
                                                const std::vector<char>& relevantFact) {
  result_.window.step = "Estimating the competence....";
  show();
  const std::int64_t tick = ports_.clock.tickMs();
  std::vector<int> codes;
  solved.final.trueFacts.forEach([&](int f) {
    if (f < static_cast<int>(relevantFact.size()) && relevantFact[static_cast<std::size_t>(f)])
      codes.push_back(f);
  });
  const InsertOutcome outcome =
      InsertCaseIfCompetent(result_.base, ground_, solved.initial, n, goalFromCodes(ground_, codes), false,
                            p_.similarityLimit, work_, options_);
  result_.figures.competenceTicks += ports_.clock.tickMs() - tick;
  if (outcome == InsertOutcome::Cancelled) {
    result_.status = SeedingStatus::Cancelled;
    return std::nullopt;
  }
  if (outcome == InsertOutcome::NotKept) {
    ++result_.figures.dropped;
    return false;
  }
  return true;
}

// The stop test after a turn that added a case (kept or not) and the window's count:
// whether to go on, nothing when the footprint computation was cancelled. The
// footprint mode goes on while the footprint share is above the limit; the number
// mode stops at the total; both stop at the case-base capacity (unless capacity
// limits are off).
std::optional<bool> SeedingRun::goOnAfterCase(bool kept) {
  SeedingWindow& w = result_.window;
  const CaseBase& cb = result_.base;
  const int count = cb.count();
  const int limit = p_.limit();
  bool go = true;
  if (p_.footprintMode) {
    if (kept) {
      const FootprintResult fp = ComputeFootprintSet(result_.base, work_, options_, &gauges_);
      if (fp.status == CaseBaseStatus::Cancelled) {
        result_.status = SeedingStatus::Cancelled;
        return std::nullopt;
      }
      w.computeTime = "Time to compute = " + std::to_string(fp.elapsedMs) + " (msec)";
      const int footprint = static_cast<int>(cb.FootprintCases.size());
      w.casesGauge = nearestPercent(footprint, count);
      go = footprintStopContinues(footprint, count, limit);
      w.competence = "Number of Footprint Cases: " + std::to_string(footprint);
    }
  } else {
    if (count == limit) go = false;
    if (kept) w.casesGauge = nearestPercent(count, limit);
  }
  w.casesCreated = "Creating Cases: " + std::to_string(count) + " cases";
  show();
  if (p_.history) ports_.trace.hist("---> Number of cases : " + std::to_string(count));
  // Without capacity limits the case base grows as far as the stopping rule takes it.
  if (count >= kMaxCases && !input_.flags.noCapacityLimits) go = false;
  return go;
}

// The reduction the setup chose, timed; false when it was cancelled.
bool SeedingRun::reduce() {
  SeedingFigures& fig = result_.figures;
  CaseBase& cb = result_.base;
  Clock& clock = ports_.clock;
  fig.footprintCases = 0;
  std::int64_t reductionStart = clock.msOfDay();
  if (p_.reduction == SeedingReduction::MinInjury) {
    for (const std::string& line : CompetenceReport(cb)) ports_.trace.hist(line);
    reductionStart = clock.msOfDay();
    if (MinInjuryReduce(cb, p_.maximum, true, work_, options_, &gauges_) == CaseBaseStatus::Cancelled) {
      result_.status = SeedingStatus::Cancelled;
      return false;
    }
  } else if (p_.reduction == SeedingReduction::Footprint) {
    const FootprintResult fp = ComputeFootprintSet(cb, work_, options_, &gauges_);
    if (fp.status == CaseBaseStatus::Cancelled) {
      result_.status = SeedingStatus::Cancelled;
      return false;
    }
    result_.window.computeTime = "Time to compute = " + std::to_string(fp.elapsedMs) + " (msec)";
    fig.footprintCases = static_cast<int>(cb.FootprintCases.size());
  }
  fig.reductionMs = elapsed(reductionStart, clock.msOfDay());
  if (p_.history && p_.reduction != SeedingReduction::MinInjury)
    for (const std::string& line : CompetenceReport(cb)) ports_.trace.hist(line);
  return true;
}

void SeedingRun::showFinalReport() {
  const SeedingFigures& fig = result_.figures;
  SeedingWindow& w = result_.window;
  for (std::string& line :
       seedingReportLines(result_.base.count(), fig.creationMs, fig.reductionMs, fig.footprintCases))
    w.processReport.push_back(std::move(line));
  w.step = kSeedingDone;
  show();
}

}  // namespace

SeedingResult seedCaseBase(const SeedingInput& input, Ports& ports, const SeedingObserver& observer) {
  return SeedingRun(input, ports, observer).run();
}

}  // namespace quorvel
