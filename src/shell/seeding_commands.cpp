/*
 * Backs the seeding window's two commands: random states and seeding. Each is split into a compute
 * step, which checks the workspace and runs the work, and an apply step, which writes a good
 * result back into the workspace. createRandomStates and runSeeding chain the two steps.
 * runSeeding asks the keep question in between when seeding was cancelled with cases made.
 * closeSeedingWindow renames a seeded case base, and seedingSummary formats an outcome's figures
 * as lines.
 */
#include "shell/seeding_commands.h"

#include <memory>

#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "shell/status_panel.h"

namespace quorvel {

namespace {

// What generation needs of the workspace; empty when it has it.
std::string groundedProblemRefusal(const Workspace& ws, const char* what) {
  // Checks in order: loaded domain and problem, then preprocessing with at least one ground fact,
  // then the shared reachability check. An empty string means all passed.
  if (!ws.domain.loaded() || !ws.problem.loaded())
    return std::string(what) + " needs a loaded domain and problem";
  if (!ws.grounding.preprocessDone || ws.grounding.ground.factCount() == 0)
    return std::string(what) + " needs the problem preprocessed (its facts grounded)";
  return reachableGroundingRefusal(ws, what);
}

GenerationSource sourceOf(const Workspace& ws) {
  return GenerationSource{ws.grounding.tables, ws.grounding.ground, ws.predicateRelation,
                          ws.problem.data.initLines};
}

}  // namespace

RandomStatesResult computeRandomStates(Workspace& ws, Progress& gauge) {
  RandomStatesResult r;
  r.refusal = groundedProblemRefusal(ws, "Create New Random States");
  if (!r.refusal.empty()) {
    ws.ports.messages.show(r.refusal);
    return r;
  }
  gauge.setLabel(kCreatingCorrectStates);
  const GenerationSource source = sourceOf(ws);
  StateGenerator generator(source, ws.ports.messages);
  // The planner gets the caller's gauge in place of the workspace's progress port, so its progress
  // goes to the gauge passed in.
  Ports ports{ws.ports.messages, ws.ports.trace, gauge, ws.ports.clock, ws.ports.random};
  Planner planner(ws.grounding.tables, ws.grounding.ground, ports);
  CorrectStates states = createCorrectStates(generator, planner, ws.seeding.relevantOnly, ws.ports.random,
                                             ws.ports.messages, gauge);
  r.status = states.status;
  r.attempts = states.attempts;
  // Only a GaveUp status copies its cause into refusal.
  if (states.status == CorrectStatesStatus::GaveUp) r.refusal = states.cause;
  r.initial = std::move(states.initial);
  r.goal = std::move(states.goal);
  return r;
}

bool applyRandomStates(Workspace& ws, RandomStatesResult&& result) {
  if (!result.ok()) return false;
  // The memo fields take copies before the current states take the moved vectors, so both end up
  // with the generated states.
  ws.problem.initialMemo = result.initial;
  ws.problem.goalMemo = result.goal;
  ws.problem.randomStates = true;
  ws.currentInitial = std::move(result.initial);
  ws.currentGoal = std::move(result.goal);
  return true;
}

bool createRandomStates(Workspace& ws) {
  return applyRandomStates(ws, computeRandomStates(ws, ws.ports.progress));
}

bool seedingAvailable(const Workspace& ws) {
  return ws.domain.loaded() && ws.problem.loaded() && ws.relation.loaded();
}

SeedingOutcome computeSeeding(Workspace& ws, const SeedingObserver& observer) {
  SeedingOutcome out;
  Messages& messages = ws.ports.messages;
  // Shows the text, marks the outcome refused and returns it. A refused outcome makes applySeeding
  // do nothing.
  auto refuse = [&](const std::string& text) {
    messages.show(text);
    out.refused = true;
    return std::move(out);
  };
  if (!seedingAvailable(ws)) return refuse("Seeding needs a loaded domain, problem and predicate relation");
  const std::string grounded = groundedProblemRefusal(ws, "Seeding");
  if (!grounded.empty()) return refuse(grounded);
  const SeedingParameters params = readSeedingSetup(ws.seeding.setup);
  const std::string refusal = seedingRefusal(params);
  if (!refusal.empty()) return refuse(refusal);
  const std::optional<PlannerFlags> flags = readPlanningSetup(ws.settings.setup);
  if (!flags)
    return refuse("The Hash Key \"" + ws.settings.setup.hashKey +
                  "\" is not accepted: it must be a whole number from 1 to 102");

  // These flags hold only while seedCaseBase runs and are cleared afterwards, whatever its status.
  ws.seeding.seedingMode = true;
  ws.seeding.relevantOnly = params.relevantOnly;
  ws.seeding.history = params.history;
  out.showHistory = params.history;
  const SeedingInput input{ws.grounding.tables, sourceOf(ws), *flags, params};
  out.result = seedCaseBase(input, ws.ports, observer);
  out.status = out.result.status;
  ws.seeding.seedingMode = false;
  ws.seeding.relevantOnly = false;
  ws.seeding.history = false;

  // The keep question is raised only for a cancel that left cases. For example, one case reads
  // "Keep the 1 case created so far ?".
  if (out.status == SeedingStatus::Cancelled && !out.result.base.empty()) {
    const int n = out.result.base.count();
    out.keepQuestion = PendingQuestion{"Seeding was cancelled. Keep the " + std::to_string(n) + " case" +
                                           (n == 1 ? "" : "s") + " created so far ?",
                                       Question::YesNo};
  }
  return out;
}

bool applySeeding(Workspace& ws, SeedingOutcome&& outcome, std::optional<Answer> keep) {
  // A refused or empty outcome changes nothing. A cancelled one needs an explicit Yes, and no
  // answer counts as No.
  if (outcome.refused || outcome.result.base.empty()) return false;
  if (outcome.status == SeedingStatus::Cancelled && keep != Answer::Yes) return false;
  CaseBaseSlot& slot = ws.caseBase;
  // Replaces the loaded case base and resets its footprint switch and condition report, then fills
  // the execution panel's case counts from it.
  slot.base = std::make_unique<CaseBase>(std::move(outcome.result.base));
  slot.CaseCount = slot.base->count();
  slot.footprintEnabled = true;
  slot.conditionReport.clear();
  PlanningExecution& ex = ws.settings.execution;
  ex.casesTotal = "Total: " + std::to_string(slot.CaseCount);
  ex.casesToConsider = std::to_string(slot.CaseCount);
  ex.offerTypes(slot.CaseCount);
  ws.seeding.seeded = true;
  // D0 and MF show the last problem seeding generated.
  if (!outcome.result.lastInitial.empty() || !outcome.result.lastGoal.empty()) {
    // The chained assignment gives the memo and the current state the same value.
    ws.problem.initialMemo = ws.currentInitial = outcome.result.lastInitial;
    ws.problem.goalMemo = ws.currentGoal = outcome.result.lastGoal;
  }
  return true;
}

bool runSeeding(Workspace& ws, const SeedingObserver& observer) {
  SeedingOutcome outcome = computeSeeding(ws, observer);
  std::optional<Answer> keep;
  if (outcome.keepQuestion)
    keep = ws.ports.messages.ask(outcome.keepQuestion->text, outcome.keepQuestion->kind);
  return applySeeding(ws, std::move(outcome), keep);
}

void closeSeedingWindow(Workspace& ws) {
  // Only a case base that seeding put in place is "Seeded (No Name)".
  if (!ws.seeding.seeded || !ws.caseBase.base) return;
  // Clearing the flag makes a second close do nothing.
  ws.seeding.seeded = false;
  ws.caseBase.state = CaseBaseState::Unsaved;
  ws.caseBase.caption = kSeededNoName;
}

std::vector<std::string> seedingSummary(const SeedingOutcome& outcome) {
  const SeedingFigures& f = outcome.result.figures;
  std::vector<std::string> lines;
  lines.push_back("Seed: " + std::to_string(f.seed));
  lines.push_back("Problems generated: " + std::to_string(f.turns) + " (not solved: " +
                  std::to_string(f.unsolved) + ", empty plans: " + std::to_string(f.emptyPlans) +
                  ", dropped by the competence test: " + std::to_string(f.dropped) + ")");
  // Each share is rounded to the nearest whole percent as (part*100 + total/2) / total. For
  // example, 1 of 3 ticks gives 33 % and 2 of 3 gives 67 %. A zero total gives 0 % for every
  // share.
  const std::int64_t total = f.generationTicks + f.planningTicks + f.competenceTicks;
  auto share = [&](std::int64_t part) {
    return std::to_string(total > 0 ? (part * 100 + total / 2) / total : 0) + " %";
  };
  lines.push_back("Time shares of the creation: generation " + share(f.generationTicks) + ", planning " +
                  share(f.planningTicks) + ", competence " + share(f.competenceTicks) + " (" +
                  std::to_string(f.generationTicks) + ", " + std::to_string(f.planningTicks) + ", " +
                  std::to_string(f.competenceTicks) + " msec)");
  for (const std::string& line : outcome.result.window.processReport) lines.push_back(line);
  return lines;
}

}  // namespace quorvel
