#pragma once
// Usable-actions masks: for every fact f, the ground actions that may still be used
// once f has been achieved. Grounding creates each mask as every action except those
// that delete f; refinement then also removes the actions that need a fact of f's
// false set (the facts every achiever of f deletes), as long as that fact cannot be
// brought back with the usable actions.
//
// Refinement is a fixpoint: the test T is monotone in the mask and the mask only grows
// while the false set shrinks, so removing every fact that passes T in one sweep and
// sweeping again ends with the same false set and mask as removing one fact at a time
// and restarting the scan from the beginning. The sweeps work on bitsets and the
// cross-reference lists; nothing is allocated per fact.
#include <vector>

#include "pddl/model.h"
#include "ports/bit_set.h"

namespace quorvel {

// The false set of a fact (the _FA record): the facts that every action of its insOf
// deletes, each once, in the order of the delete list of the last of those actions.
// Empty for a fact that no action inserts.
struct FalseSet {
  BitSet mask;             // over fact codes
  std::vector<int> codes;  // in the order found
};
FalseSet falseSetOf(const GroundModel& g, int fact);

// Test T(x, U): some action of insOf(x) is usable and every one of its preconditions has
// a usable achiever. A precondition without achievers makes the action fail.
bool achievable(const GroundModel& g, int fact, const BitSet& usable);

// The mask grounding creates for a fact: every action except those in its delOf.
BitSet groundingUsableMask(const GroundModel& g, int fact);

// Replaces g.usableMask[fact] with the refined mask (computed from the grounding mask,
// so running it again gives the same result). Sizes g.usableMask when needed.
void refineUsableMask(GroundModel& g, int fact);

// Refines the masks of facts 1..N in ascending order.
void refineAllUsableMasks(GroundModel& g);

}  // namespace quorvel
