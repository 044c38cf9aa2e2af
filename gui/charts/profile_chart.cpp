/*
 * Builds a line chart of a plan's h value after each step, with an optional second sequence drawn
 * over the first. A local helper turns one sequence into a line series with points at x = 1..n.
 * The public function builds one or two series and sizes integer-labelled axes from the longer
 * sequence and the largest value. It then attaches every series to both axes. The caller owns the
 * returned chart, and the chart takes ownership of the series and axes added to it.
 */
#include "profile_chart.h"

#include <QPen>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace quorvel {

namespace {

QLineSeries* profileSeries(const QString& name, const std::vector<int>& h, const QPen& pen) {
  auto* series = new QLineSeries;
  series->setName(name);
  // Index k is plotted at x = k + 1, so x = 0 stays free on the axis: h = {5, 3, 0} gives the
  // points (1,5), (2,3), (3,0).
  for (std::size_t k = 0; k < h.size(); ++k) series->append(static_cast<double>(k + 1), h[k]);
  series->setPointsVisible(true);
  series->setPen(pen);
  return series;
}

}  // namespace

std::unique_ptr<QChart> makeHProfileChart(const std::vector<int>& before, const std::vector<int>& after) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(QObject::tr("Heuristic profile of the plan"));
  std::vector<QLineSeries*> series;
  const QColor blue(0x1f, 0x77, 0xb4), red(0xd6, 0x27, 0x28);
  // An empty `after` means a single series under a neutral name; otherwise both plans are shown.
  if (after.empty()) {
    series.push_back(profileSeries(QObject::tr("h after each step"), before, QPen(blue, 2)));
  } else {
    // The refined plan dashed over a wider line: where SQUIRE changed nothing both show.
    series.push_back(profileSeries(QObject::tr("before SQUIRE"), before, QPen(blue, 4)));
    series.push_back(profileSeries(QObject::tr("after SQUIRE"), after, QPen(red, 2, Qt::DashLine)));
  }
  // The x range covers the longer plan: 12 steps before and 8 after gives 12.
  const int steps = static_cast<int>(std::max(before.size(), after.size()));
  // Starting at 1 keeps a nonzero y range when every h is 0 or both sequences are empty.
  int highest = 1;
  for (const auto* h : {&before, &after})
    for (int v : *h) highest = std::max(highest, v);

  auto* x = new QValueAxis;
  // max(steps, 1) avoids a zero-width range when `before` is empty.
  x->setRange(0, std::max(steps, 1));
  x->setLabelFormat("%d");
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(0);
  // The interval is steps / 10 rounded up, so there are about ten ticks at most: 25 steps gives
  // (25 + 9) / 10 = 3, with ticks at 0, 3, ..., 24.
  x->setTickInterval(std::max(1, (steps + 9) / 10));
  x->setTitleText(QObject::tr("step"));
  auto* y = new QValueAxis;
  y->setRange(0, highest);
  y->setLabelFormat("%d");
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(std::max(1, (highest + 9) / 10));
  y->setTitleText(QObject::tr("h (relaxed distance from the initial state)"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Each series is added to the chart before attachAxis, which needs both the series and the axis
  // already in the chart.
  for (QLineSeries* s : series) {
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
  }
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

}  // namespace quorvel
