#pragma once
// Plans as texts: the file form of an action, the lines of a solution file, and a
// writer that never leaves a half-written file in place of an old one.
//
// Solution file layout, one item a line:
//   ;; <run header>
//   ;; <problem name>
//   ;; TOTAL TIME (msec): <time>
//   ;; STEPS: <count, -1 when planning failed>
//   (<action> <arg> ...)     one a line, each with a trailing space
// and ";; No Solution" in place of the actions when the plan has none.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "planner/state.h"

namespace quorvel {

// stack(a,b) -> "(stack a b) ". A text without both parentheses is returned unchanged.
std::string fileFormActionText(const std::string& actionText);

// The action texts of a plan, in order (empty for no plan). Codes outside the table
// give an empty text rather than reading beyond it.
std::vector<std::string> planActionTexts(const GroundModel& g, const TPlanList& plan);

// The lines of a solution file. planCount is the plan's count (-1 for no plan);
// actionTexts are the texts of its actions in order.
std::vector<std::string> solutionFileLines(const std::string& runHeader, const std::string& problemName,
                                           std::int64_t timeMs, int planCount,
                                           const std::vector<std::string>& actionTexts);

// Writes the lines (each ended by a newline) to a temporary file in the target's
// folder and renames it over the target, so that the target is either the old file or
// the complete new one. On failure returns false with a reason in error, and the
// temporary file is removed.
bool writeLinesSafely(const std::filesystem::path& target, const std::vector<std::string>& lines,
                      std::string& error);

}  // namespace quorvel
