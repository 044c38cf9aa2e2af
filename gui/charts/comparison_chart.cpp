/*
 * Draws a comparison table as two grouped bar charts, one of solution time and one of plan steps.
 * makeComparisonChart builds each chart from the picture's series and rows. makeComparisonPictures
 * puts the two charts into tabs of a PictureDialog, and makeComparisonSheet stacks them in a
 * single widget. Each chart is handed to a QChartView, which then owns it.
 */
#include "comparison_chart.h"

#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <iterator>

#include "picture_dialog.h"

namespace quorvel {

namespace {

// Colours that stay apart in print: blue, orange, green, then more.
const QColor kSeriesColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                 QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                 QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};

double valueOf(const ComparisonFigure& f, ComparisonMeasure m) {
  // Milliseconds become seconds (1500 gives 1.5); an empty figure gives 0.
  if (m == ComparisonMeasure::Time) return f.timeMs ? static_cast<double>(*f.timeMs) / 1000.0 : 0.0;
  return f.steps ? static_cast<double>(*f.steps) : 0.0;
}

QChartView* viewOf(std::unique_ptr<QChart> chart, const QString& name) {
  // The view takes ownership of the released chart.
  auto* view = new QChartView(chart.release());
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(480, 360);
  return view;
}

}  // namespace

std::unique_ptr<QChart> makeComparisonChart(const ComparisonPicture& picture, ComparisonMeasure measure) {
  auto chart = std::make_unique<QChart>();
  const bool time = measure == ComparisonMeasure::Time;
  chart->setTitle(time ? QObject::tr("Solution time per problem") : QObject::tr("Plan steps per problem"));
  auto* bars = new QBarSeries;
  double highest = 0;
  for (std::size_t s = 0; s < picture.series.size(); ++s) {
    auto* set = new QBarSet(QString::fromStdString(picture.series[s]));
    // The colours cycle, so the seventh series gets the first colour again.
    set->setColor(kSeriesColours[s % std::size(kSeriesColours)]);
    for (const ComparisonPictureRow& row : picture.rows) {
      // A row with fewer figures than there are series gets bars of 0 for the missing ones.
      const double v = s < row.figures.size() ? valueOf(row.figures[s], measure) : 0.0;
      set->append(v);
      highest = std::max(highest, v);
    }
    bars->append(set);
  }
  chart->addSeries(bars);

  auto* problems = new QBarCategoryAxis;
  QStringList names;
  for (const ComparisonPictureRow& row : picture.rows) {
    // Two problems of one name are two categories all the same.
    QString name = QString::fromStdString(row.problem);
    while (names.contains(name)) name += QLatin1Char(' ');
    names << name;
  }
  problems->append(names);
  problems->setTitleText(QObject::tr("problem"));
  auto* values = new QValueAxis;
  // With no value above 0 the axis runs from 0 to 1, so the range is never empty.
  values->setRange(0, highest > 0 ? highest : 1.0);
  values->setLabelFormat(time ? "%.3g" : "%d");
  if (!time) {
    const int top = static_cast<int>(highest > 0 ? highest : 1.0);
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    // About ten ticks, rounded up to a whole step: a top of 23 gives (23 + 9) / 10 = 3, and a top
    // of 5 gives 1.
    values->setTickInterval(std::max(1, (top + 9) / 10));
  }
  values->setTitleText(time ? QObject::tr("time (s)") : QObject::tr("steps"));
  chart->addAxis(problems, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  bars->attachAxis(problems);
  bars->attachAxis(values);
  chart->legend()->setAlignment(Qt::AlignBottom);
  return chart;
}

PictureDialog* makeComparisonPictures(const ComparisonPicture& picture, QWidget* parent) {
  auto* dialog = new PictureDialog(QObject::tr("Pictures of the comparison"), parent);
  dialog->addPicture(QStringLiteral("comparisonTimeChart"), QObject::tr("Time"),
                     makeComparisonChart(picture, ComparisonMeasure::Time));
  dialog->addPicture(QStringLiteral("comparisonStepsChart"), QObject::tr("Steps"),
                     makeComparisonChart(picture, ComparisonMeasure::Steps));
  return dialog;
}

std::unique_ptr<QWidget> makeComparisonSheet(const ComparisonPicture& picture) {
  auto sheet = std::make_unique<QWidget>();
  sheet->setWindowTitle(QObject::tr("Comparison"));
  auto* layout = new QVBoxLayout(sheet.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(
      viewOf(makeComparisonChart(picture, ComparisonMeasure::Time), QStringLiteral("comparisonTimeChart")));
  layout->addWidget(
      viewOf(makeComparisonChart(picture, ComparisonMeasure::Steps), QStringLiteral("comparisonStepsChart")));
  // Width is 200 plus 60 per row, kept within 900..2400: 5 rows give 900, 30 give 2000, and 50
  // give 2400.
  const int width = std::clamp(200 + 60 * static_cast<int>(picture.rows.size()), 900, 2400);
  sheet->resize(width, 1000);
  return sheet;
}

}  // namespace quorvel
