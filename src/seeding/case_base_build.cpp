#include "seeding/case_base_build.h"

#include "casebase/case.h"
#include "casebase/footprint.h"
#include "pddl/grounding.h"
#include "planner/plan_validation.h"
#include "ports/silent_messages.h"
#include "seeding/seeding.h"

namespace quorvel {

namespace {

std::string beforeParen(const std::string& text) {
  const std::size_t p = text.find('(');
  return p == std::string::npos ? text : text.substr(0, p);
}

}  // namespace

std::string BuildLine::text() const {
  switch (verdict) {
    case BuildVerdict::Keep:
      return "KEEP " + file + " as case " + std::to_string(caseNumber) + " (" + std::to_string(steps) +
             " steps)";
    case BuildVerdict::Drop:
      return "DROP " + file + " as case " + std::to_string(caseNumber) + " (" + std::to_string(steps) +
             " steps)";
    case BuildVerdict::Skip:
      break;
  }
  return "SKIP " + file + ": " + reason;
}

std::string caseBaseBuildRefusal(int problems, int limit, bool competence) {
  if (problems < 1) return "No problem to build a case base from";
  if (limit < 1)
    return "The limit " + std::to_string(limit) +
           " is not accepted: the competence limit of a case base is a whole number from 1";
  if (competence && limit <= 1)
    return "With the limit " + std::to_string(limit) +
           " no case can pass the competence test (it keeps a case only when no case comes within ADG 1 of "
           "it): give a limit of 2 or more, or leave the test out";
  return {};
}

std::string firstUnresolvedFact(const DomainModel& tables, const GroundModel& ground,
                                const std::vector<std::string>& lines) {
  SilentMessages quiet;  // the build reports misses itself, as a SKIP line
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (tables.predicateNumber(beforeParen(line)) == 0 ||
        factCodeBySchema(tables, ground, line, false, quiet) == 0)
      return line;
  }
  return {};
}

namespace {

// Why a problem gives no case before any planning: its own refusal, a full case
// base, a fact of its initial state or goal that names no ground fact, a refused plan
// file. Empty when it can be planned.
std::string refusalBeforePlanning(const CaseBaseBuildInput& input, const BuildProblem& p, int caseCount) {
  if (!p.refusal.empty()) return p.refusal;
  if (caseCount >= input.maxCases)
    return "the case base is full (" + std::to_string(input.maxCases) + " cases)";
  std::string missing = firstUnresolvedFact(input.tables, input.ground, p.initLines);
  if (missing.empty()) missing = firstUnresolvedFact(input.tables, input.ground, p.goalLines);
  if (!missing.empty()) return missing;
  return p.planRefusal;
}

// A problem's plan: the plan file it came with, checked step by step, or else the
// generative planner's, checked against the goal. A refusal says why there is none.
struct CasePlan {
  TPlanList plan;
  std::string refusal;
  bool cancelled = false;
};

CasePlan planForCase(Planner& planner, const BuildProblem& p, const State& initial, const Goal& goal,
                     Messages& quietMessages) {
  const GroundModel& g = planner.ground();
  CasePlan r;
  if (p.plan) {
    const PlanCheckResult check = checkPlanSteps(g, *p.plan, initial, goal, planner.flags.maxPlanLength);
    if (!check.ok()) {
      r.refusal = "the plan " + p.planFile + " is refused: " + check.message;
      return r;
    }
    r.plan = check.plan;
  } else {
    r.plan = planGeneratively(planner, initial, goal);
    if (planner.ports().progress.cancelled()) {
      r.cancelled = true;
      return r;
    }
    State final = initial;
    if (r.plan.count() < 0) {
      r.refusal = "no plan found";
      return r;
    }
    if (r.plan.count() > 0 && !simulate(g, r.plan, final, goal, quietMessages)) {
      r.refusal = "the plan found does not reach the goal";
      return r;
    }
  }
  if (r.plan.count() == 0) r.refusal = "the plan is empty (the goal holds in the initial state)";
  return r;
}

// The model as loading the written file gives it: sets as long as the case count,
// every case's competence from the final sets, and the footprint set when asked for.
// The insertion test computed every ADG value between the cases it kept; without it
// they are computed here. False when cancelled.
bool completeCompetence(CaseBase& cb, const CaseBaseBuildInput& input, Progress& gauge, Ports& work) {
  cb.setNoCaseSetLength(cb.count());
  gauge.setLabel("Computing the competence...");
  const RecomputeResult rc =
      RecomputeCompetence(cb, input.ground, input.limit, false, input.competence, work, input.options);
  if (rc.status == CaseBaseStatus::Cancelled) return false;
  if (input.footprint) {
    gauge.setLabel("Computing the footprint set...");
    if (ComputeFootprintSet(cb, work, input.options).status == CaseBaseStatus::Cancelled) return false;
  }
  return true;
}

}  // namespace

CaseBaseBuildResult buildCaseBase(const CaseBaseBuildInput& input, Ports& ports,
                                  const BuildLineObserver& observer) {
  CaseBaseBuildResult result;
  CaseBase& cb = result.base;
  const GroundModel& g = input.ground;
  const int L = input.limit;
  Progress& gauge = ports.progress;
  // The planner and the competence model poll the token but leave the gauge to the build.
  NullProgress pollOnly;
  pollOnly.setCancelToken(gauge.cancelToken());
  NullTrace quiet;
  SilentMessages quietMessages;
  Ports work{ports.messages, quiet, pollOnly, ports.clock, ports.random};

  PlannerFlags flags = input.flags;
  flags.monitor = MonitorLevel::None;
  Planner planner(input.tables, g, work);
  planner.flags = flags;
  const GroundView view{input.tables, g};
  cb.CompetenceLimit = L;

  auto report = [&](BuildLine line) {
    switch (line.verdict) {
      case BuildVerdict::Keep:
        ++result.kept;
        break;
      case BuildVerdict::Drop:
        ++result.dropped;
        break;
      case BuildVerdict::Skip:
        ++result.skipped;
        break;
    }
    if (observer) observer(line);
    result.lines.push_back(std::move(line));
  };
  auto skip = [&](const BuildProblem& p, std::string reason) {
    report(BuildLine{BuildVerdict::Skip, p.file, 0, 0, std::move(reason)});
  };
  auto cancelled = [&] {
    result.status = BuildStatus::Cancelled;
    return std::move(result);
  };

  const int total = static_cast<int>(input.problems.size());
  gauge.setLabel("Building the cases...");
  gauge.setGauge(0, 100);
  for (int k = 0; k < total; ++k) {
    if (pollOnly.cancelled()) return cancelled();
    const BuildProblem& p = input.problems[static_cast<std::size_t>(k)];
    gauge.setGauge(k * 100 / total, 100);
    if (std::string refusal = refusalBeforePlanning(input, p, cb.count()); !refusal.empty()) {
      skip(p, std::move(refusal));
      continue;
    }
    const State initial = stateFromTexts(view, p.initLines, quietMessages);
    const Goal goal = goalFromTexts(view, p.goalLines, quietMessages);
    CasePlan plan = planForCase(planner, p, initial, goal, quietMessages);
    if (plan.cancelled) return cancelled();
    if (!plan.refusal.empty()) {
      skip(p, std::move(plan.refusal));
      continue;
    }

    // The case as the written file gives it back: with the facts its plan consumes
    // (a case fresh from MakeCaseFromPlan has none yet). ADG values depend on them, so
    // the values measured here are the ones a later recalculation finds.
    Case c = MakeCaseFromPlan(g, plan.plan);
    ComputeDeletedFacts(g, c);
    const int n = cb.append(std::move(c));
    bool kept = true;
    if (input.competence) {
      const InsertOutcome outcome =
          InsertCaseIfCompetent(cb, g, initial, n, goal, false, L, work, input.options);
      if (outcome == InsertOutcome::Cancelled) return cancelled();
      kept = outcome == InsertOutcome::Kept;
    } else {
      // The case carries its problem; the competence model is computed at the end.
      cb.ResetCaseCompetence(n, initial, goal);
    }
    report(BuildLine{kept ? BuildVerdict::Keep : BuildVerdict::Drop, p.file, n, plan.plan.count(), {}});
  }
  gauge.setGauge(100, 100);

  if (!cb.empty() && !completeCompetence(cb, input, gauge, work)) return cancelled();
  return result;
}

}  // namespace quorvel
