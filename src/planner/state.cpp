/*
 * Builds states and goals from fact texts or codes, tests and applies ground actions, and replays
 * plans. Each function that changes a state updates trueFacts, codeSum and highestFact together,
 * so the three stay consistent. applyEffects deletes before it inserts, so an action that deletes
 * and inserts the same fact leaves it true. apply and applyNotingGoal check applicability first
 * and leave the state unchanged when they return false.
 */
#include "planner/state.h"

#include <bit>

#include "pddl/grounding.h"

namespace quorvel {

namespace {

// Highest set position at or below pos, 0 when there is none.
int highestAtMost(const BitSet& b, int pos) {
  // Positions above the set's size are clamped to it; 0 doubles as the answer for no set position.
  if (pos <= 0) return 0;
  if (pos > b.size()) pos = b.size();
  const auto& w = b.words();
  std::size_t i = static_cast<std::size_t>(pos >> 6);
  std::uint64_t word = w[i];
  const int bit = pos & 63;
  // Keeps bits 0..bit of the word (all of it when bit is 63); for example pos 70 gives word 1 with
  // bits 64..70 kept.
  if (bit != 63) word &= (2ULL << bit) - 1;
  for (;;) {
    // The top set bit of word i is at i * 64 + 63 - leading zeros; a word with only bit 5 set, at
    // i = 1, gives 64 + 5 = 69.
    if (word) return static_cast<int>(i * 64 + 63 - static_cast<std::size_t>(std::countl_zero(word)));
    if (i == 0) return 0;
    word = w[--i];
  }
}

bool blank(const std::string& text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

bool validAction(const GroundModel& g, int action) { return action >= 1 && action <= g.actionCount(); }

// The effects of an applicable action: deletes first, then inserts.
void applyEffects(const GroundModel& g, int action, State& s, Messages& messages) {
  for (int d : g.del[action]) {
    // A fact that is not true is reported and skipped, so codeSum is not lowered for it.
    if (!s.trueFacts.test(d)) {
      messages.show(kEfDeleteMessage);
      continue;
    }
    s.trueFacts.reset(d);
    s.codeSum -= d;
    // Only deleting the current highest fact needs a downward search, which starts just below it.
    if (d == s.highestFact) s.highestFact = highestAtMost(s.trueFacts, d - 1);
  }
  for (int a : g.ins[action]) {
    // Skipping codes that are out of range or already true keeps each fact counted once in
    // codeSum.
    if (a < 1 || a > s.trueFacts.size() || s.trueFacts.test(a)) continue;
    s.trueFacts.set(a);
    s.codeSum += a;
    if (a > s.highestFact) s.highestFact = a;
  }
}

}  // namespace

State emptyState(const GroundModel& g) {
  State s;
  s.trueFacts.resize(g.factCount());
  return s;
}

void setFact(State& s, int f) {
  if (f < 1 || f > s.trueFacts.size() || s.trueFacts.test(f)) return;
  s.trueFacts.set(f);
  s.codeSum += f;
  if (f > s.highestFact) s.highestFact = f;
}

State stateFromTexts(const GroundView& v, const std::vector<std::string>& texts, Messages& messages) {
  State s = emptyState(v.ground);
  for (const auto& text : texts) {
    if (blank(text)) continue;
    // setFact ignores any code outside 1..N that the lookup returns, so such a text adds nothing.
    setFact(s, factCodeBySchema(v.domain, v.ground, text, true, messages));
  }
  return s;
}

Goal goalFromTexts(const GroundView& v, const std::vector<std::string>& texts, Messages& messages) {
  Goal goal;
  goal.mask.resize(v.ground.factCount());
  for (const auto& text : texts) {
    if (blank(text)) continue;
    const int c = factCodeBySchema(v.domain, v.ground, text, true, messages);
    // Unlike goalFromCodes, codes outside 1..N are left out of the list as well as the mask.
    if (c < 1 || c > v.ground.factCount()) continue;
    goal.codes.push_back(c);
    goal.mask.set(c);
  }
  return goal;
}

Goal stateToGoal(const State& s) {
  Goal goal;
  goal.mask = s.trueFacts;
  s.trueFacts.forEach([&](int f) {
    // The list takes codes only up to highestFact, while the mask copies the whole fact set.
    if (f <= s.highestFact) goal.codes.push_back(f);
  });
  return goal;
}

Goal goalFromCodes(const GroundModel& g, const std::vector<int>& codes) {
  Goal goal;
  goal.codes = codes;
  goal.mask.resize(g.factCount());
  for (int c : codes)
    if (c >= 1 && c <= g.factCount()) goal.mask.set(c);
  return goal;
}

bool applicable(const GroundModel& g, int action, const BitSet& trueFacts) {
  if (!validAction(g, action)) return false;
  for (int p : g.precond[action])
    if (!trueFacts.test(p)) return false;
  return true;
}

bool apply(const GroundModel& g, int action, State& s, Messages& messages) {
  if (!applicable(g, action, s.trueFacts)) return false;
  applyEffects(g, action, s, messages);
  return true;
}

bool applyNotingGoal(const GroundModel& g, int action, State& s, const BitSet& goalMask,
                     bool& insertsGoalFact, Messages& messages) {
  insertsGoalFact = false;
  if (!applicable(g, action, s.trueFacts)) return false;
  applyEffects(g, action, s, messages);
  // This looks at the whole insert list, so a goal fact that was already true before the action
  // still sets the flag.
  for (int a : g.ins[action])
    if (goalMask.test(a)) {
      insertsGoalFact = true;
      break;
    }
  return true;
}

bool goalHolds(const Goal& goal, const BitSet& trueFacts) {
  for (int c : goal.codes)
    if (!trueFacts.test(c)) return false;  // test() is false outside 1..size
  return true;
}

bool simulate(const GroundModel& g, const TPlanList& plan, State& s, const Goal& goal, Messages& messages) {
  // The result of each apply is ignored, and only the final state is tested against the goal.
  for (int a : plan.actions) apply(g, a, s, messages);
  return goalHolds(goal, s.trueFacts);
}

}  // namespace quorvel
