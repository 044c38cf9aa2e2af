/*
 * Runs the grounding step for the loaded domain and problem and installs its outcome in the
 * workspace. computePreprocessing grounds into a fresh GroundModel (all actions, or only those
 * reachable from one initial state when the setting asks), builds the report and refines the
 * masks, and leaves the workspace alone. applyPreprocessing then moves the tables in, or shows the
 * capacity message and drops the problem. runPreprocessing chains the two and shows and hides the
 * sign. Object propagation has its own pending flag and is run separately.
 */
#include "shell/preprocess.h"

#include <chrono>
#include <string>

#include "pddl/grounding.h"
#include "planner/state.h"
#include "planner/usable_actions.h"
#include "ports/silent_messages.h"

namespace quorvel {

namespace {

// One day in milliseconds, added by elapsedOfDay when the end reading of the day's clock is below
// the start reading.
constexpr std::int64_t kMsPerDay = 24LL * 3600 * 1000;

std::int64_t microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

// "Ground only reachable actions": the actions reachable from the initial state the
// next run plans from (the memos after "Create New Random States", else the
// problem's), with the facts they and that run's goal name.
GroundingResult groundReachable(const Workspace& ws, GroundModel& g, Messages& m,
                                const GroundingOptions& options) {
  const bool memo = ws.problem.randomStates;
  const std::vector<std::string>& init = memo ? ws.problem.initialMemo : ws.problem.data.initLines;
  const std::vector<std::string>& goal = memo ? ws.problem.goalMemo : ws.problem.data.goalLines;
  GroundingResult result = instantiateReachableActions(ws.grounding.tables, g, m, init, goal, options);
  // The reachable-only mark and the initial state and goal it was grounded for are set only on
  // success, so a failed grounding never makes reachableGroundingRefusal refuse.
  if (result.ok()) {
    g.reachableOnly = true;
    g.reachableFrom = init;
    g.reachableGoal = goal;
  }
  return result;
}

}  // namespace

std::string reachableGroundingRefusal(const Workspace& ws, const std::string& what) {
  // Reads the tables already applied to the workspace, not a pending result; an empty string means
  // there is no refusal.
  if (!ws.grounding.ground.reachableOnly) return {};
  return "\"Ground only reachable actions\" keeps the facts and actions of one problem, and " + what +
         " needs them all: clear it, then load the problem again.";
}

std::int64_t elapsedOfDay(std::int64_t startMs, std::int64_t endMs) {
  // Example: a start of 86,399,000 and an end of 1,000 give d = -86,398,000, and adding a day
  // gives 2,000 ms.
  std::int64_t d = endMs - startMs;
  return d < 0 ? d + kMsPerDay : d;
}

void runObjectPropagation(Workspace& ws) {
  if (!ws.grounding.propagationPending) return;
  propagateObjects(ws.grounding.tables, ws.ports.messages);
  // The flag is cleared only after propagation has run, so a later call does not append the same
  // objects a second time.
  ws.grounding.propagationPending = false;
}

PreprocessResult computePreprocessing(const Workspace& ws, Progress* progress) {
  PreprocessResult result;
  // These are the workspace's ports, except that a progress passed in replaces the workspace's for
  // polling, so a caller can cancel this one run.
  Ports ports{ws.ports.messages, ws.ports.trace, progress ? *progress : ws.ports.progress, ws.ports.clock,
              ws.ports.random};
  // Two clocks are used: the day's clock gives the report's milliseconds, and the steady clock
  // gives the benchmark microseconds.
  const std::int64_t start = ports.clock.msOfDay();
  auto groundingStart = std::chrono::steady_clock::now();
  GroundingOptions options;
  options.equalArguments = ws.settings.setup.standardGrounding;
  // The options mirror the settings; capacity limits are on unless the "no capacity limits"
  // setting is set.
  options.capacityLimits = !ws.settings.setup.noCapacityLimits;
  GroundingResult grounding =
      ws.settings.setup.reachableGrounding
          ? groundReachable(ws, result.ground, ports.messages, options)
          : instantiateActions(ws.grounding.tables, result.ground, ports.messages, options);
  result.timings.groundingUs = microsecondsSince(groundingStart);
  const std::int64_t end = ports.clock.msOfDay();

  // The grounding error is tested before cancellation, so a run that both fails and is cancelled
  // reports the capacity error.
  if (!grounding.ok()) {
    result.status = PreprocessStatus::CapacityExceeded;
    result.message = grounding.message;
    return result;
  }
  if (ports.progress.cancelled()) {
    result.status = PreprocessStatus::Cancelled;
    return result;
  }

  const GroundModel& g = result.ground;
  // The report pairs the candidate fact and action counts with the counts the ground model holds
  // after grounding.
  result.report = {
      "PreProcessing REPORT",
      "",
      "Time to compute : " + std::to_string(elapsedOfDay(start, end)) + " miliseconds",
      "",
      "The maximal number of:",
      "Predicates: " + std::to_string(g.candidateFacts) +
          "  -  Actions: " + std::to_string(g.candidateActions),
      "The relevant number of:",
      "Predicates: " + std::to_string(g.factCount()) + "  -  Actions: " + std::to_string(g.actionCount()),
  };

  auto refineStart = std::chrono::steady_clock::now();
  // Only the goal ordering reads masks, and only for goal facts: each is refined there.
  result.ground.usableMasks.refineWhenRead(result.ground.factCount());
  result.timings.maskRefinementUs = microsecondsSince(refineStart);
  // A cancellation during refinement still returns the built tables, but applyPreprocessing
  // discards any Cancelled result.
  if (ports.progress.cancelled()) result.status = PreprocessStatus::Cancelled;
  return result;
}

bool applyPreprocessing(Workspace& ws, PreprocessResult&& result) {
  switch (result.status) {
    case PreprocessStatus::Cancelled:
      return false;
    case PreprocessStatus::CapacityExceeded:
      ws.ports.messages.show(result.message);
      if (ws.preprocessingSign) ws.preprocessingSign(false);
      // On a capacity error the partial tables still replace the old ones, while the old report
      // stays.
      ws.grounding.ground = std::move(result.ground);
      ws.problem.state = ProblemState::Dropped;
      ws.grounding.preprocessDone = true;
      return false;
    case PreprocessStatus::Done:
      break;
  }
  ws.grounding.ground = std::move(result.ground);
  ws.grounding.report = std::move(result.report);
  if (ws.preprocessingSign) ws.preprocessingSign(false);
  ws.grounding.preprocessDone = true;
  return true;
}

bool runPreprocessing(Workspace& ws, PreprocessTimings* timings, Progress* progress) {
  if (ws.preprocessingSign) ws.preprocessingSign(true);
  PreprocessResult result = computePreprocessing(ws, progress);
  if (timings) *timings = result.timings;
  // applyPreprocessing returns on Cancelled without touching the sign, so the sign shown at the
  // start is hidden here instead.
  if (result.status == PreprocessStatus::Cancelled && ws.preprocessingSign) ws.preprocessingSign(false);
  return applyPreprocessing(ws, std::move(result));
}

}  // namespace quorvel
