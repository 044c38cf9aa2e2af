#pragma once
// The heuristic profile of a plan: h (the relaxed distance from the initial state)
// after each step, as a line chart; with SQUIRE applied, the profile of the plan as
// planned and of the refined plan, one line each.
#include <QtCharts/QChart>
#include <memory>
#include <vector>

namespace quorvel {

// `before`: h after steps 1 .. n of the plan as planned; `after`: of the refined
// plan, empty when SQUIRE was not applied. Points at x = 1 .. n; axes from 0 to the
// longest plan and to the highest h (at least 1).
std::unique_ptr<QChart> makeHProfileChart(const std::vector<int>& before, const std::vector<int>& after);

}  // namespace quorvel
