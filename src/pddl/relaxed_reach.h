#pragma once
// Reachability in the relaxed problem (no action deletes) over a ground model: from a
// set of start facts (and one more fact), with some facts kept out (no action makes
// them true, and they do not count at the start) and some actions left out. Each
// distinct precondition of an action counts once (a list may name a fact twice); an
// action without preconditions applies at once; a code outside the model is never
// reached. The tables are sized once, so many runs over one model cost no allocation.
#include <cstddef>
#include <vector>

#include "pddl/model.h"

namespace quorvel {

class RelaxedReach {
 public:
  RelaxedReach(const GroundModel& g, std::vector<int> startFacts);

  void run(const std::vector<int>& keptOut = {}, int extra = 0, CodeLists::Range leftOut = {});
  bool reached(int action) const { return actionStamp_[static_cast<std::size_t>(action)] == stamp_; }
  bool factReached(int f) const { return factStamp_[static_cast<std::size_t>(f)] == stamp_; }

 private:
  void reachFact(int f);
  void reachAction(int a);

  const GroundModel& g_;
  std::vector<int> start_;
  std::vector<int> distinctPreconditions_, waiting_, factStamp_, actionStamp_, keptOut_, leftOut_, queue_;
  int stamp_ = 0;
};

}  // namespace quorvel
