// Greedy best-first search with deferred evaluation and helpful actions favoured.
//
// The open lists do not hold states but (state id, action) pairs: the successor a
// pair stands for is made, looked up and evaluated only when the pair is taken, and
// it waits under the value of the state it comes from. Every applicable action of an
// evaluated state goes into the first list; the helpful ones (the first layer of its
// relaxed plan) also into the second. The lists are taken in turn, each turn charged
// to the list taken; a better value than any before gives the helpful list 1000
// turns ahead. Within a value, first in first out, so the search is deterministic.
//
// Every state met is stored once, packed (state_store.h); a pair whose successor is
// stored already is dropped. A state whose relaxed graph cannot reach a goal fact is
// a dead end in the real problem too and gets no successors. Nothing else is pruned,
// so the search ends with a plan, with every reachable state seen (no plan exists),
// or stopped (cancelled, out of memory).
//
// The climbing form runs one such search from the current state until a state of
// lower value turns up, adopts it and starts again from there, the store emptied.
// The goal has value 0, so a search that sees every state reachable from the current
// one without a lower value has met a dead end: the whole search then starts again
// from the start state, to the goal, without climbing.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "planner/planner_impl.h"
#include "planner/post_processing.h"
#include "planner/state_store.h"

namespace quorvel {

namespace {

constexpr int kBoost = 1000;
constexpr int kMaxKey = 1 << 16;  // values above (an overflowing extraction) share the last key

// A first-in first-out list per value; pop takes from the lowest value.
class BucketQueue {
 public:
  bool empty() const { return size_ == 0; }
  void push(int key, std::uint64_t item) {
    const auto k = static_cast<std::size_t>(std::clamp(key, 0, kMaxKey));
    if (k >= buckets_.size()) buckets_.resize(k + 1);
    buckets_[k].items.push_back(item);
    ++size_;
    min_ = std::min(min_, k);
  }
  std::uint64_t pop() {
    while (buckets_[min_].head == buckets_[min_].items.size()) ++min_;
    Bucket& b = buckets_[min_];
    const std::uint64_t item = b.items[b.head++];
    if (b.head == b.items.size()) {
      b.items.clear();
      b.head = 0;
    } else if (b.head >= 4096 && b.head * 2 >= b.items.size()) {  // give back the taken half
      b.items.erase(b.items.begin(), b.items.begin() + static_cast<std::ptrdiff_t>(b.head));
      b.head = 0;
    }
    --size_;
    return item;
  }

 private:
  struct Bucket {
    std::vector<std::uint64_t> items;
    std::size_t head = 0;
  };
  std::vector<Bucket> buckets_;
  std::size_t min_ = ~std::size_t{0};
  std::size_t size_ = 0;
};

std::uint64_t pairOf(int id, int action) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32 |
         static_cast<std::uint32_t>(action);
}

}  // namespace

Planner::Impl::LazyRun Planner::Impl::lazyRun(const State& start, const Goal& goal, int stopBelow,
                                              bool helpfulFirst, std::size_t maxStored) {
  LazyRun run;
  // The value of a state; deadEnd when the relaxed graph cannot reach the goal. An
  // overflowing table is no proof of a dead end: such a state stays in the search.
  auto evaluate = [&](const State& st, bool& deadEnd) {
    graph.build(st, goal.codes.data(), goal.count());
    const int h = graph.extract(goal.codes.data(), goal.count(), true, false);
    const bool overflow = graph.takeOverflow() != GraphOverflow::None;
    deadEnd = h >= kUnreachable && !overflow;
    ++p.lazyEvaluated;
    ++p.stats.numStates;
    return h;
  };
  PackedStateStore store;
  BucketQueue all, helpful;
  int allTurns = 0, helpfulTurns = 0;
  int best = kUnreachable + 1;
  State parent = start, succ = start;
  int loaded = 0;  // the id whose state `parent` holds

  // Evaluates a stored state and queues its successors; true when it ends the search.
  auto expand = [&](int id, const State& st) {
    if (goalHolds(goal, st.trueFacts)) {
      run.h = 0;
    } else {
      bool deadEnd = false;
      run.h = evaluate(st, deadEnd);
      if (deadEnd) return false;
      if (run.h >= stopBelow || stopBelow <= 0) {
        if (run.h < best) {
          best = run.h;
          helpfulTurns -= kBoost;
        }
        for (int a : graph.applicable()) all.push(run.h, pairOf(id, a));
        for (int a : graph.helpful()) helpful.push(run.h, pairOf(id, a));
        return false;
      }
    }
    run.outcome = CompleteSearchOutcome::Found;
    run.path = store.planTo(id);
    run.end = st;
    return true;
  };

  store.insert(start.trueFacts, -1, 0);
  if (expand(0, start)) return run;
  std::int64_t taken = 0;
  while (!(all.empty() && helpful.empty())) {
    if ((++taken & 255) == 0 && p.ports_.progress.cancelled()) return run;
    if (maxStored > 0 && static_cast<std::size_t>(store.size()) > maxStored) {
      run.outcome = CompleteSearchOutcome::NotRun;
      return run;
    }
    const bool fromHelpful = !helpful.empty() && (all.empty() || helpfulFirst || helpfulTurns <= allTurns);
    const std::uint64_t item = fromHelpful ? helpful.pop() : all.pop();
    ++(fromHelpful ? helpfulTurns : allTurns);
    const int from = static_cast<int>(item >> 32);
    const int a = static_cast<int>(item & 0xffffffffU);
    if (from != loaded) {
      store.unpack(from, parent);
      loaded = from;
    }
    succ.trueFacts = parent.trueFacts;
    succ.codeSum = parent.codeSum;
    succ.highestFact = parent.highestFact;
    if (!apply(g, a, succ, p.ports_.messages)) continue;
    const auto [id, added] = store.insert(succ.trueFacts, from, a);
    if (added && expand(id, succ)) return run;
  }
  run.outcome = CompleteSearchOutcome::Exhausted;
  return run;
}

CompleteSearchOutcome Planner::Impl::climb(State& current, const Goal& goal, std::vector<int>& plan) {
  int h = kUnreachable + 1;
  for (;;) {
    LazyRun run = lazyRun(current, goal, h, true);
    if (run.outcome != CompleteSearchOutcome::Found) return run.outcome;
    plan.insert(plan.end(), run.path.begin(), run.path.end());
    current = std::move(run.end);
    if (run.h == 0 && goalHolds(goal, current.trueFacts)) return CompleteSearchOutcome::Found;
    h = run.h;
  }
}

TPlanList Planner::lazyBestFirst(const State& start, const Goal& goal, SearchVariant how) {
  const bool climbing =
      how == SearchVariant::ClimbingLazyBestFirst || how == SearchVariant::EnforcedHillClimbing;
  lazyOutcome = CompleteSearchOutcome::Stopped;
  lazyEvaluated = 0;
  lazyFoundWith = SearchVariant::LazyBestFirstHelpful;
  const GroundModel& g = ground_;
  State initial = emptyState(g);  // the start state over this grounding's facts
  start.trueFacts.forEach([&](int f) {
    if (f <= g.factCount()) setFact(initial, f);
  });

  try {
    std::vector<int> plan;
    CompleteSearchOutcome climbed = CompleteSearchOutcome::NotRun;
    // One climb through the goal agenda (with "Goal ordering"), group after group.
    // The enforced climb's agenda also takes in the landmarks from the start state: a
    // group may have passing goals, facts to reach in that group and not kept after it
    // (clearing the block a later tower goal needs, before a tower goes onto it).
    // The enforced climb through an agenda of several groups first runs with a budget
    // for each lazy best-first escape: an escape that outgrows it usually means an
    // earlier group left its goals where a later goal needs them moved (a tower built
    // on a block that must still go elsewhere). It then climbs to the whole goal at
    // once, with the same budget, and only then through the agenda without one.
    auto climbThrough = [&](bool enforced) {
      GoalGroup ordered;
      const bool agenda =
          flags.goalOrdering &&
          orderGoal(goal, ordered, enforced, enforced && enforcedLimits.landmarks ? &initial : nullptr);
      auto climbOnce = [&](bool byAgenda, std::size_t escapeBudget) {
        const int groups = byAgenda ? ordered.groupCount() : 1;
        State current = initial;
        CompleteSearchOutcome outcome = CompleteSearchOutcome::NotRun;
        for (int k = 0; k < groups && (k == 0 || outcome == CompleteSearchOutcome::Found); ++k) {
          const auto end =
              ordered.codes.begin() + (byAgenda ? ordered.groupEnds[static_cast<std::size_t>(k)] : 0);
          std::vector<int> codes(ordered.codes.begin(), end);
          if (byAgenda && !ordered.passing.empty())
            for (int f : ordered.passing[static_cast<std::size_t>(k)]) codes.push_back(f);
          const Goal part = byAgenda ? goalFromCodes(g, codes) : goal;
          outcome = enforced ? impl_->enforcedClimb(current, part, plan, escapeBudget)
                             : impl_->climb(current, part, plan);
        }
        if (outcome == CompleteSearchOutcome::Found && !goalHolds(goal, current.trueFacts))
          outcome = CompleteSearchOutcome::Exhausted;
        if (outcome != CompleteSearchOutcome::Found) plan.clear();  // start again
        return outcome;
      };
      if (enforced && agenda && ordered.groupCount() > 1) {
        for (const bool byAgenda : {true, false}) {
          const CompleteSearchOutcome outcome = climbOnce(byAgenda, enforcedLimits.escapeStates);
          if (outcome != CompleteSearchOutcome::NotRun) return outcome;
        }
      }
      return climbOnce(agenda, 0);
    };
    if (climbing) {
      // Should the enforced climb give up without a verdict (NotRun), the climb by
      // lazy best-first escapes starts again from the start.
      if (how == SearchVariant::EnforcedHillClimbing) climbed = climbThrough(true);
      if (climbed == CompleteSearchOutcome::Found) lazyFoundWith = SearchVariant::EnforcedHillClimbing;
      if (climbed == CompleteSearchOutcome::NotRun) {
        climbed = climbThrough(false);
        if (climbed == CompleteSearchOutcome::Found) lazyFoundWith = SearchVariant::ClimbingLazyBestFirst;
      }
      if (climbed == CompleteSearchOutcome::Stopped) return TPlanList::none();
    }
    if (climbed != CompleteSearchOutcome::Found) {
      const Impl::LazyRun run = impl_->lazyRun(initial, goal, 0, false);
      if (run.outcome != CompleteSearchOutcome::Found) {
        lazyOutcome = run.outcome;
        return TPlanList::none();
      }
      plan = std::move(run.path);
    }
    if (plan.size() > static_cast<std::size_t>(flags.maxPlanLength)) {
      ports_.messages.error(kPlanCapacity);
      return TPlanList::none();
    }
    lazyOutcome = CompleteSearchOutcome::Found;
    if (!flags.cutPlan) return TPlanList::of(std::move(plan));
    std::vector<State> states{initial};
    State walk = initial;
    std::vector<int> cut;
    for (int act : plan) {
      apply(g, act, walk, ports_.messages);
      loopCutStep(states, cut, act, walk);
    }
    return TPlanList::of(std::move(cut));
  } catch (const std::bad_alloc&) {
    ports_.messages.error(kLazySearchMemory);
    return TPlanList::none();
  }
}

TPlanList Planner::lazyBestFirstFromTexts(const std::vector<std::string>& stateTexts,
                                          const std::vector<std::string>& goalTexts, SearchVariant how) {
  const State s = stateFromTexts(view(), stateTexts, ports_.messages);
  const Goal goal = goalFromTexts(view(), goalTexts, ports_.messages);
  return lazyBestFirst(s, goal, how);
}

}  // namespace quorvel
