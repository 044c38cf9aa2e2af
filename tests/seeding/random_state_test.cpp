// Random states: the allowed-fact mask, the occurrence passes, the must-not-be
// patterns, the relaxed-reachability acceptance, and the bounded retries.
#include "seeding/random_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "seeding/seeding_fixture.h"
#include "support/pddl_fixtures.h"

namespace quorvel {
namespace {

using S = RelationSection;
using testing::kBlocksGluedDomain;
using testing::kNoRoadsProblem;
using testing::kRoadsDomain;
using testing::kRoadsProblem;
using testing::kThreeBlocksProblem;

class RandomStateTest : public testing::LoadedWorkspace {
 protected:
  GenerationSource source() {
    return GenerationSource{ws.grounding.tables, ws.grounding.ground, ws.predicateRelation,
                            ws.problem.data.initLines};
  }
  StateGenerator& generator() {
    generator_.emplace(source(), ports.messages);
    return *generator_;
  }
  CorrectStates correctStates(bool relevantOnly, int maxAttempts = kMaxStateAttempts) {
    Planner planner(ws.grounding.tables, ws.grounding.ground, ws.ports);
    return createCorrectStates(generator(), planner, relevantOnly, random, ports.messages, ports.progress,
                               maxAttempts);
  }
  std::vector<std::string> allFacts() const {
    const auto& t = ws.grounding.ground.factText;
    return {t.begin() + 1, t.end()};
  }
  // The roads of the loaded problem fixed, one place at a time, "at" relevant.
  void roadsRelation() {
    ws.predicateRelation.setOccurrence("road(X,Y)", kFixedPredicate);
    ws.predicateRelation.setOccurrence("at(X)", kAtMostOne);
    ws.predicateRelation.setRelevant("at(X)", true);
  }

  std::optional<StateGenerator> generator_;
};

TEST_F(RandomStateTest, WithoutARelationTheStateHoldsEveryFactAndTheGoalHoldsInIt) {
  load(kRoadsDomain, kRoadsProblem);
  ASSERT_EQ(ws.grounding.ground.factCount(), 25);
  const CorrectStates s = correctStates(false);
  ASSERT_EQ(s.status, CorrectStatesStatus::Accepted);
  EXPECT_EQ(s.attempts, 1);
  EXPECT_EQ(asSet(s.initial), asSet(allFacts()));
  EXPECT_EQ(s.initial.size(), 25u);
  EXPECT_GE(s.goal.size(), 1u);
  for (const std::string& g : s.goal) EXPECT_TRUE(asSet(s.initial).count(g)) << g;
}

TEST_F(RandomStateTest, FixedFactsComeFromTheLoadedProblemAndEveryChoiceIsOneDraw) {
  load(kRoadsDomain, kRoadsProblem);
  roadsRelation();
  // Initial: the pool holds at(a)..at(e) (roads are fixed): at(c). r from the 5 facts:
  // 0. Goal pool at(a)..at(e): at(e), reachable by go(c,e).
  random.script = {2, 0, 4};
  const CorrectStates s = correctStates(true);
  ASSERT_EQ(s.status, CorrectStatesStatus::Accepted);
  EXPECT_EQ(s.initial,
            (std::vector<std::string>{"road(a,b)", "road(b,d)", "road(a,c)", "road(c,e)", "at(c)"}));
  EXPECT_EQ(s.goal, (std::vector<std::string>{"at(e)"}));
  EXPECT_EQ(random.asked, (std::vector<int>{5, 5, 5}));
  EXPECT_TRUE(ports.messages.shown.empty());
}

TEST_F(RandomStateTest, AGoalThatFailsRelaxedReachabilityIsRedrawn) {
  load(kRoadsDomain, kRoadsProblem);
  roadsRelation();
  // First pair: at(d), goal at(a): no road leaves d. Second: at(a), goal at(d).
  random.script = {3, 0, 0, 0, 0, 3};
  const CorrectStates s = correctStates(true);
  ASSERT_EQ(s.status, CorrectStatesStatus::Accepted);
  EXPECT_EQ(s.attempts, 2);
  EXPECT_EQ(s.initial.back(), "at(a)");
  EXPECT_EQ(s.goal, (std::vector<std::string>{"at(d)"}));
}

TEST_F(RandomStateTest, ARelationNoGoalCanMeetGivesUpNamingThePredicates) {
  load(kRoadsDomain, kNoRoadsProblem);
  roadsRelation();
  // Every pair: at(a) alone (no road is loaded), goal at(b).
  random.script = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const CorrectStates s = correctStates(true, 3);
  EXPECT_EQ(s.status, CorrectStatesStatus::GaveUp);
  EXPECT_EQ(s.attempts, 3);
  EXPECT_EQ(
      s.cause,
      "SYSTEM ERROR ! No reachable goal in 3 attempts: facts of at(X) were never reachable from the "
      "generated "
      "initial states; the actions that add them need road(X,Y), which no generated initial state holds. The "
      "predicate road(X,Y) is a \"Fixed Predicate\", but the loaded problem's initial state has none of its "
      "facts");
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_EQ(ports.messages.shown[0], s.cause);
  EXPECT_EQ(ports.messages.beeps, 7);
}

TEST_F(RandomStateTest, NoRelevantPredicateGivesAnEmptyGoalThatIsAccepted) {
  load(kRoadsDomain, kRoadsProblem);
  ws.predicateRelation.setOccurrence("road(X,Y)", kFixedPredicate);
  ws.predicateRelation.setOccurrence("at(X)", kAtMostOne);
  random.script = {0, 2};
  const CorrectStates s = correctStates(true);
  ASSERT_EQ(s.status, CorrectStatesStatus::Accepted);
  EXPECT_TRUE(s.goal.empty());
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{"SYSTEM ERROR ! EMPTY Goal !: 3"}));
}

TEST_F(RandomStateTest, OccurrenceFlagsShapeStatesAndGoals) {
  load(kBlocksGluedDomain, kThreeBlocksProblem);
  auto count = [](const std::vector<std::string>& v, const std::string& name) {
    return std::count_if(v.begin(), v.end(), [&](const std::string& f) { return atomName(f) == name; });
  };
  // At most one: one fact of on and of holding in a complete state.
  ws.predicateRelation.setOccurrence("on(X,Y)", kAtMostOne);
  ws.predicateRelation.setOccurrence("holding(X)", kAtMostOne);
  StateGenerator& g1 = generator();
  for (int i = 0; i < 10; ++i) {
    const std::vector<std::string> s = g1.generate(0, false, random, nullptr);
    EXPECT_EQ(count(s, "on"), 1);
    EXPECT_EQ(count(s, "holding"), 1);
    EXPECT_EQ(count(s, "ontable"), 3);
  }
  // At least one: a goal of one fact is a fact of that predicate.
  ws.predicateRelation.clear();
  ws.predicateRelation.setOccurrence("clear(X)", kAtLeastOne);
  StateGenerator& g2 = generator();
  for (int i = 0; i < 10; ++i) {
    const std::vector<std::string> goal = g2.generate(1, false, random, nullptr);
    ASSERT_EQ(goal.size(), 1u);
    EXPECT_EQ(atomName(goal[0]), "clear");
  }
  // At least one and fixed: one random fact first, then the loaded ones (ontable(a),
  // ontable(b)) in a complete state; goals never hold the predicate.
  ws.predicateRelation.clear();
  ws.predicateRelation.setOccurrence("ontable(X)", kAtLeastOne + kFixedPredicate);
  StateGenerator& g3 = generator();
  for (int i = 0; i < 10; ++i) {
    const std::vector<std::string> s = g3.generate(0, false, random, nullptr);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(atomName(s[0]), "ontable");
    EXPECT_EQ(s[1], "ontable(a)");
    EXPECT_EQ(s[2], "ontable(b)");
    EXPECT_EQ(count(s, "ontable"), 3);
    const std::vector<std::string> goal = g3.generate(4, false, random, nullptr);
    EXPECT_LE(count(goal, "ontable"), 1) << "only the at-least-one fact";
  }
  ws.predicateRelation.setOccurrence("ontable(X)", kFixedPredicate);
  StateGenerator& g4 = generator();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(count(g4.generate(6, false, random, nullptr), "ontable"), 0);
}

TEST_F(RandomStateTest, MustNotBePatternsRemoveWhatTheyMatch) {
  load(kBlocksGluedDomain, kThreeBlocksProblem);
  struct Case {
    const char* name;
    const char* first;      // the predicate marked "At least one", so its fact comes first
    const char* signature;  // the entry's key
    std::vector<std::string> lines;
    std::vector<std::string> missing;  // for a first fact of handempty
  };
  const std::vector<std::string> allHolding = {"holding(a)", "holding(b)", "holding(c)"};
  const Case cases[] = {
      {"a line without ( removes every fact of the name", "handempty", "handempty", {"holding"}, allHolding},
      {"_ is a variable", "handempty", "handempty", {"holding(_)"}, allHolding},
      {"an unbound capitalised name is a variable", "handempty", "handempty", {"holding(Z)"}, allHolding},
      {"a lower-case argument is an object", "handempty", "handempty", {"holding(a)"}, {"holding(a)"}},
      {"an entry of no domain predicate removes nothing", "handempty", "clear", {"holding"}, {}},
  };
  for (const Case& c : cases) {
    ws.predicateRelation.clear();
    ws.predicateRelation.setOccurrence(c.first, kAtLeastOne);
    ws.predicateRelation.setLines(S::mustNotBeOnInsert, c.signature, c.lines);
    const std::vector<std::string> s = generator().generate(0, false, random, nullptr);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0], "handempty") << c.name;
    std::set<std::string> expected = asSet(allFacts());
    for (const std::string& m : c.missing) expected.erase(m);
    EXPECT_EQ(asSet(s), expected) << c.name;
  }
  // Bound parameters: the first fact on(x,y) removes on(y,x) and clear(y) before any
  // other choice; facts of the predicates without an entry all enter.
  ws.predicateRelation.clear();
  ws.predicateRelation.setOccurrence("on(X,Y)", kAtLeastOne);
  ws.predicateRelation.setLines(S::mustNotBeOnInsert, "on(X,Y)", {"on(Y,X)", "clear(Y)"});
  StateGenerator& g = generator();
  for (int i = 0; i < 6; ++i) {
    const std::vector<std::string> s = g.generate(0, false, random, nullptr);
    ASSERT_FALSE(s.empty());
    const std::vector<std::string> xy = atomArguments(s[0]);
    ASSERT_EQ(xy.size(), 2u) << s[0];
    const std::set<std::string> state = asSet(s);
    EXPECT_FALSE(state.count("on(" + xy[1] + "," + xy[0] + ")")) << s[0];
    EXPECT_FALSE(state.count("clear(" + xy[1] + ")")) << s[0];
    for (const std::string& f : allFacts())
      if (atomName(f) != "on" && atomName(f) != "clear") {
        EXPECT_TRUE(state.count(f)) << f;
      }
  }
}

TEST_F(RandomStateTest, RestrictionLinesMakeTheAllowedFactMask) {
  load(kBlocksGluedDomain, kThreeBlocksProblem);
  // InSt: only the loaded on(c,a).
  ws.predicateRelation.setLines(S::restricted, "on(X,Y)", {"on(InSt,_)"});
  // A parameterless line for a parameterless predicate allows its fact.
  ws.predicateRelation.setLines(S::restricted, "handempty", {"handempty"});
  // Too few arguments: reported once; the argument it lacks matches nothing.
  ws.predicateRelation.setLines(S::restricted, "holding(X)", {"holding()"});
  // Too many: reported; tried over the fact's own argument, "_" allows it.
  ws.predicateRelation.setLines(S::restricted, "clear(X)", {"clear(_,_)"});
  const BitSet& mask = generator().allowedFacts();
  for (const std::string& f : allFacts()) {
    const std::string name = atomName(f);
    const bool expected = name == "on" ? f == "on(c,a)" : name != "holding";
    EXPECT_EQ(mask.test(fact(f)), expected) << f;
  }
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{kArityWrong}));
  EXPECT_EQ(ports.messages.beeps, 7);
}

TEST_F(RandomStateTest, TypeNamesRestrictToTheTypesObjects) {
  load(testing::kMiniDomain, testing::kMiniProblem);
  ws.predicateRelation.setLines(S::restricted, "at(X,P)", {"at(truck,_)"});
  ws.predicateRelation.setLines(S::restricted, "in(K,T)", {"in(FOO,_)"});
  const StateGenerator& g = generator();
  const BitSet& mask = g.allowedFacts();
  int allowedAt = 0;
  for (const std::string& f : allFacts()) {
    // Facts made for constants lie outside the fact ranges: never generated.
    if (g.predicateOf(fact(f)) == 0) {
      EXPECT_FALSE(mask.test(fact(f))) << f;
      continue;
    }
    if (atomName(f) == "at") {
      EXPECT_EQ(mask.test(fact(f)), f.rfind("at(t1,", 0) == 0) << f;
      allowedAt += mask.test(fact(f)) ? 1 : 0;
    }
    if (atomName(f) == "in") {
      EXPECT_FALSE(mask.test(fact(f))) << f;
    }
    if (atomName(f) == "fuel") {
      EXPECT_TRUE(mask.test(fact(f))) << f;
    }
  }
  EXPECT_GE(allowedAt, 2);
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{"SYSTEM ERROR ! There is no type : FOO"}));
}

TEST_F(RandomStateTest, AProblemFileOverTheLoadedObjects) {
  load(testing::kMiniDomain, testing::kMiniProblem);
  const std::string text = problemFileText("mini-1-random-7", ws.domain.model, ws.problem.objectsByType,
                                           {"at(t1,a)", "fuel(t1)"}, {"at(t1,b)"});
  EXPECT_EQ(text,
            "(define (problem mini-1-random-7)\n"
            "  (:domain mini)\n"
            "  (:objects\n"
            "    t1 - truck\n"
            "    p1 p2 - package\n"
            "    a b - place)\n"
            "  (:init\n"
            "    (at t1 a)\n"
            "    (fuel t1))\n"
            "  (:goal (and\n"
            "    (at t1 b))))\n");
}

}  // namespace
}  // namespace quorvel
