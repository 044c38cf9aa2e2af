#pragma once
// Hand-made groundings for the case-base tests, with the domain tables that name
// resolution needs (predicate schemas with their fact ranges, action schemas).
//
// blocks(): two blocks a and b, codes as the ground builder makes them:
//   facts   1 on(a,b)  2 on(b,a)  3 ontable(a)  4 ontable(b)  5 clear(a)  6 clear(b)
//           7 holding(a)  8 holding(b)  9 handempty
//   actions 1 pick-up(a)  2 pick-up(b)  3 put-down(a)  4 put-down(b)
//           5 stack(a,b)  6 stack(b,a)  7 unstack(a,b)  8 unstack(b,a)
// chain(): facts p0..p5 and actions a1..a5, a_k turning p(k-1) into p(k).
#include <optional>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "casebase/competence.h"
#include "pddl/model.h"
#include "planner/ground_builder.h"
#include "support/test_ports.h"

namespace quorvel::testing {

struct CaseBaseFixture {
  GroundBuilder b;
  GroundModel g;
  DomainModel d;
  TestPorts tp;
  // The ports over tp, made afresh so that a copied fixture never refers to another's.
  Ports& ports() {
    ports_.emplace(tp.ports());
    return *ports_;
  }

  // The domain tables: one predicate schema a leading name, in order of first fact.
  void make(const std::vector<std::string>& actionSchemas) {
    g = b.build();
    d = DomainModel{};
    d.name = "TEST";
    for (int f = 1; f <= g.factCount(); ++f) {
      const std::string& text = g.factText[static_cast<std::size_t>(f)];
      const std::string name = text.substr(0, text.find('('));
      if (d.predicates.empty() || d.predicates.back().name != name) {
        d.predicates.push_back(Predicate{name, {}, {}});
        g.factRange.push_back(FactRange{f, f});
      }
      g.factRange.back().last = f;
    }
    for (const auto& a : actionSchemas) d.actions.push_back(ActionSchema{Predicate{a, {}, {}}, {}, {}, {}});
  }

  int fact(const std::string& name) const { return b.code(name); }
  int action(const std::string& name) const {
    for (int a = 1; a <= g.actionCount(); ++a)
      if (g.actionText[static_cast<std::size_t>(a)] == name) return a;
    return 0;
  }
  std::vector<int> facts(const std::vector<std::string>& names) const {
    std::vector<int> out;
    for (const auto& n : names) out.push_back(fact(n));
    return out;
  }
  TPlanList plan(const std::vector<std::string>& names) const {
    std::vector<int> acts;
    for (const auto& n : names) acts.push_back(action(n));
    return TPlanList::of(acts);
  }
  Goal goal(const std::vector<std::string>& names) const { return goalFromCodes(g, facts(names)); }
  State state(const std::vector<std::string>& names) const { return b.state(g, names); }

  // A case made from a plan, with its deleted facts, as a file would give it back.
  Case caseOf(const std::vector<std::string>& planNames) const {
    Case c = MakeCaseFromPlan(g, plan(planNames));
    ComputeDeletedFacts(g, c);
    return c;
  }
  // Appends a case with its problem and returns its number.
  int add(CaseBase& cb, const std::vector<std::string>& planNames, const std::vector<std::string>& d0,
          const std::vector<std::string>& goalNames) const {
    const int n = cb.append(caseOf(planNames));
    cb.ResetCaseCompetence(n, state(d0), goal(goalNames));
    return n;
  }

 private:
  std::optional<Ports> ports_;
};

inline CaseBaseFixture blocks() {
  CaseBaseFixture f;
  f.b = blocksWorld({"a", "b"});
  f.make({"PICK-UP", "PUT-DOWN", "STACK", "UNSTACK"});
  f.d.name = "BLOCKS";
  return f;
}

inline CaseBaseFixture chain() {
  CaseBaseFixture f;
  for (int k = 1; k <= 5; ++k) {
    const std::string from = "p" + std::to_string(k - 1), to = "p" + std::to_string(k);
    f.b.action({"a" + std::to_string(k), {from}, {from}, {to}});
  }
  f.make({"A1", "A2", "A3", "A4", "A5"});
  return f;
}

// A case base of n cases without problems whose ADG values are given row by row
// (values[i-1][j-1] = entry (i, j)), with the competence model for limit L.
inline void setMatrix(CaseBase& cb, const std::vector<std::vector<int>>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t j = 0; j < values[i].size(); ++j)
      cb.ADGMatrix.set(static_cast<int>(i + 1), static_cast<int>(j + 1), values[i][j]);
}

}  // namespace quorvel::testing
