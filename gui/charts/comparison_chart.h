#pragma once
// The pictures of a comparison table: per problem, one bar for each way of planning
// that the table compares (generative against case-based, or the three similarity
// rules), side by side -- one chart for the solution time, one for the plan steps.
//
// Each chart function returns a new chart that the caller owns until it hands it to
// a QChartView (which then owns it).
#include <QtCharts/QChart>
#include <memory>

#include "experiments/comparison_picture.h"

class QWidget;

namespace quorvel {

class PictureDialog;

enum class ComparisonMeasure { Time, Steps };

// One grouped bar series (QBarSeries) with one set per series of the picture, in its
// order, and one category per problem, in table order. A figure the run left empty
// is a bar of height 0. Value axis from 0 to the highest value (time in seconds),
// or to 1 when there is none above 0.
std::unique_ptr<QChart> makeComparisonChart(const ComparisonPicture& picture, ComparisonMeasure measure);

// The report window's "Pictures": the time ("comparisonTimeChart") and the steps
// ("comparisonStepsChart") as tabs.
PictureDialog* makeComparisonPictures(const ComparisonPicture& picture, QWidget* parent = nullptr);
// Both charts one above the other in one widget, for a file.
std::unique_ptr<QWidget> makeComparisonSheet(const ComparisonPicture& picture);

}  // namespace quorvel
