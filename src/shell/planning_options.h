#pragma once
// What one planning run needs, typed. The planning panels hold texts as the user
// typed them; readPanelOptions turns them into these options, with the checks and
// messages of "Run". The command line and the batch tests build the options from
// their own settings and hand them to the run (planning_run.h).
#include <optional>
#include <string>

#include "casebase/adaptive_planning.h"
#include "casebase/case_adaptation.h"
#include "planner/planner.h"
#include "ports/progress.h"
#include "shell/planning_settings.h"

namespace quorvel {

// How often the planning is repeated to measure its time: automatically (once, then
// up to 10 and 100 times while the total stays below 200 ms) or a fixed number of times.
struct RepeatOptions {
  bool automatic = true;
  int times = 1;
};

// The SQUIRE refinement of the plan found.
struct SquireOptions {
  bool apply = false;
  int maxDepth = 15;
  bool monitoring = false;  // traces the plans and their h profiles
};

struct PlanningOptions {
  // The Planning Setup, the monitor level and the hash key included. How the tables
  // are grounded is the workspace's setup: the loaders ground with it too.
  PlannerFlags planner;
  // An option for large problems is on: the statistics add the peak memory.
  bool largeProblemOptions = false;

  PlanningType type = PlanningType::Generative;
  // The case-based types; k, n, the footprint and related-set choices are those in
  // force (footprint cases are used only when the case base has some).
  CaseBasedOptions caseBased;
  AdaptiveOptions adaptive;
  // "Adaptive" only: the case base was left unread because the problem's estimate
  // says retrieval cannot pay (the command line decides before reading the file); the
  // run then needs no case base and plans the problem generatively.
  bool caseBaseUnread = false;
  // The cases looked at when the footprint cases are not used: counted as the cases
  // visited (a generative run reports the same figure).
  int casesToConsider = 0;

  RepeatOptions repeat;
  // One planning whose retrieval is repeated caseBased.retrievalRepeats times.
  bool showRetrievalTime = false;
  bool statistics = false;  // the statistics table is shown
  SquireOptions squire;

  // The first header line of the solution file.
  std::string runHeader;
  // The results are only kept (for the batch tests and the command line): no result
  // boxes, no save question.
  bool quiet = false;
  // The token the run polls to stop; none: the run cannot be stopped.
  const CancelToken* cancel = nullptr;
};

// The planning panels' settings read for a run. A hash key that is not accepted
// refuses the run before it starts; a number that is not accepted in the execution
// panel abandons the run only after the problem is preprocessed and the estimate
// shown (the run read those edits in its course), hence the two refusals.
struct PanelOptions {
  PlanningOptions options;
  std::optional<std::string> hashKeyRefusal;
  std::optional<std::string> numberRefusal;
};

// hasFootprintCases: the loaded case base has footprint cases (without them "Use
// Footprint" and "Use Related Set" count as off); competenceThreads: the threads of
// the retrieval's ADG pass.
PanelOptions readPanelOptions(const PlanningSetup& setup, const PlanningExecution& ex, bool hasFootprintCases,
                              int competenceThreads);

// The Hash Key edit: empty counts as 101; anything but a whole number from 1 to 102
// gives nothing.
std::optional<int> readHashKey(const std::string& edit);
// The message of a hash key that is not accepted.
std::string hashKeyRefusal(const std::string& edit);

// The Planning Setup as planner flags, with an accepted hash key (the monitor level
// is left at its default).
PlannerFlags plannerFlags(const PlanningSetup& setup, int hashKey);
// The same with the Hash Key edit: nothing when the hash key is refused.
std::optional<PlannerFlags> readPlanningSetup(const PlanningSetup& setup);

// Whether an option for large problems is on (a search other than hill-climbing,
// reachable grounding, "Large problems"): the statistics then add the peak memory.
bool largeProblemOptions(const PlanningSetup& setup);

// The run header line: "Planning Type: Generative", with the case-based details and
// " - Apply SQUIRE" as the settings ask. Footprint cases are looked at only when the
// case base has some, whatever "Use Footprint" says. The panel's numbers appear as
// typed.
std::string runHeaderText(const PlanningExecution& ex, bool hasFootprintCases = true);
// The same from typed options (type, case-based options, cases to consider, SQUIRE).
std::string runHeaderText(const PlanningOptions& options);

}  // namespace quorvel
