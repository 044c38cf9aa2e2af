// The pictures of a run: the search's progress drawn from a small hand-made trace
// (points, step lines, escape spans, axis ranges, what is drawn where), and the
// Planning Execution panel's "Pictures" beside the result of a run.
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QtTest>
#include <memory>

#include "gui_fixture.h"
#include "panel_frame.h"
#include "picture_dialog.h"
#include "planning_execution_panel.h"
#include "run_pictures.h"
#include "search_chart.h"
#include "shell/load_commands.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

using namespace quorvel;

namespace {

// Two searches (two goal groups): the first from h 6 down to 2 over nodes 0 .. 9, with
// an escape over nodes 3 .. 9 that found h 2 after a failed helpful-only one over
// 1 .. 3; the second from h 4 down to 0 over nodes 9 .. 14 with no escape.
SearchTrace twoSearches() {
  SearchTrace t;
  t.nodes = 14;
  t.searches = 2;
  t.points = {{0, 6, 0}, {1, 5, 0}, {9, 2, 0}, {9, 4, 1}, {14, 0, 1}};
  t.escapes = {{1, 3, false, false}, {3, 9, true, true}};
  return t;
}

QValueAxis* valueAxis(QChart& chart, Qt::Orientation o) {
  for (QAbstractAxis* a : chart.axes(o))
    if (auto* v = qobject_cast<QValueAxis*>(a)) return v;
  return nullptr;
}

template <class S>
QList<S*> seriesOf(QChart& chart) {
  QList<S*> out;
  for (QAbstractSeries* s : chart.series())
    if (auto* t = qobject_cast<S*>(s)) out << t;
  return out;
}

// The line series that are the searches' lines (not the uppers of the areas).
QList<QLineSeries*> searchLines(QChart& chart) {
  QList<QLineSeries*> out;
  for (QAbstractSeries* s : chart.series())
    if (s->type() == QAbstractSeries::SeriesTypeLine) out << static_cast<QLineSeries*>(s);
  return out;
}

}  // namespace

class RunPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void searchProgressOfTwoSearches() {
    auto chart = makeSearchProgressChart(twoSearches());
    // A dot where the best h changed or a search began.
    const auto dots = seriesOf<QScatterSeries>(*chart);
    QCOMPARE(dots.size(), 1);
    QCOMPARE(dots[0]->count(), 5);
    QCOMPARE(dots[0]->at(2), QPointF(9, 2));

    // One step line a search: h holds until the next point, and the line runs on to
    // where the next search begins (node 9) or to the last node (14).
    const auto lines = searchLines(*chart);
    QCOMPARE(lines.size(), 2);
    const QList<QPointF> first = {{0, 6}, {1, 6}, {1, 5}, {9, 5}, {9, 2}, {9, 2}};
    QCOMPARE(lines[0]->points(), first);
    const QList<QPointF> second = {{9, 4}, {14, 4}, {14, 0}, {14, 0}};
    QCOMPARE(lines[1]->points(), second);

    // The escapes: the one that improved and the one that failed, each a span from
    // its first to its last node, up to the top of the h axis.
    const auto areas = seriesOf<QAreaSeries>(*chart);
    QCOMPARE(areas.size(), 2);
    QCOMPARE(areas[0]->name(), QStringLiteral("escape found a lower h"));
    const QList<QPointF> improved = {{3, 0}, {3, 6}, {9, 6}, {9, 0}};
    QCOMPARE(areas[0]->upperSeries()->points(), improved);
    QCOMPARE(areas[1]->name(), QStringLiteral("escape failed"));
    const QList<QPointF> failed = {{1, 0}, {1, 6}, {3, 6}, {3, 0}};
    QCOMPARE(areas[1]->upperSeries()->points(), failed);

    QCOMPARE(valueAxis(*chart, Qt::Horizontal)->min(), 0.0);
    QCOMPARE(valueAxis(*chart, Qt::Horizontal)->max(), 14.0);
    QCOMPARE(valueAxis(*chart, Qt::Vertical)->min(), 0.0);
    QCOMPARE(valueAxis(*chart, Qt::Vertical)->max(), 6.0);

    // Drawn: inside the improving escape the span's fill shows, beside it the white
    // background.
    QChartView view(chart.release());
    view.resize(800, 600);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QCoreApplication::processEvents();
    const QImage image = view.grab().toImage();
    // One legend entry for both lines.
    QVERIFY(view.chart()->legend()->markers(lines[0]).first()->isVisible());
    QVERIFY(!view.chart()->legend()->markers(lines[1]).first()->isVisible());
    auto at = [&](QPointF value) {
      return image.pixelColor(view.mapFromScene(view.chart()->mapToPosition(value, areas[0])));
    };
    const QColor inside = at({6.5, 0.5}), outside = at({11.5, 0.5});
    QCOMPARE(outside, at({12.5, 5.5}));  // the plot area's background
    QVERIFY(inside != outside);
    QVERIFY(inside.blue() > inside.red());
  }

  void searchProgressWithoutEscapesOrSearch() {
    SearchTrace t;
    t.nodes = 2;
    t.searches = 1;
    t.points = {{0, 2, 0}, {1, 1, 0}, {2, 0, 0}};
    auto chart = makeSearchProgressChart(t);
    QVERIFY(seriesOf<QAreaSeries>(*chart).isEmpty());
    QCOMPARE(seriesOf<QScatterSeries>(*chart).first()->count(), 3);
    QCOMPARE(valueAxis(*chart, Qt::Horizontal)->max(), 2.0);
    QCOMPARE(valueAxis(*chart, Qt::Vertical)->max(), 2.0);

    // Nothing recorded: no line, no dot, axes from 0 to 1.
    auto none = makeSearchProgressChart(SearchTrace{});
    QVERIFY(searchLines(*none).isEmpty());
    QCOMPARE(seriesOf<QScatterSeries>(*none).first()->count(), 0);
    QCOMPARE(valueAxis(*none, Qt::Horizontal)->max(), 1.0);
    QCOMPARE(valueAxis(*none, Qt::Vertical)->max(), 1.0);
  }

  void runPicturesHaveATabForEachPictureThereIs() {
    std::unique_ptr<PictureDialog> both(makeRunPictures(true, {2, 1, 0}, {}, twoSearches()));
    QCOMPARE(both->tabs()->count(), 2);
    QVERIFY(both->findChild<QChartView*>(QStringLiteral("hProfileChart")));
    QVERIFY(both->findChild<QChartView*>(QStringLiteral("searchProgressChart")));
    // No plan: the search alone, and it is saved like any picture.
    std::unique_ptr<PictureDialog> search(makeRunPictures(false, {}, {}, twoSearches()));
    QCOMPARE(search->tabs()->count(), 1);
    QVERIFY(!search->findChild<QChartView*>(QStringLiteral("hProfileChart")));
    search->setAttribute(Qt::WA_DontShowOnScreen);
    search->show();
    QCoreApplication::processEvents();
    QTemporaryDir dir;
    QString error;
    QVERIFY2(search->saveCurrent(dir.filePath(QStringLiteral("search.svg")), &error), qPrintable(error));
    QVERIFY2(search->saveCurrent(dir.filePath(QStringLiteral("search.png")), &error), qPrintable(error));
    QVERIFY(!QImage(dir.filePath(QStringLiteral("search.png"))).isNull());
  }
};

// "Pictures" beside the result of a run on the Planning Execution panel.
class RunPicturesPanelTest : public QObject {
  Q_OBJECT

 private:
  testing::ProgramFolder folder;
  std::unique_ptr<testing::TestPorts> ports;
  std::unique_ptr<Workspace> ws;
  std::unique_ptr<QWidget> desk;
  PlanningExecutionPanel* exec = nullptr;

  void load(const char* problem) {
    const StagedDomain d = chooseDomainFile(*ws, folder.path() / "DOMAINS" / "blocks.pddl");
    QVERIFY(d.loadEnabled);
    commitDomain(*ws, d, d.nameEdit, d.constantLines);
    const StagedProblem p = chooseProblemFile(*ws, folder.path() / "PROBLEMS" / "BLOCKS" / problem);
    QVERIFY(p.accepted);
    commitProblem(*ws, p, p.initLines, p.goalLines);
  }
  void run() {
    ports->messages.answers = {Answer::No};
    QTest::mouseClick(desk->findChild<QPushButton*>(QStringLiteral("Button31")), Qt::LeftButton);
  }
  QPushButton* pictures() { return desk->findChild<QPushButton*>(QStringLiteral("picturesButton")); }
  // Opens the pictures and gives the dialog (owned by the panel, deleted on close).
  PictureDialog* open() {
    QTest::mouseClick(pictures(), Qt::LeftButton);
    auto* dialog = desk->findChild<PictureDialog*>(QStringLiteral("runPictures"));
    return dialog;
  }

 private slots:
  void initTestCase() {
    // Blocks the arm can never touch: nothing applies, no plan.
    folder.write("PROBLEMS/BLOCKS/stuck.pddl", R"((define (problem stuck) (:domain blocks)
  (:objects a b) (:init (on a b) (ontable b) (clear a)) (:goal (and (on b a)))))");
  }
  void init() {
    ports = std::make_unique<testing::TestPorts>();
    ws = std::make_unique<Workspace>(ports->ports());
    desk = std::make_unique<QWidget>();
    auto* frame = new PanelFrame(QStringLiteral("Panel15"), QStringLiteral("Planning Execution"), desk.get());
    frame->setGeometry(0, 0, 520, 760);
    exec = new PlanningExecutionPanel(*ws, frame);
    desk->resize(520, 760);
    desk->show();
    frame->show();
  }
  void cleanup() {
    desk.reset();
    ws.reset();
    ports.reset();
  }

  void picturesOfARunWithAPlan() {
    QVERIFY(pictures());
    QVERIFY(!pictures()->isEnabled());  // no run yet
    load("blocks-3.pddl");
    run();
    const PlanningResults& r = ws->results.planning;
    QVERIFY(r.foundPlan.count() > 0);
    QVERIFY(pictures()->isEnabled());
    PictureDialog* dialog = open();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->tabs()->count(), 2);
    // The profile has a point a step of the plan; the search a dot a point of its trace.
    auto* profile = dialog->findChild<QChartView*>(QStringLiteral("hProfileChart"));
    QVERIFY(profile);
    QCOMPARE(static_cast<QLineSeries*>(profile->chart()->series().first())->count(), r.foundPlan.count());
    auto* search = dialog->findChild<QChartView*>(QStringLiteral("searchProgressChart"));
    QVERIFY(search);
    const auto dots = seriesOf<QScatterSeries>(*search->chart());
    QCOMPARE(dots.size(), 1);
    QCOMPARE(dots[0]->count(), static_cast<int>(r.searchTrace.points.size()));
    QVERIFY(r.searchTrace.points.size() >= 2);
    // The search ends at h 0 after the nodes the trace counted.
    QCOMPARE(dots[0]->at(dots[0]->count() - 1).y(), 0.0);
    QCOMPARE(valueAxis(*search->chart(), Qt::Horizontal)->max(), static_cast<double>(r.searchTrace.nodes));
    dialog->close();
  }

  void aRunWithoutAPlanShowsNoProfile() {
    load("stuck.pddl");
    run();
    QCOMPARE(ws->results.planning.foundPlan.count(), -1);
    // The search that failed (nothing applies: one node, then the fallback to all
    // actions, one node more) is still worth a look; there is no plan to profile.
    const SearchTrace& trace = ws->results.planning.searchTrace;
    QCOMPARE(trace.nodes, 2);
    QCOMPARE(trace.escapes.size(), std::size_t(1));
    QVERIFY(trace.escapes[0].allActions && !trace.escapes[0].improved);
    QVERIFY(pictures()->isEnabled());
    PictureDialog* dialog = open();
    QVERIFY(dialog);
    QVERIFY(!dialog->findChild<QChartView*>(QStringLiteral("hProfileChart")));
    QVERIFY(dialog->findChild<QChartView*>(QStringLiteral("searchProgressChart")));
    dialog->close();
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int status = 0;
  {
    RunPicturesTest charts;
    status |= QTest::qExec(&charts, argc, argv);
  }
  {
    RunPicturesPanelTest panel;
    status |= QTest::qExec(&panel, argc, argv);
  }
  return status;
}

#include "tst_run_pictures.moc"
