// Feeds arbitrary bytes to the plan-file reader. Every step it reads is an atom text
// that the plan-line writer turns back into a line the reader reads as the same step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pddl/plan_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PlanFileResult r = readPlanText(text);
  if (!r.ok()) {
    if (!r.steps.empty()) std::abort();
    return 0;
  }
  for (const PlanFileStep& step : r.steps) {
    if (step.action.empty() || step.line < 1) std::abort();
    const PlanFileResult back = readPlanText(planLine(step.action));
    if (!back.ok() || back.steps.size() != 1 || back.steps[0].action != step.action) std::abort();
  }
  return 0;
}
