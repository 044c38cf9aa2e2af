/*
 * Assembles a picture dialog for one planning run. It adds the h-profile chart only when there is
 * a plan, and the search chart only when the trace counted at least one search. When neither
 * holds, the dialog is returned with no pictures.
 */
#include "run_pictures.h"

#include "profile_chart.h"
#include "search_chart.h"

namespace quorvel {

PictureDialog* makeRunPictures(bool hasPlan, const std::vector<int>& before, const std::vector<int>& after,
                               const SearchTrace& trace, QWidget* parent) {
  auto* dialog = new PictureDialog(QObject::tr("Pictures of the run"), parent);
  if (hasPlan)
    dialog->addPicture(QStringLiteral("hProfileChart"), QObject::tr("h profile"),
                       makeHProfileChart(before, after));
  if (trace.searches > 0)
    dialog->addPicture(QStringLiteral("searchProgressChart"), QObject::tr("Search progress"),
                       makeSearchProgressChart(trace));
  return dialog;
}

}  // namespace quorvel
