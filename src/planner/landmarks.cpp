#include "planner/landmarks.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "pddl/relaxed_reach.h"
#include "planner/usable_actions.h"

namespace quorvel {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The codes of the facts a set holds.
std::vector<int> codesOf(const BitSet& facts) {
  std::vector<int> codes;
  facts.forEach([&](int f) { codes.push_back(f); });
  return codes;
}

struct LandmarkGraph {
  std::vector<int> fact;                 // per landmark
  std::vector<std::vector<int>> before;  // per landmark: the landmarks needed right before it
  // Per landmark not true at the start: the facts every first achiever deletes, sorted.
  std::vector<std::vector<int>> firstDeletes;
  std::unordered_map<int, int> index;  // fact -> landmark

  int add(int f, std::vector<int>& queue) {
    const auto [it, added] = index.emplace(f, static_cast<int>(fact.size()));
    if (added) {
      fact.push_back(f);
      before.emplace_back();
      firstDeletes.emplace_back();
      queue.push_back(it->second);
    }
    return it->second;
  }
};

// The facts that every one of `actions` lists in `lists` (each once, in the order of
// the first action's list).
class SharedFacts {
 public:
  explicit SharedFacts(const GroundModel& g)
      : g_(g), count_(at(g.factCount()) + 1, 0), stamp_(at(g.factCount()) + 1, 0) {}
  std::vector<int> of(const std::vector<int>& actions, const CodeLists& lists) {
    std::vector<int> candidates;
    for (std::size_t k = 0; k < actions.size(); ++k) {
      ++round_;  // one count per action, however often it lists the fact
      for (int f : lists[actions[k]]) {
        if (f < 1 || f > g_.factCount() || stamp_[at(f)] == round_) continue;
        stamp_[at(f)] = round_;
        if (k == 0) {
          count_[at(f)] = 0;
          candidates.push_back(f);
        }
        ++count_[at(f)];
      }
    }
    std::vector<int> out;
    for (int f : candidates)
      if (count_[at(f)] == static_cast<int>(actions.size())) out.push_back(f);
    return out;
  }

 private:
  const GroundModel& g_;
  std::vector<int> count_, stamp_;
  int round_ = 0;
};

// Goes back from the goal facts through the shared preconditions of the achievers
// that can come first.
LandmarkGraph findLandmarks(const GroundModel& g, const BitSet& start, const std::vector<int>& goalCodes,
                            const std::function<bool()>& stopped) {
  LandmarkGraph lm;
  std::vector<int> queue;
  for (int c : goalCodes)
    if (c >= 1 && c <= g.factCount()) lm.add(c, queue);
  RelaxedReach reach(g, codesOf(start));
  SharedFacts shared(g);
  std::vector<int> first;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int l = queue[head];
    const int f = lm.fact[at(l)];
    if (start.test(f)) continue;
    if (stopped && stopped()) break;
    reach.run({f});
    first.clear();
    for (int a : g.insOf[f])
      if ((first.empty() || first.back() != a) && reach.reached(a)) first.push_back(a);
    if (first.empty()) continue;  // not reachable at all
    std::vector<int> deletes = shared.of(first, g.del);
    std::sort(deletes.begin(), deletes.end());
    lm.firstDeletes[at(l)] = std::move(deletes);
    for (int p : shared.of(first, g.precond)) {
      const int k = lm.add(p, queue);
      lm.before[at(l)].push_back(k);
    }
  }
  return lm;
}

}  // namespace

LandmarkOrderings landmarkOrderings(const GroundModel& g, const BitSet& startFacts,
                                    const std::vector<int>& goalCodes, const std::function<bool()>& stopped) {
  const LandmarkGraph lm = findLandmarks(g, startFacts, goalCodes, stopped);
  const int n = static_cast<int>(goalCodes.size());
  const auto valid = [&](int f) { return f >= 1 && f <= g.factCount(); };

  UsableMaskReader reader(g);
  std::unordered_map<int, std::vector<int>> falseSets;  // sorted
  auto inFalseSet = [&](int of, int f) {
    auto it = falseSets.find(of);
    if (it == falseSets.end()) {
      std::vector<int> codes = reader.falseSetOf(of);
      std::sort(codes.begin(), codes.end());
      it = falseSets.emplace(of, std::move(codes)).first;
    }
    return std::binary_search(it->second.begin(), it->second.end(), f);
  };
  // Landmark l (not true at the start) should be reached before goal fact gi when
  // reaching gi first would mean destroying it again: every first achiever of l
  // deletes gi; or a fact x needed right before l cannot come back once gi holds
  // (reaching gi deletes x, the two not both true at the start) or cannot be reached
  // without deleting gi (every achiever of x deletes it, and x does not hold at the
  // start); or, for a landmark that is no goal fact, reaching gi deletes l itself.
  auto reachBefore = [&](int l, int gi, bool passing) {
    const int f = lm.fact[at(l)];
    if (f == gi || startFacts.test(f)) return false;
    const auto& deletes = lm.firstDeletes[at(l)];
    if (std::binary_search(deletes.begin(), deletes.end(), gi)) return true;
    if (passing && inFalseSet(gi, f)) return true;
    for (int k : lm.before[at(l)]) {
      const int x = lm.fact[at(k)];
      if (inFalseSet(gi, x) && !(startFacts.test(x) && startFacts.test(gi))) return true;
      if (inFalseSet(x, gi) && !startFacts.test(x)) return true;
    }
    return false;
  };

  LandmarkOrderings out;
  BitSet goalFacts(g.factCount());
  for (int c : goalCodes)
    if (valid(c)) goalFacts.set(c);
  std::vector<int> ancestors;
  // Per landmark: the last goal it was met for, and its passing goal.
  std::vector<int> mark, passingOf;
  mark.resize(lm.fact.size(), -1);
  passingOf.resize(lm.fact.size(), -1);
  for (int j = 0; j < n; ++j) {
    const int gj = goalCodes[at(j)];
    if (!valid(gj)) continue;
    // Goal j's landmark and those needed before it, each once.
    const int own = lm.index.at(gj);
    ancestors.clear();
    ancestors.push_back(own);
    mark[at(own)] = j;
    for (std::size_t k = 0; k < ancestors.size(); ++k)
      for (int x : lm.before[at(ancestors[k])])
        if (mark[at(x)] != j) {
          mark[at(x)] = j;
          ancestors.push_back(x);
        }
    for (int i = 0; i < n; ++i) {
      const int gi = goalCodes[at(i)];
      if (i == j || !valid(gi) || gi == gj) continue;
      if (reachBefore(own, gi, false)) out.goalBefore.emplace_back(j, i);
    }
    for (int l : ancestors) {
      if (goalFacts.test(lm.fact[at(l)])) continue;
      for (int i = 0; i < n; ++i) {
        const int gi = goalCodes[at(i)];
        if (i == j || !valid(gi) || !reachBefore(l, gi, true)) continue;  // before goal j anyway
        if (passingOf[at(l)] < 0) {
          passingOf[at(l)] = static_cast<int>(out.passing.size());
          out.passing.push_back(lm.fact[at(l)]);
          out.passingBefore.emplace_back();
          out.passingFor.emplace_back();
        }
        auto& before = out.passingBefore[at(passingOf[at(l)])];
        if (std::find(before.begin(), before.end(), i) == before.end()) before.push_back(i);
        auto& neededFor = out.passingFor[at(passingOf[at(l)])];
        if (neededFor.empty() || neededFor.back() != j) neededFor.push_back(j);
      }
    }
  }
  return out;
}

std::vector<BitSet> reachableOnceHeld(const GroundModel& g, const BitSet& startFacts,
                                      const std::vector<int>& goalCodes,
                                      const std::function<bool()>& stopped) {
  const int n = static_cast<int>(goalCodes.size());
  const auto valid = [&](int f) { return f >= 1 && f <= g.factCount(); };
  std::vector<BitSet> out(at(n), BitSet(n, true));
  RelaxedReach reach(g, codesOf(startFacts));
  UsableMaskReader reader(g);
  for (int j = 0; j < n; ++j) {
    const int gj = goalCodes[at(j)];
    if (!valid(gj)) continue;
    if (stopped && stopped()) break;
    reach.run(reader.falseSetOf(gj), gj, g.delOf[gj]);
    for (int i = 0; i < n; ++i) {
      const int gi = goalCodes[at(i)];
      if (valid(gi) && !reach.factReached(gi)) out[at(j)].reset(i + 1);
    }
  }
  return out;
}

}  // namespace quorvel
