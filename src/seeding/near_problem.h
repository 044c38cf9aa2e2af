#pragma once
// Near problems: a stored problem changed in a few random places that the predicate
// relation allows, so that case-based planning can be measured where problems recur
// with small differences (a package elsewhere, one goal changed, one goal more).
//
// A change is one of three kinds:
// - an initial fact replaced by another allowed fact of the same predicate (a fact
//   with the same first object when there is one: "move a package");
// - a goal fact replaced by another allowed goal fact (of the same predicate and
//   first object when there is one);
// - a goal fact added.
// A replacement fact never conflicts with the facts it joins (the must-not-be
// patterns and "At most one", both ways); goal facts come from the relevant
// predicates when the relation marks any, never from fixed ones. No fact is changed
// twice and no removed fact comes back, so K changes give a problem K changes away.
// The changed goal must be reachable in the relaxed graph from the changed initial
// state; a draw that fails that is drawn again, a bounded number of times.
//
// Every choice is a Random::below over a list in fact-code order, so one seed gives
// one problem on any machine.
#include <string>
#include <vector>

#include "planner/planner.h"
#include "ports/random.h"
#include "seeding/random_state.h"

namespace quorvel {

// Draws of a whole set of changes before giving up on reachability.
inline constexpr int kNearProblemAttempts = 100;

struct NearChange {
  enum class Kind { Initial, GoalReplaced, GoalAdded };
  Kind kind = Kind::Initial;
  int removed = 0;  // fact code; 0 for an added goal fact
  int added = 0;    // fact code
};

enum class NearProblemStatus { Made, TooManyChanges, Unreachable };

struct NearProblem {
  NearProblemStatus status = NearProblemStatus::Made;
  std::vector<int> initial;  // fact codes, ascending
  std::vector<int> goal;     // fact codes, the stored order with replacements in place, additions last
  std::vector<NearChange> changes;
  int possibleChanges = 0;  // for TooManyChanges: how many changes the relation allowed
};

// K changes to the problem (initial fact codes, goal fact codes). K = 0 gives the
// problem itself. The planner (of the same grounding) is used for its relaxed graph only.
NearProblem makeNearProblem(const StateGenerator& generator, Planner& planner,
                            const std::vector<int>& initial, const std::vector<int>& goal, int changes,
                            Random& random);

// One line a change: "initial: at(p1,a) -> at(p1,b)", "goal: ... -> ...", "goal: + ...".
std::string nearChangeText(const GroundModel& g, const NearChange& change);

}  // namespace quorvel
