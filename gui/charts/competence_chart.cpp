/*
 * Builds two pictures of a case base. makeCompetenceChart draws stacked bars with one set per case
 * type and footprint mark; each case's competence goes into its own set and 0 into every other
 * set, so every case shows as a single bar segment. AdgHeatMapChart first paints an n×n image with
 * one pixel per ADG entry. Then, whenever the plot area changes, placeCells scales that image into
 * a pixmap item placed over the plot area. An empty line series carries the case axes and the
 * colour scale so the chart can lay them out.
 */
#include "competence_chart.h"

#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QLinearGradient>
#include <QPen>
#include <QPixmap>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QColorAxis>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <array>

#include "casebase/case_base.h"

namespace quorvel {

namespace {

// Many cases leave no room for a label each.
constexpr int kMostLabelledCases = 40;

// Dark blue to yellow: small distances (cases that solve the problem) stand out dark.
const std::array<QColor, 5> kRamp = {QColor(0x30, 0x12, 0x3b), QColor(0x28, 0x6f, 0xb4),
                                     QColor(0x1f, 0xa1, 0x87), QColor(0xa0, 0xda, 0x39),
                                     QColor(0xfd, 0xe7, 0x25)};
// Grey marks entries without a value.
const QColor kNoValue(0xb0, 0xb0, 0xb0);

QColor blend(const QColor& a, const QColor& b, double t) {
  // Linear blend per channel: t 0 gives a, t 1 gives b.
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

}  // namespace

QColor caseKindColor(CaseKind kind) {
  switch (kind) {
    case CaseKind::Pivotal:
      return QColor(0xd6, 0x27, 0x28);
    case CaseKind::Auxiliary:
      return QColor(0x1f, 0x77, 0xb4);
    case CaseKind::Spanning:
      return QColor(0x2c, 0xa0, 0x2c);
  }
  // Reached only for a value outside the three enumerators.
  return Qt::gray;
}

std::unique_ptr<QChart> makeCompetenceChart(const CompetencePicture& picture) {
  auto chart = std::make_unique<QChart>();
  const int n = static_cast<int>(picture.cases.size());
  chart->setTitle(QObject::tr("Competence of %1 cases (limit %2)").arg(n).arg(picture.limit));

  auto* series = new QStackedBarSeries;
  // Starting at 0 and 1 keeps 0 on the value axis and its top at least 1.
  int lowest = 0, highest = 1;
  for (const CaseKind kind : {CaseKind::Pivotal, CaseKind::Auxiliary, CaseKind::Spanning}) {
    // Sets come in kind order, the plain set before the footprint set.
    for (const bool footprint : {false, true}) {
      const bool any = std::any_of(picture.cases.begin(), picture.cases.end(), [&](const CasePicture& c) {
        return c.kind == kind && c.footprint == footprint;
      });
      // A kind/footprint pair with no cases gets no set and no legend entry.
      if (!any) continue;
      QString name = QString::fromLatin1(caseKindText(kind));
      if (footprint) name += QObject::tr(" footprint");
      auto* set = new QBarSet(name);
      set->setColor(caseKindColor(kind));
      set->setBorderColor(footprint ? Qt::black : caseKindColor(kind));
      if (footprint) set->setPen(QPen(Qt::black, 2));
      for (const CasePicture& c : picture.cases)
        *set << (c.kind == kind && c.footprint == footprint ? c.competence : 0);
      series->append(set);
    }
  }
  for (const CasePicture& c : picture.cases) {
    lowest = std::min(lowest, c.competence);
    highest = std::max(highest, c.competence);
  }
  // Beyond 40 cases the bars touch.
  series->setBarWidth(n > kMostLabelledCases ? 1.0 : 0.8);
  chart->addSeries(series);

  auto* cases = new QBarCategoryAxis;
  for (const CasePicture& c : picture.cases) cases->append(QString::number(c.number));
  cases->setTitleText(QObject::tr("case"));
  // Here there are more than 40 cases, so front() and back() exist.
  if (n > kMostLabelledCases) {
    cases->setLabelsVisible(false);
    cases->setTitleText(
        QObject::tr("cases %1 .. %2").arg(picture.cases.front().number).arg(picture.cases.back().number));
    cases->setGridLineVisible(false);
  }
  chart->addAxis(cases, Qt::AlignBottom);
  series->attachAxis(cases);

  auto* values = new QValueAxis;
  values->setRange(lowest, highest);
  values->setLabelFormat("%d");
  values->setTickType(QValueAxis::TicksDynamic);
  values->setTickAnchor(0);
  // From -3 to 27 the interval is (30 + 9) / 10 = 3.
  values->setTickInterval(std::max(1, (highest - lowest + 9) / 10));
  values->setTitleText(QObject::tr("competence"));
  chart->addAxis(values, Qt::AlignLeft);
  series->attachAxis(values);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

AdgHeatMapChart::AdgHeatMapChart(const CompetencePicture& picture) {
  const int n = picture.size;
  setTitle(tr("ADG values: case i (down) for the problem of case j (across), limit %1").arg(picture.limit));
  int highest = 0;
  for (int v : picture.adg)
    if (v < kNoAdgValue) highest = std::max(highest, v);
  // The scale ends on a whole step, so its labels are whole numbers.
  const int step = std::max(1, (highest + 9) / 10);
  // A highest value of 23 gives step 3 and top ceil(23 / 3) * 3 = 24; when every entry is 0 or has
  // no value, step and top are both 1.
  largest_ = std::max(1, (highest + step - 1) / step) * step;

  // At least 1×1, so a picture of size 0 still gives a valid, grey image.
  cells_ = QImage(std::max(n, 1), std::max(n, 1), QImage::Format_RGB32);
  cells_.fill(kNoValue);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) cells_.setPixelColor(j - 1, i - 1, colorOf(picture.adgAt(i, j)));

  // Axes need a series to be laid out; this one has no points.
  auto* frame = new QLineSeries;
  addSeries(frame);
  auto* across = new QValueAxis;
  // Running from 0.5 to n + 0.5 centres each whole number on its cell.
  across->setRange(0.5, n + 0.5);
  across->setLabelFormat("%d");
  across->setTitleText(tr("problem of case j"));
  auto* down = new QValueAxis;
  down->setRange(0.5, n + 0.5);
  down->setLabelFormat("%d");
  // Reversed, so case 1 is at the top, like image row 0.
  down->setReverse(true);
  down->setTitleText(tr("case i"));
  for (auto* axis : {across, down}) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(1);
    // Ticks every n / 10 cells, at least 1: 35 cases give a tick every 3.
    axis->setTickInterval(std::max(1, n / 10));
    axis->setGridLineVisible(false);
  }
  addAxis(across, Qt::AlignBottom);
  addAxis(down, Qt::AlignLeft);
  frame->attachAxis(across);
  frame->attachAxis(down);

  auto* scale = new QColorAxis;
  QLinearGradient gradient(0, 0, 0, 1);
  for (std::size_t k = 0; k < kRamp.size(); ++k)
    gradient.setColorAt(static_cast<double>(k) / static_cast<double>(kRamp.size() - 1), kRamp[k]);
  scale->setGradient(gradient);
  scale->setRange(0, largest_);
  // One tick per step including 0: a top of 24 with step 3 gives 9 ticks.
  scale->setTickCount(largest_ / step + 1);
  scale->setTitleText(tr("ADG (grey: none)"));
  addAxis(scale, Qt::AlignRight);
  frame->attachAxis(scale);
  legend()->hide();

  item_ = new QGraphicsPixmapItem(this);
  item_->setTransformationMode(Qt::FastTransformation);
  // Z value -1 puts the image beneath the chart's items at the default z of 0.
  item_->setZValue(-1);
  // The image is only placed when the plot area changes; until then the item is empty.
  connect(this, &QChart::plotAreaChanged, this, &AdgHeatMapChart::placeCells);
}

QColor AdgHeatMapChart::colorOf(int value) const {
  if (value >= kNoAdgValue || value < 0) return kNoValue;
  // The value as a fraction of the top of the scale, then mapped onto the four segments between
  // the five colours.
  const double t = largest_ > 0 ? static_cast<double>(value) / largest_ : 0.0;
  const double at = t * static_cast<double>(kRamp.size() - 1);
  // Capping k at the last segment makes the top value blend fully into the last colour instead of
  // indexing past it: with top 24, value 24 gives at 4, k 3 and fraction 1; value 12 gives k 2 and
  // fraction 0.
  const auto k = std::min(static_cast<std::size_t>(at), kRamp.size() - 2);
  // As the image holds it: 8 bits a channel.
  return QColor(blend(kRamp[k], kRamp[k + 1], at - static_cast<double>(k)).rgb());
}

void AdgHeatMapChart::placeCells(const QRectF& plotArea) {
  const QSize size = plotArea.size().toSize();
  // Before layout the plot area can be empty; nothing is drawn then.
  if (size.isEmpty()) return;
  // Nearest-pixel scaling keeps each entry a sharp block.
  item_->setPixmap(QPixmap::fromImage(cells_.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  item_->setPos(plotArea.topLeft());
}

std::unique_ptr<AdgHeatMapChart> makeAdgHeatMap(const CompetencePicture& picture) {
  return std::make_unique<AdgHeatMapChart>(picture);
}

}  // namespace quorvel
