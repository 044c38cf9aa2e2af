/*
 * Draws a search trace as a chart: translucent area series for escape spans, split by outcome,
 * then one step line per search built from the trace's points, then a scatter of those points. All
 * of these share integer axes from 0 to the node count and to the highest h. Areas go into the
 * series vector first, so they are added to the chart before the lines and dots. The same
 * `highest` value sets both the y axis and the height of the escape spans, which keeps the spans
 * reaching the top of the plot.
 */
#include "search_chart.h"

#include <QBrush>
#include <QPen>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

const QColor kLine(0x1f, 0x77, 0xb4);
// The low alpha values keep the shaded spans see-through over the lines.
const QColor kImproved(0x1f, 0x77, 0xb4, 0x38);
const QColor kFailed(0xd6, 0x27, 0x28, 0x48);

// One rectangle a span: up at the first node, down at the last, 0 in between.
QAreaSeries* escapeSpans(const SearchTrace& trace, bool improved, int top, const QString& name,
                         const QColor& fill) {
  // No escape with the wanted outcome yields nullptr rather than an empty series, so the caller
  // adds nothing and no legend entry appears.
  if (std::none_of(trace.escapes.begin(), trace.escapes.end(),
                   [&](const SearchTrace::Escape& e) { return e.improved == improved; }))
    return nullptr;
  auto* upper = new QLineSeries;
  for (const SearchTrace::Escape& e : trace.escapes) {
    if (e.improved != improved) continue;
    // Spans [10, 20] and [40, 45] with top 6 append (10,0), (10,6), (20,6), (20,0), (40,0),
    // (40,6), (45,6), (45,0).
    upper->append(e.firstNode, 0);
    upper->append(e.firstNode, top);
    upper->append(e.lastNode, top);
    upper->append(e.lastNode, 0);
  }
  auto* area = new QAreaSeries(upper);
  // The area series does not own the line it is drawn from.
  upper->setParent(area);
  area->setName(name);
  area->setBrush(fill);
  // darker(120) gives the outline a slightly darker tone of the same translucent fill.
  area->setPen(QPen(fill.darker(120), 1));
  return area;
}

// Integer-labelled axis from 0 to `top`, with ticks anchored at 0 every top / 10 rounded up: top
// 137 gives an interval of 14.
QValueAxis* wholeAxis(int top, const QString& title) {
  auto* axis = new QValueAxis;
  axis->setRange(0, top);
  axis->setLabelFormat("%d");
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(std::max(1, (top + 9) / 10));
  axis->setTitleText(title);
  return axis;
}

}  // namespace

std::unique_ptr<QChart> makeSearchProgressChart(const SearchTrace& trace) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(QObject::tr("Progress of the search"));
  // At least 1, so the x range is not empty when no node was expanded.
  const int nodes = std::max(1, trace.nodes);
  int highest = 1;
  // Only the trace's points raise `highest`, and it never drops below 1.
  for (const SearchTrace::Point& p : trace.points) highest = std::max(highest, p.h);

  std::vector<QAbstractSeries*> series;
  if (QAreaSeries* a = escapeSpans(trace, true, highest, QObject::tr("escape found a lower h"), kImproved))
    series.push_back(a);
  if (QAreaSeries* a = escapeSpans(trace, false, highest, QObject::tr("escape failed"), kFailed))
    series.push_back(a);

  // The best h holds from one point until the next; a search's line ends where the
  // next search begins, the last one at the last node expanded.
  std::vector<QLineSeries*> lines;
  const std::size_t n = trace.points.size();
  for (std::size_t k = 0; k < n; ++k) {
    const SearchTrace::Point& p = trace.points[k];
    // A new line begins at the first point and whenever the search number changes from the
    // previous point.
    if (k == 0 || p.search != trace.points[k - 1].search) {
      auto* line = new QLineSeries;
      line->setName(QObject::tr("best h"));
      line->setPen(QPen(kLine, 2));
      lines.push_back(line);
    } else {
      // Before each later point of the same search, the previous h is repeated at the new x. This
      // draws a flat segment then a drop: points (0, h 9) and (30, h 7) give (0,9), (30,9),
      // (30,7). If the next search starts at node 50, the line then ends at (50,7).
      lines.back()->append(p.nodes, trace.points[k - 1].h);
    }
    lines.back()->append(p.nodes, p.h);
    const bool lastOfSearch = k + 1 == n || trace.points[k + 1].search != p.search;
    if (lastOfSearch) lines.back()->append(k + 1 == n ? trace.nodes : trace.points[k + 1].nodes, p.h);
  }
  // Lines follow the areas in the series order.
  series.insert(series.end(), lines.begin(), lines.end());

  auto* dots = new QScatterSeries;
  dots->setName(QObject::tr("best h changed"));
  dots->setMarkerSize(7);
  dots->setColor(kLine);
  dots->setBorderColor(kLine);
  // Every point gets a dot, including the first point of each search.
  for (const SearchTrace::Point& p : trace.points) dots->append(p.nodes, p.h);
  series.push_back(dots);

  QValueAxis* x = wholeAxis(nodes, QObject::tr("nodes expanded"));
  QValueAxis* y = wholeAxis(highest, QObject::tr("h of the best state"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Series are added to the chart first, as attachAxis requires.
  for (QAbstractSeries* s : series) {
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
  }
  // One legend entry for all the searches' lines.
  for (std::size_t k = 1; k < lines.size(); ++k)
    for (QLegendMarker* m : chart->legend()->markers(lines[k])) m->setVisible(false);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

}  // namespace quorvel
