#include "planner/goal_agenda.h"

#include <algorithm>
#include <string>

#include "planner/landmarks.h"
#include "planner/planner_impl.h"
#include "planner/post_processing.h"
#include "planner/usable_actions.h"

namespace quorvel {

namespace {

std::string goalText(const Planner& p, const std::vector<int>& codes) {
  std::string text;
  const int facts = p.ground().factCount();
  for (int c : codes) text += "#" + (c >= 1 && c <= facts ? p.factText(c) : std::string());
  return text;
}

// The orderings found between the goal positions: goal i must come before each of
// successors[i] (reaching it would destroy goal i), predecessors[j] counts the
// positions before j, marks[i] holds i itself and its successors (1-based bits).
struct GoalOrderings {
  explicit GoalOrderings(int n)
      : predecessors(static_cast<std::size_t>(n), 0),
        successors(static_cast<std::size_t>(n)),
        marks(static_cast<std::size_t>(n), BitSet(n)) {
    for (int i = 0; i < n; ++i) marks[static_cast<std::size_t>(i)].set(i + 1);
  }
  int size() const { return static_cast<int>(successors.size()); }
  void add(int i, int j) {
    marks[static_cast<std::size_t>(i)].set(j + 1);
    successors[static_cast<std::size_t>(i)].push_back(j);
    ++predecessors[static_cast<std::size_t>(j)];
  }
  // Neither before nor after any other goal.
  bool unrelated(int i) const {
    return predecessors[static_cast<std::size_t>(i)] == 0 && successors[static_cast<std::size_t>(i)].empty();
  }

  std::vector<int> predecessors;
  std::vector<std::vector<int>> successors;
  std::vector<BitSet> marks;
};

// Transitive closure: the successor list of a row is its own breadth-first queue.
// False when a row grows beyond `maxSuccessors` (0: no limit).
bool closeOrderings(GoalOrderings& o, int maxSuccessors) {
  for (int i = 0; i < o.size(); ++i) {
    auto& succ = o.successors[static_cast<std::size_t>(i)];
    auto& mark = o.marks[static_cast<std::size_t>(i)];
    for (std::size_t q = 0; q < succ.size(); ++q) {
      const int x = succ[q];
      // Row x may grow while it is read only when x == i, which its own mark excludes.
      const auto& through = o.successors[static_cast<std::size_t>(x)];
      for (std::size_t k = 0; k < through.size(); ++k) {
        const int r = through[k];
        if (mark.test(r + 1)) continue;
        mark.set(r + 1);
        succ.push_back(r);
        ++o.predecessors[static_cast<std::size_t>(r)];
      }
    }
    if (maxSuccessors > 0 && static_cast<int>(succ.size()) > maxSuccessors) return false;
  }
  return true;
}

// The groups of the agenda: the related goals by rank (predecessors minus
// successors), lowest rank first, each rank one group in goal order; then the
// unrelated goals as the last group. Empty groups are left out. False when a group
// has more than `maxGroupGoals` goals (0: no limit).
bool groupByRank(const Goal& goal, const GoalOrderings& o, int maxGroupGoals, GoalGroup& out) {
  const int n = o.size();
  std::vector<int> rank(static_cast<std::size_t>(n));
  int lo = 0, hi = 0;
  for (int i = 0; i < n; ++i) {
    rank[static_cast<std::size_t>(i)] = o.predecessors[static_cast<std::size_t>(i)] -
                                        static_cast<int>(o.successors[static_cast<std::size_t>(i)].size());
    if (i == 0 || rank[static_cast<std::size_t>(i)] < lo) lo = rank[static_cast<std::size_t>(i)];
    if (i == 0 || rank[static_cast<std::size_t>(i)] > hi) hi = rank[static_cast<std::size_t>(i)];
  }
  auto closeGroup = [&](int size) {
    if (maxGroupGoals > 0 && size > maxGroupGoals) return false;
    if (size > 0) out.groupEnds.push_back(static_cast<int>(out.codes.size()));
    return true;
  };
  for (int r = lo; r <= hi && n > 0; ++r) {
    int size = 0;
    for (int i = 0; i < n; ++i)
      if (!o.unrelated(i) && rank[static_cast<std::size_t>(i)] == r) {
        out.codes.push_back(goal.codes[static_cast<std::size_t>(i)]);
        ++size;
      }
    if (!closeGroup(size)) return false;
  }
  int size = 0;
  for (int i = 0; i < n; ++i)
    if (o.unrelated(i)) {
      out.codes.push_back(goal.codes[static_cast<std::size_t>(i)]);
      ++size;
    }
  return closeGroup(size);
}

// The groups of the agenda by depth: a goal's depth is the length of the longest
// chain of goals that must come before it, counting only the orderings that go one
// way (two goals ordered both ways are on one footing). Depth 0 first, unrelated
// goals included; each depth one group in goal order. The one-way orderings of a
// transitively closed relation form no cycle, and a goal that must come after
// another has strictly more one-way predecessors, so taking the goals by their
// number of one-way predecessors meets every goal after those before it.
//
// A passing landmark goes into the group just before the first of the goals it
// should come before (a group of its own ahead of the first when that is at depth 0).
void groupByDepth(const Goal& goal, const GoalOrderings& o, const LandmarkOrderings* landmarks,
                  GoalGroup& out) {
  const int n = o.size();
  auto before = [&](int i, int j) {  // i must come before j and not the other way round
    return i != j && o.marks[static_cast<std::size_t>(i)].test(j + 1) &&
           !o.marks[static_cast<std::size_t>(j)].test(i + 1);
  };
  std::vector<int> count(static_cast<std::size_t>(n), 0), order(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    order[static_cast<std::size_t>(j)] = j;
    for (int i = 0; i < n; ++i)
      if (before(i, j)) ++count[static_cast<std::size_t>(j)];
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return count[static_cast<std::size_t>(a)] < count[static_cast<std::size_t>(b)];
  });
  std::vector<int> depth(static_cast<std::size_t>(n), 0);
  int deepest = 0;
  for (int j : order) {
    int d = 0;
    for (int i = 0; i < n; ++i)
      if (before(i, j)) d = std::max(d, depth[static_cast<std::size_t>(i)] + 1);
    depth[static_cast<std::size_t>(j)] = d;
    deepest = std::max(deepest, d);
  }
  // Passing landmarks by group, one group earlier than the goals they come before.
  std::vector<int> passingDepth;
  int shallowest = 0;
  if (landmarks) {
    for (std::size_t k = 0; k < landmarks->passing.size(); ++k) {
      // A landmark is a reminder for the goals that do not come after one it is needed
      // for (those are ordered already); without any, it is left out. Its group is
      // before every goal it is needed for or should come before.
      bool reminds = false;
      int d = deepest + 1;
      for (int i : landmarks->passingBefore[k]) {
        bool ordered = false;
        for (int j : landmarks->passingFor[k])
          ordered = ordered || o.marks[static_cast<std::size_t>(j)].test(i + 1);
        reminds = reminds || !ordered;
        d = std::min(d, depth[static_cast<std::size_t>(i)] - 1);
      }
      for (int j : landmarks->passingFor[k]) d = std::min(d, depth[static_cast<std::size_t>(j)] - 1);
      if (!reminds) d = deepest + 1;
      passingDepth.push_back(d);
      shallowest = std::min(shallowest, d);
    }
  }
  for (int d = shallowest; d <= deepest && n > 0; ++d) {
    const std::size_t start = out.codes.size();
    for (int i = 0; i < n; ++i)
      if (depth[static_cast<std::size_t>(i)] == d)
        out.codes.push_back(goal.codes[static_cast<std::size_t>(i)]);
    std::vector<int> passing;
    for (std::size_t k = 0; k < passingDepth.size(); ++k)
      if (passingDepth[k] == d) passing.push_back(landmarks->passing[k]);
    if (out.codes.size() == start && passing.empty()) continue;
    out.groupEnds.push_back(static_cast<int>(out.codes.size()));
    if (landmarks) out.passing.push_back(std::move(passing));
  }
}

}  // namespace

bool Planner::orderGoal(const Goal& goal, GoalGroup& out, bool byDepth, const State* landmarksFrom) {
  out = GoalGroup{};
  out.mask = goal.mask;
  const int n = goal.count();
  const bool limits = !flags.noCapacityLimits;
  if (limits && n > kMaxGoalPositions) {
    impl_->refuse(kGoalPositionsCapacity);
    return false;
  }
  const bool all = flags.monitor == MonitorLevel::AllProcesses;
  const int facts = ground_.factCount();
  const auto valid = [&](int f) { return f >= 1 && f <= facts; };
  const auto text = [&](int f) { return valid(f) ? factText(f) : std::string(); };

  // The usable-actions mask of each goal fact, made when first needed.
  std::vector<BitSet> masks(static_cast<std::size_t>(n));
  UsableMaskReader maskReader(ground_);
  auto usableOf = [&](int pos) -> const BitSet& {
    BitSet& mask = masks[static_cast<std::size_t>(pos)];
    if (mask.size() != ground_.actionCount())
      mask = maskReader.maskOf(goal.codes[static_cast<std::size_t>(pos)]);
    return mask;
  };

  // Goal i goes before goal j when j cannot be achieved any more once i holds. With
  // landmarks, two goals that this test puts each before the other are decided by
  // reachability while one holds (landmarks.h): goal i goes before goal j only when
  // goal i cannot be reached any more once goal j holds.
  std::vector<BitSet> held;
  const auto stopped = [this] { return ports_.progress.cancelled(); };
  if (landmarksFrom) held = reachableOnceHeld(ground_, landmarksFrom->trueFacts, goal.codes, stopped);
  GoalOrderings orderings(n);
  for (int i = 0; i < n; ++i) {
    const int gi = goal.codes[static_cast<std::size_t>(i)];
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      const int gj = goal.codes[static_cast<std::size_t>(j)];
      std::string line;
      if (all) line = "testing... " + text(gi) + "<" + text(gj) + "...";
      // A code that names no fact relates to nothing.
      bool stillAchievable = !valid(gi) || !valid(gj) || achievable(ground_, gi, usableOf(j));
      if (!stillAchievable && !held.empty() && !achievable(ground_, gj, usableOf(i)))
        stillAchievable = held[static_cast<std::size_t>(j)].test(i + 1);
      if (stillAchievable) {
        if (all) line += "failed";
      } else {
        orderings.add(i, j);
        if (all) line += "OK";
      }
      if (all) ports_.trace.hist(line);
    }
  }

  LandmarkOrderings landmarks;
  if (landmarksFrom) {
    landmarks = landmarkOrderings(ground_, landmarksFrom->trueFacts, goal.codes, stopped);
    for (const auto& [before, after] : landmarks.goalBefore)
      if (!orderings.marks[static_cast<std::size_t>(before)].test(after + 1)) orderings.add(before, after);
  }

  if (!closeOrderings(orderings, limits ? kMaxSuccessors : 0)) {
    impl_->refuse(kSuccessorsCapacity);
    return false;
  }
  if (byDepth) {
    groupByDepth(goal, orderings, landmarksFrom ? &landmarks : nullptr, out);
    return true;
  }
  if (!groupByRank(goal, orderings, limits ? kMaxBucketGoals : 0, out)) {
    impl_->refuse(kBucketCapacity);
    return false;
  }
  return true;
}

TPlanList Planner::planWithAgenda(const State& s, const Goal& goal) {
  GoalGroup ordered;
  if (!orderGoal(goal, ordered)) return TPlanList::none();
  const bool all = flags.monitor == MonitorLevel::AllProcesses;
  const bool minimal = flags.monitor == MonitorLevel::Minimal;
  Trace& trace = ports_.trace;
  if (all) trace.hist("Number of groups: " + std::to_string(ordered.groupCount()));

  Goal working;
  working.mask.resize(ground_.factCount());
  State current = s;
  std::vector<int> plan;
  std::vector<State> states{s};
  int from = 0;
  for (int k = 0; k < ordered.groupCount(); ++k) {
    const int end = ordered.groupEnds[static_cast<std::size_t>(k)];
    for (int i = from; i < end; ++i) {
      const int c = ordered.codes[static_cast<std::size_t>(i)];
      working.codes.push_back(c);
      if (c >= 1 && c <= ground_.factCount()) working.mask.set(c);
    }
    from = end;
    if (all) trace.hist("Find a plan to the GOAL: " + goalText(*this, working.codes));

    const std::int64_t t0 = ports_.clock.tickMs();
    const TPlanList part = search(current, goal, working);
    const std::int64_t elapsed = ports_.clock.tickMs() - t0;
    if (all) {
      std::string line = "found this plan: ";
      for (int a : part.actions) line += ";" + actionText(a);
      trace.hist(line);
      trace.hist(" in " + std::to_string(elapsed));
    }
    if (minimal) trace.minimal(std::to_string(k + 1) + goalText(*this, working.codes));

    if (part.failed) {
      if (minimal) trace.minimal(lastStepStopped ? kBfsTooLargeStop : kNoMoreStates);
      if (flags.tryAllGroups && k + 1 < ordered.groupCount()) continue;
      return TPlanList::none();
    }
    if (minimal) trace.minimal("OK ! plan:" + std::to_string(part.count()));
    for (int a : part.actions) {
      apply(ground_, a, current, ports_.messages);
      if (flags.cutPlan) {
        if (plan.size() == static_cast<std::size_t>(flags.maxPlanLength)) {
          // A full plan can still take an action that closes a loop; anything else is refused.
          bool closesLoop = false;
          for (const State& st : states)
            if (st.trueFacts == current.trueFacts) closesLoop = true;
          if (!closesLoop) {
            impl_->refuse(kPlanCapacity);
            return TPlanList::none();
          }
        }
        loopCutStep(states, plan, a, current);
      } else {
        if (plan.size() == static_cast<std::size_t>(flags.maxPlanLength)) {
          impl_->refuse(kPlanCapacity);
          return TPlanList::none();
        }
        plan.push_back(a);
      }
    }
  }
  return TPlanList::of(std::move(plan));
}

CaseSearchResult Planner::planThroughCase(const State& s, const Goal& goal, const Goal& wi,
                                          const TPlanList& casePlan) {
  CaseSearchResult r;
  Clock& clock = ports_.clock;
  Trace& trace = ports_.trace;
  const bool all = flags.monitor == MonitorLevel::AllProcesses;
  const bool minimal = flags.monitor == MonitorLevel::Minimal;
  auto show = [&](const char* minimalText, const char* histText, int h) {
    if (minimal) trace.minimal(minimalText + std::to_string(h));
    if (all) trace.hist(histText + std::to_string(h));
  };
  auto tooLong = [&]() {
    if (minimal || all) {
      const std::string line = "The plan through the case has more than 500 actions";
      if (minimal) trace.minimal(line);
      if (all) trace.hist(line);
    }
  };

  if (minimal || all) show("Finding 1st part : h = ", "Finding 1st part with h = ", heuristic(s, wi));
  State S = s;
  std::int64_t t0 = clock.tickMs();
  const TPlanList first = flags.goalOrdering ? planWithAgenda(S, wi) : search(S, wi, wi);
  r.firstMs = clock.tickMs() - t0;
  if (first.failed) return r;

  t0 = clock.tickMs();
  std::vector<int> joined = first.actions;
  joined.insert(joined.end(), casePlan.actions.begin(), casePlan.actions.end());
  if (joined.size() > static_cast<std::size_t>(flags.maxPlanLength)) {
    r.assemblyMs = clock.tickMs() - t0;
    tooLong();
    return r;
  }
  for (int a : joined) apply(ground_, a, S, ports_.messages);
  r.assemblyMs = clock.tickMs() - t0;
  if (minimal || all) show("Finding 2nd part : h = ", "Finding 2nd part with h = ", heuristic(S, goal));

  t0 = clock.tickMs();
  const TPlanList second = flags.goalOrdering ? planWithAgenda(S, goal) : search(S, goal, goal);
  r.secondMs = clock.tickMs() - t0;
  if (second.failed) return r;

  t0 = clock.tickMs();
  const bool fits = joined.size() + second.actions.size() <= static_cast<std::size_t>(flags.maxPlanLength);
  if (fits) joined.insert(joined.end(), second.actions.begin(), second.actions.end());
  r.assemblyMs += clock.tickMs() - t0;
  if (!fits) {
    tooLong();
    return r;
  }
  r.plan = TPlanList::of(std::move(joined));
  return r;
}

CaseSearchResult Planner::planThroughCaseFromTexts(const std::vector<std::string>& stateTexts,
                                                   const std::vector<std::string>& goalTexts, const Goal& wi,
                                                   const TPlanList& casePlan) {
  const State s = stateFromTexts(view(), stateTexts, ports_.messages);
  const Goal goal = goalFromTexts(view(), goalTexts, ports_.messages);
  return planThroughCase(s, goal, wi, casePlan);
}

}  // namespace quorvel
