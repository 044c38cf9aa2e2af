#pragma once
// Reachability in the relaxed problem (no action deletes) over a ground model: from a
// set of start facts (and one more fact), with some facts kept out (no action makes
// them true, and they do not count at the start) and some actions left out. Each
// distinct precondition of an action counts once (a list may name a fact twice); an
// action without preconditions applies at once; a code outside the model is never
// reached. The tables are sized once, so many runs over one model cost no allocation.
#include <cstddef>
#include <utility>
#include <vector>

#include "pddl/model.h"

namespace quorvel {

// The lists reachability reads: per action its preconditions and added facts, per fact
// the actions that need it (ascending), and the numbers of facts and actions.
struct ReachLists {
  const CodeLists& precond;
  const CodeLists& precondOf;
  const CodeLists& ins;
  int facts = 0;
  int actions = 0;
};

class RelaxedReach {
 public:
  RelaxedReach(const GroundModel& g, std::vector<int> startFacts)
      : RelaxedReach(ReachLists{g.precond, g.precondOf, g.ins, g.factCount(), g.actionCount()},
                     std::move(startFacts)) {}
  RelaxedReach(const ReachLists& lists, std::vector<int> startFacts);

  void run(const std::vector<int>& keptOut = {}, int extra = 0, CodeLists::Range leftOut = {});
  bool reached(int action) const { return actionStamp_[static_cast<std::size_t>(action)] == stamp_; }
  bool factReached(int f) const { return factStamp_[static_cast<std::size_t>(f)] == stamp_; }

 private:
  void reachFact(int f);
  void reachAction(int a);

  ReachLists g_;
  std::vector<int> start_;
  std::vector<int> distinctPreconditions_, waiting_, factStamp_, actionStamp_, keptOut_, leftOut_, queue_;
  int stamp_ = 0;
};

}  // namespace quorvel
