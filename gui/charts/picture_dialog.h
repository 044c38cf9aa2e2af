#pragma once
// A window of pictures: one tab per chart, and "Save PNG..." and "Save SVG..." for the
// picture shown. The competence panel's "Pictures" opens it with the competence bars
// and the ADG heat map; a run's "Profile" with the plan's h profile.
#include <QDialog>
#include <memory>
#include <vector>

#include "casebase/competence_picture.h"

class QChart;
class QChartView;
class QTabWidget;

namespace quorvel {

class PictureDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit PictureDialog(const QString& title, QWidget* parent = nullptr);
  // Adds the chart as a tab (objectName `name`); the dialog owns it from now on.
  QChartView* addPicture(const QString& name, const QString& caption, std::unique_ptr<QChart> chart);
  QTabWidget* tabs() const { return tabs_; }
  // Saves the picture of the current tab (what the buttons do after asking for the file).
  bool saveCurrent(const QString& path, QString* error = nullptr);

 private:
  void askAndSave(const QString& suffix);
  QTabWidget* tabs_;
};

// The competence bars ("competenceChart") and the ADG heat map ("adgHeatMap").
PictureDialog* makeCompetencePictures(const CompetencePicture& picture, QWidget* parent = nullptr);
// The h profile of a plan ("hProfileChart"), before and after SQUIRE.
PictureDialog* makePlanProfilePicture(const std::vector<int>& before, const std::vector<int>& after,
                                      QWidget* parent = nullptr);

// Both competence pictures one above the other in one widget, for a file.
std::unique_ptr<QWidget> makeCompetenceSheet(const CompetencePicture& picture);

}  // namespace quorvel
