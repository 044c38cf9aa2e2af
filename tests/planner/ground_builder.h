/*
 * Builds small ground models by hand for the planner tests. GroundBuilder gives each fact and
 * action a 1-based code in the order it first appears. build() turns the stored names into a
 * GroundModel, flattening each per-action and per-fact row of codes with fill. state() and goal()
 * translate names through the same codes, so use them with a model that build() made from this
 * builder. blocksWorld fills a builder with the blocks-world grounding, and PlannerFixture holds a
 * builder, its model and a Planner that exists only once make() has run.
 */
#pragma once
// Ground models made by hand for the planner's tests: facts by name, actions by the
// names of their precondition, delete and insert facts. The cross-reference lists
// are mirror images, in ascending action code, as grounding makes them, and every
// fact has the usable-actions mask grounding implies (all actions but its deleters).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pddl/model.h"
#include "planner/planner.h"
#include "planner/state.h"
#include "support/test_ports.h"

namespace quorvel::testing {

struct ActionSpec {
  std::string name;
  std::vector<std::string> pre, del, ins;
};

class GroundBuilder {
 public:
  // Adds a fact and returns its code; a name added twice keeps its first code.
  int fact(const std::string& name) {
    auto it = codes_.find(name);
    if (it != codes_.end()) return it->second;
    facts_.push_back(name);
    // The new code is the new size of facts_, so the first fact gets 1 and code 0 is never handed
    // out; this matches row 0, which build() leaves empty.
    return codes_[name] = static_cast<int>(facts_.size());
  }
  int action(const ActionSpec& def) {
    // Every fact an action names is registered before the action is stored, so actions can
    // introduce facts: on an empty builder, an action with pre s and ins g gives s code 1 and g
    // code 2.
    for (const auto* list : {&def.pre, &def.del, &def.ins})
      for (const auto& f : *list) fact(f);
    actions_.push_back(def);
    // Action codes also start at 1 and follow call order; a name given twice becomes two actions.
    return static_cast<int>(actions_.size());
  }
  int code(const std::string& name) const {
    auto it = codes_.find(name);
    // state() and goal() resolve names through here, so a misspelt fact name in a test throws
    // instead of being skipped.
    if (it == codes_.end()) throw std::runtime_error("no fact " + name);
    return it->second;
  }

  GroundModel build() const {
    GroundModel g;
    for (const auto& f : facts_) g.factText.push_back(f);
    for (const auto& a : actions_) g.actionText.push_back(a.name);
    const int n = static_cast<int>(facts_.size());
    const int m = static_cast<int>(actions_.size());
    // Rows are sized one past the count so that a row's index equals its code; row 0 is left
    // empty.
    std::vector<std::vector<int>> pre(m + 1), del(m + 1), ins(m + 1);
    std::vector<std::vector<int>> preOf(n + 1), delOf(n + 1), insOf(n + 1);
    // The outer loop runs over actions in increasing code, so each fact's row of actions comes out
    // sorted without a separate sort.
    for (int a = 1; a <= m; ++a) {
      const auto& def = actions_[static_cast<std::size_t>(a - 1)];
      for (const auto& f : def.pre) pre[a].push_back(code(f)), preOf[code(f)].push_back(a);
      for (const auto& f : def.del) del[a].push_back(code(f)), delOf[code(f)].push_back(a);
      for (const auto& f : def.ins) ins[a].push_back(code(f)), insOf[code(f)].push_back(a);
    }
    fill(g.precond, pre);
    fill(g.del, del);
    fill(g.ins, ins);
    fill(g.precondOf, preOf);
    fill(g.delOf, delOf);
    fill(g.insOf, insOf);
    return g;
  }

  State state(const GroundModel& g, const std::vector<std::string>& names) const {
    State s = emptyState(g);
    for (const auto& n : names) setFact(s, code(n));
    return s;
  }
  Goal goal(const GroundModel& g, const std::vector<std::string>& names) const {
    std::vector<int> c;
    for (const auto& n : names) c.push_back(code(n));
    return goalFromCodes(g, c);
  }

 private:
  // Appends each row's codes to items and, after each row, pushes the running size of items onto
  // offsets: rows {}, {3}, {1,2} give items {3,1,2} and push 0, 1 and 3.
  static void fill(CodeLists& lists, const std::vector<std::vector<int>>& rows) {
    lists.clear();
    for (const auto& row : rows) {
      lists.items.insert(lists.items.end(), row.begin(), row.end());
      lists.offsets.push_back(static_cast<int>(lists.items.size()));
    }
  }
  std::vector<std::string> facts_;
  // Maps a fact name to its code; that name sits at facts_[code - 1].
  std::map<std::string, int> codes_;
  std::vector<ActionSpec> actions_;
};

// Blocks world over the given blocks, facts and actions named as grounding names them.
inline GroundBuilder blocksWorld(const std::vector<std::string>& blocks) {
  GroundBuilder b;
  // Facts are added in this order, so with three blocks the six on facts take codes 1 to 6, then
  // ontable 7 to 9, clear 10 to 12, holding 13 to 15, and handempty 16.
  for (const auto& x : blocks)
    for (const auto& y : blocks)
      if (x != y) b.fact("on(" + x + "," + y + ")");
  for (const auto& x : blocks) b.fact("ontable(" + x + ")");
  for (const auto& x : blocks) b.fact("clear(" + x + ")");
  for (const auto& x : blocks) b.fact("holding(" + x + ")");
  b.fact("handempty");
  // Action codes come in blocks of pick-up, put-down, stack, then unstack; with three blocks these
  // are 1 to 3, 4 to 6, 7 to 12 and 13 to 18. Each action deletes exactly its preconditions.
  for (const auto& x : blocks)
    b.action({"pick-up(" + x + ")",
              {"clear(" + x + ")", "ontable(" + x + ")", "handempty"},
              {"clear(" + x + ")", "ontable(" + x + ")", "handempty"},
              {"holding(" + x + ")"}});
  for (const auto& x : blocks)
    b.action({"put-down(" + x + ")",
              {"holding(" + x + ")"},
              {"holding(" + x + ")"},
              {"clear(" + x + ")", "handempty", "ontable(" + x + ")"}});
  for (const auto& x : blocks)
    for (const auto& y : blocks)
      if (x != y)
        b.action({"stack(" + x + "," + y + ")",
                  {"holding(" + x + ")", "clear(" + y + ")"},
                  {"holding(" + x + ")", "clear(" + y + ")"},
                  {"clear(" + x + ")", "handempty", "on(" + x + "," + y + ")"}});
  for (const auto& x : blocks)
    for (const auto& y : blocks)
      if (x != y)
        b.action({"unstack(" + x + "," + y + ")",
                  {"on(" + x + "," + y + ")", "clear(" + x + ")", "handempty"},
                  {"on(" + x + "," + y + ")", "clear(" + x + ")", "handempty"},
                  {"holding(" + x + ")", "clear(" + y + ")"}});
  return b;
}

// A hand-made grounding with a planner over it: add facts and actions to b, then make().
struct PlannerFixture {
  GroundBuilder b;
  GroundModel g;
  DomainModel d;
  TestPorts tp;
  std::unique_ptr<Planner> p;
  // Call make() only after every fact and action is in b; st, gl and act read g, so they need
  // make() first, and adding to b later needs another make().
  void make() {
    g = b.build();
    p = std::make_unique<Planner>(d, g, tp.ports());
  }
  State st(std::vector<std::string> f) { return b.state(g, f); }
  Goal gl(std::vector<std::string> f) { return b.goal(g, f); }
  // Returns 0 when no action text matches, which is not a code build() assigns.
  int act(const std::string& name) const {
    for (int a = 1; a <= g.actionCount(); ++a)
      if (g.actionText[static_cast<std::size_t>(a)] == name) return a;
    return 0;
  }
  std::vector<int> acts(std::vector<std::string> names) const {
    std::vector<int> out;
    for (const auto& n : names) out.push_back(act(n));
    return out;
  }
};

}  // namespace quorvel::testing
