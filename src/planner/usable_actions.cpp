#include "planner/usable_actions.h"

#include <vector>

namespace quorvel {

bool achievable(const GroundModel& g, int fact, const BitSet& usable) {
  for (int b : g.insOf[fact]) {
    if (!usable.test(b)) continue;
    bool allSupported = true;
    for (int p : g.precond[b]) {
      bool supported = false;
      for (int c : g.insOf[p])
        if (usable.test(c)) {
          supported = true;
          break;
        }
      if (!supported) {
        allSupported = false;
        break;
      }
    }
    if (allSupported) return true;
  }
  return false;
}

BitSet groundingUsableMask(const GroundModel& g, int fact) {
  BitSet mask(g.actionCount(), true);
  for (int a : g.delOf[fact]) mask.reset(a);
  return mask;
}

namespace {

// Scratch space for refining many facts in a row, sized once per ground model.
class Refiner {
 public:
  explicit Refiner(const GroundModel& g)
      : g_(g),
        factStamp_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        deleters_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        lastDeleter_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        supportStamp_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        supportValue_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        base_(g.actionCount()),
        usable_(g.actionCount()) {}

  // Writes the refined mask of f into out.
  void refineInto(int f, BitSet& out);
  const std::vector<int>& falseSet(int f) {
    ++stamp_;
    buildFalseSet(f);
    return falseSet_;
  }

 private:
  void buildFalseSet(int f);
  void applyFalseSet();
  bool supported(int p);
  bool passes(int x);

  const GroundModel& g_;
  int stamp_ = 0;
  std::vector<int> factStamp_, deleters_, lastDeleter_;
  int round_ = 0;
  std::vector<int> supportStamp_;
  std::vector<char> supportValue_;
  std::vector<int> falseSet_, kept_;
  BitSet base_, usable_;
};

// The facts that every action of insOf(f) deletes, in the order of the delete list of
// the last of those actions, each once.
void Refiner::buildFalseSet(int f) {
  falseSet_.clear();
  auto achievers = g_.insOf[f];
  if (achievers.empty()) return;
  int distinct = 0, previous = 0;
  for (int a : achievers) {
    if (a == previous) continue;  // an action that inserts f twice counts once
    previous = a;
    ++distinct;
    for (int x : g_.del[a]) {
      auto ux = static_cast<std::size_t>(x);
      if (factStamp_[ux] != stamp_) {
        factStamp_[ux] = stamp_;
        deleters_[ux] = 0;
        lastDeleter_[ux] = 0;
      }
      if (lastDeleter_[ux] == a) continue;
      lastDeleter_[ux] = a;
      ++deleters_[ux];
    }
  }
  for (int x : g_.del[achievers[achievers.size() - 1]]) {
    auto ux = static_cast<std::size_t>(x);
    if (deleters_[ux] != distinct) continue;
    deleters_[ux] = -1;  // taken
    falseSet_.push_back(x);
  }
}

void Refiner::applyFalseSet() {
  usable_ = base_;
  for (int x : falseSet_)
    for (int a : g_.precondOf[x]) usable_.reset(a);
  ++round_;
}

bool Refiner::supported(int p) {
  auto up = static_cast<std::size_t>(p);
  if (supportStamp_[up] != round_) {
    supportStamp_[up] = round_;
    char value = 0;
    for (int c : g_.insOf[p])
      if (usable_.test(c)) {
        value = 1;
        break;
      }
    supportValue_[up] = value;
  }
  return supportValue_[up] != 0;
}

// T(x, U) with the support of each precondition computed once per mask.
bool Refiner::passes(int x) {
  for (int b : g_.insOf[x]) {
    if (!usable_.test(b)) continue;
    bool allSupported = true;
    for (int p : g_.precond[b])
      if (!supported(p)) {
        allSupported = false;
        break;
      }
    if (allSupported) return true;
  }
  return false;
}

void Refiner::refineInto(int f, BitSet& out) {
  ++stamp_;
  buildFalseSet(f);
  if (falseSet_.empty()) {  // the grounding mask, written in place
    if (out.size() != g_.actionCount())
      out.resize(g_.actionCount(), true);
    else
      out.setAll();
    for (int a : g_.delOf[f]) out.reset(a);
    return;
  }
  base_.setAll();
  for (int a : g_.delOf[f]) base_.reset(a);
  applyFalseSet();
  while (!falseSet_.empty()) {
    kept_.clear();
    for (int x : falseSet_)
      if (!passes(x)) kept_.push_back(x);
    if (kept_.size() == falseSet_.size()) break;
    falseSet_.swap(kept_);
    applyFalseSet();
  }
  out = usable_;
}

void ensureMasks(GroundModel& g) {
  if (g.usableMask.size() != static_cast<std::size_t>(g.factCount()) + 1)
    g.usableMask.resize(static_cast<std::size_t>(g.factCount()) + 1);
}

}  // namespace

FalseSet falseSetOf(const GroundModel& g, int fact) {
  FalseSet fs;
  fs.mask.resize(g.factCount());
  if (fact < 1 || fact > g.factCount()) return fs;
  Refiner refiner(g);
  fs.codes = refiner.falseSet(fact);
  for (int x : fs.codes) fs.mask.set(x);
  return fs;
}

void refineUsableMask(GroundModel& g, int fact) {
  if (fact < 1 || fact > g.factCount()) return;
  ensureMasks(g);
  Refiner refiner(g);
  refiner.refineInto(fact, g.usableMask[static_cast<std::size_t>(fact)]);
}

void refineAllUsableMasks(GroundModel& g) {
  ensureMasks(g);
  Refiner refiner(g);
  for (int f = 1; f <= g.factCount(); ++f) refiner.refineInto(f, g.usableMask[static_cast<std::size_t>(f)]);
}

}  // namespace quorvel
