/*
 * Marks the facts and actions the relaxed problem reaches, with a queue of facts and, per action,
 * a count of preconditions still unmet. The constructor counts each action's distinct
 * preconditions once. run resets the counts, marks the kept-out facts and left-out actions, and
 * seeds the queue with actions that have no preconditions, the start facts and the extra fact. For
 * each queued fact it then lowers the counts of the actions that need it. Marks are compared with
 * stamp_, which every run raises, so marks from earlier runs lapse without any clearing.
 */
#include "pddl/relaxed_reach.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

RelaxedReach::RelaxedReach(const ReachLists& g, std::vector<int> startFacts)
    : g_(g),
      start_(std::move(startFacts)),
      distinctPreconditions_(at(g.actions) + 1, 0),
      waiting_(at(g.actions) + 1, 0),
      factStamp_(at(g.facts) + 1, 0),
      actionStamp_(at(g.actions) + 1, 0),
      keptOut_(at(g.facts) + 1, 0),
      leftOut_(at(g.actions) + 1, 0) {
  for (int a = 1; a <= g.actions && a < g.precond.listCount(); ++a) {
    const auto pre = g.precond[a];
    int distinct = 0;
    for (int k = 0; k < pre.size(); ++k)
      if (std::find(pre.begin(), pre.begin() + k, pre[k]) == pre.begin() + k) ++distinct;
    distinctPreconditions_[at(a)] = distinct;
  }
}

void RelaxedReach::run(const std::vector<int>& keptOut, int extra, CodeLists::Range leftOut) {
  ++stamp_;
  queue_.clear();
  for (int f : keptOut)
    if (f >= 1 && f <= g_.facts) keptOut_[at(f)] = stamp_;
  for (int a : leftOut)
    if (a >= 1 && a <= g_.actions) leftOut_[at(a)] = stamp_;
  for (int a = 1; a <= g_.actions; ++a) {
    waiting_[at(a)] = distinctPreconditions_[at(a)];
    // Actions without preconditions fire before any fact is queued, and their added facts join the
    // queue.
    if (waiting_[at(a)] == 0) reachAction(a);
  }
  for (int f : start_) reachFact(f);
  reachFact(extra);
  for (std::size_t head = 0; head < queue_.size(); ++head) {
    const int f = queue_[head];
    if (f >= g_.precondOf.listCount()) continue;
    int previous = 0;
    for (int a : g_.precondOf[f]) {
      if (a == previous) continue;  // ascending: a repeat sits next to its first
      previous = a;
      // Each fact is queued at most once per run, so the count reaches zero exactly when the last
      // distinct precondition is reached.
      if (--waiting_[at(a)] == 0) reachAction(a);
    }
  }
}

void RelaxedReach::reachFact(int f) {
  // Codes outside 1..facts, facts already reached in this run and kept-out facts are ignored, so
  // extra = 0 adds nothing.
  if (f < 1 || f > g_.facts || factStamp_[at(f)] == stamp_ || keptOut_[at(f)] == stamp_) return;
  factStamp_[at(f)] = stamp_;
  queue_.push_back(f);
}

void RelaxedReach::reachAction(int a) {
  // A left-out action is never marked reached and adds no facts, even though its count still falls
  // to zero.
  if (leftOut_[at(a)] == stamp_) return;
  actionStamp_[at(a)] = stamp_;
  if (a < g_.ins.listCount())
    for (int x : g_.ins[a]) reachFact(x);
}

}  // namespace quorvel
