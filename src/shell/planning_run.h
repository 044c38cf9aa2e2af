#pragma once
// "Run" and "Estimate" of the Planning Execution panel, as commands over the
// workspace.
//
// Run reads the Planning Setup into the planner's flags, refills the problem memos,
// preprocesses when that is pending, shows the estimate, plans (repeating the
// planning to measure its time), checks the plan, reports plan, time and statistics,
// refines the plan with SQUIRE when asked, and asks whether to save the solution. Its
// texts and figures are kept in ws.planningResults; in batch mode the result goes to
// ws.batchResult instead of a message and no question is asked.
//
// Only generative planning is available here; the case-based types are refused with
// a message until a case base can be loaded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "planner/planner.h"
#include "ports/clock.h"
#include "shell/workspace.h"

namespace quorvel {

struct RunOutcome {
  bool completed = false;   // false when the run was abandoned (a refused setting or input)
  bool saveWanted = false;  // "Would you like to save this solution ?" answered Yes
};

// Test seams of a run.
struct RunHooks {
  std::function<void()> afterPlanning;  // called after every planning of the repetition
};

// "Run" (Button31). On Yes to the save question the save panel is prepared.
RunOutcome runPlanning(Workspace& ws, const RunHooks& hooks = {});

// "Estimate" (Panel16): the estimate into label36.
void estimatePlanning(Workspace& ws);

// --- Pieces of the run, exposed for the command line and the tests ---

// The Hash Key edit: empty counts as 101; anything but a whole number from 1 to 102
// gives nothing.
std::optional<int> readHashKey(const std::string& edit);

// The Planning Setup as planner flags (the monitor level is left at its default).
// Fails (nothing) when the hash key is refused.
std::optional<PlannerFlags> readPlanningSetup(const PlanningSetup& setup);

// The run header line: "Planning Type: Generative", with the case-based details and
// " - Apply SQUIRE" as the settings ask.
std::string runHeaderText(const PlanningExecution& ex);

// The repetition of the planning. Automatic: once, then up to 10 and up to 100 runs
// in all while the total stays below 200 ms. Otherwise `times` runs. monitorsOff is
// called once, after the first planning.
struct Repetition {
  int runs = 0;
  std::int64_t totalMs = 0;
};
Repetition repeatPlanning(Clock& clock, bool automatic, int times, const std::function<void()>& planOnce,
                          const std::function<void()>& monitorsOff);

// Milliseconds between two readings of the time of day; a run over midnight counts on.
std::int64_t elapsedMs(std::int64_t from, std::int64_t to);

// ";a;b;" for a plan, ";" for the empty plan, "|failed" for no plan.
std::string runPlanText(const Planner& planner, const TPlanList& plan);

// Inserts "\r" before character 120, 240, ... (counted from 1) of the growing text.
std::string breakDisplayText(std::string text);

// The statistics table; the first two columns are the case-based counters.
std::string statisticsTable(const RunStats& findCases, const RunStats& completing,
                            const RunStats& generative);

// The estimate as label36 shows it: the value below 9001, else "Not determined".
std::string estimateText(int value);

}  // namespace quorvel
