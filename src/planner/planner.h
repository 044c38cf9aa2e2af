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
#include <memory>
#include <string>
#include <vector>

#include "planner/state.h"
#include "planner/visited_table.h"
#include "ports/ports.h"

namespace quorvel {

struct PlannerFlags {
  bool goalOrdering = true;    // "Goal ordering"
  bool heuristicFinal = false; // "Heuristic for the final"
  bool minhBfs = false;        // "MinH in BFS"
  bool tryAllGroups = false;   // "Try all groups"
  bool cutPlan = true;         // "Cut the plan"
  bool wiAsGoal = false;       // "ADG Final Value Type" = "Wi as goal"
  int hashKey = 101;
  MonitorLevel monitor = MonitorLevel::None;
};

struct RunStats {
  int maxProfund = 0;   // deepest breadth-first level, from 0
  int maxLayers = 0;    // largest last layer of a relaxed graph
  int numStates = 0;    // nodes expanded
  int graphsBuilt = 0;
  int extractions = 0;
};

// Depth-limited mode, used by plan refinement.
struct DepthLimitedMode {
  bool on = false;
  int limit = 500;
  int counter = 0;
  int excludedFirstAction = 0;
  bool deepnessLine = false;  // "--> Deepness " lines to the minimal monitor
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

  GroundView view() const { return {domain_, ground_}; }
  const GroundModel& ground() const { return ground_; }
  Ports& ports() { return ports_; }

  // Relaxed planning graph.
  void buildGraph(const State& s, const Goal& goal);
  int extract(const Goal& goal, bool resetMarks, bool recordDeletes);
  int heuristic(const State& s, const Goal& goal);
  int heuristicForFinal(const State& s, const Goal& full, const Goal& current);
  int extractResetOnly(const Goal& goal) { return extract(goal, true, false); }
  int extractWithPreset(const Goal& goal, const std::vector<int>& cleared, const std::vector<int>& achieved);
  // By-products of the last build/extraction.
  const std::vector<int>& applicableActions() const;
  const std::vector<int>& helpfulActions() const;
  const BitSet& deletedFacts() const;
  int levelOf(int fact) const;  // levelp
  int lastLayer() const;

  // Search: hill-climbing with breadth-first improvement steps.
  TPlanList search(const State& s, const Goal& full, const Goal& current);
  TPlanList planFromTexts(const std::vector<std::string>& stateTexts, const std::vector<std::string>& goalTexts);

  // Goal agenda.
  TPlanList planWithAgenda(const State& s, const Goal& goal);
  TPlanList planWithAgendaFromTexts(const std::vector<std::string>& stateTexts,
                                    const std::vector<std::string>& goalTexts);

  // Post-processing.
  void eliminaSamestates(const State& start, TPlanList& plan, const Goal& goal);
  bool planCheck(const State& initial, const TPlanList& plan, const Goal& goal);

  // Text of an action code, a fact code.
  const std::string& actionText(int a) const { return ground_.actionText[static_cast<std::size_t>(a)]; }
  const std::string& factText(int f) const { return ground_.factText[static_cast<std::size_t>(f)]; }

private:
  struct Impl;
  const DomainModel& domain_;
  const GroundModel& ground_;
  Ports ports_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
