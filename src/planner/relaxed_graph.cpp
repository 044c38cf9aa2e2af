/*
 * Builds a relaxed planning graph from a state and extracts a relaxed plan from it, counting the
 * achievers chosen, along with the layer-0 applicable actions and the helpful ones.
 * refreshLiveLists first keeps only the actions whose preconditions lie in the relaxed closure of
 * all facts seen so far and numbers them densely. build then layers facts and actions until every
 * goal fact is reached or nothing new appears. extract walks the levels downward, choosing
 * achievers. Per-fact and per-action cells carry a build number, so a new build makes them stale
 * without a sweep, and firstLevelAchievers reads the goal lists the last extraction left.
 */
#include "planner/relaxed_graph.h"

#include <algorithm>
#include <memory>

#include "planner/planner.h"

namespace quorvel {

const char* overflowText(GraphOverflow o) {
  switch (o) {
    case GraphOverflow::Subgoals:
      return kSubgoalCapacity;
    case GraphOverflow::Applicable:
      return kApplicableCapacity;
    case GraphOverflow::Helpful:
      return kHelpfulCapacity;
    default:
      return "";
  }
}

RelaxedGraph::RelaxedGraph(const GroundModel& g, Ports& ports, const PlannerFlags& flags, RunStats& stats)
    : g_(g), ports_(ports), flags_(flags), stats_(stats) {
  facts_ = g.factCount();
  actions_ = g.actionCount();
  // One bit per fact code 0..facts_, rounded up to whole 64-bit words: with facts_ = 127 that is
  // 128 bits, so 2 words.
  words_ = static_cast<std::size_t>((facts_ + 1 + 63) / 64);
  pcOf_.assign(static_cast<std::size_t>(actions_) + 1, 0);
  // Precondition counts are cached per original action code; actions beyond the precondition table
  // keep 0. Any action with 52 or more preconditions turns on the counter check in build.
  for (int a = 1; a <= actions_ && a < g.precond.listCount(); ++a) {
    // Grounding keeps a precondition list within 1500 facts, far inside the cell's range.
    const int pc = std::min(g.precond.size(a), 32000);
    pcOf_[static_cast<std::size_t>(a)] = static_cast<std::int16_t>(pc);
    if (pc >= 52) nanCheck_ = true;
  }
  // Until the first refreshLiveLists no action is live: only the unused dense slot 0 exists.
  realOf_.assign(1, 0);
  cells_.assign(1, ActionCell{0, 0, 0, 0, -1});
  actPos_.assign(1, 0);
  denseOf_.assign(static_cast<std::size_t>(actions_) + 1, 0);
  factCells_.assign(static_cast<std::size_t>(facts_) + 1, FactCell{0, kNoLevel});
  achieverMemo_.assign(static_cast<std::size_t>(facts_) + 1, AchieverMemo{0, 0, -1});
  layerActions_.reserve(static_cast<std::size_t>(actions_));
  applicable_.reserve(static_cast<std::size_t>(std::min(actions_, 4096)));
  helpful_.reserve(256);
  goalPending_.resize(facts_);
  deleted_.resize(facts_);
  ensureLayers(64);

  reach_.resize(facts_);
  reachCount_.assign(static_cast<std::size_t>(actions_) + 1, 0);
}

void RelaxedGraph::refreshLiveLists(const BitSet& trueFacts) {
  const auto& sw = trueFacts.words();
  auto& rw = reach_.words();
  const std::size_t n = std::min(sw.size(), words_);
  // When the state's facts all lie inside the closure already computed, the live lists still hold
  // and the rebuild is skipped.
  if (liveValid_) {
    bool covered = true;
    for (std::size_t i = 0; i < n && covered; ++i)
      if (sw[i] & ~rw[i]) covered = false;
    if (covered) return;
  }
  // The relaxed closure of the state's facts and of the facts reached before. A state
  // whose facts lie in a relaxed-closed set reaches nothing outside it, so the lists
  // stay valid for every state of the search (and for the states seen before).
  reachQueue_.clear();
  for (std::size_t i = 0; i < n; ++i) rw[i] |= sw[i];
  // Fact 0 is cleared and the bits above facts_ in the last word are masked off, so neither enters
  // the queue. With facts_ = 70, (2 << 6) - 1 keeps bits 0..6 of word 1, which are facts 64..70.
  // At facts_ % 64 == 63 the shift would overflow, so all bits are kept.
  reach_.words()[0] &= ~1ULL;
  if (words_ > 0) rw[words_ - 1] &= facts_ % 64 == 63 ? ~0ULL : (2ULL << (facts_ % 64)) - 1;
  reach_.forEach([&](int f) { reachQueue_.push_back(f); });
  // Counters restart at zero and every fact of the closure is queued again, so each count is the
  // number of preconditions reached. An action fires once, when its count first equals its
  // precondition count, and adds its unreached effects in 1..facts_.
  std::fill(reachCount_.begin(), reachCount_.end(), 0);
  for (std::size_t q = 0; q < reachQueue_.size(); ++q) {
    const int f = reachQueue_[q];
    if (f >= g_.precondOf.listCount()) continue;
    for (int b : g_.precondOf[f]) {
      const int pc = pcOf_[static_cast<std::size_t>(b)];
      if (++reachCount_[static_cast<std::size_t>(b)] != pc) continue;
      for (int a : g_.ins[b]) {
        if (a < 1 || a > facts_ || reach_.test(a)) continue;
        reach_.set(a);
        reachQueue_.push_back(a);
      }
    }
  }
  // The kept actions are numbered 1..n in ascending code, so that their cells sit together.
  realOf_.assign(1, 0);
  for (int b = 1; b <= actions_; ++b) {
    const int pc = pcOf_[static_cast<std::size_t>(b)];
    // An action is live when all its preconditions were reached, or unconditionally at 52 or more
    // preconditions; an action without preconditions is never live.
    const bool live = pc >= 52 || (pc > 0 && reachCount_[static_cast<std::size_t>(b)] >= pc);
    denseOf_[static_cast<std::size_t>(b)] = live ? static_cast<int>(realOf_.size()) : 0;
    if (live) realOf_.push_back(b);
  }
  // Reassigning the cells drops their build numbers. Each live cell takes its precondition count,
  // and liveIns_ list d holds the effects of dense action d.
  cells_.assign(realOf_.size(), ActionCell{0, 0, 0, 0, -1});
  actPos_.assign(realOf_.size(), 0);
  liveIns_.offsets.assign(2, 0);  // list 0 is empty
  liveIns_.items.clear();
  for (std::size_t d = 1; d < realOf_.size(); ++d) {
    const int b = realOf_[d];
    cells_[d].pc = pcOf_[static_cast<std::size_t>(b)];
    if (b < g_.ins.listCount()) liveIns_.items.insert(liveIns_.items.end(), g_.ins.begin(b), g_.ins.end(b));
    liveIns_.offsets.push_back(static_cast<int>(liveIns_.items.size()));
  }
  // Rebuilds a per-fact table for facts 0..facts_ holding the dense numbers of the table's live
  // actions; a dead action has dense number 0 and is dropped.
  auto filter = [&](const CodeLists& all, CodeLists& kept) {
    kept.offsets.assign(1, 0);
    kept.items.clear();
    kept.offsets.reserve(static_cast<std::size_t>(facts_) + 2);
    for (int f = 0; f <= facts_; ++f) {
      if (f < all.listCount())
        for (int b : all[f])
          if (const int d = denseOf_[static_cast<std::size_t>(b)]) kept.items.push_back(d);
      kept.offsets.push_back(static_cast<int>(kept.items.size()));
    }
  };
  filter(g_.precondOf, livePrecondOf_);
  filter(g_.insOf, liveInsOf_);
  liveValid_ = true;
}

bool RelaxedGraph::traceOn() const { return flags_.monitor == MonitorLevel::OnlyHeuristic; }

std::string RelaxedGraph::actionTextOf(int a) const {
  return a >= 0 && a <= actions_ ? std::string(g_.actionText[static_cast<std::size_t>(a)]) : std::string();
}
std::string RelaxedGraph::factTextOf(int f) const {
  return f >= 0 && f <= facts_ ? g_.factText[static_cast<std::size_t>(f)] : std::string();
}

// Grows to at least the requested number of levels, or to double the old capacity when that is
// larger. With the capacity limits on, the result is capped at kMaxFactLayers + 2.
void RelaxedGraph::ensureLayers(int layers) {
  if (layers <= layerCapacity_) return;
  int cap = std::max(layers, layerCapacity_ * 2);
  if (!flags_.noCapacityLimits) cap = std::min(std::max(cap, layers), kMaxFactLayers + 2);
  marks_.resize(static_cast<std::size_t>(cap) * words_, 0ULL);
  goalCount_.resize(static_cast<std::size_t>(cap), 0);
  // Called before layerCapacity_ changes, so the copy covers only the levels of the old capacity.
  reshapeGoalLists(cap, stride_);
  layerStart_.reserve(static_cast<std::size_t>(cap) + 2);
  layerCapacity_ = cap;
}

void RelaxedGraph::reshapeGoalLists(int layers, int stride) {
  // Left uninitialised: a level's slots are read only below its count, and most
  // graphs use a few slots of a few levels, so most pages are never touched.
  auto lists = std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(layers) *
                                                     static_cast<std::size_t>(stride));
  if (goalLists_) {
    for (int lv = 0; lv < layerCapacity_; ++lv) {
      const int* from = goalLists_.get() + static_cast<std::size_t>(lv) * static_cast<std::size_t>(stride_);
      // Level 0 is only counted (see countLevelZero) and may count past its slots.
      std::copy_n(from, std::min(goalCount_[static_cast<std::size_t>(lv)], stride_),
                  lists.get() + static_cast<std::size_t>(lv) * static_cast<std::size_t>(stride));
    }
  }
  // The copy reads through the old stride, so stride_ changes only after it.
  goalLists_ = std::move(lists);
  stride_ = stride;
}

void RelaxedGraph::growStride() { reshapeGoalLists(layerCapacity_, stride_ * 2); }

// With the limits on, a full level 0 is recorded as a subgoal overflow and refused; without them
// it is never full.
bool RelaxedGraph::levelZeroFull() {
  if (flags_.noCapacityLimits) return false;
  noteOverflow(GraphOverflow::Subgoals);
  return true;
}

// With the limits on, records a subgoal overflow and refuses f. Without them it doubles the stride
// of every level, then stores f after level lv's current count.
bool RelaxedGraph::pushSubgoalGrowing(int lv, int f) {
  if (!flags_.noCapacityLimits) {
    noteOverflow(GraphOverflow::Subgoals);
    return false;
  }
  growStride();
  goalLists_[static_cast<std::size_t>(lv) * static_cast<std::size_t>(stride_) +
             static_cast<std::size_t>(goalCount_[static_cast<std::size_t>(lv)]++)] = f;
  return true;
}

// A fresh build number makes every older cell read as unset; the layer lists and the applicable
// list restart empty.
void RelaxedGraph::newBuild() {
  if (++build_ == 0) {  // the build numbers wrapped: wipe the cells once
    for (auto& c : cells_) c.build = 0;
    for (auto& c : factCells_) c.build = 0;
    for (auto& m : achieverMemo_) m.build = 0;
    build_ = 1;
  }
  layerActions_.clear();
  layerStart_.clear();
  applicable_.clear();
}

void RelaxedGraph::build(const State& s, const int* goal, int n) {
  ++stats_.graphsBuilt;
  newBuild();
  const bool trace = traceOn();
  Messages& messages = ports_.messages;

  // Facts above highestFact still get level 0 below but trigger no layer-0 action. The bound is
  // clamped, with a message, when highestFact exceeds the bitset's size.
  int last = s.highestFact;
  if (s.trueFacts.size() < s.highestFact) {
    messages.show(kHighestFactBeyondSet);
    last = s.trueFacts.size();
  }

  // Must run first: the cells, precondition lists and effect lists below are all indexed by dense
  // action number.
  refreshLiveLists(s.trueFacts);
  const CodeLists& precondOf = livePrecondOf_;
  const std::uint32_t build = build_;
  ActionCell* const cells = cells_.data();
  FactCell* const facts = factCells_.data();
  int* const actPos = actPos_.data();
  const CodeLists& liveIns = liveIns_;

  // Layer 0: the state's facts; the actions whose preconditions all hold form action layer 0.
  layerStart_.push_back(0);
  s.trueFacts.forEach([&](int f) {
    if (f > facts_) return;
    facts[f] = FactCell{build, 0};
    if (f > last) return;
    for (int b : precondOf[f]) {
      ActionCell& c = cells[b];
      if (c.build != build) c = ActionCell{build, 0, c.pc, 0, -1};
      // nan counts the preconditions met and stops at pc + 1, so an action enters a layer only
      // when the count equals pc. With pc = 2, it enters on its second met precondition.
      if (c.nan <= c.pc) ++c.nan;
      if (c.nan == c.pc) {
        c.layer = 0;
        actPos[b] = static_cast<int>(layerActions_.size());
        // layerActions_ takes the dense number, actPos_ its position (the last tie-break in
        // achiever), and applicable_ the original code.
        layerActions_.push_back(b);
        applicable_.push_back(realOf_[static_cast<std::size_t>(b)]);
      }
    }
  });
  layerStart_.push_back(static_cast<int>(layerActions_.size()));
  // Past the limit the overflow is only recorded; the list is kept whole.
  if (static_cast<int>(applicable_.size()) > kMaxListedActions && !flags_.noCapacityLimits)
    noteOverflow(GraphOverflow::Applicable);

  // The goal test of a new layer: every goal code valid and reached.
  int pending = 0;
  bool goalValid = n > 0;
  for (int i = 0; i < n; ++i) {
    const int c = goal[i];
    if (c < 1 || c > facts_) {
      goalValid = false;
      continue;
    }
    if (facts[c].build != build && !goalPending_.test(c)) {
      goalPending_.set(c);
      ++pending;
    }
  }

  if (trace) {
    ports_.trace.hist("");
    ports_.trace.hist("----RELAXED GRAPH ---- ()");
  }

  int layer = 0;
  for (;;) {
    const int from = layerStart_[static_cast<std::size_t>(layer)];
    const int to = layerStart_[static_cast<std::size_t>(layer) + 1];
    if (trace) {
      std::string line = "Level " + std::to_string(layer) + " :";
      for (int i = from; i < to; ++i) {
        const int b = layerActions_[static_cast<std::size_t>(i)];
        line += " " + actionTextOf(realOf_[static_cast<std::size_t>(b)]) + "(" +
                std::to_string(cells[b].difficulty) + ")(" + std::to_string(cells[b].pc) + ")";
      }
      ports_.trace.hist(line);
    }
    const int next = layer + 1;
    bool added = false;
    for (int i = from; i < to; ++i) {
      const int b = layerActions_[static_cast<std::size_t>(i)];
      for (int a : liveIns[b]) {
        if (facts[a].build == build) continue;
        // A new fact takes level next from the first action of this layer that adds it.
        facts[a] = FactCell{build, next};
        added = true;
        if (pending > 0 && goalPending_.test(a)) {
          goalPending_.reset(a);
          --pending;
        }
        for (int b2 : precondOf[a]) {
          ActionCell& c = cells[b2];
          if (c.build != build) c = ActionCell{build, 0, c.pc, 0, -1};
          // The counter stops one above the precondition count.
          if (c.nan < c.pc) {
            ++c.nan;
            // difficulty sums the levels at which the preconditions first appear, and level-0
            // facts add nothing. Preconditions at levels 0, 1 and 2 give difficulty 3 and entry to
            // layer 2.
            c.difficulty += next;
            if (c.nan == c.pc) {
              c.layer = next;
              actPos[b2] = static_cast<int>(layerActions_.size());
              layerActions_.push_back(b2);
            }
          } else if (c.nan == c.pc) {
            ++c.nan;
          }
          if (nanCheck_ && c.nan > 52) messages.show(kNanOverflow);
        }
      }
    }
    // No new fact means a fixpoint, and layer stays the highest level holding facts.
    if (!added) break;  // fixpoint
    // With the limits on, a graph needing more than kMaxFactLayers levels is cut off with an
    // error, and last_ stays at the current layer.
    if (next > kMaxFactLayers && !flags_.noCapacityLimits) {
      messages.error(kLayersRanOut);
      break;
    }
    layer = next;
    // This entry closes the actions that entered at the new layer, so the list stays bounded when
    // the goal test below stops the build.
    layerStart_.push_back(static_cast<int>(layerActions_.size()));
    if (goalValid && pending == 0) break;
  }

  // Goal facts never reached keep their pending bit: clear them for the next build.
  if (pending > 0)
    for (int i = 0; i < n; ++i)
      if (goal[i] >= 1 && goal[i] <= facts_) goalPending_.reset(goal[i]);

  // last_ is the top fact level. The marks and goal lists grow to hold levels 0..last_ for
  // extract.
  last_ = layer;
  stats_.maxLayers = std::max(stats_.maxLayers, last_);
  ensureLayers(last_ + 1);
}

// Among the live actions adding f for which inLayer(b, s - 1) holds, picks the least difficulty,
// then the fewest preconditions, then the earliest in the layer lists. Returns the original code,
// or -1 when none qualifies.
int RelaxedGraph::achiever(int f, int s) const {
  int best = -1;
  const ActionCell* bestCell = nullptr;
  const CodeLists& insOf = liveInsOf_;
  for (int b : insOf[f]) {
    if (!inLayer(b, s - 1)) continue;
    const ActionCell& c = cells_[static_cast<std::size_t>(b)];
    if (!bestCell) {
      best = b, bestCell = &c;
      continue;
    }
    if (c.difficulty != bestCell->difficulty) {
      if (c.difficulty < bestCell->difficulty) best = b, bestCell = &c;
    } else if (c.pc != bestCell->pc) {
      if (c.pc < bestCell->pc) best = b, bestCell = &c;
    } else if (actPos_[static_cast<std::size_t>(b)] < actPos_[static_cast<std::size_t>(best)]) {
      best = b, bestCell = &c;
    }
  }
  return best < 0 ? -1 : realOf_[static_cast<std::size_t>(best)];
}

int RelaxedGraph::memoAchiever(int f, int s) {
  AchieverMemo& m = achieverMemo_[static_cast<std::size_t>(f)];
  // The memo holds for one build and level only; any other query recomputes it and overwrites it.
  if (m.build != build_ || m.layer != s) m = AchieverMemo{build_, s, achiever(f, s)};
  return m.action;
}

// Chooses, from the highest goal level down, one achiever for each subgoal not marked true at its
// level, and returns how many were chosen. A goal outside levels 0..last_ or a refused subgoal
// gives kUnreachable. The achievers chosen at level 1 form the helpful list.
int RelaxedGraph::extract(const int* goal, int n, bool resetMarks, bool recordDeletes) {
  ++stats_.extractions;
  const bool trace = traceOn();
  helpful_.clear();
  if (recordDeletes) deleted_.clearAll();
  // Need counts are reset through the list of facts counted last time, not by a sweep over every
  // fact.
  if (countNeeds_) {
    if (needCount_.size() < static_cast<std::size_t>(facts_) + 1)
      needCount_.assign(static_cast<std::size_t>(facts_) + 1, 0);
    for (int f : needed_) needCount_[static_cast<std::size_t>(f)] = 0;
    needed_.clear();
  }
  // Without resetMarks, marks left by an earlier call or by extractWithPreset stay and count as
  // already achieved.
  if (resetMarks) std::fill_n(marks_.begin(), static_cast<std::size_t>(last_ + 1) * words_, 0ULL);
  if (trace) ports_.trace.hist("-=-=-=-=-= Relaxed solution -=-=-=-=");

  std::fill_n(goalCount_.begin(), last_ + 1, 0);
  int top = 0;
  for (int i = 0; i < n; ++i) {
    const int gf = goal[i];
    const int lv = gf >= 1 && gf <= facts_ ? level(gf) : -1;
    if (lv > last_ || lv < 0) {
      if (trace) {
        ports_.trace.hist("SYS ERROR ! pred :" + factTextOf(gf));
        ports_.trace.hist("SYS ERROR ! there is no levelp");
      }
      return kUnreachable;
    }
    // A goal already true in the state only adds to level 0's count.
    if (lv == 0) {
      if (!countLevelZero()) return kUnreachable;
      continue;
    }
    top = std::max(top, lv);
    if (!pushSubgoal(lv, gf)) return kUnreachable;
  }

  int h = 0;
  std::string line;
  // The levels above the highest goal are empty; the trace shows them all the same.
  for (int s = trace ? last_ : top; s >= 1; --s) {
    if (trace) {
      const std::size_t base = static_cast<std::size_t>(s) * static_cast<std::size_t>(stride_);
      std::string head = "For level " + std::to_string(s) + ":";
      for (int k = 0; k < goalCount_[static_cast<std::size_t>(s)]; ++k)
        head += " " + factTextOf(goalLists_[base + static_cast<std::size_t>(k)]);
      ports_.trace.hist(head);
      line = "Actions level " + std::to_string(s - 1) + ":";
    }
    for (int k = 0; k < goalCount_[static_cast<std::size_t>(s)]; ++k) {
      // Read through the current stride: without the capacity limits a lower level's
      // list may have outgrown it (and moved every list) since the last goal.
      const int gf = goalLists_[static_cast<std::size_t>(s) * static_cast<std::size_t>(stride_) +
                                static_cast<std::size_t>(k)];
      // A subgoal already marked true here is skipped: an achiever chosen earlier adds it, or it
      // was listed twice.
      if (mark(s, gf)) continue;
      const int a = memoAchiever(gf, s);
      if (a < 0) continue;  // cannot happen in a graph built by build()
      if (s == 1) {
        if (static_cast<int>(helpful_.size()) == kMaxListedActions && !flags_.noCapacityLimits)
          noteOverflow(GraphOverflow::Helpful);
        helpful_.push_back(a);
      }
      ++h;
      if (trace) line += " " + actionTextOf(a);
      if (recordDeletes)
        for (int d : g_.del[a]) deleted_.set(d);
      // Each precondition becomes a subgoal at its own level unless it is true in the state or
      // already marked at s - 1. With countNeeds_, level-0 preconditions are tallied instead.
      for (int p : g_.precond[a]) {
        const int lp = level(p);
        if (lp == 0 && countNeeds_ && needCount_[static_cast<std::size_t>(p)]++ == 0) needed_.push_back(p);
        if (lp == 0 || mark(s - 1, p)) continue;
        if (!pushSubgoal(lp, p)) return kUnreachable;
      }
      // The effects are marked at s and s - 1, so a later subgoal at either level that this action
      // adds needs no achiever of its own.
      for (int f : g_.ins[a]) {
        setMark(s, f);
        setMark(s - 1, f);
      }
    }
    if (trace) ports_.trace.hist(line);
  }
  return h;
}

// Lists, in layer-0 order and by original code, each layer-0 action that adds some level-1 goal of
// the last extraction, once per action. The list is empty when the graph has no level 1.
void RelaxedGraph::firstLevelAchievers(std::vector<int>& out) {
  out.clear();
  if (last_ < 1) return;
  // The stamp array grows with the dense table, and a wrapped stamp clears it once, as newBuild
  // does for the cells.
  if (achieverStamp_.size() < cells_.size()) achieverStamp_.resize(cells_.size(), 0);
  if (++stamp_ == 0) {
    std::fill(achieverStamp_.begin(), achieverStamp_.end(), 0);
    stamp_ = 1;
  }
  const std::size_t base = static_cast<std::size_t>(stride_);
  for (int k = 0; k < goalCount_[1]; ++k) {
    const int f = goalLists_[base + static_cast<std::size_t>(k)];
    for (int b : liveInsOf_[f])
      if (inLayer(b, 0)) achieverStamp_[static_cast<std::size_t>(b)] = stamp_;
  }
  const int from = layerStart_[0], to = layerStart_[1];
  for (int i = from; i < to; ++i) {
    const int b = layerActions_[static_cast<std::size_t>(i)];
    if (achieverStamp_[static_cast<std::size_t>(b)] == stamp_)
      out.push_back(realOf_[static_cast<std::size_t>(b)]);
  }
}

int RelaxedGraph::extractWithPreset(const int* goal, int n, const std::vector<int>& cleared,
                                    const std::vector<int>& achieved) {
  presetGoal_.assign(goal, goal + n);
  for (int f : cleared) {
    if (f < 1 || f > facts_) continue;
    for (int layer = 0; layer <= last_; ++layer) clearMark(layer, f);
    if (flags_.wiAsGoal) presetGoal_.push_back(f);
  }
  for (int f : achieved) {
    const int lv = f >= 1 && f <= facts_ ? level(f) : -1;
    if (lv < 0 || lv > 9998) {
      if (traceOn()) ports_.trace.hist("levelp of " + factTextOf(f) + " is " + std::to_string(lv));
      return kNoLevel;
    }
    if (lv >= 1) {
      setMark(lv, f);
      setMark(lv - 1, f);
    }
  }
  return extract(presetGoal_.data(), static_cast<int>(presetGoal_.size()), false, false);
}

}  // namespace quorvel
