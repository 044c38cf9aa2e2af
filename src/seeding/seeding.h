#pragma once
// Case-base seeding: random problems that respect the predicate relation are solved
// by the generative planner, each plan becomes a case and, when case competence is
// considered, stays only when no stored case comes within ADG 1 of it in either
// direction. The run stops at a number of cases or at a share of footprint cases and
// can end with minimal-injury deletion or the footprint set.
//
// The setup panel (Panel20) and the seeding window (TIndicCB) are data here: the
// panel's fields as texts with their defaults and its events as methods; the window's
// labels, gauges and report as they evolve, handed to an observer after every change
// so that a window (on another thread: the observer is called from the command's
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

// "Retrieval Reducing and Pruning Techniques" (RadioGroup7), in item order.
enum class SeedingReduction { None = 0, MinInjury = 1, Footprint = 2 };

// The setup panel, Panel20. Number edits hold texts as typed (digits only; empty
// counts as 0).
struct SeedingSetup {
  bool limitedNumber = true;            // RadioButton1 "Limited number of cases"; else RadioButton2
  std::string totalCases = "50";        // Edit29 "Total Number of Cases"
  bool considerCompetence = true;       // RadioButton3 "Consider Case Competence"
  std::string withLimit = "5";          // Edit31 "With the limit"
  std::string similarityLimit = "5";    // Edit27 "Similarity limit to consider: "
  std::string footprintPercent = "25";  // Edit28 "Porcentage of Footprint cases:"
  SeedingReduction reduction = SeedingReduction::None;  // RadioGroup7
  std::string maxCases = "100";                         // Edit26 "Max Number of Cases"
  bool history = false;                                 // CheckBox7 "Seeding History"
  bool relevantOnly = true;                             // CheckBox11 "Relevant Only"

  // Panel events.
  // Choosing "Limited number of cases".
  void chooseLimitedNumber() { limitedNumber = true; }
  // Choosing "Limited % of footprint cases" clears "Consider Case Competence".
  void chooseFootprintPercentage();
  // Choosing an item of RadioGroup7: in number mode "Min-Injury" and "Footprint cases"
  // set "Consider Case Competence" and "None" clears it.
  void chooseReduction(SeedingReduction r);
  // Leaving Edit29: a value above 5000 becomes "5000".
  void leaveTotalCases();
  // Edit26 is shown only while "Min-Injury" is chosen.
  bool maxCasesVisible() const { return reduction == SeedingReduction::MinInjury; }
};

// The panel as the command reads it.
struct SeedingParameters {
  bool footprintMode = false;  // "Limited % of footprint cases"
  int total = 50;              // Edit29
  int similarityLimit = 5;     // Edit27, or Edit31 in number mode when Edit31 is not empty
  int percentage = 25;         // Edit28
  SeedingReduction reduction = SeedingReduction::None;
  int maximum = 100;  // Edit26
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

// The seeding window, TIndicCB, as data.
struct SeedingWindow {
  std::string Label1;   // step label
  std::string Label7;   // "Num of cases Max: ..."
  std::string Label10;  // "Creating Cases: N cases"
  std::string Label11;  // competence line
  std::string Label12 = "Minimal Number of cases = 50";
  // The reduction block: Label3 "REDUCING METHODS", Label4, Label5, Label8, Gauge3, Gauge4.
  bool reductionVisible = false;
  std::string Label4, Label5, Label8;
  std::string Label9 = " ";
  bool Gauge2Visible = false;
  int Gauge1 = 0, Gauge2 = 0, Gauge3 = 0, Gauge4 = 0;  // 0..100
  // The red marker on Gauge1 (footprint mode): its place as a share of the gauge's width.
  bool Shape1Visible = false;
  int Shape1Percent = 0;
  std::vector<std::string> Memo1;  // "Process Report"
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

// The seeding command from its step 3 on (the caller has read the panel and checked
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

// The final report lines of Memo1.
std::vector<std::string> seedingReportLines(int caseCount, std::int64_t creationMs, std::int64_t reductionMs,
                                            int footprintCases);

}  // namespace quorvel
