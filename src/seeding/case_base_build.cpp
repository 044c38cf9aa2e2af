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
    if (!p.refusal.empty()) {
      skip(p, p.refusal);
      continue;
    }
    if (cb.count() >= input.maxCases) {
      skip(p, "the case base is full (" + std::to_string(input.maxCases) + " cases)");
      continue;
    }
    std::string missing = firstUnresolvedFact(input.tables, g, p.initLines);
    if (missing.empty()) missing = firstUnresolvedFact(input.tables, g, p.goalLines);
    if (!missing.empty()) {
      skip(p, missing);
      continue;
    }
    if (!p.planRefusal.empty()) {
      skip(p, p.planRefusal);
      continue;
    }
    const State initial = stateFromTexts(view, p.initLines, quietMessages);
    const Goal goal = goalFromTexts(view, p.goalLines, quietMessages);

    TPlanList plan;
    if (p.plan) {
      const PlanCheckResult check = checkPlanSteps(g, *p.plan, initial, goal, flags.maxPlanLength);
      if (!check.ok()) {
        skip(p, "the plan " + p.planFile + " is refused: " + check.message);
        continue;
      }
      plan = check.plan;
    } else {
      plan = planGeneratively(planner, initial, goal);
      if (pollOnly.cancelled()) return cancelled();
      State final = initial;
      if (plan.count() < 0) {
        skip(p, "no plan found");
        continue;
      }
      if (plan.count() > 0 && !simulate(g, plan, final, goal, quietMessages)) {
        skip(p, "the plan found does not reach the goal");
        continue;
      }
    }
    if (plan.count() == 0) {
      skip(p, "the plan is empty (the goal holds in the initial state)");
      continue;
    }

    // The case as the written file gives it back: with the facts its plan consumes
    // (a case fresh from MakeCaseFromPlan has none yet). ADG values depend on them, so
    // the values measured here are the ones a later recalculation finds.
    Case c = MakeCaseFromPlan(g, plan);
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
    report(BuildLine{kept ? BuildVerdict::Keep : BuildVerdict::Drop, p.file, n, plan.count(), {}});
  }
  gauge.setGauge(100, 100);

  if (!cb.empty()) {
    // The model as loading the written file gives it: sets as long as the case count,
    // every case's competence from the final sets. The insertion test computed every
    // ADG value between the cases it kept; without it they are computed here.
    cb.setNoCaseSetLength(cb.count());
    gauge.setLabel("Computing the competence...");
    const RecomputeResult rc = RecomputeCompetence(cb, g, L, false, input.competence, work, input.options);
    if (rc.status == CaseBaseStatus::Cancelled) return cancelled();
    if (input.footprint) {
      gauge.setLabel("Computing the footprint set...");
      if (ComputeFootprintSet(cb, work, input.options).status == CaseBaseStatus::Cancelled)
        return cancelled();
    }
  }
  return result;
}

}  // namespace quorvel
