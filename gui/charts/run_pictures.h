#pragma once
// The pictures of a planning run, beside its result: the plan's h profile before and
// after SQUIRE ("hProfileChart", when the run found a plan) and the progress of the
// search ("searchProgressChart", when the run recorded one).
#include <QWidget>
#include <vector>

#include "picture_dialog.h"
#include "planner/search_trace.h"

namespace quorvel {

// A dialog with a tab for each picture there is (the profile needs a plan: `hasPlan`).
PictureDialog* makeRunPictures(bool hasPlan, const std::vector<int>& before, const std::vector<int>& after,
                               const SearchTrace& trace, QWidget* parent = nullptr);

}  // namespace quorvel
