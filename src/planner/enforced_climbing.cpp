// Enforced hill-climbing: hill-climbing whose every step is a breadth-first search
// from the current state to the first state of lower value.
//
// The successors of a state are made only through its helpful actions, here every
// applicable action that inserts a subgoal of the first level of the state's relaxed
// plan (not only the achiever the extraction chose for it). Each successor is valued
// when it is made, and the step stops at the first one whose value is lower than the
// current state's: the climb adopts it and starts the next step from there. So the
// order in which they are tried decides how many states a step values. An action
// that deletes a fact of the state that another action of the relaxed plan needs
// undoes part of that plan and seldom lowers the value (a truck driving off before
// the package it is to carry is loaded): those come last. Within each part the
// relaxed plan's own actions come first, the rest in the order of the applicable
// list. On logistics problems of 20 to 140 packages this values 2.3 times fewer
// states (140 packages: 27,323 against 156,229), on blocks problems 40 % fewer.
//
// Within a step every state is stored once, packed (state_store.h); a state met again
// is dropped before it is valued. A state whose relaxed graph cannot reach a goal fact
// is a dead end and is dropped.
//
// The breadth-first search goes depth by depth, and within one depth the states are
// expanded in the order of their values, lowest first (in the order they were made
// among equal values): the successors of a state already as good as the current one
// are likelier to be better than it. On logistics problems of 40 to 140 packages this
// evaluates a third fewer states; a better state is still found at the least depth.
//
// A successor whose action inserts a goal fact that did not hold before, while the
// relaxed plan from the successor deletes that fact again, is dropped too: reaching
// the fact then was premature, some other goal must be reached first.
//
// A step that runs out of states without a lower value is made again over every
// applicable action, without dropping premature goals; when that one runs out too,
// the climb ends as failed (a dead end) and the caller searches on without climbing.
// A step that has stored 20,000 states (Planner::enforcedLimits) without a lower
// value is left to a lazy best-first search from the current state, helpful actions
// first, which runs to the first state of lower value (as the climbing form's steps
// do); the climb goes on from the state it adopts. The caller may give that search a
// budget of states, past which the climb gives up (NotRun). On ferry problems this
// keeps a wide plateau from costing hundreds of thousands of states, while blocks
// problems still get their long breadth-first steps.
#include <algorithm>
#include <vector>

#include "planner/planner_impl.h"
#include "planner/state_store.h"

namespace quorvel {

namespace {

// Orders a state's helpful actions as above, from the relaxed plan just extracted.
void orderHelpful(const GroundModel& g, const RelaxedGraph& graph, std::vector<int>& helpful) {
  auto undoesPlan = [&](int a) {
    for (int d : g.del[a]) {
      const auto pre = g.precond[a];
      const int own = std::find(pre.begin(), pre.end(), d) != pre.end() ? 1 : 0;
      if (graph.neededBy(d) > own) return true;
    }
    return false;
  };
  const std::vector<int>& chosen = graph.helpful();
  auto inPlan = [&](int a) { return std::find(chosen.begin(), chosen.end(), a) != chosen.end(); };
  const auto clashing =
      std::stable_partition(helpful.begin(), helpful.end(), [&](int a) { return !undoesPlan(a); });
  std::stable_partition(helpful.begin(), clashing, inPlan);
  std::stable_partition(clashing, helpful.end(), inPlan);
}

}  // namespace

CompleteSearchOutcome Planner::Impl::enforcedClimb(State& current, const Goal& goal, std::vector<int>& plan,
                                                   std::size_t escapeBudget) {
  if (goalHolds(goal, current.trueFacts)) return CompleteSearchOutcome::Found;
  Messages& messages = p.ports_.messages;
  // The value of a state and its helpful actions; deadEnd when the relaxed graph
  // cannot reach the goal (an overflowing table is no proof of one, but leaves no
  // helpful actions either).
  bool wide = false;  // the step follows every applicable action
  // The ordering reads what the relaxed plans need; the other searches do not.
  struct CountingNeeds {
    RelaxedGraph& graph;
    ~CountingNeeds() { graph.countNeeds(false); }
  } countingNeeds{graph};
  graph.countNeeds(true);
  auto evaluate = [&](const State& st, std::vector<int>& helpfulOut, bool& deadEnd) {
    graph.build(st, goal.codes.data(), goal.count());
    const int h = graph.extract(goal.codes.data(), goal.count(), true, true);
    const bool overflow = graph.takeOverflow() != GraphOverflow::None;
    deadEnd = h >= kUnreachable && !overflow;
    ++p.lazyEvaluated;
    ++p.stats.numStates;
    if (h < kUnreachable && !overflow && wide)
      helpfulOut = graph.applicable();
    else if (h < kUnreachable && !overflow) {
      graph.firstLevelAchievers(helpfulOut);
      orderHelpful(g, graph, helpfulOut);
    } else
      helpfulOut.clear();
    return h;
  };

  struct Entry {
    int id;
    int offset;  // its helpful actions in the pool
    int count;
    int value;
  };
  std::vector<Entry> entries;
  std::vector<int> pool, rootHelpful, scratch;
  bool deadEnd = false;
  int h = evaluate(current, rootHelpful, deadEnd);
  if (deadEnd) return CompleteSearchOutcome::Exhausted;
  State parent = current, succ = current;
  std::int64_t made = 0;

  while (h > 0) {
    PackedStateStore store;
    entries.clear();
    pool = rootHelpful;
    store.insert(current.trueFacts, -1, 0);
    entries.push_back({0, 0, static_cast<int>(pool.size()), h});
    bool better = false, escape = false;
    std::size_t depthEnd = 1;  // entries before it are of the depths begun
    for (std::size_t head = 0; head < entries.size() && !better && !escape; ++head) {
      if (head == depthEnd) {  // the next depth begins: lowest values first
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(head), entries.end(),
                         [](const Entry& x, const Entry& y) { return x.value < y.value; });
        depthEnd = entries.size();
      }
      const Entry e = entries[head];
      if (e.id == 0)
        parent = current;
      else
        store.unpack(e.id, parent);
      for (int k = 0; k < e.count; ++k) {
        if ((++made & 255) == 0 && p.ports_.progress.cancelled()) return CompleteSearchOutcome::Stopped;
        const int a = pool[static_cast<std::size_t>(e.offset + k)];
        succ.trueFacts = parent.trueFacts;
        succ.codeSum = parent.codeSum;
        succ.highestFact = parent.highestFact;
        bool insertsGoal = false;
        if (!applyNotingGoal(g, a, succ, goal.mask, insertsGoal, messages)) continue;
        if (static_cast<std::size_t>(store.size()) > p.enforcedLimits.stepStates) {
          escape = true;
          break;
        }
        const auto [id, added] = store.insert(succ.trueFacts, e.id, a);
        if (!added) continue;
        const int v = evaluate(succ, scratch, deadEnd);
        if (deadEnd) continue;
        if (insertsGoal && v > 0 && !wide) {
          bool premature = false;
          for (int f : g.ins[a])
            if (goal.mask.test(f) && !parent.trueFacts.test(f) && graph.deleted().test(f)) premature = true;
          if (premature) continue;
        }
        if (v < h) {
          const std::vector<int> path = store.planTo(id);
          plan.insert(plan.end(), path.begin(), path.end());
          current = succ;
          h = v;
          rootHelpful.swap(scratch);
          better = true;
          break;
        }
        entries.push_back({id, static_cast<int>(pool.size()), static_cast<int>(scratch.size()), v});
        pool.insert(pool.end(), scratch.begin(), scratch.end());
      }
    }
    if (escape) {
      LazyRun run = lazyRun(current, goal, h, true, escapeBudget);
      if (run.outcome != CompleteSearchOutcome::Found) return run.outcome;
      plan.insert(plan.end(), run.path.begin(), run.path.end());
      current = std::move(run.end);
      wide = false;
      h = evaluate(current, rootHelpful, deadEnd);
    } else if (better) {
      if (wide) {  // back to the helpful actions of the state adopted
        wide = false;
        h = evaluate(current, rootHelpful, deadEnd);
      }
    } else if (!wide) {
      wide = true;
      h = evaluate(current, rootHelpful, deadEnd);
    } else {
      return CompleteSearchOutcome::Exhausted;
    }
  }
  return goalHolds(goal, current.trueFacts) ? CompleteSearchOutcome::Found : CompleteSearchOutcome::Exhausted;
}

}  // namespace quorvel
