#pragma once
// "Run" and "Estimate" of the Planning Execution panel, as commands over the
// workspace.
//
// Run computes, then the front door presents. A run takes its options typed
// (planning_options.h): the panel's Run reads them from the planning panels, the
// command line and the batch tests build them. It takes the problem as loaded,
// preprocesses when that is pending, computes the estimate, plans (repeating the
// planning to measure its time), checks the plan, writes plan, time and statistics
// texts, and refines the plan with SQUIRE when asked. It asks nothing: the result
// boxes and the save offer come back in the RunOutcome, and presentRun shows them and
// asks "Would you like to save this solution ?". Its texts and figures are kept in
// ws.results.planning; a quiet run (the batch tests, the command line) also puts its
// figures into ws.results.batch and presents nothing.
//
// Everything the run changes is put in place at its end, so that a cancelled run
// (the token in its options, polled by the search at every level) leaves the
// workspace as it was. A refused setting abandons the run with a message.
//
// The case-based types ("Quorvel", "only CBP", "Adaptive") retrieve cases from the
// loaded case base and complete them (casebase/case_adaptation.h); they are refused
// with a message when no case base with cases is loaded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planner/planner.h"
#include "ports/clock.h"
#include "shell/planning_options.h"
#include "shell/workspace.h"

namespace quorvel {

inline constexpr const char* kSaveQuestion = "Would you like to save this solution ?";

struct RunOutcome {
  bool completed = false;  // false when the run was abandoned (a refused setting or input) or cancelled
  bool cancelled = false;  // the user cancelled it; the workspace is as it was
  std::vector<std::string> boxes;  // the result, statistics and SQUIRE messages, in order
  bool offerSave = false;          // the save question is to be asked
};

// Test seams of a run.
struct RunHooks {
  std::function<void()> afterPlanning;  // called after every planning of the repetition
};

// The panel's "Run", computed: the options read from the planning panels, the
// results quiet while the workspace is in batch mode, cancelled by the Progress
// port's token.
RunOutcome runPlanning(Workspace& ws, const RunHooks& hooks = {});
// A run with the options given.
RunOutcome runPlanning(Workspace& ws, const PlanningOptions& options, const RunHooks& hooks = {});
// A run with the options read from the panels: a refused hash key ends it at once, a
// refused number after the estimate.
RunOutcome runPlanning(Workspace& ws, const PanelOptions& read, const RunHooks& hooks = {});
// The planning panels' settings read for the panel's Run, with the loaded case base.
PanelOptions readPanelOptions(const Workspace& ws);

// Presents a run through the workspace's Messages port: its boxes, then the save
// question; on Yes the save panel is prepared. True when the save was wanted.
bool presentRun(Workspace& ws, const RunOutcome& outcome);

// The save question's step: without an answer it leaves the question pending; on Yes
// it prepares the save panel and returns true.
bool offerSolutionSave(Workspace& ws, std::optional<Answer> answer, std::optional<PendingQuestion>& pending);

// The estimate that "Adaptive" starts from, for the problem as loaded and preprocessed
// (nothing is shown or traced): the command line reads the case base only when
// retrieval can pay for it.
int adaptiveEstimate(const Workspace& ws);

// "Estimate": the estimate into the estimated-actions label. False when preprocessing was
// abandoned or cancelled.
bool estimatePlanning(Workspace& ws);

// --- Pieces of the run, exposed for the command line and the tests ---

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

// The estimate as the estimated-actions label shows it: the value below 9001, else "Not determined".
std::string estimateText(int value);
// The steps of a run as its reports write them: -1 when there is no plan.
inline std::string stepsText(const std::optional<int>& steps) { return std::to_string(steps.value_or(-1)); }

// A run's figures as a batch test keeps them: the generative time and steps, or with
// "Show Retrieval Time" the retrieval time, or the case-based time and steps with the
// number and position of the case used.
void fillBatchResult(const PlanningResults& run, bool showRetrievalTime, BatchResult& batch);

}  // namespace quorvel
