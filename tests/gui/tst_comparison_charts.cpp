// The pictures of the comparison tables: built from a small hand-made picture,
// rendered offscreen, and checked for their bar sets, bars, categories and axis
// ranges; the sheet of both saved as SVG.
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <QtTest>

#include "comparison_chart.h"
#include "picture_dialog.h"
#include "picture_file.h"

using namespace quorvel;

namespace {

// Table A of three problems: p2 has no generative plan, p3 no case-based one.
ComparisonPicture tableA() {
  // Each row pairs a problem name with one pair per series, in the order of `series`; the tests
  // below read the first figure as time (1500 becomes 1.5 s) and the second as steps, and a pair
  // of std::nullopt marks a series without a plan for that problem.
  ComparisonPicture p;
  p.series = {"Generative", "Case-based"};
  p.rows = {{"p1.pddl", {{1500, 6}, {250, 8}}},
            {"p2.pddl", {{std::nullopt, std::nullopt}, {4000, 12}}},
            {"p3.pddl", {{500, 3}, {std::nullopt, std::nullopt}}}};
  return p;
}

// Table B of two problems under the three rules.
ComparisonPicture tableB() {
  ComparisonPicture p;
  p.series = {"ADG", "SNN", "FootPrint Prodigy"};
  // Both rows carry the same name and the second is all zeros, so the Steps chart has to keep two
  // categories and draw bars of height 0 for it.
  p.rows = {{"p1.pddl", {{10, 2}, {20, 2}, {30, 5}}}, {"p1.pddl", {{0, 0}, {0, 0}, {0, 0}}}};
  return p;
}

// Returns the first axis of orientation `o` that casts to Axis, or nullptr when the chart has none
// of that kind.
template <class Axis>
Axis* axisOf(QChart& chart, Qt::Orientation o) {
  for (QAbstractAxis* a : chart.axes(o))
    if (auto* v = qobject_cast<Axis*>(a)) return v;
  return nullptr;
}

// The chart in a view of a fixed size, laid out and drawn.
struct Rendered {
  QChartView view;
  QImage image;
  // The view takes ownership of the released chart. It is sized before show() so the layout uses
  // 800x600, and WA_DontShowOnScreen keeps it off screen while still laying it out.
  // processEvents() lets the pending layout and paint run before grab(), so the image holds the
  // drawn chart.
  explicit Rendered(std::unique_ptr<QChart> chart) : view(chart.release()) {
    view.resize(800, 600);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
    image = view.grab().toImage();
  }
  // value(0) gives nullptr when the chart has no series, and qobject_cast of nullptr is nullptr
  // too, so callers can QVERIFY the result.
  QBarSeries* bars() { return qobject_cast<QBarSeries*>(view.chart()->series().value(0)); }
};

// Copies a bar set's values in bar order, so they can be compared with a QList literal.
QList<qreal> values(const QBarSet* set) {
  QList<qreal> v;
  for (int i = 0; i < set->count(); ++i) v << set->at(i);
  return v;
}

}  // namespace

class ComparisonChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void generativeAgainstCaseBasedTimeInSeconds() {
    // Time is shown in seconds: p1's 1500 becomes 1.5 and its 250 becomes 0.25.
    Rendered r(makeComparisonChart(tableA(), ComparisonMeasure::Time));
    QVERIFY(!r.image.isNull());
    // One QBarSeries holds every bar set, one set per picture series, in the order of `series`.
    QCOMPARE(r.view.chart()->series().size(), 1);
    QBarSeries* bars = r.bars();
    QVERIFY(bars);
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets()[0]->label(), QStringLiteral("Generative"));
    QCOMPARE(bars->barSets()[1]->label(), QStringLiteral("Case-based"));
    // Empty figures are bars of height 0.
    QCOMPARE(values(bars->barSets()[0]), (QList<qreal>{1.5, 0.0, 0.5}));
    QCOMPARE(values(bars->barSets()[1]), (QList<qreal>{0.25, 4.0, 0.0}));
    auto* categories = axisOf<QBarCategoryAxis>(*r.view.chart(), Qt::Horizontal);
    QVERIFY(categories);
    QCOMPARE(categories->categories(), (QStringList{"p1.pddl", "p2.pddl", "p3.pddl"}));
    // The value axis runs from 0 to the largest bar, here 4.0 from p2's case-based 4000.
    auto* y = axisOf<QValueAxis>(*r.view.chart(), Qt::Vertical);
    QVERIFY(y);
    QCOMPARE(y->min(), 0.0);
    QCOMPARE(y->max(), 4.0);
  }

  void threeRulesStepsWithRepeatedProblemNames() {
    // Steps takes the second figure of each pair: FootPrint Prodigy's {30, 5} gives a bar of 5.
    Rendered r(makeComparisonChart(tableB(), ComparisonMeasure::Steps));
    QBarSeries* bars = r.bars();
    QVERIFY(bars);
    QCOMPARE(bars->count(), 3);
    QCOMPARE(bars->barSets()[2]->label(), QStringLiteral("FootPrint Prodigy"));
    // Each set has one bar per row, the all-zero row included.
    for (const QBarSet* set : bars->barSets()) QCOMPARE(set->count(), 2);
    QCOMPARE(values(bars->barSets()[2]), (QList<qreal>{5.0, 0.0}));
    // A problem that comes twice keeps two categories.
    auto* categories = axisOf<QBarCategoryAxis>(*r.view.chart(), Qt::Horizontal);
    QCOMPARE(categories->count(), 2);
    auto* y = axisOf<QValueAxis>(*r.view.chart(), Qt::Vertical);
    QCOMPARE(y->min(), 0.0);
    // 5.0 is the largest step count in table B, from FootPrint Prodigy on the first row.
    QCOMPARE(y->max(), 5.0);
  }

  // A picture with series but no rows: each bar set exists but holds no bars, and with nothing
  // above zero the axis falls back to a top of 1.0 for both measures.
  void nothingAboveZeroGivesTheUnitRange() {
    ComparisonPicture empty;
    empty.series = {"Generative", "Case-based"};
    for (ComparisonMeasure m : {ComparisonMeasure::Time, ComparisonMeasure::Steps}) {
      Rendered r(makeComparisonChart(empty, m));
      QCOMPARE(r.bars()->count(), 2);
      QCOMPARE(r.bars()->barSets()[0]->count(), 0);
      auto* y = axisOf<QValueAxis>(*r.view.chart(), Qt::Vertical);
      QCOMPARE(y->max(), 1.0);
    }
  }

  void picturesWindowAndSheetAsSvg() {
    // The pictures window holds two tabs, one per measure, whose chart views are found by their
    // object names.
    std::unique_ptr<PictureDialog> dialog(makeComparisonPictures(tableA()));
    QCOMPARE(dialog->tabs()->count(), 2);
    QVERIFY(dialog->findChild<QChartView*>(QStringLiteral("comparisonTimeChart")));
    QVERIFY(dialog->findChild<QChartView*>(QStringLiteral("comparisonStepsChart")));

    // The sheet carries both charts of table B; it is shown off screen and events are processed so
    // that it is laid out before it is saved.
    auto sheet = makeComparisonSheet(tableB());
    sheet->setAttribute(Qt::WA_DontShowOnScreen);
    sheet->show();
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cmp.svg"));
    QString error;
    // savePicture reports a failure through `error`, which QVERIFY2 prints.
    QVERIFY2(savePicture(*sheet, path, &error), qPrintable(error));
    // QSvgRenderer only checks that the file is well-formed SVG; the raw text is then searched for
    // both chart titles and a series label of table B.
    QSvgRenderer svg(path);
    QVERIFY(svg.isValid());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.contains("Solution time per problem"));
    QVERIFY(text.contains("Plan steps per problem"));
    QVERIFY(text.contains("FootPrint Prodigy"));
  }
};

QTEST_MAIN(ComparisonChartsTest)
#include "tst_comparison_charts.moc"
