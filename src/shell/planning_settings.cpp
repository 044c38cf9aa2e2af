#include "shell/planning_settings.h"

namespace quorvel {

void PlanningExecution::setShowRetrievalTime(bool on) {
  showRetrievalTime = on;
  if (on) {
    repeatAutomatically = false;
    repeatTimes.assign(1, '1');
    repeatTimesEnabled = false;
  } else {
    repeatTimesEnabled = true;
  }
}

void PlanningExecution::setRepeatAutomatically(bool on) {
  repeatAutomatically = on;
  if (on) showRetrievalTime = false;
}

void PlanningExecution::selectType(PlanningType t, bool hasFootprintCases) {
  type = t;
  cbpGroupsVisible = t != PlanningType::Generative;
  if (!cbpGroupsVisible) return;
  footprintChecksVisible = hasFootprintCases;
  casesToConsiderEnabled = !hasFootprintCases;
}

void PlanningExecution::offerTypes(int caseCount) {
  if (caseCount == 0) {
    type = PlanningType::Generative;
    typeEnabled = false;
    showRetrievalTime = false;
    showRetrievalTimeEnabled = false;
  } else {
    typeEnabled = true;
    showRetrievalTimeEnabled = true;
  }
}

}  // namespace quorvel
