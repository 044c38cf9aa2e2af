// Complete greedy best-first search, the fallback when hill-climbing gives up.
//
// Every state reached is stored once (a flat store of bit-set words, found again
// through an open-addressing table of ids), with the state it was reached from and
// the action that reached it. The open list orders states by heuristic value, ties
// by the order of generation, so the search is deterministic. Every applicable
// action is tried; no helpful-action pruning, no node limit. A state whose relaxed
// graph cannot reach a goal fact (99999) is a dead end in the real problem too and
// is not expanded. The search ends with a plan, with the reachable space exhausted
// (a proof that there is none), or stopped (cancelled or out of memory).
#include <algorithm>
#include <cstdint>
#include <new>
#include <queue>
#include <string>
#include <vector>

#include "planner/planner_impl.h"
#include "planner/post_processing.h"

namespace quorvel {

namespace {

constexpr std::uint64_t kEmptySlot = ~std::uint64_t{0};

std::uint64_t hashWords(const std::uint64_t* w, std::size_t n) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= w[i] + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdULL;
  }
  return h ^ (h >> 29);
}

// The states met by one best-first search.
class StateRegistry {
 public:
  explicit StateRegistry(std::size_t words) : words_(words) { slots_.assign(1024, kEmptySlot); }

  int size() const { return static_cast<int>(parent_.size()); }
  const std::uint64_t* wordsOf(int id) const { return store_.data() + static_cast<std::size_t>(id) * words_; }
  int parentOf(int id) const { return parent_[static_cast<std::size_t>(id)]; }
  int actionOf(int id) const { return action_[static_cast<std::size_t>(id)]; }
  // The actions from the first state to this one, in order.
  std::vector<int> planTo(int id) const {
    std::vector<int> plan;
    for (int q = id; parentOf(q) >= 0; q = parentOf(q)) plan.push_back(actionOf(q));
    std::reverse(plan.begin(), plan.end());
    return plan;
  }

  // The id of the state, and whether it is new.
  std::pair<int, bool> insert(const std::uint64_t* w, int parent, int action) {
    if ((parent_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t mask = slots_.size() - 1;
    for (std::uint64_t i = hashWords(w, words_) & mask;; i = (i + 1) & mask) {
      if (slots_[i] == kEmptySlot) {
        const int id = size();
        slots_[i] = static_cast<std::uint64_t>(id);
        store_.insert(store_.end(), w, w + words_);
        parent_.push_back(parent);
        action_.push_back(action);
        return {id, true};
      }
      if (std::equal(w, w + words_, wordsOf(static_cast<int>(slots_[i]))))
        return {static_cast<int>(slots_[i]), false};
    }
  }

 private:
  void grow() {
    std::vector<std::uint64_t> bigger(slots_.size() * 2, kEmptySlot);
    const std::uint64_t mask = bigger.size() - 1;
    for (int id = 0; id < size(); ++id) {
      std::uint64_t i = hashWords(wordsOf(id), words_) & mask;
      while (bigger[i] != kEmptySlot) i = (i + 1) & mask;
      bigger[i] = static_cast<std::uint64_t>(id);
    }
    slots_.swap(bigger);
  }

  std::size_t words_;
  std::vector<std::uint64_t> store_;
  std::vector<int> parent_, action_;
  std::vector<std::uint64_t> slots_;
};

// The actions applicable in a state, by precondition counting: each true fact counts
// once for the actions that need it, and an action whose count reaches its number of
// preconditions applies. Actions without preconditions always apply.
class ApplicableActions {
 public:
  explicit ApplicableActions(const GroundModel& g) : g_(g) {
    const int actions = g.actionCount();
    needed_.assign(static_cast<std::size_t>(actions) + 1, 0);
    reached_.assign(needed_.size(), 0);
    for (int a = 1; a <= actions && a < g.precond.listCount(); ++a) {
      needed_[static_cast<std::size_t>(a)] = g.precond.size(a);
      if (needed_[static_cast<std::size_t>(a)] == 0) always_.push_back(a);
    }
  }

  // The applicable actions of the state, ascending.
  const std::vector<int>& of(const State& st) {
    list_ = always_;
    st.trueFacts.forEach([&](int f) {
      if (f >= g_.precondOf.listCount()) return;
      for (int a : g_.precondOf[f])
        if (++reached_[static_cast<std::size_t>(a)] == needed_[static_cast<std::size_t>(a)])
          list_.push_back(a);
    });
    st.trueFacts.forEach([&](int f) {
      if (f >= g_.precondOf.listCount()) return;
      for (int a : g_.precondOf[f]) reached_[static_cast<std::size_t>(a)] = 0;
    });
    std::sort(list_.begin(), list_.end());
    return list_;
  }

 private:
  const GroundModel& g_;
  std::vector<int> needed_, reached_;
  std::vector<int> always_;
  std::vector<int> list_;
};

struct OpenEntry {
  int h;
  std::int64_t order;
  int id;
  bool operator>(const OpenEntry& o) const { return h != o.h ? h > o.h : order > o.order; }
};

}  // namespace

TPlanList Planner::completeSearch(const State& start, const Goal& goal) {
  completeOutcome = CompleteSearchOutcome::Stopped;
  completeExpanded = 0;
  Impl& im = *impl_;
  const GroundModel& g = ground_;

  State initial = emptyState(g);  // the start state over this grounding's facts
  start.trueFacts.forEach([&](int f) {
    if (f <= g.factCount()) setFact(initial, f);
  });
  State s = initial;
  const std::size_t words = s.trueFacts.words().size();

  ApplicableActions applicable(g);
  // The value of a state; deadEnd when the relaxed graph cannot reach the goal.
  auto evaluate = [&](const State& st, bool& deadEnd) {
    im.graph.build(st, goal.codes.data(), goal.count());
    const int h = im.graph.extract(goal.codes.data(), goal.count(), true, false);
    // An overflowing table is no proof of a dead end: such a state stays in the search.
    const bool overflow = im.graph.takeOverflow() != GraphOverflow::None;
    deadEnd = h >= kUnreachable && !overflow;
    return h;
  };
  try {
    StateRegistry registry(words);
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
    std::int64_t order = 0;
    std::vector<int> plan;
    bool found = false;

    registry.insert(s.trueFacts.words().data(), -1, 0);
    bool deadEnd = false;
    if (goalHolds(goal, s.trueFacts)) {
      found = true;
    } else {
      const int h0 = evaluate(s, deadEnd);
      if (!deadEnd) open.push({h0, order++, 0});
    }
    State next = emptyState(g);
    while (!found && !open.empty()) {
      if (ports_.progress.cancelled()) return TPlanList::none();
      const OpenEntry e = open.top();
      open.pop();
      std::copy_n(registry.wordsOf(e.id), words, s.trueFacts.words().data());
      s.codeSum = 0;
      s.trueFacts.forEach([&](int f) { s.codeSum += f; });
      s.highestFact = s.trueFacts.highest();
      ++completeExpanded;
      for (int a : applicable.of(s)) {
        next = s;
        if (!apply(g, a, next, ports_.messages)) continue;
        const auto [id, added] = registry.insert(next.trueFacts.words().data(), e.id, a);
        if (!added) continue;
        if (goalHolds(goal, next.trueFacts)) {
          plan = registry.planTo(id);
          found = true;
          break;
        }
        const int h = evaluate(next, deadEnd);
        if (!deadEnd) open.push({h, order++, id});
      }
    }
    if (!found) {
      completeOutcome = CompleteSearchOutcome::Exhausted;
      return TPlanList::none();
    }
    if (plan.size() > static_cast<std::size_t>(flags.maxPlanLength)) {
      ports_.messages.error(kPlanCapacity);
      return TPlanList::none();
    }
    completeOutcome = CompleteSearchOutcome::Found;
    if (!flags.cutPlan) return TPlanList::of(std::move(plan));
    // The same loop cut as the goal agenda's.
    std::vector<State> states{initial};
    State walk = initial;
    std::vector<int> cut;
    for (int a : plan) {
      apply(g, a, walk, ports_.messages);
      loopCutStep(states, cut, a, walk);
    }
    return TPlanList::of(std::move(cut));
  } catch (const std::bad_alloc&) {
    ports_.messages.error(kCompleteSearchMemory);
    return TPlanList::none();
  }
}

TPlanList Planner::completeSearchFromTexts(const std::vector<std::string>& stateTexts,
                                           const std::vector<std::string>& goalTexts) {
  const State s = stateFromTexts(view(), stateTexts, ports_.messages);
  const Goal goal = goalFromTexts(view(), goalTexts, ports_.messages);
  return completeSearch(s, goal);
}

}  // namespace quorvel
