// Hill-climbing with breadth-first improvement steps.
//
// Each improvement step runs a breadth-first search from the current node until a
// state with a lower heuristic value turns up (or, with "MinH in BFS", until the
// level in which one turns up is complete). Successors already visited in the step
// are dropped before their value is computed; successors that insert a goal fact the
// relaxed plan deletes again are dropped by the added_goal test.
#include <algorithm>
#include <string>

#include "planner/planner_impl.h"

namespace quorvel {

namespace {

// Climbs from a start state by improvement steps, each a breadth-first search over successors
// until one of lower heuristic value turns up; its path is then appended to the plan. runSearch
// values the root, then calls improvementStep with helpful actions only and, when h stays the
// same, again with all applicable actions. value() is the only place a graph is built, so
// graph.helpful(), applicable() and deleted() always describe the state valued last, and
// improvementStep reads them right after each call. Each generation lives in cur or next, with its
// action lists packed into curPool or nextPool.
constexpr const char* kPruningFail = "Prunning Fail: Try the entire BFS !";
constexpr const char* kBfsTooLarge = "The BFS is too large ! PLANNING STOPS !";
constexpr const char* kAddedGoalFailed = "SYS ERROR ! added_goal failed!";

}  // namespace

// With heuristicFinal the graph is grown for the full goal and the full goal's plan is extracted
// first, recording its deletes for the added_goal test, while the value returned is the current
// goal's plan length; otherwise graph, deletes and value all come from the current goal. Any
// capacity overflow is taken, and so cleared, and turned into a refusal.
int Planner::Impl::value(const State& s, const Goal& full, const Goal& current) {
  int v;
  if (p.flags.heuristicFinal) {
    graph.build(s, full.codes.data(), full.count());
    graph.extract(full.codes.data(), full.count(), true, true);
    v = graph.extract(current.codes.data(), current.count(), true, false);
  } else {
    graph.build(s, current.codes.data(), current.count());
    v = graph.extract(current.codes.data(), current.count(), true, true);
  }
  if (graph.overflow() != GraphOverflow::None) refuse(overflowText(graph.takeOverflow()));
  return v;
}

// Restores a state stored in the visited table by its id: its fact words, code sum and highest
// fact; into must already have this grounding's word count.
void Planner::Impl::loadState(int stateId, State& into) const {
  std::copy_n(visited.wordsOf(stateId), into.trueFacts.words().size(), into.trueFacts.words().data());
  into.codeSum = visited.sumcodOf(stateId);
  into.highestFact = visited.lastOf(stateId);
}

// True when the action inserts a fact that is a candidate for the test, lies in the current goal
// and is deleted by the relaxed plan extracted last, which is the plan of the successor just
// valued.
bool Planner::Impl::addedGoalFails(int action, const Goal& current) const {
  const BitSet& deleted = graph.deleted();
  for (int f : g.ins[action])
    if (addedGoalCandidate[static_cast<std::size_t>(f)] && current.mask.test(f) && deleted.test(f))
      return true;
  return false;
}

// levelBound caps the consecutive breadth-first levels that bring no improvement; with 0 the count
// never grows, so it sets no cap. On success the node gets the path to the best state of the
// improving level, and that state, its lists and its h; otherwise the node is left as it was.
void Planner::Impl::improvementStep(ClimbNode& n, const Goal& full, const Goal& current, bool helpfulOnly,
                                    int levelBound) {
  const MonitorLevel monitor = p.flags.monitor;
  const bool all = monitor == MonitorLevel::AllProcesses;
  const bool minh = p.flags.minhBfs;
  const int key = p.flags.hashKey;
  Trace& trace = p.ports_.trace;
  Messages& messages = p.ports_.messages;
  DepthLimitedMode& depth = p.depth;
  const int h0 = n.h;
  const int words = static_cast<int>(n.state.trueFacts.words().size());

  bool stopped = false;
  visited.clear(key);
  if (visited.insertWords(n.state.trueFacts.words().data(), words, n.state.codeSum, n.state.highestFact, key,
                          monitor, trace) < 0)
    stopped = true;  // the step ends after its first candidate and adopts nothing
  const int excluded = depth.on ? depth.excludedFirstAction : 0;
  const int rememberedCounter = depth.counter;

  cur.clear();
  curPool.clear();
  paths.clear();
  curPool.insert(curPool.end(), n.helpful.begin(), n.helpful.end());
  curPool.insert(curPool.end(), n.applicable.begin(), n.applicable.end());
  // The root entry has state id -1 (read from n.state), its lists at offset 0 of curPool with the
  // helpful part first, and path -1, where path reconstruction stops.
  cur.push_back({-1, 0, static_cast<int>(n.helpful.size()), static_cast<int>(n.applicable.size()), h0, -1});

  int best = h0, currentValue = h0, bestIndex = 0;
  int level = -1, nonImproving = 0, lastCandidate = 0;
  const int planLength = static_cast<int>(n.plan.size());

  for (;;) {
    // A cancelled command, or work past the budget, stops the search here, as a failed search.
    if (p.ports_.progress.cancelled() || (p.workBudget > 0 && p.stats.graphsBuilt > p.workBudget)) {
      stopped = true;
      refused = true;
      break;
    }
    // currentValue below h0 means the level just finished held a better state, and that level is
    // now in cur.
    if (nonImproving > levelBound || currentValue < h0) break;
    if (depth.on && depth.counter >= depth.limit - 1) break;
    if (planLength + level + 2 > p.flags.maxPlanLength) {  // successors would carry more than 500 actions
      stopped = true;
      refuse(kPlanCapacity);
      break;
    }
    // The counter counts levels over every step of a depth-limited search; a step that stops gives
    // its levels back below.
    ++depth.counter;
    ++level;
    p.stats.maxProfund = std::max(p.stats.maxProfund, level);
    p.stats.numStates += static_cast<int>(cur.size());
    next.clear();
    nextPool.clear();
    bestIndex = 0;
    // The excluded first action of depth-limited mode is skipped only among the root's own
    // successors.
    const int skip = level == 0 ? excluded : 0;

    for (std::size_t j = 0; j < cur.size(); ++j) {
      const GenEntry e = cur[j];
      // With all actions only the applicable part of the entry's packed list is walked; it follows
      // the helpful part.
      const int* list = curPool.data() + e.listOff + (helpfulOnly ? 0 : e.nHelpful);
      const int listSize = helpfulOnly ? e.nHelpful : e.nApplicable;
      if (all) {
        trace.hist("--> STATE " + std::to_string(j + 1) + " of Level " + std::to_string(nonImproving - 1));
        std::string text = "actions that can be applied\r\r";
        for (int i = 0; i < listSize; ++i)
          if (skip == 0 || list[i] != skip) text += p.actionText(list[i]) + "\r";
        trace.hist(text);
      }
      if (e.stateId >= 0) loadState(e.stateId, nodeState);
      const State& from = e.stateId >= 0 ? nodeState : n.state;

      for (int i = 0; i < listSize; ++i) {
        const int a = list[i];
        if (skip != 0 && a == skip) continue;
        lastCandidate = a;
        if (all) trace.hist("Verifying action : " + p.actionText(a));
        // The successor is copied afresh from the source state for each action, so one action's
        // effects never carry over to the next.
        succState.trueFacts = from.trueFacts;
        succState.codeSum = from.codeSum;
        succState.highestFact = from.highestFact;
        bool insertsGoal = false;
        applyNotingGoal(g, a, succState, current.mask, insertsGoal, messages);
        if (!visited.visited(succState, key, monitor, trace)) {
          // value() rebuilds the graph on the successor, so the lists and deletes read below
          // belong to it.
          const int v = value(succState, full, current);
          if (refused) {
            stopped = true;
          } else if (insertsGoal && addedGoalFails(a, current)) {
            if (all) trace.hist(kAddedGoalFailed);
          } else {
            currentValue = v;
            // count is the successor's 1-based index in next, which bestIndex records; the strict
            // comparison keeps the first of equal best values.
            const int count = static_cast<int>(next.size()) + 1;
            if (all)
              trace.hist("act: " + p.actionText(a) + "  h=" + std::to_string(v) + " for " +
                         std::to_string(h0));
            if (count > kMaxGeneration) {
              if (all) trace.hist(kBfsTooLarge);
              stopped = true;
            } else {
              if (v < best) {
                best = v;
                bestIndex = count;
              }
              const int id = visited.insertWords(succState.trueFacts.words().data(), words, succState.codeSum,
                                                 succState.highestFact, key, monitor, trace);
              if (id < 0) {
                stopped = true;
              } else {
                const auto& helpful = graph.helpful();
                const auto& applicableList = graph.applicable();
                GenEntry ne{id,
                            static_cast<int>(nextPool.size()),
                            static_cast<int>(helpful.size()),
                            static_cast<int>(applicableList.size()),
                            v,
                            static_cast<int>(paths.size())};
                nextPool.insert(nextPool.end(), helpful.begin(), helpful.end());
                nextPool.insert(nextPool.end(), applicableList.begin(), applicableList.end());
                // paths is not cleared between levels, so path indices from earlier levels stay
                // valid; each node holds its parent's index and the action taken.
                paths.push_back({e.path, a});
                next.push_back(ne);
              }
            }
          }
        }
        // Without MinH the first improving successor ends the level at once; with it the whole
        // level is generated and the best of it kept.
        if (stopped || (best < h0 && !minh)) break;
      }
      if (stopped || (best < h0 && !minh)) break;
      // After each entry currentValue becomes the level's best so far, which the loop head tests.
      currentValue = best;
      if (all && best < h0) trace.hist("Chosen    : " + p.actionText(lastCandidate));
    }

    if (stopped) break;
    std::swap(cur, next);
    std::swap(curPool, nextPool);
    // A level without an improving successor counts toward levelBound.
    if (currentValue >= h0 && levelBound != 0) ++nonImproving;
    if (cur.empty()) break;
  }

  // The levels a stopped step counted are given back, so depth-limited mode sees the counter as
  // before the step.
  if (stopped) depth.counter = rememberedCounter;
  if (depth.on && depth.deepnessLine && depth.counter > depth.limit)
    trace.minimal("--> Deepness " + std::to_string(depth.counter) + " > " + std::to_string(depth.limit));
  p.lastStepStopped = stopped;

  // Example: h0 = 5 and a level yields values 6, 4, 4; bestIndex is 2, so cur[1] is adopted and
  // its actions, read from leaf to root and reversed, are appended.
  if (currentValue < h0 && !stopped && bestIndex >= 1 && bestIndex <= static_cast<int>(cur.size())) {
    const GenEntry& e = cur[static_cast<std::size_t>(bestIndex - 1)];
    pathScratch.clear();
    for (int q = e.path; q >= 0; q = paths[static_cast<std::size_t>(q)].parent)
      pathScratch.push_back(paths[static_cast<std::size_t>(q)].action);
    n.plan.insert(n.plan.end(), pathScratch.rbegin(), pathScratch.rend());
    loadState(e.stateId, n.state);
    const int* list = curPool.data() + e.listOff;
    n.helpful.assign(list, list + e.nHelpful);
    n.applicable.assign(list + e.nHelpful, list + e.nHelpful + e.nApplicable);
    n.h = e.h;
  }
}

TPlanList Planner::Impl::runSearch(const State& s, const Goal& full, const Goal& current) {
  refused = false;
  p.lastStepStopped = false;
  // A state of another fact count is rebuilt fact by fact into an empty state of this grounding.
  if (s.trueFacts.size() == g.factCount()) {
    node.state = s;
  } else {  // a state of another size: keep the facts this grounding has
    node.state = emptyState(g);
    s.trueFacts.forEach([&](int f) { setFact(node.state, f); });
  }
  node.plan.clear();
  // Valuing the root also fills the graph's lists, which become the first step's actions.
  node.h = value(node.state, full, current);
  node.helpful = graph.helpful();
  node.applicable = graph.applicable();
  if (refused) {
    p.lastStepStopped = true;
    return TPlanList::none();
  }
  const bool all = p.flags.monitor == MonitorLevel::AllProcesses;
  SearchTrace* const traced = p.searchTrace;
  if (traced) traced->searchBegun(node.h);
  bool changed = true;
  // Each round tries helpful actions and falls back to all applicable actions only when h did not
  // change and nothing was refused; a round that leaves h unchanged ends the climb.
  while (node.h != 0 && changed) {
    const int before = node.h;
    int expanded = p.stats.numStates;
    improvementStep(node, full, current, true, p.flags.maxPlanLength - static_cast<int>(node.plan.size()));
    if (traced) traced->stepDone(p.stats.numStates - expanded, node.h, false);
    if (node.h == before && !refused) {
      if (all) p.ports_.trace.hist(kPruningFail);
      expanded = p.stats.numStates;
      improvementStep(node, full, current, false, p.flags.maxPlanLength - static_cast<int>(node.plan.size()));
      if (traced) traced->stepDone(p.stats.numStates - expanded, node.h, true);
    }
    if (refused) break;
    changed = node.h != before;
  }
  // Only a climb that reached h 0 without a refusal yields a plan.
  if (node.h == 0 && !refused) return TPlanList::of(node.plan);
  return TPlanList::none();
}

}  // namespace quorvel
