#pragma once
// Plan files in the exchange form that planners and validators write: one action a
// line as "(name arg ...)", in any case, with ";" comments, an optional "<step>:"
// prefix (a number such as "3:" or "0.001:") and an optional "[cost]" suffix.
// Blank and comment-only lines are passed over. Anything else on a line refuses the
// file with a message that names the line.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct PlanFileStep {
  std::string action;  // atom text: name(arg1,arg2) in lower case, or the bare name
  int line = 0;        // line of the file, from 1
};

struct PlanFileResult {
  std::vector<PlanFileStep> steps;
  std::string error;  // why the file was refused; empty when it was read
  bool ok() const { return error.empty(); }
};

PlanFileResult readPlanText(std::string_view text);

// An action's atom text as a plan-file line: "(name arg1 arg2)".
std::string planLine(std::string_view actionText);

}  // namespace quorvel
