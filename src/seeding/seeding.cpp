#include "seeding/seeding.h"

#include <limits>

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

SeedingResult seedCaseBase(const SeedingInput& input, Ports& ports, const SeedingObserver& observer) {
  SeedingResult result;
  SeedingWindow& w = result.window;
  SeedingFigures& fig = result.figures;
  CaseBase& cb = result.base;
  const SeedingParameters& p = input.params;
  const GroundModel& ground = input.source.ground;
  Clock& clock = ports.clock;
  Messages& messages = ports.messages;
  NullTrace quiet;
  const CancelToken* token = ports.progress.cancelToken();
  auto show = [&] {
    if (observer) observer(w);
  };
  fig.seed = ports.random.seed();

  // The window's gauges and labels as progress objects.
  WindowProgress gauge2(w, &w.statesGauge, nullptr, observer, token);
  WindowProgress coverage(w, &w.coverageGauge, &w.step, observer, token);
  WindowProgress footprintGauge(w, &w.footprintGauge, nullptr, observer, token);
  WindowProgress pollOnly(w, nullptr, nullptr, observer, token);
  const SeedingGauges gauges{coverage, footprintGauge};
  Ports work{messages, p.history ? ports.trace : quiet, pollOnly, clock, ports.random};
  const CompetenceOptions options{p.history};

  // The window before the run.
  if (p.footprintMode) {
    w.markerVisible = true;
    w.markerPercent = p.percentage;
  }
  // Case sets as long as the largest case base, so that every set of the run has room.
  cb.setNoCaseSetLength(kMaxCases);
  w.processReport.clear();
  w.computeTime = " ";
  switch (p.reduction) {
    case SeedingReduction::Footprint:
      w.reductionVisible = true;
      w.reductionMethod = "FootPrint-Based Cases";
      w.reductionMeasure = "Percentage of FootPrint Cases";
      w.similarityLimit = "Similarity Limit ==> " + std::to_string(p.similarityLimit);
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
  w.maxCases = "Num of cases Max: " + std::to_string(p.footprintMode ? kMaxCases : p.total);
  w.casesGauge = w.statesGauge = w.coverageGauge = w.footprintGauge = 0;
  if (p.history) ports.trace.clearHist();
  show();

  // The seeding run.
  const std::int64_t start = clock.msOfDay();
  const int limit = p.limit();
  const bool considered = p.competenceConsidered();
  const int similarity = p.similarityLimit;
  w.casesCreated = "Creating Cases: 0 cases";
  w.competence.clear();
  cb.CompetenceLimit = considered ? similarity : 0;

  PlannerFlags flags = input.flags;
  flags.heuristicFinal = true;
  flags.monitor = MonitorLevel::None;
  Planner planner(input.domain, ground, work);
  planner.flags = flags;
  StateGenerator generator(input.source, messages);
  const GroundView view{input.source.tables, ground};

  // Relevant facts for the goal a kept case is measured with.
  std::vector<char> relevantFact(static_cast<std::size_t>(ground.factCount()) + 1, 0);
  for (int f = 1; f <= ground.factCount(); ++f) {
    const int q = generator.predicateOf(f);
    if (q > 0 && input.source.relation.isRelevant(
                     predicateSignature(input.source.tables.predicates[static_cast<std::size_t>(q) - 1])))
      relevantFact[static_cast<std::size_t>(f)] = 1;
  }

  // Goals that are always empty give empty plans only: say so at once.
  if (!generator.canDrawGoal(p.relevantOnly)) {
    result.status = SeedingStatus::GaveUp;
    result.stopReason = p.relevantOnly
                            ? "SYSTEM ERROR ! No goal can be drawn: no fact of a relevant predicate "
                              "that is not a Fixed Predicate is allowed by the relation"
                            : "SYSTEM ERROR ! No goal can be drawn: the relation allows no fact of a "
                              "predicate that is not a Fixed Predicate";
    messages.error(result.stopReason);
  }

  int idle = 0;
  bool go = result.status == SeedingStatus::Done;
  while (go) {
    if (pollOnly.cancelled()) {
      result.status = SeedingStatus::Cancelled;
      break;
    }
    if (idle >= kMaxIdleTurns) {
      result.status = SeedingStatus::GaveUp;
      result.stopReason =
          "SYSTEM ERROR ! Seeding stopped: " + std::to_string(idle) +
          " problems in a row gave no new case (the planner failed, the plans were empty or the "
          "competence test dropped them)";
      messages.error(result.stopReason);
      break;
    }
    ++fig.turns;
    ++idle;
    w.step = "Creating Initial and Final States ...";
    w.statesGaugeVisible = true;
    show();
    std::int64_t tick = clock.tickMs();
    CorrectStates states =
        createCorrectStates(generator, planner, p.relevantOnly, ports.random, messages, gauge2);
    fig.generationTicks += clock.tickMs() - tick;
    if (states.status == CorrectStatesStatus::Cancelled) {
      result.status = SeedingStatus::Cancelled;
      break;
    }
    if (states.status == CorrectStatesStatus::GaveUp) {
      result.status = SeedingStatus::GaveUp;
      result.stopReason = states.cause;
      break;
    }

    result.lastInitial = states.initial;
    result.lastGoal = states.goal;
    w.step = "Planning....";
    w.statesGaugeVisible = false;
    show();
    tick = clock.tickMs();
    const State initial = stateFromTexts(view, states.initial, messages);
    const Goal goal = goalFromTexts(view, states.goal, messages);
    TPlanList plan = planGeneratively(planner, initial, goal);
    fig.planningTicks += clock.tickMs() - tick;
    if (pollOnly.cancelled()) {
      result.status = SeedingStatus::Cancelled;
      break;
    }
    State final = initial;
    if (plan.count() < 0) {
      ++fig.unsolved;
      continue;
    }
    if (plan.count() == 0) {
      ++fig.emptyPlans;
      continue;
    }
    if (!simulate(ground, plan, final, goal, messages)) {
      ++fig.unsolved;
      continue;
    }

    const int n = cb.append(MakeCaseFromPlan(ground, plan));
    bool kept = true;
    if (considered) {
      w.step = "Estimating the competence....";
      show();
      tick = clock.tickMs();
      std::vector<int> codes;
      final.trueFacts.forEach([&](int f) {
        if (f < static_cast<int>(relevantFact.size()) && relevantFact[static_cast<std::size_t>(f)])
          codes.push_back(f);
      });
      const InsertOutcome outcome = InsertCaseIfCompetent(
          cb, ground, initial, n, goalFromCodes(ground, codes), false, similarity, work, options);
      fig.competenceTicks += clock.tickMs() - tick;
      if (outcome == InsertOutcome::Cancelled) {
        result.status = SeedingStatus::Cancelled;
        break;
      }
      if (outcome == InsertOutcome::NotKept) {
        kept = false;
        ++fig.dropped;
      }
    }
    if (kept) idle = 0;

    const int count = cb.count();
    if (p.footprintMode) {
      if (kept) {
        // The footprint stop test.
        const FootprintResult fp = ComputeFootprintSet(cb, work, options, &gauges);
        if (fp.status == CaseBaseStatus::Cancelled) {
          result.status = SeedingStatus::Cancelled;
          break;
        }
        w.computeTime = "Time to compute = " + std::to_string(fp.elapsedMs) + " (msec)";
        const int footprint = static_cast<int>(cb.FootprintCases.size());
        const int percentage = nearestPercent(footprint, count);
        w.casesGauge = percentage;
        go = footprintStopContinues(footprint, count, limit);
        w.competence = "Number of Footprint Cases: " + std::to_string(footprint);
      }
    } else {
      if (count == limit) go = false;
      if (kept) w.casesGauge = nearestPercent(count, limit);
    }
    w.casesCreated = "Creating Cases: " + std::to_string(count) + " cases";
    show();
    if (p.history) ports.trace.hist("---> Number of cases : " + std::to_string(count));
    if (count >= kMaxCases) go = false;
  }
  fig.creationMs = elapsed(start, clock.msOfDay());
  if (result.status == SeedingStatus::Cancelled) return result;

  // The reduction.
  fig.footprintCases = 0;
  std::int64_t reductionStart = clock.msOfDay();
  if (p.reduction == SeedingReduction::MinInjury) {
    for (const std::string& line : CompetenceReport(cb)) ports.trace.hist(line);
    reductionStart = clock.msOfDay();
    if (MinInjuryReduce(cb, p.maximum, true, work, options, &gauges) == CaseBaseStatus::Cancelled) {
      result.status = SeedingStatus::Cancelled;
      return result;
    }
  } else if (p.reduction == SeedingReduction::Footprint) {
    const FootprintResult fp = ComputeFootprintSet(cb, work, options, &gauges);
    if (fp.status == CaseBaseStatus::Cancelled) {
      result.status = SeedingStatus::Cancelled;
      return result;
    }
    w.computeTime = "Time to compute = " + std::to_string(fp.elapsedMs) + " (msec)";
    fig.footprintCases = static_cast<int>(cb.FootprintCases.size());
  }
  fig.reductionMs = elapsed(reductionStart, clock.msOfDay());
  if (p.history && p.reduction != SeedingReduction::MinInjury)
    for (const std::string& line : CompetenceReport(cb)) ports.trace.hist(line);

  for (std::string& line :
       seedingReportLines(cb.count(), fig.creationMs, fig.reductionMs, fig.footprintCases))
    w.processReport.push_back(std::move(line));
  w.step = kSeedingDone;
  show();
  return result;
}

}  // namespace quorvel
