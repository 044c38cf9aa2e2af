#pragma once
// The progress of the hill-climbing in a run: h of the best state so far against the
// nodes expanded, one step line per search (the goal agenda runs one search per goal
// group, so h starts again where a group begins), a dot where the best h changed or a
// search began, and the breadth-first escapes as shaded spans over the nodes they
// expanded: blue where the escape found a state of lower h, red where it did not.
#include <QtCharts/QChart>
#include <memory>

#include "planner/search_trace.h"

namespace quorvel {

// Series, in order: the escapes that found a lower h ("escape found a lower h") and
// those that did not ("escape failed"), each a QAreaSeries whose upper line rises
// to the top of the value axis over [firstNode, lastNode] of every escape and is 0
// elsewhere (only when there are such escapes); one QLineSeries per search ("best
// h"); one QScatterSeries ("best h changed") with a point per point of the trace.
// Axes: nodes from 0 to the trace's nodes (at least 1), h from 0 to the highest h
// (at least 1).
std::unique_ptr<QChart> makeSearchProgressChart(const SearchTrace& trace);

}  // namespace quorvel
