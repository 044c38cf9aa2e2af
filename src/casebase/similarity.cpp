/*
 * Scores a case against a problem three ways. ADG runs up to two relaxed plan extractions, either
 * on a given relaxed graph or on the planner's own, and skips the second when the first already
 * exceeds the bound. SNN averages two rounded percentages of word-wise intersection counts.
 * Prodigy counts the goal facts the case's final state reaches, plus the facts of the plan's
 * footprint for them that hold in D0. The footprint comes from a backward walk over the plan that
 * finds, for each needed fact, the last earlier step that adds it, and collects the facts that no
 * step supplies.
 */
#include "casebase/similarity.h"

#include <bit>
#include <string>

namespace quorvel {

namespace {

// Only the words both sets have are compared: a word past the end of the shorter set cannot hold a
// common fact.
int commonCount(const BitSet& a, const BitSet& b) {
  const auto& wa = a.words();
  const auto& wb = b.words();
  int n = 0;
  for (std::size_t i = 0; i < wa.size() && i < wb.size(); ++i) n += std::popcount(wa[i] & wb[i]);
  return n;
}

// An action number below 1 or past the insert lists adds nothing, so such a plan step never
// supplies a fact.
bool inserts(const GroundModel& g, int action, int fact) {
  if (action < 1 || action >= g.ins.listCount()) return false;
  for (int f : g.ins[action])
    if (f == fact) return true;
  return false;
}

// The last step at or before bound (1-based) whose add list holds fact, 0 when none.
int lastAdder(const GroundModel& g, const TPlanList& plan, int fact, int bound) {
  for (int s = bound; s >= 1; --s)
    if (inserts(g, plan.actions[static_cast<std::size_t>(s - 1)], fact)) return s;
  return 0;
}

// visited is indexed by step number (1 .. steps, slot 0 unused), so each supplying step is
// expanded once even when several preconditions lead to it.
struct FootprintWalk {
  const GroundModel& g;
  const TPlanList& plan;
  std::vector<char> visited;
  BitSet footprint;
  std::vector<std::pair<int, int>> stack;  // (step, bound) waiting to be expanded

  void add(int f) {
    if (f >= 1 && f <= footprint.size()) footprint.set(f);
  }
  // Expands the preconditions of step s with bound s - 1, depth first without recursion.
  void expand(int s) {
    stack.push_back({s, 0});
    while (!stack.empty()) {
      // The second member counts the step's preconditions already taken; it is advanced before any
      // push below, and the pair is popped once all are taken.
      auto& [step, k] = stack.back();
      const int a = plan.actions[static_cast<std::size_t>(step - 1)];
      const bool valid = a >= 1 && a < g.precond.listCount();
      if (!valid || k >= g.precond.size(a)) {
        stack.pop_back();
        continue;
      }
      const int f = g.precond.at(a, k++);
      // The search runs only before the current step, so a fact the step itself or a later step
      // adds cannot supply it.
      const int t = lastAdder(g, plan, f, step - 1);
      // With no earlier supplier the fact must come from the plan's initial state, so it joins the
      // footprint; otherwise the supplying step is walked in turn.
      if (t == 0) {
        add(f);
      } else if (!visited[static_cast<std::size_t>(t)]) {
        visited[static_cast<std::size_t>(t)] = 1;
        stack.push_back({t, 0});
      }
    }
  }
};

AdgValue adgCore(RelaxedGraph* graph, Planner* planner, const Case& c, int bound, const Goal& G,
                 Trace* trace) {
  const int initial = graph ? graph->extract(c.Wi.codes.data(), c.Wi.count(), true, false)
                            : planner->extract(c.Wi, true, false);
  if (trace) {
    trace->hist("++++ INITIAL LENGTH ++++");
    trace->hist("++value: " + std::to_string(initial));
  }
  // With bound 10 and an initial length of 12, the result is overBound(12) and the second
  // extraction is never run.
  if (bound < initial) return AdgValue::overBound(initial);
  // The second length is to G, with the case's Wf preset as achieved and its Wid as not achieved.
  const int final = graph ? graph->extractWithPreset(G.codes.data(), G.count(), c.Wid.codes, c.Wf.codes)
                          : planner->extractWithPreset(G, c.Wid.codes, c.Wf.codes);
  if (trace) {
    trace->hist("++++ FINAL LENGTH ++++");
    trace->hist("++value: " + std::to_string(final));
  }
  return AdgValue::distance(initial + final);
}

}  // namespace

AdgValue ADGValue(RelaxedGraph& graph, const Case& c, int bound, const Goal& G, Trace* heuristicTrace) {
  return adgCore(&graph, nullptr, c, bound, G, heuristicTrace);
}

AdgValue ADGValue(Planner& planner, const Case& c, int bound, const Goal& G) {
  // Lines are traced only at the "Only Heuristic" monitor level, to the planner's own trace port.
  Trace* trace = planner.flags.monitor == MonitorLevel::OnlyHeuristic ? &planner.ports().trace : nullptr;
  return adgCore(nullptr, &planner, c, bound, G, trace);
}

AdgParts ADGPartsOf(RelaxedGraph& graph, const Case& c, int bound, const Goal& G) {
  AdgParts p;
  p.initial = graph.extract(c.Wi.codes.data(), c.Wi.count(), true, false);
  // This is the same cut as in adgCore: final stays -1, so value() reports the initial part as
  // over the bound.
  if (bound < p.initial) return p;
  p.final = graph.extractWithPreset(G.codes.data(), G.count(), c.Wid.codes, c.Wf.codes);
  return p;
}

int SNNValue(const BitSet& D0, const Goal& Wi, const Goal& Wf, const Goal& G) {
  // An empty Wi or G makes that half 0 and avoids a division by zero. Example: 3 of Wi's 4 facts
  // hold in D0, giving 75; Wf reaches 2 of G's 3 facts, giving 66.67, rounded to 67; (75 + 67) / 2
  // = 71.
  const int p = Wi.codes.empty() ? 0 : percentRounded(commonCount(D0, Wi.mask), Wi.count());
  const int q = G.codes.empty() ? 0 : percentRounded(commonCount(Wf.mask, G.mask), G.count());
  return halfRounded(p + q);
}

BitSet PlanFootprint(const GroundModel& g, const TPlanList& plan, const std::vector<int>& goals) {
  const int steps = static_cast<int>(plan.actions.size());
  FootprintWalk walk{
      g, plan, std::vector<char>(static_cast<std::size_t>(steps) + 1, 0), BitSet(g.factCount()), {}};
  for (int goal : goals) {
    // Each goal is traced from the last step of the whole plan that adds it. A goal no step adds
    // is taken into the footprint as it stands, and a step already walked for an earlier goal is
    // not walked again.
    const int s = lastAdder(g, plan, goal, steps);
    if (s == 0)
      walk.add(goal);
    else if (!walk.visited[static_cast<std::size_t>(s)])
      walk.expand(s);
  }
  return walk.footprint;
}

int ProdigyValue(const GroundModel& g, const TPlanList& plan, const BitSet& D0, const Goal& Wf,
                 const Goal& G) {
  BitSet reached = Wf.mask;
  reached &= G.mask;
  std::vector<int> A;
  reached.forEach([&](int f) { A.push_back(f); });
  const BitSet F = PlanFootprint(g, plan, A);
  // Example: 3 goal facts reached and a footprint of 5 facts, 4 of them in D0, gives 7.
  return static_cast<int>(A.size()) + commonCount(F, D0);
}

// The graph gets this evaluator's own flags and statistics; they are declared before graph_, so
// they are constructed before it.
AdgEvaluator::AdgEvaluator(const GroundModel& g, Ports& ports) : graph_(g, ports, flags_, stats_) {}

// The graph is built with no goal, so it runs to its fixpoint and any later goal can be extracted
// from it.
void AdgEvaluator::setProblem(const State& d0) { graph_.build(d0, nullptr, 0); }

}  // namespace quorvel
