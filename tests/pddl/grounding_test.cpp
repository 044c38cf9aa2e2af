/*
 * Exercises grounding, which turns a domain model's predicates and action schemas into numbered
 * facts and actions. Codes start at 1, and slot 0 of every text table is an empty entry. Each
 * action gets precondition, delete and insert lists, and each fact gets the mirror lists of the
 * actions that name it. The tests cover object propagation to supertypes, facts made on demand by
 * constant literals, and how repeated arguments are handled with and without the equal-arguments
 * option. They also cover capacity errors, the text lookups, and reachable grounding checked
 * against whole grounding followed by keepReachableActions.
 */
#include "pddl/grounding.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "planner/usable_actions.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::RecordingMessages;

// Parameter names are generated as V1, V2 and so on, one per type code, so paramNames and
// paramTypes always have the same length; the type codes are 1-based positions in the domain's
// types list, as pred("at", {2}) naming the second type shows below.
Predicate pred(const std::string& name, std::vector<int> types) {
  Predicate p;
  p.name = name;
  for (std::size_t i = 0; i < types.size(); ++i) p.paramNames.push_back("V" + std::to_string(i + 1));
  p.paramTypes = std::move(types);
  return p;
}

// Arguments are 1-based positions among the enclosing action's parameters, so lit("on", {1, 2}) in
// STACK means on(first, second); a code from kFirstConstantCode upward names an entry of the
// domain's constants instead.
Literal lit(const std::string& name, std::vector<int> args) { return Literal{name, std::move(args)}; }

// The head reuses pred, so the action's parameters are typed exactly like a predicate's; the
// grounded text comes out lower case, as PICK-UP becomes pick-up(a).
ActionSchema action(const std::string& name, std::vector<int> types, std::vector<Literal> pre,
                    std::vector<Literal> del, std::vector<Literal> ins) {
  ActionSchema a;
  a.head = pred(name, std::move(types));
  a.precond = std::move(pre);
  a.del = std::move(del);
  a.ins = std::move(ins);
  return a;
}

// Copies one list of a CodeLists into a vector so that whole lists can be compared with EXPECT_EQ.
std::vector<int> list(const CodeLists& l, int i) { return {l.begin(i), l.end(i)}; }

// Untyped blocks world over a, b, c; on, clear, ontable, handempty declared first.
DomainModel blocks() {
  DomainModel d;
  d.name = "BLOCKS";
  // The empty subtype string and the unset typed flag leave the three objects as they are; every
  // parameter type 1 refers to this one type.
  d.types = {DomainType{"OBJECTS", "", {"a", "b", "c"}}};
  // Declaration order fixes the fact codes: on takes 1..6, clear 7..9, ontable 10..12, handempty
  // 13 and holding 14..16.
  d.predicates = {pred("on", {1, 1}), pred("clear", {1}), pred("ontable", {1}), pred("handempty", {}),
                  pred("holding", {1})};
  // Schema order fixes the action codes: pick-up 1..3, put-down 4..6, stack 7..12 and unstack
  // 13..18.
  d.actions = {
      action("PICK-UP", {1}, {lit("clear", {1}), lit("ontable", {1}), lit("handempty", {})},
             {lit("ontable", {1}), lit("clear", {1}), lit("handempty", {})}, {lit("holding", {1})}),
      action("PUT-DOWN", {1}, {lit("holding", {1})}, {lit("holding", {1})},
             {lit("clear", {1}), lit("handempty", {}), lit("ontable", {1})}),
      action("STACK", {1, 1}, {lit("holding", {1}), lit("clear", {2})},
             {lit("holding", {1}), lit("clear", {2})},
             {lit("clear", {1}), lit("handempty", {}), lit("on", {1, 2})}),
      action("UNSTACK", {1, 1}, {lit("on", {1, 2}), lit("clear", {1}), lit("handempty", {})},
             {lit("on", {1, 2}), lit("clear", {1}), lit("handempty", {})},
             {lit("holding", {1}), lit("clear", {2})}),
  };
  return d;
}

TEST(Grounding, BlocksWorldCodesListsAndMasks) {
  DomainModel d = blocks();
  GroundModel g;
  RecordingMessages m;
  GroundingResult r = instantiateActions(d, g, m);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(m.shown.empty());

  // The first argument varies slowest, and repeats such as on(a,a) get no code by default, which
  // is why on has 6 facts and not 9.
  std::vector<std::string> facts = {"",           "on(a,b)",    "on(a,c)",    "on(b,a)",   "on(b,c)",
                                    "on(c,a)",    "on(c,b)",    "clear(a)",   "clear(b)",  "clear(c)",
                                    "ontable(a)", "ontable(b)", "ontable(c)", "handempty", "holding(a)",
                                    "holding(b)", "holding(c)"};
  EXPECT_EQ(g.factText, facts);
  // There is one range per predicate, holding the first and last code it owns; handempty's range
  // is the single code 13.
  ASSERT_EQ(g.factRange.size(), 5u);
  EXPECT_EQ(g.factRange[0].first, 1);
  EXPECT_EQ(g.factRange[0].last, 6);
  EXPECT_EQ(g.factRange[1].first, 7);
  EXPECT_EQ(g.factRange[1].last, 9);
  EXPECT_EQ(g.factRange[2].first, 10);
  EXPECT_EQ(g.factRange[2].last, 12);
  EXPECT_EQ(g.factRange[3].first, 13);
  EXPECT_EQ(g.factRange[3].last, 13);
  // Every tried combination is counted, including the three rejected repeats of on, so the count
  // is 19 while only 16 facts exist.
  EXPECT_EQ(g.candidateFacts, 9 + 3 + 3 + 1 + 3);

  // pick-up 3, put-down 3, stack 6, unstack 6; 3 + 3 + 9 + 9 tried.
  ASSERT_EQ(g.actionCount(), 18);
  // Stack and unstack each try 3 x 3 = 9 pairs and keep 6, so 24 candidates give 18 actions.
  EXPECT_EQ(g.candidateActions, 24);
  EXPECT_EQ(g.actionText[1], "pick-up(a)");
  EXPECT_EQ(g.actionText[7], "stack(a,b)");
  EXPECT_EQ(g.actionText[12], "stack(c,b)");
  EXPECT_EQ(g.actionText[13], "unstack(a,b)");
  EXPECT_EQ(g.actionText[18], "unstack(c,b)");

  // unstack(a,b): on(a,b) clear(a) handempty / same deleted / holding(a) clear(b).
  EXPECT_EQ(list(g.precond, 13), (std::vector<int>{1, 7, 13}));
  EXPECT_EQ(list(g.del, 13), (std::vector<int>{1, 7, 13}));
  EXPECT_EQ(list(g.ins, 13), (std::vector<int>{14, 8}));
  // Slot 0 exists in every CodeLists but stays empty, because no action has code 0.
  EXPECT_EQ(g.precond.size(0), 0);

  // handempty: needed by the pick-ups and unstacks, given back by put-down and stack.
  EXPECT_EQ(list(g.precondOf, 13), (std::vector<int>{1, 2, 3, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(list(g.delOf, 13), (std::vector<int>{1, 2, 3, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(list(g.insOf, 13), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // clear(b): needed by pick-up(b), stack(a,b), stack(c,b), unstack(b,a), unstack(b,c);
  // given by put-down(b), stack(b,a), stack(b,c), unstack(a,b), unstack(c,b).
  EXPECT_EQ(list(g.precondOf, 8), (std::vector<int>{2, 7, 12, 15, 16}));
  EXPECT_EQ(list(g.insOf, 8), (std::vector<int>{5, 9, 10, 13, 18}));

  // Grounding stores no usable-actions mask: handempty's is every action but its deleters.
  EXPECT_EQ(g.usableMasks.storedCount(), 0);
  BitSet expected(18, true);
  for (int a : {1, 2, 3, 13, 14, 15, 16, 17, 18}) expected.reset(a);
  EXPECT_EQ(usableMaskOf(g, 13), expected);
}

// Rebuilds each fact's back list by scanning every action's list in code order and checks that it
// equals the stored one, for all three list kinds.
TEST(Grounding, ListsAreMirrorImages) {
  DomainModel d = blocks();
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  const CodeLists* own[3] = {&g.precond, &g.del, &g.ins};
  const CodeLists* back[3] = {&g.precondOf, &g.delOf, &g.insOf};
  for (int k = 0; k < 3; ++k) {
    // Both counts include the unused slot 0, so there are actionCount + 1 action lists and
    // factCount + 1 fact lists.
    ASSERT_EQ(own[k]->listCount(), g.actionCount() + 1);
    ASSERT_EQ(back[k]->listCount(), g.factCount() + 1);
    for (int f = 1; f <= g.factCount(); ++f) {
      std::vector<int> users;
      for (int a = 1; a <= g.actionCount(); ++a)
        for (int x : (*own[k])[a])
          if (x == f) users.push_back(a);
      EXPECT_EQ(list(*back[k], f), users) << "list " << k << " fact " << f;
    }
  }
}

// Subtype names sit between semicolons, and a supertype appends the objects of the listed types in
// listing order, after its own declared objects.
TEST(Grounding, PropagationGivesSupertypesTheirOwnObjectsThenTheLeaves) {
  DomainModel d;
  d.typed = true;
  // truck airplane - vehicle  package vehicle - physobj; v1 declared as a vehicle.
  d.types = {DomainType{"VEHICLE", ";TRUCK;AIRPLANE;", {"v1"}},
             DomainType{"PHYSOBJ", ";PACKAGE;TRUCK;AIRPLANE;GHOST;", {"x"}},
             DomainType{"TRUCK", "", {"t1", "t2"}}, DomainType{"AIRPLANE", "", {"p1"}},
             DomainType{"PACKAGE", "", {"k1"}}};
  RecordingMessages m;
  propagateObjects(d, m);
  EXPECT_EQ(d.types[0].objects, (std::vector<std::string>{"v1", "t1", "t2", "p1"}));
  // v1 was declared with an intermediate type: it does not reach PHYSOBJ.
  EXPECT_EQ(d.types[1].objects, (std::vector<std::string>{"x", "k1", "t1", "t2", "p1"}));
  // A leaf type keeps only its own objects.
  EXPECT_EQ(d.types[2].objects, (std::vector<std::string>{"t1", "t2"}));
  // An unknown subtype name yields one message and seven beeps, and propagation goes on with the
  // remaining names.
  EXPECT_EQ(m.shown, (std::vector<std::string>{"SYSTEM ERROR ! There is no type GHOST"}));
  EXPECT_EQ(m.beeps, 7);

  // A predicate over the supertype ranges over that list in order.
  d.predicates = {pred("at", {2})};
  GroundModel g;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  // The predicate's only parameter has type 2, PHYSOBJ, so its facts follow the propagated list x,
  // k1, t1, t2, p1.
  EXPECT_EQ(g.factText, (std::vector<std::string>{"", "at(x)", "at(k1)", "at(t1)", "at(t2)", "at(p1)"}));
}

// blocks() never sets typed, so even a subtype string that names the type itself adds no objects.
TEST(Grounding, UntypedDomainIsNotPropagated) {
  DomainModel d = blocks();
  d.types[0].subtypes = ";OBJECTS;";
  RecordingMessages m;
  propagateObjects(d, m);
  EXPECT_EQ(d.types[0].objects.size(), 3u);
}

// at over OBJECTS x OBJECTS gives at(a,b) and at(b,a); "home" is a constant, not an object, so
// at(x,home) exists only once a literal names it.
TEST(Grounding, ConstantLiteralsCreateFactsOnDemand) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "b"}}};
  d.constants = {"home"};
  d.predicates = {pred("at", {1, 1}), pred("free", {1})};
  d.actions = {action("LEAVE", {1}, {lit("at", {1, kFirstConstantCode})},
                      {lit("at", {1, kFirstConstantCode})}, {lit("free", {1})}),
               action("RETURN", {1}, {lit("free", {1})}, {}, {lit("at", {1, kFirstConstantCode})})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_TRUE(m.shown.empty());
  // at(a,b) at(b,a) free(a) free(b), then the on-demand facts in the order met.
  EXPECT_EQ(g.factText, (std::vector<std::string>{"", "at(a,b)", "at(b,a)", "free(a)", "free(b)",
                                                  "at(a,home)", "at(b,home)"}));
  // The on-demand facts come after every schema fact and are outside at's range, which still ends
  // at code 2.
  EXPECT_EQ(g.factRange[0].last, 2);
  EXPECT_EQ(list(g.precond, 1), (std::vector<int>{5}));
  EXPECT_EQ(list(g.del, 1), (std::vector<int>{5}));
  // return(a) is action 3, after leave(a) = 1 and leave(b) = 2, and it reuses code 5 rather than
  // adding a new fact.
  EXPECT_EQ(list(g.ins, 3), (std::vector<int>{5}));  // return(a) finds the fact leave(a) created
  EXPECT_EQ(list(g.ins, 4), (std::vector<int>{6}));
  // The 4 is at's 2 x 2 combinations, the first 2 is free, and the last 2 is at(a,home) and
  // at(b,home).
  EXPECT_EQ(g.candidateFacts, 4 + 2 + 2);  // on-demand facts are counted once, when created

  // Only the whole-table lookup finds them.
  EXPECT_EQ(factCodeWhole(g, "at(b,home)", true, m), 6);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(factCodeBySchema(d, g, "at(b,home)", true, m), 0);
  EXPECT_EQ(m.shown, (std::vector<std::string>{"SYSTEM ERROR ! predicate at(b,home)is not in Allpred!"}));
  EXPECT_EQ(factCodeBySchema(d, g, "at(b,a)", true, m), 2);
}

// Here "home" is both an object and a constant, so at(a,home) is already a schema fact and the
// literal finds its code.
TEST(Grounding, ConstantLiteralWithEqualArgumentsIsLeftOut) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "home"}}};
  d.constants = {"home"};
  d.predicates = {pred("at", {1, 1})};
  d.actions = {action("GO", {1}, {lit("at", {1, kFirstConstantCode})}, {}, {})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.factCount(), 2);  // at(a,home) at(home,a)
  EXPECT_EQ(list(g.precond, 1), (std::vector<int>{1}));
  // go(home) would need at(home,home), a repeat with no code; the literal is dropped quietly and
  // the action is still kept.
  EXPECT_TRUE(list(g.precond, 2).empty());  // go(home): at(home,home) has no code
  EXPECT_EQ(g.candidateFacts, 4 + 1);
  EXPECT_TRUE(m.shown.empty());
}

// Type B has no objects, so no combination exists for p, and ACT is never tried; only q's two
// facts and ONE's two actions are counted.
TEST(Grounding, TypeWithoutObjectsInALaterPositionYieldsNothing) {
  DomainModel d;
  d.typed = true;
  d.types = {DomainType{"A", "", {"a1", "a2"}}, DomainType{"B", "", {}}};
  d.predicates = {pred("p", {1, 2}), pred("q", {1})};
  d.actions = {action("ACT", {1, 2}, {lit("q", {1})}, {}, {}), action("ONE", {1}, {lit("q", {1})}, {}, {})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.factText, (std::vector<std::string>{"", "q(a1)", "q(a2)"}));
  // An empty range has first greater than last.
  EXPECT_GT(g.factRange[0].first, g.factRange[0].last);
  EXPECT_EQ(g.actionText, (std::vector<std::string>{"", "one(a1)", "one(a2)"}));
  EXPECT_EQ(g.candidateFacts, 2);
  EXPECT_EQ(g.candidateActions, 2);
}

// Under the default, a combination is skipped when any two of its parameters take the same object,
// for predicates and actions alike.
TEST(Grounding, SameObjectNeverFillsTwoParameters) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "b", "c"}}};
  d.predicates = {pred("r", {1, 1, 1})};
  d.actions = {action("MOVE", {1, 1, 1}, {lit("r", {1, 2, 3})}, {}, {lit("r", {3, 2, 1})})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.factText, (std::vector<std::string>{"", "r(a,b,c)", "r(a,c,b)", "r(b,a,c)", "r(b,c,a)",
                                                  "r(c,a,b)", "r(c,b,a)"}));
  // All 3 x 3 x 3 = 27 combinations count as tried, though only the 6 permutations get codes.
  EXPECT_EQ(g.candidateFacts, 27);
  EXPECT_EQ(g.actionCount(), 6);
  EXPECT_EQ(g.candidateActions, 27);
  // move(a,c,b) is action 2 in permutation order, and r(3,2,1) becomes r(b,c,a), which is code 4.
  EXPECT_EQ(list(g.ins, 2), (std::vector<int>{4}));  // move(a,c,b) inserts r(b,c,a)
}

// The third position is always the leaf's only object a, so every kept combination must avoid a in
// the first two places. With super {a,b} that is impossible, yet all 2 x 2 x 1 = 4 tries are
// counted.
TEST(Grounding, EveryCombinationTriedIsCountedWhenNoneCanBeDistinct) {
  struct Case {
    std::vector<std::string> super;
    std::vector<std::string> facts;
    int candidates;
  } cases[] = {
      {{"a", "b"}, {""}, 4},  // the leaf's only object is always taken
      {{"a", "b", "c"}, {"", "r(b,c,a)", "r(c,b,a)"}, 9},
      {{"b", "a", "c"}, {"", "r(b,c,a)", "r(c,b,a)"}, 9},
  };
  for (const auto& c : cases) {
    DomainModel d;
    d.typed = true;
    d.types = {DomainType{"SUPER", "", c.super}, DomainType{"LEAF", "", {"a"}}};
    d.predicates = {pred("r", {1, 1, 2})};
    d.actions = {action("MOVE", {1, 1, 2}, {lit("r", {1, 2, 3})}, {}, {})};
    GroundModel g;
    RecordingMessages m;
    ASSERT_TRUE(instantiateActions(d, g, m).ok());
    EXPECT_EQ(g.factText, c.facts);
    EXPECT_EQ(g.candidateFacts, c.candidates);
    EXPECT_EQ(g.actionCount(), static_cast<int>(c.facts.size()) - 1);
    EXPECT_EQ(g.candidateActions, c.candidates);
  }
}

// With equalArguments set, repeated objects are allowed, so every candidate becomes a fact or
// action and the candidate counts equal the table sizes.
TEST(Grounding, WithEqualArgumentsEveryCombinationGetsACode) {
  GroundingOptions standard;
  standard.equalArguments = true;
  DomainModel d = blocks();
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m, standard).ok());
  // The option used is recorded on the ground model.
  EXPECT_TRUE(g.equalArguments);
  // on: 9 facts, on(a,a) first; clear 10..12, ontable 13..15, handempty 16, holding 17..19.
  ASSERT_EQ(g.factCount(), 19);
  EXPECT_EQ(g.factText[1], "on(a,a)");
  EXPECT_EQ(g.factText[2], "on(a,b)");
  EXPECT_EQ(g.factText[9], "on(c,c)");
  EXPECT_EQ(g.factText[16], "handempty");
  EXPECT_EQ(g.candidateFacts, 19);
  // pick-up 3, put-down 3, stack 9 (7..15), unstack 9 (16..24); nothing tried is left out.
  ASSERT_EQ(g.actionCount(), 24);
  EXPECT_EQ(g.candidateActions, 24);
  EXPECT_EQ(g.actionText[7], "stack(a,a)");
  EXPECT_EQ(g.actionText[24], "unstack(c,c)");
  // stack(a,a): holding(a) clear(a) / the same deleted / clear(a) handempty on(a,a).
  EXPECT_EQ(list(g.precond, 7), (std::vector<int>{17, 10}));
  EXPECT_EQ(list(g.del, 7), (std::vector<int>{17, 10}));
  // The inserts keep the schema order clear(1), handempty, on(1,2), which gives 10, 16 and 1 for
  // stack(a,a).
  EXPECT_EQ(list(g.ins, 7), (std::vector<int>{10, 16, 1}));

  // A literal with a constant whose text repeats an object is found like any other.
  DomainModel c;
  c.types = {DomainType{"OBJECTS", "", {"a", "home"}}};
  c.constants = {"home"};
  c.predicates = {pred("at", {1, 1})};
  c.actions = {action("GO", {1}, {lit("at", {1, kFirstConstantCode})}, {}, {})};
  // Grounding into the same GroundModel replaces the blocks tables completely; at(home,home) is
  // now fact 4, so go(home) gets a precondition.
  ASSERT_TRUE(instantiateActions(c, g, m, standard).ok());
  EXPECT_EQ(g.factText,
            (std::vector<std::string>{"", "at(a,a)", "at(a,home)", "at(home,a)", "at(home,home)"}));
  EXPECT_EQ(list(g.precond, 1), (std::vector<int>{2}));
  EXPECT_EQ(list(g.precond, 2), (std::vector<int>{4}));
  EXPECT_TRUE(m.shown.empty());

  // Grounding again without the option leaves the repeats out once more.
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_FALSE(g.equalArguments);
  EXPECT_EQ(g.factCount(), 16);
  EXPECT_EQ(g.actionCount(), 18);
}

// Repeats are judged by object name, so the two a's count as the same object, while a duplicate
// name still yields its own combinations and codes.
TEST(Grounding, ObjectDeclaredTwiceCountsAsARepeat) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "b", "a"}}};
  d.predicates = {pred("p", {1, 1}), pred("u", {1})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  // (a,b) (b,a) (b,a) (a,b): the second a is the same name.
  EXPECT_EQ(g.factText,
            (std::vector<std::string>{"", "p(a,b)", "p(b,a)", "p(b,a)", "p(a,b)", "u(a)", "u(b)", "u(a)"}));
  EXPECT_EQ(g.candidateFacts, 9 + 3);
  // Lookup returns the first code of a repeated text: u(a) is 5, not 7, and p(b,a) is 2, not 3.
  EXPECT_EQ(factCodeWhole(g, "u(a)", false, m), 5);
  EXPECT_EQ(factCodeWhole(g, "p(b,a)", false, m), 2);
}

// NOOP names parameter 1 but has none; it is reported once and grounded as a bare "noop" with an
// empty precondition.
TEST(Grounding, MissingPredicatesAndParameterlessActionsAreReported) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "b"}}};
  d.predicates = {pred("p", {1})};
  d.actions = {action("NOOP", {}, {lit("p", {1})}, {}, {}),
               action("USE", {1}, {lit("ghost", {1}), lit("p", {1})}, {}, {})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.actionText, (std::vector<std::string>{"", "noop", "use(a)", "use(b)"}));
  EXPECT_TRUE(list(g.precond, 1).empty());
  // Each use instance reports the unknown predicate twice, once by name and once by its ground
  // text, and then keeps only p's code.
  EXPECT_EQ(list(g.precond, 2), (std::vector<int>{1}));
  EXPECT_EQ(list(g.precond, 3), (std::vector<int>{2}));
  EXPECT_EQ(m.shown,
            (std::vector<std::string>{"Action without parameters !!", "ERROR ! There is no predicate ghost",
                                      "SYSTEM ERROR ! predicate ghost(a)is not in Allpred!",
                                      "ERROR ! There is no predicate ghost",
                                      "SYSTEM ERROR ! predicate ghost(b)is not in Allpred!"}));
  // Each of the four ERROR lines beeps seven times; the parameterless-action line adds no beeps.
  EXPECT_EQ(m.beeps, 4 * 7);
}

TEST(Grounding, UndeclaredConstantIsNeverRegistered) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "b"}}};
  d.predicates = {pred("at", {1, 1})};
  // No constants are declared, so the constant code names nothing; its text is empty, as the
  // message "at(a,)" shows, and no fact is made.
  d.actions = {action("GO", {1}, {lit("at", {1, kFirstConstantCode + 3})}, {}, {})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.factCount(), 2);
  EXPECT_TRUE(list(g.precond, 1).empty());
  EXPECT_TRUE(m.saw("SYSTEM ERROR ! predicate at(a,)is not in Allpred!"));
}

// Argument codes 0, -3, 2 (one past the single parameter) and 100 each give one message with an
// empty argument and no code, while p(1) still resolves.
TEST(Grounding, CodesThatNameNothingAreReportedNotFollowed) {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a"}}};
  d.predicates = {pred("p", {1}), pred("unknown", {0}), pred("beyond", {7})};
  d.actions = {action("GO", {1},
                      {lit("p", {0}), lit("p", {-3}), lit("p", {2}), lit("p", {100}), lit("p", {1})}, {}, {}),
               action("NOWHERE", {1, 9}, {lit("p", {1})}, {}, {})};
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  // Predicates typed 0 or 7 and the NOWHERE action with a parameter of type 9 name no existing
  // type and produce nothing, with no message of their own.
  EXPECT_EQ(g.factText, (std::vector<std::string>{"", "p(a)"}));
  EXPECT_EQ(g.actionText, (std::vector<std::string>{"", "go(a)"}));
  EXPECT_EQ(list(g.precond, 1), (std::vector<int>{1}));
  EXPECT_EQ(m.shown, std::vector<std::string>(4, "SYSTEM ERROR ! predicate p()is not in Allpred!"));
}

// Six unary predicates over a type of 500 objects fill the fact table exactly.
DomainModel fullFactTable() {
  DomainModel d;
  d.typed = true;
  DomainType t{"T", "", {}};
  // 500 objects times six unary predicates gives 3000 facts, the full table.
  for (int i = 0; i < 500; ++i) t.objects.push_back("o" + std::to_string(i));
  d.types = {t, DomainType{"U", "", {"u"}}, DomainType{"E", "", {}}};
  for (int k = 0; k < 6; ++k) d.predicates.push_back(pred("p" + std::to_string(k), {1}));
  return d;
}

TEST(Grounding, FactCapacity) {
  struct Case {
    const char* what;
    std::vector<Predicate> extra;
    bool ok;
  } cases[] = {
      {"exactly 3000", {}, true},
      {"then a type without objects", {pred("none", {3})}, true},
      {"then one more fact", {pred("more", {2})}, false},
      {"then a candidate with a repeat", {pred("twice", {2, 2})}, false},
      {"then a bare name", {pred("flag", {})}, false},
  };
  for (const auto& c : cases) {
    DomainModel d = fullFactTable();
    for (const auto& p : c.extra) d.predicates.push_back(p);
    GroundModel g;
    RecordingMessages m;
    GroundingResult r = instantiateActions(d, g, m);
    EXPECT_EQ(r.ok(), c.ok) << c.what;
    // A failed grounding keeps the 3000 facts already registered.
    EXPECT_EQ(g.factCount(), 3000) << c.what;
    if (!c.ok) {
      EXPECT_EQ(r.status, GroundingStatus::FactCapacity) << c.what;
      EXPECT_EQ(r.message, "The predicates capacity ran out with 3000") << c.what;
    }
    // The failure is reported only through the returned result; nothing goes to the message port.
    EXPECT_TRUE(m.shown.empty()) << c.what;  // the driver shows it
  }
}

// The six predicates already fill the table, so the additional at facts and the on-demand
// at(u,home) have no room, and the result is FactCapacity.
TEST(Grounding, OnDemandFactBeyondTheTableIsACapacityError) {
  DomainModel d = fullFactTable();
  d.constants = {"home"};
  d.predicates.push_back(pred("at", {1, 1}));
  d.actions = {action("GO", {2}, {lit("at", {1, kFirstConstantCode})}, {}, {})};
  GroundModel g;
  RecordingMessages m;
  GroundingResult r = instantiateActions(d, g, m);
  EXPECT_EQ(r.status, GroundingStatus::FactCapacity);
}

// Covers the 8500-action limit and the 1500-entry limit on a single action's list.
TEST(Grounding, ActionAndActionListCapacities) {
  struct Case {
    const char* what;
    int type;             // 1: T with 500 objects, 2: U with one
    int schemas;          // unary actions over the type
    int freeLiterals;     // copies of the bare fact free in each precondition
    const char* message;  // nullptr when grounding succeeds
  } cases[] = {
      {"8500 actions", 1, 17, 0, nullptr},
      {"8501 actions", 1, 18, 0, "The actions capacity ran out with 8500"},
      {"1500 facts in one list", 2, 1, 1500, nullptr},
      {"1501 facts in one list", 2, 1, 1501, "The action lists capacity ran out with 1500"},
  };
  for (const auto& c : cases) {
    DomainModel d = fullFactTable();
    // Only the bare fact free exists; the types are still T with 500 objects, U with one and E
    // with none.
    d.predicates = {pred("free", {})};
    for (int k = 0; k < c.schemas; ++k)
      d.actions.push_back(action("A" + std::to_string(k), {c.type},
                                 std::vector<Literal>(c.freeLiterals, lit("free", {})), {}, {}));
    GroundModel g;
    RecordingMessages m;
    GroundingResult r = instantiateActions(d, g, m);
    if (c.message) {
      EXPECT_EQ(r.message, c.message) << c.what;
      // The multi-schema case runs out of actions, and the single-schema case runs out of room in
      // one precondition list.
      EXPECT_EQ(r.status, c.schemas > 1 ? GroundingStatus::ActionCapacity : GroundingStatus::ListCapacity)
          << c.what;
    } else {
      EXPECT_TRUE(r.ok()) << c.what << ": " << r.message;
      EXPECT_EQ(g.actionCount(), (c.type == 1 ? 500 : 1) * c.schemas) << c.what;
    }
  }
}

// Nine schemas over T give 4500 actions that all need free, past the 4250 limit on one fact's back
// list.
TEST(Grounding, FactListCapacity) {
  DomainModel d = fullFactTable();
  d.predicates = {pred("free", {})};
  for (int k = 0; k < 9; ++k)
    d.actions.push_back(action("A" + std::to_string(k), {1}, {lit("free", {})}, {}, {}));
  GroundModel g;
  RecordingMessages m;
  GroundingResult r = instantiateActions(d, g, m);
  EXPECT_EQ(r.status, GroundingStatus::ListCapacity);
  EXPECT_EQ(r.message, "The fact lists capacity ran out with 4250");
  // The tables keep what was registered, with consistent lists.
  EXPECT_EQ(g.actionCount(), 4251);
  EXPECT_EQ(g.precondOf.size(1), 4250);
  EXPECT_EQ(g.precond.listCount(), 4252);
  EXPECT_EQ(g.usableMasks.storedCount(), 0);

  // Eight schemas make 4000 users of free, within the limit; regrounding into the same model
  // succeeds.
  d.actions.resize(8);  // 4000 actions need free
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.precondOf.size(1), 4000);
}

// 501 objects in T is refused before any fact is made, so the table stays empty.
TEST(Grounding, TypeWithTooManyObjectsIsRefused) {
  DomainModel d = fullFactTable();
  d.types[0].objects.push_back("one-more");
  GroundModel g;
  RecordingMessages m;
  GroundingResult r = instantiateActions(d, g, m);
  EXPECT_EQ(r.status, GroundingStatus::ObjectCapacity);
  EXPECT_EQ(r.message, "The objects capacity of type T ran out with 500");
  EXPECT_EQ(g.factCount(), 0);
}

// Removing c leaves two objects, giving on(a,b) and on(b,a), two each of clear, ontable and
// holding, and handempty: 9 facts and 8 actions, with nothing left over from the first grounding.
TEST(Grounding, RegroundingStartsFromEmpty) {
  DomainModel d = blocks();
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  d.types[0].objects.pop_back();
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  EXPECT_EQ(g.factCount(), 2 + 2 + 2 + 1 + 2);
  EXPECT_EQ(g.actionCount(), 2 + 2 + 2 + 2);
  EXPECT_EQ(factCodeWhole(g, "holding(c)", false, m), 0);
}

TEST(Lookups, FactCodes) {
  DomainModel d = blocks();
  GroundModel g;
  RecordingMessages m;
  ASSERT_TRUE(instantiateActions(d, g, m).ok());
  // Lookups ignore case in the queried text.
  EXPECT_EQ(factCodeWhole(g, "ON(B,A)", true, m), 3);
  EXPECT_EQ(factCodeBySchema(d, g, "Clear(c)", true, m), 9);
  EXPECT_EQ(factCodeBySchema(d, g, "handempty", true, m), 13);
  EXPECT_TRUE(m.shown.empty());

  // When the report flag is false, a missing fact returns 0 silently; when it is true, one message
  // and seven beeps follow.
  EXPECT_EQ(factCodeWhole(g, "on(a,a)", false, m), 0);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(factCodeWhole(g, "on(a,a)", true, m), 0);
  EXPECT_EQ(m.shown.back(), "SYSTEM ERROR ! predicate on(a,a)is not in Allpred!");
  EXPECT_EQ(m.beeps, 7);

  m.shown.clear();
  // An unknown predicate name is reported even with the flag false.
  EXPECT_EQ(factCodeBySchema(d, g, "above(a,b)", false, m), 0);
  EXPECT_EQ(m.shown, (std::vector<std::string>{"ERROR ! There is no predicate above"}));

  // A ground model made by hand, without the index, is searched in full.
  GroundModel plain;
  plain.factText = {"", "p(a)", "Q(b)"};
  EXPECT_EQ(factCodeWhole(plain, "q(B)", false, m), 2);
  indexFacts(plain);
  EXPECT_EQ(factCodeWhole(plain, "q(B)", false, m), 2);
}

TEST(Lookups, FactIndexFindsTheFirstCodeOfATextIgnoringCase) {
  // 300 texts, so that the table grows several times; every third one repeats the one
  // before it in lower case, which must find the earlier code through its mixed-case text.
  std::vector<std::string> texts = {""};
  // Each multiple of 3 gives the lower-case form of the text before it, so only 200 texts are
  // distinct.
  for (int i = 1; i <= 300; ++i)
    texts.push_back(i % 3 == 0 ? "at(p" + std::to_string(i - 1) + ")" : "At(P" + std::to_string(i) + ")");
  FactIndex index;
  for (int c = 1; c <= 300; ++c) {
    std::string key = texts[static_cast<std::size_t>(c)];
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // insert returns the code stored under the key and whether it was newly added; a key already
    // present keeps its earlier code.
    const auto [stored, added] = index.insert(key, c, texts);
    EXPECT_EQ(added, c % 3 != 0) << c;
    EXPECT_EQ(stored, c % 3 == 0 ? c - 1 : c) << c;
  }
  EXPECT_EQ(index.size(), 200u);
  EXPECT_EQ(index.find("at(p1)", texts), 1);
  EXPECT_EQ(index.find("at(p299)", texts), 299);
  EXPECT_EQ(index.find("at(p3)", texts), 0);  // only ever a repeat of at(p2)
  EXPECT_EQ(index.find("AT(P1)", texts), 0);  // keys are lower case
  EXPECT_EQ(index.find("at(p1", texts), 0);   // a prefix is another text
  // An empty index finds nothing.
  EXPECT_EQ(FactIndex{}.find("at(p1)", texts), 0);
}

TEST(Lookups, ObjectsTextsAndArguments) {
  DomainModel d = blocks();
  RecordingMessages m;
  // Object and type names are matched ignoring case.
  EXPECT_TRUE(objectInType(d, "B", "objects", m));
  EXPECT_FALSE(objectInType(d, "d", "OBJECTS", m));
  EXPECT_TRUE(m.shown.empty());
  EXPECT_FALSE(objectInType(d, "a", "BLOCK", m));
  // An unknown type gives one message and seven beeps, while an absent object in a known type
  // gives none.
  EXPECT_EQ(m.shown, (std::vector<std::string>{"SYSTEM ERROR ! There is no type : BLOCK"}));
  EXPECT_EQ(m.beeps, 7);

  std::vector<std::string> texts = {"on(a,b)", "clear(a)", "clear(a)"};
  // The position is 0-based and case-sensitive, and a repeated text reports its later position; -1
  // means not found.
  EXPECT_EQ(textPosition("clear(a)", texts), 2);
  EXPECT_EQ(textPosition("CLEAR(a)", texts), -1);
  EXPECT_EQ(textPosition("x", {}), -1);

  EXPECT_TRUE(distinctArguments("handempty"));
  EXPECT_TRUE(distinctArguments("on(a,b)"));
  EXPECT_FALSE(distinctArguments("on(a,a)"));
  EXPECT_FALSE(distinctArguments("r(a,b,a)"));
  // Whole argument texts are compared, so "ab" and "a" are distinct, and a text with no arguments
  // counts as distinct.
  EXPECT_TRUE(distinctArguments("r(ab,a,b)"));
}

// Reachable grounding.
namespace reach {

// Turns a list of codes into fact texts so that two models with different numbering can be
// compared by name.
std::vector<std::string> texts(const GroundModel& g, CodeLists::Range codes) {
  std::vector<std::string> out;
  for (int f : codes) out.push_back(g.factText[static_cast<std::size_t>(f)]);
  return out;
}

// The whole grounding, then the actions reachable from the start; the messages of both.
GroundModel wholeThenKept(const DomainModel& d, const std::vector<std::string>& start,
                          const GroundingOptions& options, std::vector<std::string>& shown) {
  // Grounds everything, looks up each start text within its predicate's range while skipping texts
  // with code 0, then prunes with keepReachableActions and returns the messages through shown.
  GroundModel g;
  RecordingMessages m;
  EXPECT_TRUE(instantiateActions(d, g, m, options).ok());
  std::vector<int> codes;
  for (const auto& t : start)
    if (const int c = factCodeBySchema(d, g, t, false, m); c != 0) codes.push_back(c);
  keepReachableActions(g, codes);
  shown = m.shown;
  return g;
}

// The same tables to the byte.
void expectSameTables(const GroundModel& a, const GroundModel& b) {
  // Compares every table, the raw offsets and items of all six lists, the ranges and both
  // candidate counts, so any difference in numbering fails.
  EXPECT_EQ(a.factText, b.factText);
  EXPECT_EQ(a.sameTextNext, b.sameTextNext);
  ASSERT_EQ(a.actionCount(), b.actionCount());
  for (int i = 1; i <= a.actionCount(); ++i) EXPECT_EQ(a.actionText[i], b.actionText[i]);
  for (const auto& [x, y] : {std::pair{&a.precond, &b.precond}, std::pair{&a.del, &b.del},
                             std::pair{&a.ins, &b.ins}, std::pair{&a.precondOf, &b.precondOf},
                             std::pair{&a.delOf, &b.delOf}, std::pair{&a.insOf, &b.insOf}}) {
    EXPECT_EQ(x->offsets, y->offsets);
    EXPECT_EQ(x->items, y->items);
  }
  ASSERT_EQ(a.factRange.size(), b.factRange.size());
  for (std::size_t k = 0; k < a.factRange.size(); ++k) {
    EXPECT_EQ(a.factRange[k].first, b.factRange[k].first);
    EXPECT_EQ(a.factRange[k].last, b.factRange[k].last);
  }
  EXPECT_EQ(a.candidateFacts, b.candidateFacts);
  EXPECT_EQ(a.candidateActions, b.candidateActions);
}

// The same actions naming the same facts by text, the kept facts in the whole table's
// order, each fact's action lists the same: what a plan can see is the same.
void expectSameByText(const GroundModel& kept, const GroundModel& whole) {
  ASSERT_EQ(kept.actionCount(), whole.actionCount());
  for (int a = 1; a <= kept.actionCount(); ++a) {
    EXPECT_EQ(kept.actionText[a], whole.actionText[a]);
    EXPECT_EQ(texts(kept, kept.precond[a]), texts(whole, whole.precond[a]));
    EXPECT_EQ(texts(kept, kept.del[a]), texts(whole, whole.del[a]));
    EXPECT_EQ(texts(kept, kept.ins[a]), texts(whole, whole.ins[a]));
  }
  // Each kept fact must map to a larger whole-table code than the one before it, so the kept facts
  // are in the whole table's order.
  int previous = 0;
  RecordingMessages m;
  for (int f = 1; f <= kept.factCount(); ++f) {
    const int w = factCodeWhole(whole, kept.factText[f], false, m);
    ASSERT_GT(w, previous) << kept.factText[f];
    previous = w;
    for (const auto& [x, y] : {std::pair{&kept.precondOf, &whole.precondOf},
                               std::pair{&kept.delOf, &whole.delOf}, std::pair{&kept.insOf, &whole.insOf}}) {
      // The action codes in the back lists can be compared directly, because the action texts were
      // already shown to match code by code.
      const auto k = (*x)[f], v = (*y)[w];
      EXPECT_EQ(std::vector<int>(k.begin(), k.end()), std::vector<int>(v.begin(), v.end()));
    }
  }
  EXPECT_EQ(kept.candidateFacts, whole.candidateFacts);
  EXPECT_EQ(kept.candidateActions, whole.candidateActions);
}

// Places a b c d; road(x,y) never changes. From at(a): move a->b, b->c; d is never
// reached, so move(d,a) and jump(d,a,b) go though their roads exist.
DomainModel roads() {
  DomainModel d;
  // Only road(a,b), road(b,c) and road(d,a) hold at the start, so at(d) is never produced.
  d.types = {DomainType{"PLACE", "", {"a", "b", "c", "d"}}};
  d.predicates = {pred("road", {1, 1}), pred("at", {1}), pred("visited", {1})};
  d.actions = {action("MOVE", {1, 1}, {lit("at", {1}), lit("road", {1, 2})}, {lit("at", {1})},
                      {lit("at", {2}), lit("visited", {2})}),
               // road(x,y) is tested once x and y are chosen, before any z.
               action("JUMP", {1, 1, 1}, {lit("at", {1}), lit("road", {1, 2}), lit("road", {2, 3})},
                      {lit("at", {1})}, {lit("at", {3})})};
  return d;
}

// Shared by the second reachable test as its start state.
const std::vector<std::string> kRoadsStart{"at(a)", "road(a,b)", "road(b,c)", "road(d,a)"};

TEST(ReachableGrounding, OnlyTheReachableActionsAndTheFactsTheyTheStartAndTheGoalName) {
  for (bool equal : {false, true}) {
    SCOPED_TRACE(equal ? "equal arguments" : "distinct arguments");
    GroundingOptions options;
    // Capacity limits are off here; the next test shows that with them on, the whole table is
    // kept.
    options.capacityLimits = false;
    options.equalArguments = equal;
    const DomainModel d = roads();
    // Texts are found ignoring case; texts that name no fact are passed over.
    const std::vector<std::string> start{"AT(a)",   "road(a,b)", "Road(B,C)", "road(d,a)",   "at(z)",
                                         "road(a)", "at(b",      "",          "visited(a,b)"};
    // at(d) cannot be reached, yet a goal fact keeps its code.
    const std::vector<std::string> goal{"visited(c)", "at(d)"};
    GroundModel g;
    RecordingMessages m;
    ASSERT_TRUE(instantiateReachableActions(d, g, m, start, goal, options).ok());
    EXPECT_TRUE(m.shown.empty());
    // Only facts named by kept actions, the start or the goal remain, in whole-table order: road
    // first, then at, then visited; visited(a) has no code because nothing inserts it.
    EXPECT_EQ(g.factText, (std::vector<std::string>{"", "road(a,b)", "road(b,c)", "road(d,a)", "at(a)",
                                                    "at(b)", "at(c)", "at(d)", "visited(b)", "visited(c)"}));
    std::vector<std::pair<int, int>> ranges;  // road, at, visited
    for (const FactRange& r : g.factRange) ranges.emplace_back(r.first, r.last);
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 3}, {4, 7}, {8, 9}}));
    // move(d,a) and jump(d,a,b) need at(d), which no kept action inserts, so only three actions
    // remain.
    ASSERT_EQ(g.actionCount(), 3);
    EXPECT_EQ(g.actionText[1], "move(a,b)");
    EXPECT_EQ(g.actionText[2], "move(b,c)");
    EXPECT_EQ(g.actionText[3], "jump(a,b,c)");
    EXPECT_EQ(list(g.precond, 1), (std::vector<int>{4, 1}));
    EXPECT_EQ(list(g.del, 1), (std::vector<int>{4}));
    EXPECT_EQ(list(g.ins, 1), (std::vector<int>{5, 8}));
    // jump(a,b,c) needs at(a) = 4, road(a,b) = 1 and road(b,c) = 2.
    EXPECT_EQ(list(g.precond, 3), (std::vector<int>{4, 1, 2}));
    EXPECT_EQ(list(g.precondOf, 4), (std::vector<int>{1, 3}));  // at(a)
    EXPECT_EQ(list(g.insOf, 6), (std::vector<int>{2, 3}));      // at(c)
    // at(d) is kept only because it is a goal fact; no action inserts it.
    EXPECT_TRUE(list(g.insOf, 7).empty());                      // at(d)
    // Every combination is a candidate: 4 x 4 moves and 4 x 4 x 4 jumps; facts: 16
    // roads, 4 at, 4 visited.
    EXPECT_EQ(g.candidateActions, 16 + 64);
    EXPECT_EQ(g.candidateFacts, 16 + 4 + 4);
    EXPECT_EQ(factCodeBySchema(d, g, "at(c)", false, m), 6);
    // visited(a) is not in the kept table, so the lookup gives 0.
    EXPECT_EQ(factCodeBySchema(d, g, "visited(a)", false, m), 0);
    std::vector<std::string> shown;
    // The kept model must show a plan the same actions and fact texts as pruning the whole
    // grounding would.
    expectSameByText(g, wholeThenKept(d, start, options, shown));
  }
}

// Each change makes the result match whole grounding plus pruning table for table; only the two
// short-cut cases give a smaller fact table.
TEST(ReachableGrounding, WhereFactsNeedMoreThanTheirObjectsTheWholeTableStays) {
  struct Case {
    const char* what;
    bool capacityLimits, equalArguments, shortCut;
    std::function<void(DomainModel&)> change;
  };
  const std::vector<Case> cases{
      {"no change (the short cut)", false, false, true, [](DomainModel&) {}},
      {"capacity limits", true, false, false, [](DomainModel&) {}},
      {"a literal with a constant", false, false, false,
       [](DomainModel& d) {
         d.constants = {"b"};
         // The insert visited(b) now comes from a constant literal.
         d.actions[0].ins.push_back(lit("visited", {kFirstConstantCode}));
       }},
      // visited takes only a, b: a move into c or d names a fact that does not exist.
      {"a parameter with objects the predicate lacks", false, false, false,
       [](DomainModel& d) {
         d.types.push_back(DomainType{"SEEN", "", {"a", "b"}});
         // visited's parameter now takes type 2, SEEN, which has only a and b.
         d.predicates[2].paramTypes = {2};
       }},
      {"a literal naming one parameter twice", false, false, false,
       [](DomainModel& d) {
         // road(2,2) names the second parameter twice.
         d.actions[0].precond.push_back(lit("road", {2, 2}));
       }},
      {"the same with equal arguments (the short cut)", false, true, true,
       [](DomainModel& d) {
         d.actions[0].precond.push_back(lit("road", {2, 2}));
       }},
      {"an action without parameters", false, false, false,
       [](DomainModel& d) { d.actions.push_back(action("WAIT", {}, {}, {}, {})); }},
      {"an object listed twice in a type", false, true, false,
       [](DomainModel& d) { d.types[0].objects.push_back("c"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DomainModel d = roads();
    c.change(d);
    GroundingOptions options;
    options.capacityLimits = c.capacityLimits;
    options.equalArguments = c.equalArguments;
    GroundModel g;
    RecordingMessages m;
    ASSERT_TRUE(instantiateReachableActions(d, g, m, kRoadsStart, {}, options).ok());
    std::vector<std::string> shown;
    const GroundModel whole = wholeThenKept(d, kRoadsStart, options, shown);
    // Both ways of grounding must show the same messages.
    EXPECT_EQ(m.shown, shown);
    if (c.shortCut) {
      // The short cut produces fewer facts, so the tables are compared by text rather than byte
      // for byte.
      EXPECT_LT(g.factCount(), whole.factCount());
      expectSameByText(g, whole);
    } else {
      expectSameTables(g, whole);
    }
  }
}

}  // namespace reach

}  // namespace
}  // namespace quorvel
