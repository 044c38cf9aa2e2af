#pragma once
// The pictures of a case base: the competence of every IN case as a bar coloured by
// its type (PIVOTAL, AUXILIARY, SPANNING), footprint cases outlined in black; and
// the ADG matrix as a heat map (row i: case i, column j: the problem of case j).
//
// Each function returns a new chart that the caller owns until it hands it to a
// QChartView (which then owns it).
#include <QColor>
#include <QImage>
#include <QtCharts/QChart>
#include <memory>

#include "casebase/competence_picture.h"

class QGraphicsPixmapItem;

namespace quorvel {

// The colour of a case type's bars.
QColor caseKindColor(CaseKind kind);

// One stacked bar series; each set holds the cases of one type, with or without the
// footprint mark ("PIVOTAL", "PIVOTAL footprint", ...; only sets that have cases), and
// a case's value sits in its own set only. Category axis: the case numbers; value
// axis: from min(0, lowest) to max(1, highest competence).
std::unique_ptr<QChart> makeCompetenceChart(const CompetencePicture& picture);

// The ADG matrix drawn as an image over the plot area: one cell per entry, the colour
// from dark (0) to light (the top of the scale: the largest value below kNoAdgValue,
// rounded up to a whole tenth of it); values from kNoAdgValue on (no value, beyond
// the bound) and below 0 in grey. Axes: problem j across, case i
// down, each from 0.5 to size + 0.5.
class AdgHeatMapChart final : public QChart {
  Q_OBJECT
 public:
  explicit AdgHeatMapChart(const CompetencePicture& picture);
  // One pixel per entry: pixel (j - 1, i - 1) is entry (i, j).
  const QImage& cells() const { return cells_; }
  // The colour of a value, for the legend and the tests.
  QColor colorOf(int value) const;
  // The value at the top of the colour scale.
  int scaleTop() const { return largest_; }

 private:
  void placeCells(const QRectF& plotArea);

  QImage cells_;
  int largest_ = 0;
  QGraphicsPixmapItem* item_ = nullptr;  // a child of the chart
};

std::unique_ptr<AdgHeatMapChart> makeAdgHeatMap(const CompetencePicture& picture);

}  // namespace quorvel
