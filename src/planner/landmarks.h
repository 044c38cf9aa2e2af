#pragma once
// Landmarks of a goal and the goal orderings they give; reachability of one goal fact
// once another holds.
//
// A landmark of a goal fact is a fact that every plan from the start state makes true
// on its way to that goal fact. They are found by going back from the goal: of a fact
// that does not hold at the start, the achievers that can be applied before it first
// holds (in the relaxed problem, where no action deletes: every action reachable while
// the fact itself is kept out) are the only ways it can first be made true, so the
// preconditions they all share must hold before it; those are landmarks too, ordered
// before it, and are followed back in turn.
//
// A landmark L should be reached before a goal fact G when reaching G first would mean
// destroying G to reach L: every achiever of L deletes G, or a landmark X needed right
// before L is deleted by every achiever of G (and X and G do not both hold at the
// start), or X does not hold at the start and every achiever of X deletes G.
//
// When goal fact j itself should be reached before goal fact i, goal j goes before
// goal i. A landmark that is no goal fact becomes a passing goal: a fact to reach on
// the way, before the goal facts it should come before, and not kept after that.
// On blocks problems this clears the block that must move before a tower goes onto
// the block resting on it.
#include <functional>
#include <utility>
#include <vector>

#include "pddl/model.h"
#include "ports/bit_set.h"

namespace quorvel {

struct LandmarkOrderings {
  std::vector<std::pair<int, int>> goalBefore;  // (j, i): goal position j before i, each once
  // Passing goals: the fact, the goal positions it should come before, and those it
  // is needed for.
  std::vector<int> passing;
  std::vector<std::vector<int>> passingBefore, passingFor;
};

// `startFacts` are the facts true at the start; goal codes that name no fact take part
// in nothing.
// `stopped`, when given, is asked before each relaxed search (here and below); once it
// says yes the rest is left out: the landmarks found so far give their orderings, and
// the rows of reachableOnceHeld not yet made count every goal as reachable.
LandmarkOrderings landmarkOrderings(const GroundModel& g, const BitSet& startFacts,
                                    const std::vector<int>& goalCodes,
                                    const std::function<bool()>& stopped = {});

// Per goal position j, the goal positions i (bit i + 1) whose fact can still be reached
// once goal fact j holds, when the facts of its false set stay false: reachability in
// the relaxed problem from the start facts and goal fact j, without the false set's
// facts and without the actions that delete goal fact j. A goal that the other can
// still be reached after, while it cannot after the other, should come first (a tower
// goes up from the bottom even where every crate can be put down at several places).
// A code that names no fact counts as reachable and reaches everything.
std::vector<BitSet> reachableOnceHeld(const GroundModel& g, const BitSet& startFacts,
                                      const std::vector<int>& goalCodes,
                                      const std::function<bool()>& stopped = {});

}  // namespace quorvel
