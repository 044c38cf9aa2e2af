/*
 * Wires a Planner to its Impl and passes the graph calls through to the Impl's relaxed graph. The
 * Impl constructor marks candidate facts and sizes the state and generation buffers once. Refusals
 * raised while a search is running are held back. Planner::search tracks the nesting depth, so the
 * first held refusal is shown once, when the outermost search returns. The text entry points parse
 * the state and goal with the shared messages before planning.
 */
#include "planner/planner.h"

#include "planner/planner_impl.h"

namespace quorvel {

Planner::Impl::Impl(Planner& planner)
    : p(planner), g(planner.ground_), graph(planner.ground_, planner.ports_, planner.flags, planner.stats) {
  const int facts = g.factCount();
  // The table is indexed by fact code from 1, so it has facts + 1 slots and slot 0 stays 0.
  addedGoalCandidate.assign(static_cast<std::size_t>(facts) + 1, 0);
  // Facts past either list's count keep 0.
  for (int f = 1; f <= facts && f < g.insOf.listCount() && f < g.precondOf.listCount(); ++f) {
    // A fact inserted by two or more actions is never a candidate.
    if (g.insOf.size(f) >= 2) continue;
    bool singlePrecondition = false;
    for (int b : g.precondOf[f])
      if (g.precond.size(b) == 1) {
        singlePrecondition = true;
        break;
      }
    // A fact with at most one inserter is marked 1 unless some action has it as its only
    // precondition. For example, an action whose sole precondition is f leaves f at 0.
    addedGoalCandidate[static_cast<std::size_t>(f)] = singlePrecondition ? 0 : 1;
  }
  nodeState = emptyState(g);
  succState = emptyState(g);
  node.state = emptyState(g);
  cur.reserve(kMaxGeneration + 1);
  next.reserve(kMaxGeneration + 1);
}

void Planner::Impl::refuse(const char* text) {
  // Inside a search, only the first refusal's text is kept, while refused is set on every refusal.
  // Outside a search, the error goes out at once.
  if (searchDepth > 0) {
    if (!pendingRefusal) pendingRefusal = text;
    refused = true;
  } else {
    p.ports_.messages.error(text);
  }
}

void Planner::Impl::showPendingRefusal() {
  if (pendingRefusal) p.ports_.messages.error(pendingRefusal);
  // Clearing the pointer lets the next search hold a fresh refusal.
  pendingRefusal = nullptr;
}

void Planner::Impl::reportGraphOverflow() {
  // Only a subgoal overflow becomes a refusal; overflows of the action lists are dropped here.
  if (graph.takeOverflow() == GraphOverflow::Subgoals) refuse(kSubgoalCapacity);
}

Planner::Planner(const DomainModel& domain, const GroundModel& ground, Ports ports)
    : domain_(domain), ground_(ground), ports_(ports), impl_(std::make_unique<Impl>(*this)) {}

Planner::~Planner() = default;

void Planner::buildGraph(const State& s, const Goal& goal) {
  impl_->graph.build(s, goal.codes.data(), goal.count());
  impl_->graph.takeOverflow();  // the applicable list matters to the search only
}

int Planner::extract(const Goal& goal, bool resetMarks, bool recordDeletes) {
  const int h = impl_->graph.extract(goal.codes.data(), goal.count(), resetMarks, recordDeletes);
  impl_->reportGraphOverflow();
  return h;
}

int Planner::heuristic(const State& s, const Goal& goal) {
  buildGraph(s, goal);
  return extract(goal, true, true);
}

// The full goal's extraction records the deletes. The value returned is that of the current goal,
// extracted on the same graph without recording deletes.
int Planner::heuristicForFinal(const State& s, const Goal& full, const Goal& current) {
  buildGraph(s, full);
  extract(full, true, true);
  return extract(current, true, false);
}

int Planner::extractWithPreset(const Goal& goal, const std::vector<int>& cleared,
                               const std::vector<int>& achieved) {
  const int h = impl_->graph.extractWithPreset(goal.codes.data(), goal.count(), cleared, achieved);
  impl_->reportGraphOverflow();
  return h;
}

const std::vector<int>& Planner::applicableActions() const { return impl_->graph.applicable(); }
const std::vector<int>& Planner::helpfulActions() const { return impl_->graph.helpful(); }
std::vector<int> Planner::firstLevelAchievers() {
  std::vector<int> out;
  impl_->graph.firstLevelAchievers(out);
  return out;
}
const BitSet& Planner::deletedFacts() const { return impl_->graph.deleted(); }
int Planner::levelOf(int fact) const { return impl_->graph.levelOf(fact); }
int Planner::lastLayer() const { return impl_->graph.lastLayer(); }

TPlanList Planner::search(const State& s, const Goal& full, const Goal& current) {
  // Nested searches raise the depth as well. Their refusals therefore wait until the depth drops
  // back to 0, and are then shown once.
  ++impl_->searchDepth;
  TPlanList plan = impl_->runSearch(s, full, current);
  if (--impl_->searchDepth == 0) impl_->showPendingRefusal();
  return plan;
}

TPlanList Planner::planFromTexts(const std::vector<std::string>& stateTexts,
                                 const std::vector<std::string>& goalTexts) {
  const State s = stateFromTexts(view(), stateTexts, ports_.messages);
  const Goal goal = goalFromTexts(view(), goalTexts, ports_.messages);
  // With no separate current goal, the whole goal serves as both full and current.
  return search(s, goal, goal);
}

TPlanList Planner::planWithAgendaFromTexts(const std::vector<std::string>& stateTexts,
                                           const std::vector<std::string>& goalTexts) {
  const State s = stateFromTexts(view(), stateTexts, ports_.messages);
  const Goal goal = goalFromTexts(view(), goalTexts, ports_.messages);
  return planWithAgenda(s, goal);
}

}  // namespace quorvel
