#pragma once
// The planning panels as data: the Planning Setup and the Planning Execution
// panel's settings with their defaults, and what a run leaves
// behind (the labels of the execution panel, the plans, times and texts that the
// save panel, the batch tests and the command line read). The windows only present
// these values and write back what the user changes; the commands in
// planning_run.h read and fill them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "casebase/adaptive_planning.h"
#include "casebase/case_adaptation.h"
#include "planner/planner.h"
#include "planner/state.h"
#include "ports/trace.h"

namespace quorvel {

// "ADG Final Value Type".
enum class AdgFinalValueType { WiAsGoal = 0, NotWiAsGoal = 1 };

// The search "Large problems" chooses.
inline constexpr SearchVariant kLargeProblemsSearch = SearchVariant::EnforcedHillClimbing;

// The Planning Setup panel. The edit holds its text, as typed.
struct PlanningSetup {
  bool goalOrdering = true;                                              // "Goal ordering"
  bool heuristicFinal = false;                                           // "Heuristic for the final"
  bool minhBfs = false;                                                  // "MinH in BFS"
  bool tryAllGroups = false;                                             // "Try all groups"
  bool cutPlan = true;                                                   // "Cut the plan"
  std::string hashKey = "101";                                           // "Hash Key"; empty counts as 101
  AdgFinalValueType adgFinalValueType = AdgFinalValueType::NotWiAsGoal;  // "ADG Final Value Type"

  // Beyond the text.
  bool completeSearch = false;                         // "Complete search when the hill-climbing fails"
  bool standardGrounding = false;                      // "Allow equal arguments"
  bool noCapacityLimits = false;                       // "No capacity limits": memory bounds the tables
  SearchVariant search = SearchVariant::HillClimbing;  // "Search"
  bool reachableGrounding = false;                     // "Ground only reachable actions"
  bool largeProblems = false;                          // "Large problems": the combination below

  // "Large problems" clicked: ticked, it chooses the enforced hill-climbing,
  // reachable grounding with equal arguments allowed, no capacity limits and the
  // complete search behind; cleared, it puts those five back to their defaults.
  void setLargeProblems(bool on);

  // "Default".
  void setDefaults() { *this = PlanningSetup{}; }
};

// Planning type ("Type ").
// "Adaptive" (beyond the three of the panel's origin) is case-based planning that
// spends on the cases only what they can save (casebase/adaptive_planning.h).
enum class PlanningType { Generative = 0, Quorvel = 1, OnlyCbp = 2, Adaptive = 3 };
// Similarity rule ("Similarity Rule Type").
enum class SimilarityRule { Adg = 0, Snn = 1, FootprintProdigy = 2 };

// Item texts of the radio groups, as the panel shows them.
inline const char* planningTypeText(PlanningType t) {
  switch (t) {
    case PlanningType::Quorvel:
      return "Quorvel";
    case PlanningType::OnlyCbp:
      return "only CBP";
    case PlanningType::Adaptive:
      return "Adaptive";
    default:
      return "Generative";
  }
}
inline const char* similarityRuleText(SimilarityRule r) {
  switch (r) {
    case SimilarityRule::Snn:
      return "SNN ";
    case SimilarityRule::FootprintProdigy:
      return "FootPrint Prodigy";
    default:
      return "ADG";
  }
}
// The rule's name as the retrieval reads it.
inline const char* similarityRuleName(SimilarityRule r) {
  switch (r) {
    case SimilarityRule::Snn:
      return "SNN";
    case SimilarityRule::FootprintProdigy:
      return "Prody";
    default:
      return "ADG";
  }
}
inline const char* monitorLevelText(MonitorLevel m) {
  switch (m) {
    case MonitorLevel::AllProcesses:
      return "All Processes";
    case MonitorLevel::Minimal:
      return "Minimal ";
    case MonitorLevel::OnlyHeuristic:
      return "Only Heuristic";
    default:
      return "None";
  }
}

// The Planning Execution panel. The edits hold texts, as typed; a run reads them
// (planning_options.h).
struct PlanningExecution {
  PlanningType type = PlanningType::Generative;  // "Type "
  bool typeEnabled = true;
  std::string repeatTimes = "1";  // "Times to repeat"
  bool repeatTimesEnabled = true;
  bool repeatAutomatically = true;  // "Repeat automatically"
  bool showRetrievalTime = false;   // "Show Retrieval Time"
  bool showRetrievalTimeEnabled = true;
  // Retrievals per planning while "Show Retrieval Time" is ticked; the
  // retrieval time is their average, the planning time includes them all.
  std::string retrievalTimes = "1";
  bool showExecutionStatistic = false;        // "Show Execution Statistic"
  MonitorLevel monitor = MonitorLevel::None;  // "Monitor Setup"

  // "Details of the CBP".
  std::string retrievedCases = "5";     // "Num of Retrieved Cases"
  std::string casesToConsider = "100";  // "Cases to consider in Searching"
  std::string casesTotal = "Total: ";   // the loaded case base's count
  bool useFootprint = true;             // "Use Footprint"
  bool useRelatedSet = true;            // "Use Related Set"
  bool useRelatedSetEnabled = true;
  SimilarityRule similarity = SimilarityRule::Adg;  // "Similarity Rule Type"
  AdaptiveOptions adaptive;                         // the means of "Adaptive"

  // "Method SQUIRE".
  bool squireApply = false;       // "Apply"
  std::string maxProfund = "15";  // "Max Profund"
  bool squireMonitoring = false;  // "Monitoring SQUIRE Method"

  // What the panel shows or hides after a click on the type.
  bool cbpGroupsVisible = false;        // "Similarity Rule Type" and "Details of the CBP"
  bool footprintChecksVisible = true;   // "Use Footprint" and "Use Related Set"
  bool casesToConsiderEnabled = false;  // its edit white and enabled, else gray and disabled

  // "Show Retrieval Time" clicked: ticking it unticks "Repeat automatically" and
  // fixes the repetition at one planning.
  void setShowRetrievalTime(bool on);
  // "Repeat automatically" clicked.
  void setRepeatAutomatically(bool on);
  // A click on the type; hasFootprintCases tells whether the loaded case base has any.
  void selectType(PlanningType t, bool hasFootprintCases);
  // Opening the panel: without cases only "Generative" is offered.
  void offerTypes(int caseCount);
  // "Use Footprint" clicked: ticked, it ticks and enables "Use Related Set" and turns
  // "Cases to consider in Searching" off; cleared, the other way round.
  void setUseFootprint(bool on);
  // Leaving "Num of Retrieved Cases": a number above 100 becomes "100".
  void leaveRetrievedCases();
};

// BatchResult: the figures of the current batch test. They are typed here; the ten
// short texts of at most 40 characters exist only where a batch writes or shows
// them (texts()): 0 problem file name; 1 generative time (s); 2 generative steps;
// 3 case-based time (s); 4 case-based steps; 5 retrieval time (s); 6 number of the
// case used; 7 its position among the retrieved cases; 8 case-base file name;
// 9 not used. A figure not set gives an empty text.
struct BatchResult {
  static constexpr std::size_t kFieldWidth = 40;
  std::string problemFile;
  std::optional<std::int64_t> generativeMs;
  std::optional<int> generativeSteps;
  std::optional<std::int64_t> caseBasedMs;
  std::optional<int> caseBasedSteps;
  std::optional<std::int64_t> retrievalMs;
  std::optional<int> caseUsed;
  std::optional<int> casePosition;
  std::string caseBaseFile;

  void clear() { *this = BatchResult{}; }
  std::array<std::string, 10> texts() const;
};

// Which search found the plan of a run.
enum class PlanFoundBy { Nothing, HillClimbing, CompleteSearch, LazyBestFirst };

// The names of the search variants, as the command line and the panel give them.
const char* searchVariantName(SearchVariant v);
std::optional<SearchVariant> searchVariantFromName(const std::string& name);
// Every name, in the order of the variants.
std::vector<std::string> searchVariantNames();

// What the last Run or Estimate left behind.
struct PlanningResults {
  // Labels of the execution panel.
  std::string estimatedActions = "0";  // "Estimated actions": the estimate, or "Not determined"
  std::string planningTime = "0";      // planning time in milliseconds
  std::string repetitionNote;          // " Test perfomed n times(t msecs)" after repetitions

  // Panels the command asks to show.
  bool histShown = false;  // the heuristic history panel brought to the front
  bool visualminVisible = true;

  // Plans and times.
  TPlanList foundPlan = TPlanList::none();  // as planned, before SQUIRE
  TPlanList lastPlan = TPlanList::none();   // after SQUIRE when it was applied
  std::vector<std::string> lastPlanTexts;   // action texts of the last plan, kept with it
  TPlanList squirePlan = TPlanList::none();
  bool squireApplied = false;
  std::int64_t squireTime = 0;   // milliseconds
  std::int64_t averageTime = 0;  // planning time in ms: total / repetitions, halves to even
  std::int64_t totalTime = 0;    // all repetitions, ms
  int repetitions = 0;
  std::int64_t lastTime = 0;            // average time, plus the SQUIRE time when applied
  std::int64_t preprocessingTime = -1;  // ms, when the run preprocessed; -1 otherwise
  int estimate = 0;                     // the value behind estimatedActions

  // Texts.
  std::string runHeader;       // first header line of the solution file
  std::string planText;        // ";a;b;" or "|failed"
  std::string displayText;     // plan text as shown, with line breaks
  std::optional<int> steps;    // number of actions; none when planning failed
  bool planOk = false;         // plan check
  std::string verdict;         // " OK ! " or "solution is false !"
  std::string report;          // "PROBLEM: ..." up to the solution
  std::string reportTail;      // "Generative planning", or the case-based report
  std::string message;         // the run's result message (report, verdict, tail)
  std::string statisticsText;  // the statistics table
  std::string squireMessage;   // "APPLYING THE SQUIRE METHOD...." message
  std::string batchDisplayText;
  int casesVisited = 0;

  // Case-based planning: what the last planning of the run left (CBP result), the
  // retrieval list it tried and the related-set cases it visited.
  bool caseBased = false;
  CbpResult cbp;
  std::vector<RetrievalEntry> retrievalList;
  int relatedSets = 0;
  int footprintCases = 0;
  bool byFallback = false;
  RunStats findCases;
  RunStats completing;

  // Run statistics of the last run.
  RunStats stats;
  // The progress of the hill-climbing in the run's first planning (its picture).
  SearchTrace searchTrace;

  // With "Complete search when the hill-climbing fails": which search found the plan,
  // whether the complete search proved that there is none, the states it expanded,
  // and the "SEARCH: " line of the report (empty when the option is off).
  PlanFoundBy foundBy = PlanFoundBy::Nothing;
  bool noPlanProved = false;
  int completeExpanded = 0;
  std::string searchLine;
  // The states the lazy best-first search evaluated, and the peak memory of the
  // process (KiB) after the run; both only with the options for large problems.
  int lazyEvaluated = 0;
  long peakMemoryKb = 0;
};

}  // namespace quorvel
