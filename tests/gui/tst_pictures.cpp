// The pictures: each built from a small hand-made picture, rendered offscreen, and
// checked for what it shows (bars and their colours, cells, points, axis ranges);
// saving as PNG and SVG.
#include <QImage>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include "casebase/case_base.h"
#include "competence_chart.h"
#include "picture_dialog.h"
#include "picture_file.h"
#include "profile_chart.h"

using namespace quorvel;

namespace {

// Three cases: 1 PIVOTAL footprint (competence 2), 2 SPANNING (3), 3 AUXILIARY
// footprint (1); ADG values with one entry that has none.
CompetencePicture threeCases() {
  CompetencePicture p;
  p.limit = 1;
  p.cases = {
      {1, 2, CaseKind::Pivotal, true}, {2, 3, CaseKind::Spanning, false}, {3, 1, CaseKind::Auxiliary, true}};
  p.size = 3;
  p.adg = {0, 0, 5, 3, 0, 1, 2, static_cast<std::int16_t>(kNoAdgValue), 0};
  return p;
}

QValueAxis* valueAxis(QChart& chart, Qt::Orientation o) {
  const auto axes = chart.axes(o);
  for (QAbstractAxis* a : axes)
    if (auto* v = qobject_cast<QValueAxis*>(a)) return v;
  return nullptr;
}

// The chart in a view of a fixed size, laid out and drawn into an image.
struct Rendered {
  QChartView view;
  QImage image;
  explicit Rendered(QChart* chart, QSize size = QSize(800, 600)) : view(chart) {
    view.resize(size);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
    image = view.grab().toImage();
  }
  // The colour shown at a point of the chart's value space.
  QColor at(QPointF value, QAbstractSeries* series) {
    const QPointF scene = view.chart()->mapToPosition(value, series);
    return image.pixelColor(view.mapFromScene(scene));
  }
  // The colour shown at the centre of cell (row, column) of an n by n grid over the plot area.
  QColor cell(int row, int column, int n) {
    const QRectF area = view.chart()->plotArea();
    const QPointF scene(area.left() + (column - 0.5) * area.width() / n,
                        area.top() + (row - 0.5) * area.height() / n);
    return image.pixelColor(view.mapFromScene(scene));
  }
};

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void competenceBarsOneACaseColouredByType() {
    auto chart = makeCompetenceChart(threeCases());
    QCOMPARE(chart->series().size(), 1);
    auto* bars = qobject_cast<QStackedBarSeries*>(chart->series().first());
    QVERIFY(bars);
    // One set per type and mark that has cases, in the order of the types.
    QStringList names;
    for (QBarSet* set : bars->barSets()) names << set->label();
    QCOMPARE(names, (QStringList{"PIVOTAL footprint", "AUXILIARY footprint", "SPANNING"}));
    // Every case has its competence in exactly one set.
    const QList<qreal> expected = {2, 3, 1};
    for (int k = 0; k < 3; ++k) {
      int nonZero = 0;
      qreal sum = 0;
      for (QBarSet* set : bars->barSets()) {
        nonZero += set->at(k) != 0 ? 1 : 0;
        sum += set->at(k);
      }
      QCOMPARE(nonZero, 1);
      QCOMPARE(sum, expected[k]);
    }
    auto* cases = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    QCOMPARE(cases->categories(), (QStringList{"1", "2", "3"}));
    QValueAxis* values = valueAxis(*chart, Qt::Vertical);
    QCOMPARE(values->min(), 0.0);
    QCOMPARE(values->max(), 3.0);

    // Drawn: each bar in its type's colour.
    Rendered r(chart.release());
    QCOMPARE(r.at({0, 1}, bars), caseKindColor(CaseKind::Pivotal));
    QCOMPARE(r.at({1, 1.5}, bars), caseKindColor(CaseKind::Spanning));
    QCOMPARE(r.at({2, 0.5}, bars), caseKindColor(CaseKind::Auxiliary));
    // Nothing above the smaller bars.
    QCOMPARE(r.at({2, 2.5}, bars), r.at({1, 3.2}, bars));
  }

  void manyCasesAndNegativeCompetence() {
    CompetencePicture p;
    p.limit = 2;
    for (int i = 1; i <= 60; ++i) p.cases.push_back({i, i % 7 == 0 ? -1 : i % 5, CaseKind::Spanning, false});
    auto chart = makeCompetenceChart(p);
    auto* cases = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    QCOMPARE(cases->count(), 60);
    QVERIFY(!cases->labelsVisible());
    QCOMPARE(cases->titleText(), QStringLiteral("cases 1 .. 60"));
    QValueAxis* values = valueAxis(*chart, Qt::Vertical);
    QCOMPARE(values->min(), -1.0);
    QCOMPARE(values->max(), 4.0);
    // No case at all: an empty chart with the axis from 0 to 1.
    auto empty = makeCompetenceChart(CompetencePicture{});
    QCOMPARE(valueAxis(*empty, Qt::Vertical)->max(), 1.0);
  }

  void heatMapOneCellAnEntry() {
    auto chart = makeAdgHeatMap(threeCases());
    QCOMPARE(chart->cells().size(), QSize(3, 3));
    QCOMPARE(chart->scaleTop(), 5);
    // Pixel (j - 1, i - 1) is entry (i, j): case 1 for the problem of case 3 is 5, the top.
    QCOMPARE(chart->cells().pixelColor(2, 0), chart->colorOf(5));
    QCOMPARE(chart->cells().pixelColor(1, 2), chart->colorOf(kNoAdgValue));
    QVERIFY(chart->colorOf(0).lightness() < chart->colorOf(5).lightness());
    QCOMPARE(chart->colorOf(kNoAdgValue), chart->colorOf(30000));
    QCOMPARE(chart->colorOf(-1), chart->colorOf(30000));
    QVERIFY(chart->colorOf(kNoAdgValue) != chart->colorOf(0));
    QValueAxis* across = valueAxis(*chart, Qt::Horizontal);
    QValueAxis* down = valueAxis(*chart, Qt::Vertical);
    QCOMPARE(across->min(), 0.5);
    QCOMPARE(across->max(), 3.5);
    QCOMPARE(down->max(), 3.5);
    QVERIFY(down->isReverse());

    // Drawn: the cell of (i, j) sits in row i from the top and column j from the left.
    AdgHeatMapChart* shown = chart.release();
    Rendered r(shown);
    QCOMPARE(r.cell(1, 3, 3), shown->colorOf(5));
    QCOMPARE(r.cell(2, 1, 3), shown->colorOf(3));
    QCOMPARE(r.cell(3, 2, 3), shown->colorOf(kNoAdgValue));
    QCOMPARE(r.cell(3, 1, 3), shown->colorOf(2));

    // The scale ends on a whole tenth: the largest value 23 gives steps of 3, top 24.
    CompetencePicture wide = threeCases();
    wide.adg[2] = 23;
    QCOMPARE(makeAdgHeatMap(wide)->scaleTop(), 24);
  }

  void profileOneLineOrTwo() {
    auto one = makeHProfileChart({1, 0, 1, 2}, {});
    QCOMPARE(one->series().size(), 1);
    auto* h = qobject_cast<QLineSeries*>(one->series().first());
    QCOMPARE(h->count(), 4);
    QCOMPARE(h->at(0), QPointF(1, 1));
    QCOMPARE(h->at(3), QPointF(4, 2));
    QCOMPARE(valueAxis(*one, Qt::Horizontal)->max(), 4.0);
    QCOMPARE(valueAxis(*one, Qt::Horizontal)->min(), 0.0);
    QCOMPARE(valueAxis(*one, Qt::Vertical)->max(), 2.0);

    auto two = makeHProfileChart({1, 0, 1, 2, 3}, {1, 2, 3});
    QCOMPARE(two->series().size(), 2);
    QCOMPARE(qobject_cast<QLineSeries*>(two->series().at(0))->count(), 5);
    QCOMPARE(qobject_cast<QLineSeries*>(two->series().at(1))->count(), 3);
    QCOMPARE(two->series().at(1)->name(), QStringLiteral("after SQUIRE"));
    QCOMPARE(valueAxis(*two, Qt::Horizontal)->max(), 5.0);
    QCOMPARE(valueAxis(*two, Qt::Vertical)->max(), 3.0);

    // No plan: no point, axes from 0 to 1.
    auto none = makeHProfileChart({}, {});
    QCOMPARE(qobject_cast<QLineSeries*>(none->series().first())->count(), 0);
    QCOMPARE(valueAxis(*none, Qt::Horizontal)->max(), 1.0);
    QCOMPARE(valueAxis(*none, Qt::Vertical)->max(), 1.0);
  }

  void savedAsPngAndSvg() {
    QTemporaryDir dir;
    std::unique_ptr<PictureDialog> dialog(makeCompetencePictures(threeCases()));
    dialog->setAttribute(Qt::WA_DontShowOnScreen);
    dialog->show();
    QCoreApplication::processEvents();
    QCOMPARE(dialog->tabs()->count(), 2);
    QVERIFY(dialog->findChild<QChartView*>(QStringLiteral("competenceChart")));
    QVERIFY(dialog->findChild<QChartView*>(QStringLiteral("adgHeatMap")));

    const QString png = dir.filePath(QStringLiteral("bars.png"));
    QString error;
    QVERIFY2(dialog->saveCurrent(png, &error), qPrintable(error));
    const QImage image(png);
    QCOMPARE(image.size(), dialog->tabs()->currentWidget()->size());

    dialog->tabs()->setCurrentIndex(1);
    const QString svg = dir.filePath(QStringLiteral("adg.svg"));
    QVERIFY2(dialog->saveCurrent(svg, &error), qPrintable(error));
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), dialog->tabs()->currentWidget()->size()));

    // Another suffix or a folder that does not exist: refused, nothing written.
    QVERIFY(!dialog->saveCurrent(dir.filePath(QStringLiteral("bars.jpg")), &error));
    QVERIFY(error.contains(QStringLiteral(".png or .svg")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bars.jpg"))));
    QVERIFY(!dialog->saveCurrent(dir.filePath(QStringLiteral("no/such/adg.svg")), &error));
    QVERIFY(error.contains(QStringLiteral("cannot be written")));

    std::unique_ptr<PictureDialog> profile(makePlanProfilePicture({2, 1, 2}, {}));
    QCOMPARE(profile->tabs()->count(), 1);
    QVERIFY(profile->findChild<QChartView*>(QStringLiteral("hProfileChart")));
  }
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
