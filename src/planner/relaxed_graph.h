#pragma once
// The relaxed planning graph and the extraction of relaxed plans.
//
// One graph exists at a time: build() replaces the previous graph and every
// extraction works on the graph built last. The graph is held as
//  - levelp per fact (the first fact layer holding it, 999999 when none does): fact
//    layer i is the set of facts whose levelp is at most i, so the layers need no
//    storage of their own;
//  - the action layers, one flat list with the start of each layer, every action in
//    at most one layer, in the order in which its last precondition arrived;
//  - per action its precondition counter (nan), difficulty, layer and position.
// The per-action fields the build reads together sit together in one 16-byte cell.
// Every cell carries the number of the build that last wrote it; a cell of an older
// build counts as untouched (counter 0, difficulty 0, in no layer), and likewise a
// fact of an older build counts as reached by no layer. So a build never resets the
// tables: it costs what the graph it grows costs, not the size of the grounding.
// The marks (one bit per fact and layer) and the goal
// lists of the levels live in tables that grow with the largest graph seen and are
// reset only for the layers in use. Nothing is allocated while a graph is built or
// a plan extracted once the tables have reached the size of the problem.
//
// An action that needs a fact the state cannot reach, even ignoring deletes, never
// completes its counter: its counter and difficulty are never seen (it enters no
// layer, is no achiever and is never listed). The build therefore walks precondition
// and achiever lists from which such actions are left out. The lists are made for a
// relaxed-closed set of facts (the relaxed closure of the states built from) and serve
// every state whose facts lie in it, which holds for every state reached from those
// states; a state outside it adds its closure and makes the lists again. This covers
// the actions that need a static fact the state lacks and, as in logistics, the
// loads of a truck at places outside its city. Actions with 52 or more preconditions
// are always kept, for the "nan >100" report.
//
// Texts for the "Only Heuristic" monitor are made only at that level.
//
// Capacities of the working lists: 300 subgoals in the goal list of one level, 2000
// applicable actions, 2000 helpful actions. A subgoal list that would overflow makes
// the extraction fail with 99999; an overflowing applicable or helpful list is kept
// whole. Each overflow is noted (overflow()) for the caller: the planner shows the
// message and the search refuses to go on with lists it cannot hold.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "planner/state.h"
#include "ports/ports.h"

namespace quorvel {

struct PlannerFlags;
struct RunStats;

inline constexpr int kMaxFactLayers = 2000;
inline constexpr int kMaxSubgoalsPerLevel = 300;
inline constexpr int kMaxListedActions = 2000;

inline constexpr const char* kHighestFactBeyondSet = "SYSTEM ERROR ! Last > stcod";
inline constexpr const char* kNanOverflow = "SYSTEM ERROR: nan >100";
inline constexpr const char* kLayersRanOut = "ERROR ! The number of Fact Layers ran out !";
inline constexpr const char* kSubgoalCapacity =
    "SYSTEM ERROR ! More than 300 subgoals in one level of the relaxed plan";
inline constexpr const char* kApplicableCapacity =
    "SYSTEM ERROR ! More than 2000 applicable actions in one state";
inline constexpr const char* kHelpfulCapacity = "SYSTEM ERROR ! More than 2000 helpful actions in one state";

// A working list that a value computation could not hold.
enum class GraphOverflow { None, Subgoals, Applicable, Helpful };
const char* overflowText(GraphOverflow o);

class RelaxedGraph {
 public:
  RelaxedGraph(const GroundModel& g, Ports& ports, const PlannerFlags& flags, RunStats& stats);

  // Grows the graph from s until every fact of goal (count n) is in a layer, or to
  // the fixpoint (always for an empty goal).
  void build(const State& s, const int* goal, int n);
  // The relaxed plan length for goal (count n), 0 when every goal fact is in layer 0,
  // 99999 when some goal fact is in no layer.
  int extract(const int* goal, int n, bool resetMarks, bool recordDeletes);
  int extractWithPreset(const int* goal, int n, const std::vector<int>& cleared,
                        const std::vector<int>& achieved);

  const std::vector<int>& applicable() const { return applicable_; }
  const std::vector<int>& helpful() const { return helpful_; }
  // After an extraction that reached every goal fact: every applicable action that
  // inserts a subgoal of the relaxed plan's first level (whether or not the extraction
  // chose it as that subgoal's achiever), each once, in the order of the applicable list.
  void firstLevelAchievers(std::vector<int>& out);
  const BitSet& deleted() const { return deleted_; }
  // While on, each extraction counts, per fact of the state, the relaxed plan's actions
  // that need it (neededBy); off by default.
  void countNeeds(bool on) { countNeeds_ = on; }
  int neededBy(int f) const {
    return f >= 0 && static_cast<std::size_t>(f) < needCount_.size() ? needCount_[static_cast<std::size_t>(f)]
                                                                     : 0;
  }
  int levelOf(int f) const { return f >= 1 && f <= facts_ ? level(f) : kNoLevel; }
  int lastLayer() const { return last_; }

  // The first capacity overflow since the last takeOverflow().
  GraphOverflow overflow() const { return overflow_; }
  GraphOverflow takeOverflow() {
    const GraphOverflow o = overflow_;
    overflow_ = GraphOverflow::None;
    return o;
  }

 private:
  struct ActionCell {
    std::uint32_t build;  // the build that wrote the cell
    std::int16_t nan;     // preconditions counted
    std::int16_t pc;      // precondition count (fixed)
    int difficulty;
    int layer;
  };
  struct FactCell {
    std::uint32_t build;
    int level;
  };
  int level(int f) const {
    const FactCell& c = factCells_[static_cast<std::size_t>(f)];
    return c.build == build_ ? c.level : kNoLevel;
  }
  bool inLayer(int b, int layer) const {
    const ActionCell& c = cells_[static_cast<std::size_t>(b)];
    return c.build == build_ && c.layer == layer;
  }
  void newBuild();
  bool mark(int layer, int f) const {
    return marks_[static_cast<std::size_t>(layer) * words_ + static_cast<std::size_t>(f >> 6)] >> (f & 63) &
           1ULL;
  }
  void setMark(int layer, int f) {
    marks_[static_cast<std::size_t>(layer) * words_ + static_cast<std::size_t>(f >> 6)] |= 1ULL << (f & 63);
  }
  void clearMark(int layer, int f) {
    marks_[static_cast<std::size_t>(layer) * words_ + static_cast<std::size_t>(f >> 6)] &=
        ~(1ULL << (f & 63));
  }
  void ensureLayers(int layers);
  void noteOverflow(GraphOverflow what) {
    if (overflow_ == GraphOverflow::None) overflow_ = what;
  }
  int achiever(int f, int s) const;
  // achiever(f, s), kept per fact until the next build: a subgoal always sits at the
  // first layer of its fact, so within one graph each fact has one achiever, however
  // many extractions ask for it.
  int memoAchiever(int f, int s);
  struct AchieverMemo {
    std::uint32_t build;  // the build the entry belongs to
    int layer;
    int action;
  };
  std::vector<AchieverMemo> achieverMemo_;
  bool traceOn() const;
  std::string actionTextOf(int a) const;
  std::string factTextOf(int f) const;

  const GroundModel& g_;
  Ports& ports_;
  const PlannerFlags& flags_;
  RunStats& stats_;
  int facts_ = 0, actions_ = 0;
  std::size_t words_ = 0;  // 64-bit words of a fact set

  // The graph numbers the actions it keeps (see refreshLiveLists) 1..n: cells_,
  // actPos_, the layers and the lists below hold these numbers, realOf_ gives the
  // action code of each.
  std::vector<ActionCell> cells_;
  std::vector<int> actPos_;            // position in layerActions_, valid while the action is in a layer
  std::vector<int> realOf_, denseOf_;  // denseOf_: 0 for an action left out
  std::vector<std::int16_t> pcOf_;     // precondition count by action code
  std::vector<FactCell> factCells_;
  std::uint32_t build_ = 0;
  bool nanCheck_ = false;  // some action has 52 or more preconditions

  // Precondition lists without the actions that cannot complete: those that need a
  // fact outside reach_, a relaxed-closed set of facts holding every state built from
  // since the lists were made.
  void refreshLiveLists(const BitSet& trueFacts);
  BitSet reach_;
  bool liveValid_ = false;
  std::vector<int> reachQueue_, reachCount_;
  CodeLists livePrecondOf_;
  CodeLists liveInsOf_;  // achievers, likewise (a left-out action is in no layer)
  CodeLists liveIns_;    // per kept action, the facts it inserts

  std::vector<int> layerActions_;  // all action layers, one after the other
  std::vector<int> layerStart_;    // layer i is [layerStart_[i], layerStart_[i+1])
  int last_ = 0;
  BitSet goalPending_;

  int layerCapacity_ = 0;  // layers 0..layerCapacity_-1 have marks and goal lists
  std::vector<std::uint64_t> marks_;
  std::unique_ptr<int[]> goalLists_;  // stride_ slots per level, layerCapacity_ levels
  int stride_ = kMaxSubgoalsPerLevel;
  // New goal lists of `layers` levels of `stride` slots, keeping every level's subgoals.
  void reshapeGoalLists(int layers, int stride);
  // Doubles the subgoal slots of every level (without capacity limits only).
  void growStride();
  // Adds a subgoal to level lv's list; false when the list is full (with the limits).
  bool pushSubgoal(int lv, int f) {
    int& count = goalCount_[static_cast<std::size_t>(lv)];
    if (count == stride_) return pushSubgoalGrowing(lv, f);
    goalLists_[static_cast<std::size_t>(lv) * static_cast<std::size_t>(stride_) +
               static_cast<std::size_t>(count++)] = f;
    return true;
  }
  bool pushSubgoalGrowing(int lv, int f);
  // A goal already true in layer 0 needs no action, so level 0's list is never
  // walked: its goals are only counted, against the same capacity as a list.
  bool countLevelZero() {
    int& count = goalCount_[0];
    if (count >= stride_ && levelZeroFull()) return false;
    ++count;
    return true;
  }
  bool levelZeroFull();  // notes the overflow when the capacity limits hold
  std::vector<int> goalCount_;

  std::vector<int> applicable_, helpful_;
  std::vector<std::uint32_t> achieverStamp_;  // by kept action: the stamp of the last marking
  std::uint32_t stamp_ = 0;
  BitSet deleted_;
  bool countNeeds_ = false;
  std::vector<int> needCount_, needed_;  // per fact; the facts counted, to reset
  std::vector<int> presetGoal_;
  GraphOverflow overflow_ = GraphOverflow::None;
};

}  // namespace quorvel
