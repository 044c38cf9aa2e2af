#pragma once
// Search states, goals and plans, and the elementary operations on them.
//
// A State is the set of true facts as a bit set over fact codes, with the running
// sum of their codes (the key that picks a bucket of the visited-state table) and
// the highest true code. Equality of states is equality of their fact sets.
// (The per-fact level list of a state is not stored: it is 0 exactly where the
// fact holds and 999999 elsewhere, and the relaxed graph derives it when it starts.)
//
// All operations keep highestFact, trueFacts and codeSum in step with each other; a state made
// by hand must do the same (emptyState + setFact is the simple way).
#include <string>
#include <vector>

#include "pddl/model.h"
#include "ports/bit_set.h"
#include "ports/messages.h"

namespace quorvel {

inline constexpr int kMaxPlanLength = 500;
inline constexpr int kUnreachable = 99999;
inline constexpr int kNotDeterminedFrom = 9001;
inline constexpr int kNoLevel = 999999;

inline constexpr const char* kEfDeleteMessage = "SYSTEM ERROR: ef_delete";

// The fields were once named Last, stcod and sumcod.
struct State {
  int highestFact = 0;  // highest true fact code, 0 when none holds
  BitSet trueFacts;     // true facts
  int codeSum = 0;      // sum of the true fact codes
  bool operator==(const State& o) const { return trueFacts == o.trueFacts; }
};

struct Goal {
  std::vector<int> codes;  // goal facts in the order given
  BitSet mask;             // the same facts as a set
  int count() const { return static_cast<int>(codes.size()); }
};

// A plan: the action codes in order, or no plan at all (count -1).
struct TPlanList {
  bool failed = true;
  std::vector<int> actions;
  int count() const { return failed ? -1 : static_cast<int>(actions.size()); }
  static TPlanList none() { return {}; }
  static TPlanList empty() { return {false, {}}; }
  static TPlanList of(std::vector<int> acts) { return {false, std::move(acts)}; }
};

// Fact lookups and conversions need the domain (for the schema fact ranges) and
// the ground tables.
struct GroundView {
  const DomainModel& domain;
  const GroundModel& ground;
  int facts() const { return ground.factCount(); }
};

State emptyState(const GroundModel& g);
// Makes fact f true (a code outside 1..N is ignored); keeps codeSum and highestFact in step.
void setFact(State& s, int f);
// Builds a state from fact texts (lookup by schema); unknown texts are reported by the
// lookup and skipped, blank lines are skipped silently, a fact named twice counts once.
State stateFromTexts(const GroundView& v, const std::vector<std::string>& texts, Messages& messages);
// The codes of the texts found, in text order, and their mask.
Goal goalFromTexts(const GroundView& v, const std::vector<std::string>& texts, Messages& messages);
// The true facts 1..highestFact in ascending order; the mask is a copy of trueFacts.
Goal stateToGoal(const State& s);
// A goal of the given codes in the given order; codes outside 1..N stay in the list
// (the goal test then fails) but are not put in the mask.
Goal goalFromCodes(const GroundModel& g, const std::vector<int>& codes);

bool applicable(const GroundModel& g, int action, const BitSet& trueFacts);
// Deletes first, then inserts. False (state unchanged) when not applicable or when the
// code is no action. Deleting a fact that does not hold shows "SYSTEM ERROR: ef_delete".
bool apply(const GroundModel& g, int action, State& s, Messages& messages);
// As apply; insertsGoalFact tells whether an inserted fact is set in goalMask.
bool applyNotingGoal(const GroundModel& g, int action, State& s, const BitSet& goalMask,
                     bool& insertsGoalFact, Messages& messages);
// Every code is in 1..length of trueFacts and true there; the empty goal always holds.
bool goalHolds(const Goal& goal, const BitSet& trueFacts);
// Applies the plan in order, passing over actions that are not applicable; the goal test of the end state.
bool simulate(const GroundModel& g, const TPlanList& plan, State& s, const Goal& goal, Messages& messages);

}  // namespace quorvel
