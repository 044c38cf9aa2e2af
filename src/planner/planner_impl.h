#pragma once
// The inside of a Planner, shared by the files that implement it (search, goal
// agenda, post-processing). Not part of the planner's interface.
//
// Breadth-first nodes do not carry their own copies of states and plans: a node's
// state is its id in the visited-state table's store (the step's start node excepted),
// its helpful and applicable lists sit in the flat list pool of its generation, and
// its plan is a path of (parent, action) steps back to the step's start node, which
// holds the plan from the start of the search. Only the node adopted at the end of a
// step is turned back into a full node.
#include <vector>

#include "planner/planner.h"
#include "planner/relaxed_graph.h"
#include "planner/visited_table.h"

namespace quorvel {

inline constexpr int kMaxGeneration = 6000;
inline constexpr int kMaxGoalPositions = 850;
inline constexpr int kMaxSuccessors = 300;
inline constexpr int kMaxBucketGoals = 300;

inline constexpr const char* kPlanCapacity = "SYSTEM ERROR ! A plan cannot hold more than 500 actions";
inline constexpr const char* kGoalPositionsCapacity =
    "SYSTEM ERROR ! A goal of more than 850 facts cannot be ordered";
inline constexpr const char* kSuccessorsCapacity =
    "SYSTEM ERROR ! A goal fact with more than 300 successors cannot be ordered";
inline constexpr const char* kBucketCapacity =
    "SYSTEM ERROR ! More than 300 goal facts of one rank cannot be ordered";

// The node the search climbs with.
struct ClimbNode {
  State state;
  std::vector<int> helpful, applicable, plan;
  int h = 0;
};

struct Planner::Impl {
  explicit Impl(Planner& planner);

  Planner& p;
  const GroundModel& g;
  RelaxedGraph graph;
  VisitedTable visited;

  // Per fact: insOf has fewer than 2 actions and no action of precondOf has exactly
  // one precondition (the static half of the added_goal test).
  std::vector<char> addedGoalCandidate;

  // Breadth-first generations.
  struct GenEntry {
    int stateId;  // -1: the step's start node
    int listOff;  // helpful list, then applicable list, in the generation's pool
    int nHelpful;
    int nApplicable;
    int h;
    int path;  // -1: the step's start node
  };
  struct PathStep {
    int parent;
    int action;
  };
  std::vector<GenEntry> cur, next;
  std::vector<int> curPool, nextPool;
  std::vector<PathStep> paths;
  std::vector<int> candidates;
  std::vector<int> pathScratch;
  State nodeState, succState;
  ClimbNode node;

  // Capacity refusals: inside a search the first one is kept and shown when the search
  // ends; outside it is shown at once.
  int searchDepth = 0;
  const char* pendingRefusal = nullptr;
  bool refused = false;  // the running search met a capacity it cannot pass

  void refuse(const char* text);
  void showPendingRefusal();
  // Reports a subgoal overflow of the last extraction (outside a search).
  void reportGraphOverflow();

  int value(const State& s, const Goal& full, const Goal& current);
  void loadState(int stateId, State& into) const;
  void improvementStep(ClimbNode& n, const Goal& full, const Goal& current, bool helpfulOnly, int levelBound);
  bool addedGoalFails(int action, const Goal& current) const;
  TPlanList runSearch(const State& s, const Goal& full, const Goal& current);

  // One lazy best-first search (lazy_search.cpp) from `start` until a state that
  // satisfies the goal or, with stopBelow > 0, a state of value below stopBelow. The
  // path to it, its state and value; outcome Found, Exhausted or Stopped.
  struct LazyRun {
    CompleteSearchOutcome outcome = CompleteSearchOutcome::Stopped;
    std::vector<int> path;
    State end;
    int h = 0;
  };
  // helpfulFirst: the list of every action is taken only when the helpful list is empty.
  // With maxStored > 0, a search that stores more states ends with outcome NotRun.
  LazyRun lazyRun(const State& start, const Goal& goal, int stopBelow, bool helpfulFirst,
                  std::size_t maxStored = 0);
  // The climbing form to one goal from `current`: appends its actions to plan and
  // moves current; Exhausted at a dead end.
  CompleteSearchOutcome climb(State& current, const Goal& goal, std::vector<int>& plan);
  // Enforced hill-climbing (enforced_climbing.cpp) to one goal from `current`, likewise:
  // Exhausted when a step finds no state of lower value through any action. A step
  // that grows past its limit goes on as a lazy best-first search; with escapeBudget
  // > 0, one that stores more states than that ends the climb (NotRun).
  CompleteSearchOutcome enforcedClimb(State& current, const Goal& goal, std::vector<int>& plan,
                                      std::size_t escapeBudget = 0);
};

}  // namespace quorvel
