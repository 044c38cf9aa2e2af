#pragma once
// The generative planner over one grounding.
//
// A Planner holds everything one planning needs and reuses it across calls: the
// relaxed graph's layers and counters (one graph at a time: every extraction works
// on the graph built last), the visited-state table, the breadth-first generations,
// the run statistics and the flags read from the Planning Setup. Buffers are sized
// once for the grounding; the inner loops allocate nothing.
//
// The Planner keeps references to the domain and ground tables and to the ports;
// they must outlive it, and the grounding must not change while it exists.
//
// Capacities of the planner's tables, and how they are refused (each refusal is one
// message through Messages, with the error signal):
//  - a plan holds at most 500 actions. The search does not expand a breadth-first
//    level whose successors would carry more than 500 actions; the improvement step
//    ends as stopped and the search fails. The goal agenda fails when its joined
//    plan would pass 500 actions. The two-part search fails the case instead, with a
//    monitor line and no message, so that case adaptation goes on to the next case.
//  - a state has at most 2000 applicable and 2000 helpful actions, a level of the
//    relaxed plan at most 300 subgoals: the search fails (stopped) when a value
//    computation overflows one of them; an extraction with too many subgoals gives
//    99999. Outside a search only the subgoal overflow is reported (the value).
//  - goal ordering takes at most 850 goal facts, 300 successors of one goal and 300
//    goals of one rank: a larger goal cannot be ordered and the goal agenda fails.
// During one search the message is shown once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "planner/search_trace.h"
#include "planner/state.h"
#include "planner/visited_table.h"
#include "ports/ports.h"

namespace quorvel {

// The search that plans a problem.
enum class SearchVariant {
  // Hill-climbing with breadth-first improvement steps over helpful actions, then
  // over all actions (and the goal agenda with "Goal ordering").
  HillClimbing,
  // Greedy best-first search with deferred evaluation: a state's value is computed
  // when it is taken from the open list, its successors wait under that value in two
  // open lists (every action; the helpful actions alone), taken in turn, the helpful
  // list favoured for 1000 turns whenever a better value turns up. States are stored
  // once, packed. Complete on finite problems: no successor is pruned.
  LazyBestFirstHelpful,
  // Hill-climbing whose escapes are such lazy best-first searches: from the current
  // state, one runs until a state of lower value turns up, which the climb adopts.
  // A state from which no lower value can be reached (a dead end) sends the search
  // back to the start for one lazy best-first search to the goal.
  ClimbingLazyBestFirst,
  // Enforced hill-climbing through the goal agenda: each step a breadth-first search
  // over the helpful actions (every applicable action that inserts a subgoal of the
  // relaxed plan's first level) to the first state of lower value, continued as a
  // lazy best-first search past 20,000 states; a successor that inserts a goal fact
  // its relaxed plan deletes again is dropped. An agenda whose lazy step outgrows
  // 100,000 states is left for the whole goal at once, then tried again unbounded.
  // When a step finds no lower value, one lazy best-first search from the start to
  // the goal, as above.
  EnforcedHillClimbing,
};

struct PlannerFlags {
  bool goalOrdering = true;     // "Goal ordering"
  bool heuristicFinal = false;  // "Heuristic for the final"
  bool minhBfs = false;         // "MinH in BFS"
  bool tryAllGroups = false;    // "Try all groups"
  bool cutPlan = true;          // "Cut the plan"
  bool wiAsGoal = false;        // "ADG Final Value Type" = "Wi as goal"
  bool completeSearch = false;  // "Complete search when the hill-climbing fails"
  SearchVariant search = SearchVariant::HillClimbing;
  // The most actions a plan may hold; without capacity limits, as many as memory allows.
  int maxPlanLength = kMaxPlanLength;
  // No capacity limits: the relaxed graph's layers, subgoal lists and action lists
  // and the goal ordering's tables grow with the problem instead of being refused.
  bool noCapacityLimits = false;
  int hashKey = 101;
  MonitorLevel monitor = MonitorLevel::None;
};

struct RunStats {
  int maxProfund = 0;  // deepest breadth-first level, from 0
  int maxLayers = 0;   // largest last layer of a relaxed graph
  int numStates = 0;   // nodes expanded
  int graphsBuilt = 0;
  int extractions = 0;
};

// How the last complete best-first search ended.
enum class CompleteSearchOutcome { NotRun, Found, Exhausted, Stopped };

inline constexpr const char* kCompleteSearchMemory = "SYSTEM ERROR ! The complete search ran out of memory";
inline constexpr const char* kLazySearchMemory =
    "SYSTEM ERROR ! The lazy best-first search ran out of memory";

// Depth-limited mode, used by plan refinement.
struct DepthLimitedMode {
  bool on = false;
  int limit = 500;
  int counter = 0;
  int excludedFirstAction = 0;
  bool deepnessLine = false;  // "--> Deepness " lines to the minimal monitor
};

// The ordered goal: all goal facts group by group; groupEnds[k] is the position (from 1)
// in codes of the last fact of group k + 1. passing, when not empty, holds per group
// the facts to reach in that group besides its goal facts and not to keep after it
// (landmarks, planner/landmarks.h); a group may have only those.
struct GoalGroup {
  std::vector<int> codes;
  BitSet mask;
  std::vector<int> groupEnds;
  std::vector<std::vector<int>> passing;
  int groupCount() const { return static_cast<int>(groupEnds.size()); }
};

// The result of the two-part search through a case, with its three durations in
// milliseconds of the tick counter (first part, assembly, second part).
struct CaseSearchResult {
  TPlanList plan = TPlanList::none();
  std::int64_t firstMs = 0;
  std::int64_t assemblyMs = 0;
  std::int64_t secondMs = 0;
};

class Planner {
 public:
  Planner(const DomainModel& domain, const GroundModel& ground, Ports ports);
  ~Planner();
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  PlannerFlags flags;
  RunStats stats;
  DepthLimitedMode depth;
  bool lastStepStopped = false;  // the stop status of the last improvement step
  CompleteSearchOutcome completeOutcome = CompleteSearchOutcome::NotRun;
  int completeExpanded = 0;  // states expanded by the last complete search
  // The enforced climb's limits: a breadth-first step that stores more states than
  // stepStates goes on as a lazy best-first search; in the tries that have another
  // way on (see lazy_search.cpp), such a search that stores more than escapeStates
  // gives its try up. landmarks: the climb's goal agenda takes in the orderings and
  // passing goals of the landmarks from the start state (planner/landmarks.h).
  struct EnforcedClimbLimits {
    std::size_t stepStates = 20000;
    std::size_t escapeStates = 100000;
    bool landmarks = true;
  } enforcedLimits;
  // When set, the hill-climbing records its progress here (search_trace.h).
  SearchTrace* searchTrace = nullptr;
  // When positive, the hill-climbing stops as a failed search at its next level once
  // the relaxed graphs built (stats.graphsBuilt) pass this count: a bound on work that
  // may not pay off, such as completing a retrieved case. 0: no bound.
  int workBudget = 0;

  GroundView view() const { return {domain_, ground_}; }
  const GroundModel& ground() const { return ground_; }
  Ports& ports() { return ports_; }

  // Relaxed planning graph.
  void buildGraph(const State& s, const Goal& goal);
  int extract(const Goal& goal, bool resetMarks, bool recordDeletes);
  int heuristic(const State& s, const Goal& goal);
  int heuristicForFinal(const State& s, const Goal& full, const Goal& current);
  int extractResetOnly(const Goal& goal) { return extract(goal, true, false); }
  // 999999 when an achieved fact has no level.
  int extractWithPreset(const Goal& goal, const std::vector<int>& cleared, const std::vector<int>& achieved);
  // By-products of the last build/extraction.
  const std::vector<int>& applicableActions() const;
  const std::vector<int>& helpfulActions() const;
  // After an extraction that reached the goal: every applicable action inserting a
  // subgoal of the relaxed plan's first level, each once, in the applicable order.
  std::vector<int> firstLevelAchievers();
  const BitSet& deletedFacts() const;
  int levelOf(int fact) const;  // levelp; 999999 for a fact no layer holds (or no fact)
  int lastLayer() const;

  // Search: hill-climbing with breadth-first improvement steps. The state is not changed.
  TPlanList search(const State& s, const Goal& full, const Goal& current);
  TPlanList planFromTexts(const std::vector<std::string>& stateTexts,
                          const std::vector<std::string>& goalTexts);

  // Complete greedy best-first search from s on the heuristic value of the goal: every
  // applicable action, duplicate detection on whole states, no node limit. Fails
  // (count -1) when the reachable states are exhausted (completeOutcome Exhausted), or
  // when it is cancelled or runs out of memory (Stopped). With "Cut the plan" the plan
  // found goes through the loop cut.
  TPlanList completeSearch(const State& s, const Goal& goal);
  TPlanList completeSearchFromTexts(const std::vector<std::string>& stateTexts,
                                    const std::vector<std::string>& goalTexts);

  // Greedy best-first search with deferred evaluation and helpful actions favoured
  // (SearchVariant::LazyBestFirstHelpful), or a climb in front of it
  // (SearchVariant::ClimbingLazyBestFirst, SearchVariant::EnforcedHillClimbing), from
  // s on the heuristic value of the goal. Ends as the complete search does
  // (lazyOutcome: Found, Exhausted, Stopped); with "Cut the plan" the plan goes
  // through the loop cut. HillClimbing counts as LazyBestFirstHelpful here.
  TPlanList lazyBestFirst(const State& s, const Goal& goal,
                          SearchVariant how = SearchVariant::LazyBestFirstHelpful);
  TPlanList lazyBestFirstFromTexts(const std::vector<std::string>& stateTexts,
                                   const std::vector<std::string>& goalTexts,
                                   SearchVariant how = SearchVariant::LazyBestFirstHelpful);
  CompleteSearchOutcome lazyOutcome = CompleteSearchOutcome::NotRun;
  int lazyEvaluated = 0;  // states evaluated by the last lazy best-first search
  // Which part found the last lazy search's plan: the enforced climb, the climb by
  // lazy best-first escapes, or the lazy best-first search from the start.
  SearchVariant lazyFoundWith = SearchVariant::LazyBestFirstHelpful;

  // Goal agenda. orderGoal fails (with a message) when the goal exceeds the ordering tables.
  // The groups go by rank (predecessors minus successors, the goals without any
  // ordering last) or, byDepth, by the longest chain of goals that must come before
  // (the goals without any ordering first). Given a start state, the orderings also
  // take in those the landmarks from that state give (planner/landmarks.h).
  bool orderGoal(const Goal& goal, GoalGroup& out, bool byDepth = false,
                 const State* landmarksFrom = nullptr);
  TPlanList planWithAgenda(const State& s, const Goal& goal);
  TPlanList planWithAgendaFromTexts(const std::vector<std::string>& stateTexts,
                                    const std::vector<std::string>& goalTexts);
  // The two-part search through a case: from s to the case's initial state wi, the
  // case's plan, then on to the goal. The caller reads the Planning Setup into flags
  // first. Either part failing (or a joined plan above 500 actions) gives count -1.
  CaseSearchResult planThroughCase(const State& s, const Goal& goal, const Goal& wi,
                                   const TPlanList& casePlan);
  CaseSearchResult planThroughCaseFromTexts(const std::vector<std::string>& stateTexts,
                                            const std::vector<std::string>& goalTexts, const Goal& wi,
                                            const TPlanList& casePlan);

  // Post-processing. A plan with count -1 is left as it is.
  void eliminaSamestates(const State& start, TPlanList& plan, const Goal& goal);
  bool planCheck(const State& initial, const TPlanList& plan, const Goal& goal);

  // Text of an action code, a fact code.
  std::string actionText(int a) const { return std::string(ground_.actionText[static_cast<std::size_t>(a)]); }
  const std::string& factText(int f) const { return ground_.factText[static_cast<std::size_t>(f)]; }

  struct Impl;

 private:
  const DomainModel& domain_;
  const GroundModel& ground_;
  Ports ports_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
