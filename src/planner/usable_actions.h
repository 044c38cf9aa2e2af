#pragma once
// Usable-actions masks: for every fact f, the ground actions that may still be used
// once f has been achieved. Grounding implies each mask as every action except those
// that delete f; refinement then also removes the actions that need a fact of f's
// false set (the facts every achiever of f deletes), as long as that fact cannot be
// brought back with the usable actions.
//
// The ground model stores only the masks that differ from the grounding mask: a refined
// one as the facts of its false set that stay false, a mask set otherwise as its list
// of unusable actions (GroundModel::usableMasks). usableMaskOf gives any fact's mask as
// a whole set.
//
// Refinement is a fixpoint: the test T is monotone in the mask and the mask only grows
// while the false set shrinks, so removing every fact that passes T in one sweep and
// sweeping again ends with the same false set and mask as removing one fact at a time
// and restarting the scan from the beginning. The sweeps work on one bitset over the
// actions, changed and put back along the cross-reference lists, so the work for a
// fact is proportional to its lists, not to the number of actions.
#include <memory>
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

// The mask grounding implies for a fact: every action except those in its delOf.
BitSet groundingUsableMask(const GroundModel& g, int fact);

// The usable-actions mask of a fact: the stored one, the refined one when the model
// refines masks when read (UsableMasks::refineWhenRead), or else the grounding mask.
// A code that names no fact gives every action.
BitSet usableMaskOf(const GroundModel& g, int fact);

class MaskRefiner;

// Reads the masks of many facts of one model, with one set of scratch tables for the
// masks it has to refine. Reading changes nothing in the model.
class UsableMaskReader {
 public:
  explicit UsableMaskReader(const GroundModel& g);
  ~UsableMaskReader();
  UsableMaskReader(const UsableMaskReader&) = delete;
  UsableMaskReader& operator=(const UsableMaskReader&) = delete;
  BitSet maskOf(int fact);
  // The false set of a fact (as falseSetOf gives it), codes only.
  std::vector<int> falseSetOf(int fact);

 private:
  const GroundModel& g_;
  std::unique_ptr<MaskRefiner> refiner_;
};

// Sets the mask of a fact (a set over the ground actions), stored as its unusable
// actions; one equal to the grounding mask is not stored.
void setUsableMask(GroundModel& g, int fact, const BitSet& usable);

// Replaces the mask of fact with the refined mask (computed from the grounding mask,
// so running it again gives the same result).
void refineUsableMask(GroundModel& g, int fact);

// Refines the masks of facts 1..N; masks set before are replaced.
void refineAllUsableMasks(GroundModel& g);

}  // namespace quorvel
