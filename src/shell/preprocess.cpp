#include "shell/preprocess.h"

#include <chrono>
#include <string>

#include "pddl/grounding.h"
#include "planner/usable_actions.h"

namespace quorvel {

namespace {

constexpr std::int64_t kMsPerDay = 24LL * 3600 * 1000;

std::int64_t microsecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

std::int64_t elapsedOfDay(std::int64_t startMs, std::int64_t endMs) {
  std::int64_t d = endMs - startMs;
  return d < 0 ? d + kMsPerDay : d;
}

void runObjectPropagation(Workspace& ws) {
  if (!ws.PropagationPending) return;
  propagateObjects(ws.domain, ws.ports.messages);
  ws.PropagationPending = false;
}

bool runPreprocessing(Workspace& ws, PreprocessTimings* timings) {
  if (ws.preprocessingSign) ws.preprocessingSign(true);
  const std::int64_t start = ws.ports.clock.msOfDay();
  auto groundingStart = std::chrono::steady_clock::now();
  GroundingOptions options;
  options.equalArguments = ws.planningSetup.standardGrounding;
  options.capacityLimits = !ws.planningSetup.noCapacityLimits;
  GroundingResult result = instantiateActions(ws.domain, ws.ground, ws.ports.messages, options);
  if (timings) timings->groundingUs = microsecondsSince(groundingStart);
  const std::int64_t end = ws.ports.clock.msOfDay();

  if (!result.ok()) {
    ws.ports.messages.show(result.message);
    if (ws.preprocessingSign) ws.preprocessingSign(false);
    ws.problemRow = StatusRow{kNoProblemLoaded, colour::kDimGrey, colour::kGreen};
    ws.PreprocessDone = true;
    return false;
  }

  const GroundModel& g = ws.ground;
  ws.memo12 = {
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
  refineAllUsableMasks(ws.ground);
  if (timings) timings->maskRefinementUs = microsecondsSince(refineStart);

  if (ws.preprocessingSign) ws.preprocessingSign(false);
  ws.PreprocessDone = true;
  return true;
}

}  // namespace quorvel
