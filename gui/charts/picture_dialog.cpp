/*
 * Holds a tab widget of chart views with buttons to save the current tab. addPicture wraps each
 * chart in a view and adds it as a tab. Each save button asks for a path through askAndSave, which
 * adds the suffix if missing and calls saveCurrent, which passes the tab's widget to savePicture.
 * The factory functions fill a dialog with charts, and makeCompetenceSheet instead stacks the two
 * competence charts in one widget.
 */
#include "picture_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

#include "competence_chart.h"
#include "picture_file.h"
#include "profile_chart.h"

namespace quorvel {

namespace {

QChartView* viewOf(std::unique_ptr<QChart> chart, const QString& name) {
  // The view takes ownership of the released chart.
  auto* view = new QChartView(chart.release());
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(480, 360);
  return view;
}

}  // namespace

// tabs_ has no parent until the layout below adopts it.
PictureDialog::PictureDialog(const QString& title, QWidget* parent) : QDialog(parent), tabs_(new QTabWidget) {
  setWindowTitle(title);
  tabs_->setObjectName(QStringLiteral("pictureTabs"));
  auto* savePng = new QPushButton(tr("Save PNG..."));
  savePng->setObjectName(QStringLiteral("savePngButton"));
  auto* saveSvg = new QPushButton(tr("Save SVG..."));
  saveSvg->setObjectName(QStringLiteral("saveSvgButton"));
  auto* close = new QPushButton(tr("Close"));
  // Each button passes the suffix that selects the file filter and the format.
  connect(savePng, &QPushButton::clicked, this, [this] { askAndSave(QStringLiteral("png")); });
  connect(saveSvg, &QPushButton::clicked, this, [this] { askAndSave(QStringLiteral("svg")); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(savePng);
  buttons->addWidget(saveSvg);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttons);
  resize(900, 640);
}

QChartView* PictureDialog::addPicture(const QString& name, const QString& caption,
                                      std::unique_ptr<QChart> chart) {
  QChartView* view = viewOf(std::move(chart), name);
  // The tab widget takes the view, and the view owns the chart.
  tabs_->addTab(view, caption);
  return view;
}

bool PictureDialog::saveCurrent(const QString& path, QString* error) {
  QWidget* current = tabs_->currentWidget();
  // With no tab there is nothing to save, and the reason goes into error.
  if (current == nullptr) {
    if (error) *error = tr("There is no picture to save");
    return false;
  }
  // What is saved is the chart view as it is drawn now, at its current size.
  return savePicture(*current, path, error);
}

void PictureDialog::askAndSave(const QString& suffix) {
  const QString filter =
      suffix == QLatin1String("png") ? tr("PNG pictures (*.png)") : tr("SVG pictures (*.svg)");
  QString path = QFileDialog::getSaveFileName(this, tr("Save the picture"), QString(), filter);
  // A cancelled file dialog returns an empty path; nothing is saved.
  if (path.isEmpty()) return;
  // "plot" becomes "plot.png" and "plot.PNG" is kept, but "plot.svg" saved with the PNG button
  // becomes "plot.svg.png".
  if (!path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive)) path += QLatin1Char('.') + suffix;
  QString error;
  // A failure is shown in a warning with the dialog's title.
  if (!saveCurrent(path, &error)) QMessageBox::warning(this, windowTitle(), error);
}

PictureDialog* makeCompetencePictures(const CompetencePicture& picture, QWidget* parent) {
  auto* dialog = new PictureDialog(QObject::tr("Pictures of the case base"), parent);
  dialog->addPicture(QStringLiteral("competenceChart"), QObject::tr("Competence"),
                     makeCompetenceChart(picture));
  dialog->addPicture(QStringLiteral("adgHeatMap"), QObject::tr("ADG values"), makeAdgHeatMap(picture));
  return dialog;
}

PictureDialog* makePlanProfilePicture(const std::vector<int>& before, const std::vector<int>& after,
                                      QWidget* parent) {
  auto* dialog = new PictureDialog(QObject::tr("Heuristic profile of the plan"), parent);
  dialog->addPicture(QStringLiteral("hProfileChart"), QObject::tr("h profile"),
                     makeHProfileChart(before, after));
  return dialog;
}

std::unique_ptr<QWidget> makeCompetenceSheet(const CompetencePicture& picture) {
  auto sheet = std::make_unique<QWidget>();
  sheet->setWindowTitle(QObject::tr("Competence of the case base"));
  auto* layout = new QVBoxLayout(sheet.get());
  layout->setContentsMargins(0, 0, 0, 0);
  // The heat map gets 3 parts of the height and the bars 2.
  layout->addWidget(viewOf(makeCompetenceChart(picture), QStringLiteral("competenceChart")), 2);
  layout->addWidget(viewOf(makeAdgHeatMap(picture), QStringLiteral("adgHeatMap")), 3);
  sheet->resize(1000, 1100);
  return sheet;
}

}  // namespace quorvel
