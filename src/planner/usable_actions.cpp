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

void setUsableMask(GroundModel& g, int fact, const BitSet& usable) {
  if (fact < 1 || fact > g.factCount()) return;
  if (usable == groundingUsableMask(g, fact)) {
    g.usableMasks.drop(fact);
    return;
  }
  std::vector<int> unusable;
  for (int a = 1; a <= g.actionCount(); ++a)
    if (!usable.test(a)) unusable.push_back(a);
  g.usableMasks.storeExplicit(fact, std::move(unusable));
}

// Scratch space for refining many facts in a row, sized once per ground model.
class MaskRefiner {
 public:
  explicit MaskRefiner(const GroundModel& g)
      : g_(g),
        factStamp_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        deleters_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        lastDeleter_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        supportStamp_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        supportValue_(static_cast<std::size_t>(g.factCount()) + 1, 0),
        usable_(g.actionCount(), true) {}

  // Refines the mask of f. False when it is the grounding mask; otherwise true, and
  // falseFacts() gives the facts whose actions it leaves out.
  bool refine(int f);
  const std::vector<int>& falseFacts() const { return falseSet_; }
  const std::vector<int>& falseSet(int f) {
    ++stamp_;
    buildFalseSet(f);
    return falseSet_;
  }

 private:
  void buildFalseSet(int f);
  void clearFor(int f);
  void restoreFalseSet();
  bool supported(int p);
  bool passes(int x);

  const GroundModel& g_;
  int stamp_ = 0;
  std::vector<int> factStamp_, deleters_, lastDeleter_;
  int round_ = 0;
  std::vector<int> supportStamp_;
  std::vector<char> supportValue_;
  std::vector<int> falseSet_, kept_;
  BitSet usable_;  // every action, between two facts
};

// The facts that every action of insOf(f) deletes, in the order of the delete list of
// the last of those actions, each once.
void MaskRefiner::buildFalseSet(int f) {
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

// The mask of f for the current false set: the grounding mask less the actions that
// need a fact of the false set.
void MaskRefiner::clearFor(int f) {
  for (int a : g_.delOf[f]) usable_.reset(a);
  for (int x : falseSet_)
    for (int a : g_.precondOf[x]) usable_.reset(a);
  ++round_;
}

// Sets the actions that need a fact of the false set again (those of delOf[f] among
// them too).
void MaskRefiner::restoreFalseSet() {
  for (int x : falseSet_)
    for (int a : g_.precondOf[x]) usable_.set(a);
}

bool MaskRefiner::supported(int p) {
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
bool MaskRefiner::passes(int x) {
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

bool MaskRefiner::refine(int f) {
  ++stamp_;
  buildFalseSet(f);
  if (falseSet_.empty()) return false;  // the grounding mask
  clearFor(f);
  while (!falseSet_.empty()) {
    kept_.clear();
    for (int x : falseSet_)
      if (!passes(x)) kept_.push_back(x);
    if (kept_.size() == falseSet_.size()) break;
    restoreFalseSet();
    falseSet_.swap(kept_);
    clearFor(f);
  }
  // With the actions of delOf[f] set again, an action still cleared is one the false
  // set takes out beyond them. Then usable_ is made whole for the next fact.
  for (int a : g_.delOf[f]) usable_.set(a);
  bool beyondDeleters = false;
  for (std::size_t i = 0; i < falseSet_.size() && !beyondDeleters; ++i)
    for (int a : g_.precondOf[falseSet_[i]])
      if (!usable_.test(a)) {
        beyondDeleters = true;
        break;
      }
  restoreFalseSet();
  return beyondDeleters;
}

FalseSet falseSetOf(const GroundModel& g, int fact) {
  FalseSet fs;
  fs.mask.resize(g.factCount());
  if (fact < 1 || fact > g.factCount()) return fs;
  MaskRefiner refiner(g);
  fs.codes = refiner.falseSet(fact);
  for (int x : fs.codes) fs.mask.set(x);
  return fs;
}

void refineUsableMask(GroundModel& g, int fact) {
  if (fact < 1 || fact > g.factCount()) return;
  MaskRefiner refiner(g);
  if (refiner.refine(fact))
    g.usableMasks.storeRefined(fact, refiner.falseFacts());
  else
    g.usableMasks.drop(fact);
}

void refineAllUsableMasks(GroundModel& g) {
  g.usableMasks.clear();
  MaskRefiner refiner(g);
  for (int f = 1; f <= g.factCount(); ++f)
    if (refiner.refine(f)) g.usableMasks.storeRefined(f, refiner.falseFacts());
}

UsableMaskReader::UsableMaskReader(const GroundModel& g) : g_(g) {}
UsableMaskReader::~UsableMaskReader() = default;

BitSet UsableMaskReader::maskOf(int fact) {
  const GroundModel& g = g_;
  if (fact < 1 || fact > g.factCount()) return BitSet(g.actionCount(), true);
  if (const std::vector<int>* unusable = g.usableMasks.explicitUnusable(fact)) {
    BitSet mask(g.actionCount(), true);
    for (int a : *unusable)
      if (a >= 1 && a <= mask.size()) mask.reset(a);
    return mask;
  }
  const std::vector<int>* falseFacts = g.usableMasks.refinedFalseFacts(fact);
  if (!falseFacts && g.usableMasks.refinedWhenRead(fact)) {
    if (!refiner_) refiner_ = std::make_unique<MaskRefiner>(g);
    if (refiner_->refine(fact)) falseFacts = &refiner_->falseFacts();
  }
  BitSet mask = groundingUsableMask(g, fact);
  if (falseFacts)
    for (int x : *falseFacts)
      if (x >= 1 && x <= g.factCount())
        for (int a : g.precondOf[x]) mask.reset(a);
  return mask;
}

std::vector<int> UsableMaskReader::falseSetOf(int fact) {
  if (fact < 1 || fact > g_.factCount()) return {};
  if (!refiner_) refiner_ = std::make_unique<MaskRefiner>(g_);
  return refiner_->falseSet(fact);
}

BitSet usableMaskOf(const GroundModel& g, int fact) { return UsableMaskReader(g).maskOf(fact); }

}  // namespace quorvel
