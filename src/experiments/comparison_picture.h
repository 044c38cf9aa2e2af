#pragma once
// What the pictures of a comparison table show: for every problem of the table, the
// time and the plan steps of each way of planning that the table compares -- the
// generative planner and case-based planning for "Generative X CBP", the three
// similarity rules for "ADG x SNN x FP" -- and the text that carries it from the
// command line to the plotting tool (quorvel-plot), which draws it as grouped bars.
//
//   comparison-picture
//   series Generative                  one line per way of planning, in order; the
//   series Case-based                  rest of the line is its name
//   problem 12 5 3 4 p01.pddl          per series the time in ms and the steps, then
//   problem - - 7 9 p02.pddl           the problem's name (the rest of the line);
//                                      "-" where the run left nothing
//
// Reading is strict: the header first, at least one series before the first problem,
// every problem with two whole numbers from 0 (or "-") per series and a name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/comparison.h"

namespace quorvel {

struct ComparisonFigure {
  std::optional<std::int64_t> timeMs;
  std::optional<int> steps;
  bool operator==(const ComparisonFigure&) const = default;
};

struct ComparisonPictureRow {
  std::string problem;
  std::vector<ComparisonFigure> figures;  // one per series
  bool operator==(const ComparisonPictureRow&) const = default;
};

struct ComparisonPicture {
  std::vector<std::string> series;  // "Generative", "Case-based" or "ADG", "SNN", "FootPrint Prodigy"
  std::vector<ComparisonPictureRow> rows;
  bool operator==(const ComparisonPicture&) const = default;
};

// The picture of a comparison's outcome: Table A when it has pairs, Table B when it
// has rule results (the case-based figures of Table A are those of the timed run).
// The steps of a run without a plan (-1) are drawn as none.
ComparisonPicture comparisonPicture(const ComparisonOutcome& outcome);

std::string comparisonPictureText(const ComparisonPicture& picture);
// The picture from its text; nothing, and a message naming the line, when the text is
// not one.
std::optional<ComparisonPicture> readComparisonPicture(std::string_view text, std::string& error);

}  // namespace quorvel
