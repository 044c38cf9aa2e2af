#pragma once
// The similarity rules that score a case against a problem (initial state D0 and
// goal G): ADG, a distance estimated with the planner's relaxed graph (lower is
// better), and SNN and Footprint Prodigy, scores from fact sets (higher is better).
#include <vector>

#include "casebase/adg_value.h"
#include "casebase/case.h"
#include "planner/planner.h"
#include "planner/relaxed_graph.h"
#include "ports/ports.h"

namespace quorvel {

// ADG of case c for goal G on the relaxed graph last built from D0 (with an empty
// goal, to its fixpoint): the relaxed plan length to the case's Wi, plus, unless the
// bound is below it, the relaxed plan length to G with the case's Wf taken as
// achieved and its Wid not. "Wi as goal" is read from the graph's planner flags.
// With heuristicTrace the "Only Heuristic" lines go to its history report.
AdgValue ADGValue(RelaxedGraph& graph, const Case& c, int bound, const Goal& G,
                  Trace* heuristicTrace = nullptr);
// The same on the planner's graph, with its flags and its monitor level.
AdgValue ADGValue(Planner& planner, const Case& c, int bound, const Goal& G);

// The two parts of ADG on a graph: final is -1 when the bound is below the initial
// part (the value is then over the bound).
struct AdgParts {
  int initial = 0;
  int final = -1;
  AdgValue value() const {
    return final < 0 ? AdgValue::overBound(initial) : AdgValue::distance(initial + final);
  }
};
AdgParts ADGPartsOf(RelaxedGraph& graph, const Case& c, int bound, const Goal& G);

// 100 * part / whole (whole above 0), rounded to the nearest integer, halves to even.
inline int percentRounded(int part, int whole) {
  const long long num = 100LL * part;
  long long q = num / whole;
  const long long r = num % whole;
  if (2 * r > whole || (2 * r == whole && (q & 1))) ++q;
  return static_cast<int>(q);
}
// sum / 2, halves to even.
inline int halfRounded(int sum) {
  int q = sum / 2;
  if ((sum & 1) && (q & 1)) ++q;
  return q;
}

// 0..100: the share of Wi that holds in D0 and the share of G that Wf reaches, averaged.
int SNNValue(const BitSet& D0, const Goal& Wi, const Goal& Wf, const Goal& G);
// The goal facts the case reaches plus the footprint facts of the plan for them that hold in D0.
int ProdigyValue(const GroundModel& g, const TPlanList& plan, const BitSet& D0, const Goal& Wf,
                 const Goal& G);
// The facts the plan needs from its initial state to reach the goal facts, as a set.
BitSet PlanFootprint(const GroundModel& g, const TPlanList& plan, const std::vector<int>& goals);

// ADG values between cases for the competence model, on a relaxed graph of its own:
// no trace, no "Only Heuristic" and "Not Wi as goal", whatever the planning panel
// says. Each worker of a parallel computation owns one.
class AdgEvaluator {
 public:
  AdgEvaluator(const GroundModel& g, Ports& ports);
  // Builds the graph from the problem's initial state to its fixpoint.
  void setProblem(const State& d0);
  AdgValue value(const Case& c, int bound, const Goal& goal) { return ADGValue(graph_, c, bound, goal); }
  const RunStats& stats() const { return stats_; }

 private:
  PlannerFlags flags_;
  RunStats stats_;
  RelaxedGraph graph_;
};

}  // namespace quorvel
