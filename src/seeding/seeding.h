#pragma once
// Case-base seeding: random problems that respect the predicate relation are solved
// by the generative planner, each plan becomes a case and, when case competence is
// considered, stays only when no stored case comes within ADG 1 of it in either
// direction. The run stops at a number of cases or at a share of footprint cases and
// can end with minimal-injury deletion or the footprint set.
//
// The seeding setup panel and the seeding window are data here: the panel's fields as texts with their
// defaults and its events as methods; the window's labels, gauges and report as they evolve, handed to an
// observer after every change so that a window (on another thread: the observer is called from the command's
// thread) or a terminal can show them.
//
// seedCaseBase builds a new case base and never touches the caller's: a cancelled
// run returns the cases kept so far (a consistent case base with its competence
// data), and the caller decides whether to use them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "planner/planner.h"
#include "ports/ports.h"
#include "seeding/random_state.h"

namespace quorvel {

inline constexpr const char* kSeededNoName = "Seeded (No Name)";
inline constexpr const char* kSeedingSetupTitle = "CASE BASE  SEEDING - Setup";
inline constexpr const char* kSeedingDone = "A new Case-Base is done !!!";
// The seeding window stops after this many turns in a row that kept no case.
inline constexpr int kMaxIdleTurns = 1000;

// "Retrieval Reducing and Pruning Techniques", in item order.
enum class SeedingReduction { None = 0, MinInjury = 1, Footprint = 2 };

// The seeding setup panel (Panel20). Number edits hold texts as typed (digits only;
// empty counts as 0).
struct SeedingSetup {
  // "Limited number of cases"; else "Limited % of footprint cases"
  bool limitedNumber = true;
  std::string totalCases = "50";        // "Total Number of Cases"
  bool considerCompetence = true;       // "Consider Case Competence"
  std::string withLimit = "5";          // "With the limit"
  std::string similarityLimit = "5";    // "Similarity limit to consider: "
  std::string footprintPercent = "25";  // "Porcentage of Footprint cases:"
  SeedingReduction reduction = SeedingReduction::None;
  std::string maxCases = "100";  // "Max Number of Cases"
  bool history = false;          // "Seeding History"
  bool relevantOnly = true;      // "Relevant Only"

  // Panel events.
  // Choosing "Limited number of cases".
  void chooseLimitedNumber() { limitedNumber = true; }
  // Choosing "Limited % of footprint cases" clears "Consider Case Competence".
  void chooseFootprintPercentage();
  // Choosing a reduction technique: in number mode "Min-Injury" and "Footprint cases"
  // set "Consider Case Competence" and "None" clears it.
  void chooseReduction(SeedingReduction r);
  // Leaving the total number of cases: a value above 5000 becomes "5000".
  void leaveTotalCases();
  // The maximum number of cases is shown only while "Min-Injury" is chosen.
  bool maxCasesVisible() const { return reduction == SeedingReduction::MinInjury; }
};

// The panel as the command reads it.
struct SeedingParameters {
  bool footprintMode = false;  // "Limited % of footprint cases"
  int total = 50;              // total number of cases
  // The similarity limit, or in number mode "With the limit" when that is not empty.
  int similarityLimit = 5;
  int percentage = 25;  // percentage of footprint cases
  SeedingReduction reduction = SeedingReduction::None;
  int maximum = 100;  // maximum number of cases after minimal-injury deletion
  // As ticked; the run considers competence also in footprint mode or with a reduction.
  bool considerCompetence = true;
  bool history = false;
  bool relevantOnly = true;

  // The run's limit: the total in number mode, the percentage otherwise.
  int limit() const { return footprintMode ? percentage : total; }
  // Whether the run measures competence (K).
  bool competenceConsidered() const {
    return considerCompetence || footprintMode || reduction != SeedingReduction::None;
  }
};

SeedingParameters readSeedingSetup(const SeedingSetup& setup);

// Why the parameters cannot seed anything (empty when they can): a total of 0 cases,
// or competence considered with a similarity limit of 1 or less (no case would ever
// pass the test).
std::string seedingRefusal(const SeedingParameters& p);

// The seeding window (TIndicCB) as data: its labels, gauges and report.
struct SeedingWindow {
  std::string step;          // what the run is doing
  std::string maxCases;      // "Num of cases Max: ..."
  std::string casesCreated;  // "Creating Cases: N cases"
  std::string competence;    // competence line
  std::string minimalCases = "Minimal Number of cases = 50";
  // The reduction block under "REDUCING METHODS": the method, its measure, the
  // similarity limit and the coverage and footprint gauges.
  bool reductionVisible = false;
  std::string reductionMethod, reductionMeasure, similarityLimit;
  std::string computeTime = " ";  // "Time to compute = N (msec)"
  bool statesGaugeVisible = false;
  // Gauges, 0..100: the cases made against the limit, the states generated for the
  // current problem, the coverage and the footprint share (or competence kept).
  int casesGauge = 0, statesGauge = 0, coverageGauge = 0, footprintGauge = 0;
  // The red marker on the cases gauge (footprint mode): its place as a share of the
  // gauge's width.
  bool markerVisible = false;
  int markerPercent = 0;
  std::vector<std::string> processReport;  // "Process Report"
};

using SeedingObserver = std::function<void(const SeedingWindow&)>;

// What a run did, for the report and the benchmarks.
struct SeedingFigures {
  std::uint64_t seed = 0;  // the Random port's seed when the run began
  int turns = 0;           // problems generated
  int unsolved = 0;        // planner failures and plans that missed the goal
  int emptyPlans = 0;
  int dropped = 0;               // cases the competence test did not keep
  std::int64_t creationMs = 0;   // "Time to create the cases in case-base"
  std::int64_t reductionMs = 0;  // "Time to apply the Reducing Method"
  int footprintCases = 0;
  // Shares of the creation (tick counter): generation, planning, competence.
  std::int64_t generationTicks = 0, planningTicks = 0, competenceTicks = 0;
};

enum class SeedingStatus { Done, Cancelled, GaveUp };

struct SeedingResult {
  SeedingStatus status = SeedingStatus::Done;
  CaseBase base;
  SeedingFigures figures;
  SeedingWindow window;
  // For GaveUp: the message shown (no reachable goal, or no case kept for too long).
  std::string stopReason;
  // The last problem generated (what D0 and MF show after seeding).
  std::vector<std::string> lastInitial, lastGoal;
};

// Everything a run reads. The references must outlive the run.
struct SeedingInput {
  const DomainModel& domain;  // for the planner
  GenerationSource source;
  PlannerFlags flags;  // the Planning Setup as read; "Heuristic for the final" is forced on
  SeedingParameters params;
};

// The seeding command once the panel is read (the caller has read it and checked
// seedingRefusal): runs the cases, the reduction and the report. Progress goes to the
// observer; history lines to ports.trace (when the history is on, and the competence
// report before "Min-Injury" always); ports.progress is polled for cancellation once
// a turn (and inside the planner and the competence model).
SeedingResult seedCaseBase(const SeedingInput& input, Ports& ports, const SeedingObserver& observer);

// The footprint stop test's verdict for F footprint cases among N cases: go on while
// the share, to the nearest whole percent (halves to even), is above the limit or
// while there are fewer than 50 cases.
bool footprintStopContinues(int footprintCases, int caseCount, int percentageLimit);

// The planning step of one problem, shared with the case-base build: the goal agenda
// when "Goal ordering" is on, the plain search otherwise.
TPlanList planGeneratively(Planner& planner, const State& initial, const Goal& goal);

// The final lines of the process report.
std::vector<std::string> seedingReportLines(int caseCount, std::int64_t creationMs, std::int64_t reductionMs,
                                            int footprintCases);

}  // namespace quorvel
