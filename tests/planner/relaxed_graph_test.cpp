// The relaxed planning graph: values, achiever choice, by-products and traces, on
// small hand-made groundings whose relaxed plans are worked out by hand.
#include "planner/relaxed_graph.h"

#include <gtest/gtest.h>

#include "ground_builder.h"
#include "planner/planner.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::GroundBuilder;

using Fixture = testing::PlannerFixture;

TEST(RelaxedGraph, TwoGoalFactsOfOneActionCostOne) {
  Fixture f;
  f.b.action({"both", {"s0"}, {}, {"g1", "g2"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g1", "g2"})), 1);
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"both"}));
  EXPECT_EQ(f.p->lastLayer(), 1);
  EXPECT_EQ(f.p->levelOf(f.b.code("g2")), 1);
  EXPECT_EQ(f.p->levelOf(f.b.code("s0")), 0);
}

TEST(RelaxedGraph, GoalInStateEmptyGoalAndUnreachableGoal) {
  Fixture f;
  f.b.action({"a", {"s0"}, {}, {"p"}});
  f.b.fact("never");
  f.make();
  const State s = f.st({"s0"});
  EXPECT_EQ(f.p->heuristic(s, f.gl({"s0"})), 0);
  EXPECT_EQ(f.p->heuristic(s, f.gl({})), 0);
  EXPECT_EQ(f.p->lastLayer(), 1);  // an empty goal grows the graph to its fixpoint
  EXPECT_EQ(f.p->heuristic(s, f.gl({"p", "never"})), kUnreachable);
  EXPECT_EQ(f.p->levelOf(f.b.code("never")), kNoLevel);
  // A goal code that names no fact is unreachable too.
  EXPECT_EQ(f.p->heuristic(s, goalFromCodes(f.g, {0})), kUnreachable);
}

TEST(RelaxedGraph, ActionWithoutPreconditionsNeverEntersALayer) {
  Fixture f;
  f.b.action({"free", {}, {}, {"g"}});
  f.b.fact("s0");
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g"})), kUnreachable);
  EXPECT_TRUE(f.p->applicableActions().empty());
}

TEST(RelaxedGraph, StaticPreconditionsFollowTheState) {
  // st and st2 are static (no action inserts them); a needs st, b needs st2.
  Fixture f;
  f.b.action({"a", {"s", "st"}, {}, {"g"}});
  f.b.action({"b", {"s", "st2"}, {}, {"g"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s"}), f.gl({"g"})), kUnreachable);
  EXPECT_EQ(f.p->heuristic(f.st({"s", "st"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"a"}));
  EXPECT_EQ(f.p->heuristic(f.st({"s", "st2"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"b"}));
  EXPECT_EQ(f.p->heuristic(f.st({"s", "st", "st2"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"a", "b"}));
  EXPECT_EQ(f.p->heuristic(f.st({"s", "st2"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"b"}));
  EXPECT_EQ(f.p->heuristic(f.st({"s"}), f.gl({"g"})), kUnreachable);
  EXPECT_TRUE(f.p->applicableActions().empty());
}

TEST(RelaxedGraph, LayerZeroIsInTheOrderInWhichTheLastPreconditionArrives) {
  // d1 and d2 change (flip, back); st is static. The state's facts are walked in
  // ascending code, d1 = 1, d2 = 2, st = 3, so an action needing st completes only when
  // st is reached, after every action that needs d1 or d2 alone, whatever its number.
  Fixture f;
  f.b.fact("d1");
  f.b.fact("d2");
  f.b.fact("st");
  f.b.action({"a", {"d1", "st"}, {}, {"g"}});
  f.b.action({"b", {"d2"}, {}, {"g"}});
  f.b.action({"c", {"st"}, {}, {"g"}});
  f.b.action({"flip", {"d1"}, {"d1"}, {"d2"}});
  f.b.action({"back", {"d2"}, {"d2"}, {"d1"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"d1", "d2", "st"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"flip", "b", "back", "a", "c"}));
  EXPECT_EQ(f.p->heuristic(f.st({"d1", "st"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"flip", "a", "c"}));
  // Without st, neither a nor c; with it again, both.
  f.p->heuristic(f.st({"d2", "d1"}), f.gl({"g"}));
  EXPECT_EQ(f.p->applicableActions(), f.acts({"flip", "b", "back"}));
  f.p->heuristic(f.st({"st", "d2"}), f.gl({"g"}));
  EXPECT_EQ(f.p->applicableActions(), f.acts({"b", "back", "c"}));
}

TEST(RelaxedGraph, RepeatedPreconditionIsCountedOncePerListing) {
  // Grounding keeps repeated literals and lists the action twice in precondOf.
  Fixture f;
  f.b.action({"twice", {"p", "p"}, {}, {"g"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"p"}), f.gl({"g"})), 1);
  EXPECT_EQ(f.p->applicableActions(), f.acts({"twice"}));
}

// Achiever choice: lower difficulty, then fewer preconditions, then earlier in the
// action layer (the order in which the last precondition arrived, not the code order).
TEST(RelaxedGraph, AchieverPrefersLowerDifficulty) {
  Fixture f;
  f.b.action({"mkp", {"s0"}, {}, {"p"}});
  f.b.action({"mkq", {"s0"}, {}, {"q"}});
  f.b.action({"mkr", {"s0"}, {}, {"r"}});
  f.b.action({"x", {"p", "q"}, {}, {"g"}});   // difficulty 1 + 1, first in layer 1
  f.b.action({"y", {"s0", "r"}, {}, {"g"}});  // difficulty 0 + 1
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g"})), 2);  // y, mkr (x would cost 3)
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"mkr"}));
}

TEST(RelaxedGraph, AchieverTiesGoToFewerPreconditionsThenLayerOrder) {
  struct Case {
    const char* name;
    std::vector<testing::ActionSpec> actions;
    const char* deletedExpected;
    const char* deletedNot;
  };
  const std::vector<Case> cases = {
      {"fewer preconditions",
       {{"mkp", {"s0"}, {}, {"p"}}, {"x", {"s0", "p"}, {"dx"}, {"g"}}, {"y", {"p"}, {"dy"}, {"g"}}},
       "dy",
       "dx"},
      {"first in layer",
       {{"mkp", {"s0"}, {}, {"p"}}, {"x", {"p"}, {"dx"}, {"g"}}, {"y", {"p"}, {"dy"}, {"g"}}},
       "dx",
       "dy"},
      // mkq comes first in layer 0, so q arrives before p and y (higher code) comes
      // first in layer 1.
      {"layer order, not code order",
       {{"mkq", {"s0"}, {}, {"q"}},
        {"mkp", {"s0"}, {}, {"p"}},
        {"x", {"p"}, {"dx"}, {"g"}},
        {"y", {"q"}, {"dy"}, {"g"}}},
       "dy",
       "dx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (const auto& a : c.actions) f.b.action(a);
    f.make();
    EXPECT_EQ(f.p->heuristic(f.st({"s0", "dx", "dy"}), f.gl({"g"})), 2);
    EXPECT_TRUE(f.p->deletedFacts().test(f.b.code(c.deletedExpected)));
    EXPECT_FALSE(f.p->deletedFacts().test(f.b.code(c.deletedNot)));
  }
}

TEST(RelaxedGraph, InsertedFactsAreMarkedAtTheLevelAndTheOneBelow) {
  // a achieves g1 and also inserts p (a level-1 fact); b needs p for g2. The mark of
  // p at layer 1 spares the subgoal p: the relaxed plan is a, b, mkq (not also mkp).
  Fixture f;
  f.b.action({"mkp", {"s0"}, {}, {"p"}});
  f.b.action({"mkq", {"s0"}, {}, {"q"}});
  f.b.action({"a", {"q"}, {}, {"g1", "p"}});
  f.b.action({"b", {"p"}, {}, {"g2"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g1", "g2"})), 3);
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"mkq"}));
}

TEST(RelaxedGraph, HelpfulActionsInOrderOfChoice) {
  Fixture f;
  f.b.action({"a1", {"s0"}, {}, {"g1"}});
  f.b.action({"a2", {"s0"}, {}, {"g2"}});
  f.b.action({"deep", {"g1", "g2"}, {}, {"g3"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g2", "g1"})), 2);
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"a2", "a1"}));
  // Level 1 subgoals are listed in the order the level-2 achiever's preconditions come.
  EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g3"})), 3);
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"a1", "a2"}));
  EXPECT_EQ(f.p->applicableActions(), f.acts({"a1", "a2"}));
}

TEST(RelaxedGraph, DeletedFactsRecordedOnlyWhenAsked) {
  Fixture f;
  f.b.action({"a", {"s0"}, {"d1"}, {"g1"}});
  f.b.action({"b", {"s0"}, {"d2"}, {"g2"}});
  f.make();
  const State s = f.st({"s0", "d1", "d2"});
  EXPECT_EQ(f.p->heuristic(s, f.gl({"g1"})), 1);
  EXPECT_TRUE(f.p->deletedFacts().test(f.b.code("d1")));
  EXPECT_FALSE(f.p->deletedFacts().test(f.b.code("d2")));
  // Without recording the mask is left as it was.
  EXPECT_EQ(f.p->extractResetOnly(f.gl({"g2"})), 1);
  EXPECT_TRUE(f.p->deletedFacts().test(f.b.code("d1")));
  EXPECT_FALSE(f.p->deletedFacts().test(f.b.code("d2")));
}

TEST(RelaxedGraph, HeuristicForTheFinalGoal) {
  Fixture f;
  f.b.action({"a", {"s0"}, {"d1"}, {"g1"}});
  f.b.action({"b", {"s0"}, {"d2"}, {"g2"}});
  f.make();
  const State s = f.st({"s0", "d1", "d2"});
  const Goal both = f.gl({"g1", "g2"});
  EXPECT_EQ(f.p->heuristicForFinal(s, both, both), f.p->heuristic(s, both));
  // The value and the helpful list are those of the current goal; the deleted facts
  // those of the full goal.
  EXPECT_EQ(f.p->heuristicForFinal(s, both, f.gl({"g2"})), 1);
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"b"}));
  EXPECT_TRUE(f.p->deletedFacts().test(f.b.code("d1")));
  EXPECT_TRUE(f.p->deletedFacts().test(f.b.code("d2")));
}

TEST(RelaxedGraph, ExtractWithPresetFacts) {
  Fixture f;
  f.b.action({"mkp", {"s0"}, {}, {"p"}});
  f.b.action({"gp", {"p"}, {}, {"g"}});
  f.b.fact("never");
  f.make();
  const int p = f.b.code("p"), g = f.b.code("g");
  const Goal goal = f.gl({"g"});
  f.p->buildGraph(f.st({"s0"}), goal);
  EXPECT_EQ(f.p->extractWithPreset(goal, {}, {p}), 1);  // p counts as achieved
  EXPECT_EQ(f.p->extractWithPreset(goal, {}, {}), 0);   // marks of the last extraction stay
  EXPECT_EQ(f.p->extractWithPreset(goal, {g}, {}), 1);  // g cleared; p still marked at layer 1
  EXPECT_EQ(f.p->extractWithPreset(goal, {g, p}, {}), 2);
  EXPECT_EQ(f.p->extractResetOnly(goal), 2);
  f.p->flags.wiAsGoal = true;  // cleared facts join the goal
  f.p->extractResetOnly(f.gl({}));
  EXPECT_EQ(f.p->extractWithPreset(f.gl({}), {p}, {}), 1);
  f.p->flags.monitor = MonitorLevel::OnlyHeuristic;
  EXPECT_EQ(f.p->extractWithPreset(goal, {}, {f.b.code("never")}), kNoLevel);
  EXPECT_EQ(f.tp.trace.histLines.back(), "levelp of never is 999999");
}

TEST(RelaxedGraph, OnlyHeuristicTrace) {
  Fixture f;
  f.b.action({"both(a)", {"s0"}, {}, {"g1", "g2"}});
  f.b.fact("never");
  f.make();
  const State s = f.st({"s0"});
  f.p->flags.monitor = MonitorLevel::AllProcesses;  // the graph writes nothing at other levels
  f.p->heuristic(s, f.gl({"g1", "g2"}));
  EXPECT_TRUE(f.tp.trace.histLines.empty());
  f.p->flags.monitor = MonitorLevel::OnlyHeuristic;
  f.p->heuristic(s, f.gl({"g1", "g2"}));
  const std::vector<std::string> expected = {"",
                                             "----RELAXED GRAPH ---- ()",
                                             "Level 0 : both(a)(0)(1)",
                                             "-=-=-=-=-= Relaxed solution -=-=-=-=",
                                             "For level 1: g1 g2",
                                             "Actions level 0: both(a)"};
  EXPECT_EQ(f.tp.trace.histLines, expected);
  f.tp.trace.histLines.clear();
  f.p->heuristic(s, f.gl({"never"}));
  const std::vector<std::string> unreachable = {"",
                                                "----RELAXED GRAPH ---- ()",
                                                "Level 0 : both(a)(0)(1)",
                                                "Level 1 :",
                                                "-=-=-=-=-= Relaxed solution -=-=-=-=",
                                                "SYS ERROR ! pred :never",
                                                "SYS ERROR ! there is no levelp"};
  EXPECT_EQ(f.tp.trace.histLines, unreachable);
}

TEST(RelaxedGraph, StatisticsCountGraphsExtractionsAndLayers) {
  Fixture f;
  f.b.action({"a", {"s0"}, {}, {"p"}});
  f.b.action({"b", {"p"}, {}, {"g"}});
  f.make();
  const State s = f.st({"s0"});
  f.p->heuristicForFinal(s, f.gl({"g"}), f.gl({"p"}));
  f.p->heuristic(s, f.gl({"p"}));
  EXPECT_EQ(f.p->stats.graphsBuilt, 2);
  EXPECT_EQ(f.p->stats.extractions, 3);
  EXPECT_EQ(f.p->stats.maxLayers, 2);
}

TEST(RelaxedGraph, LastAboveStcodIsReported) {
  Fixture f;
  f.b.action({"a", {"s0"}, {}, {"p"}});
  f.make();
  State s = f.st({"s0"});
  s.highestFact = 40;
  EXPECT_EQ(f.p->heuristic(s, f.gl({"p"})), 1);
  EXPECT_TRUE(f.tp.messages.saw(kHighestFactBeyondSet));
}

TEST(RelaxedGraph, FactLayersRunOut) {
  // A chain f0 -> f1 -> ... -> f2001 needs 2001 layers after layer 0.
  Fixture f;
  for (int i = 0; i < 2001; ++i)
    f.b.action({"step" + std::to_string(i), {"f" + std::to_string(i)}, {}, {"f" + std::to_string(i + 1)}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"f0"}), f.gl({"f2000"})), 2000);
  EXPECT_TRUE(f.tp.messages.shown.empty());
  EXPECT_EQ(f.p->heuristic(f.st({"f0"}), f.gl({"f2001"})), kUnreachable);
  EXPECT_EQ(f.tp.messages.shown, std::vector<std::string>{kLayersRanOut});
  EXPECT_EQ(f.tp.messages.beeps, 7);
  EXPECT_EQ(f.p->lastLayer(), 2000);

  // Without capacity limits the graph grows as deep as the chain.
  f.tp.messages.shown.clear();
  f.p->flags.noCapacityLimits = true;
  EXPECT_EQ(f.p->heuristic(f.st({"f0"}), f.gl({"f2001"})), 2001);
  EXPECT_TRUE(f.tp.messages.shown.empty());
}

TEST(RelaxedGraph, MoreThan300SubgoalsInOneLevelAreRefused) {
  for (int goals : {300, 301, 1000}) {
    Fixture f;
    std::vector<std::string> names;
    for (int i = 0; i < goals; ++i) {
      names.push_back("g" + std::to_string(i));
      f.b.action({"a" + std::to_string(i), {"s0"}, {}, {names.back()}});
    }
    f.make();
    const int h = f.p->heuristic(f.st({"s0"}), f.gl(names));
    if (goals == 300) {
      EXPECT_EQ(h, 300);
      EXPECT_TRUE(f.tp.messages.shown.empty());
    } else {
      EXPECT_EQ(h, kUnreachable);
      EXPECT_EQ(f.tp.messages.shown, std::vector<std::string>{kSubgoalCapacity});
    }
    // Without capacity limits every subgoal is counted.
    f.tp.messages.shown.clear();
    f.p->flags.noCapacityLimits = true;
    EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl(names)), goals);
    EXPECT_TRUE(f.tp.messages.shown.empty());
  }
}

TEST(RelaxedGraph, SubgoalsOutgrowingTheirLevelWhileTheLevelAboveIsRead) {
  // Without the capacity limits: g1 and g2 lie at level 2. A1 (for g1) needs 301
  // facts of level 1, so level 1's list outgrows its 300 slots while level 2 is read;
  // g2 must still be read after it. The relaxed plan: A1, A2, the 301 actions that
  // make A1's preconditions and the one that makes q: 304 actions.
  Fixture f;
  std::vector<std::string> pre;
  for (int i = 0; i < 301; ++i) {
    pre.push_back("p" + std::to_string(i));
    f.b.action({"b" + std::to_string(i), {"s0"}, {}, {pre.back()}});
  }
  f.b.action({"A1", pre, {}, {"g1"}});
  f.b.action({"c", {"s0"}, {}, {"q"}});
  f.b.action({"A2", {"q"}, {}, {"g2"}});
  f.make();
  f.p->flags.noCapacityLimits = true;
  for (int run = 0; run < 2; ++run) {  // the second run starts with the grown lists
    SCOPED_TRACE(run);
    EXPECT_EQ(f.p->heuristic(f.st({"s0"}), f.gl({"g1", "g2"})), 304);
  }
}

TEST(RelaxedGraph, MoreThan2000ApplicableActionsStopTheSearchOnlyWithTheLimits) {
  // 2001 actions apply in s0, each reaching its own fact; the goal needs one of them.
  for (bool limits : {true, false}) {
    Fixture f;
    for (int i = 0; i <= 2000; ++i)
      f.b.action({"a" + std::to_string(i), {"s0"}, {}, {"g" + std::to_string(i)}});
    f.make();
    f.p->flags.noCapacityLimits = !limits;
    const TPlanList plan = f.p->search(f.st({"s0"}), f.gl({"g7"}), f.gl({"g7"}));
    EXPECT_EQ(plan.count(), limits ? -1 : 1) << limits;
  }
}

TEST(RelaxedGraph, FirstLevelAchieversTakeEveryApplicableAchiever) {
  // p is the one subgoal of the first level (fin needs it for g). cheap and dear both
  // insert p from the state; the extraction chooses cheap (fewer preconditions), but
  // both count. side inserts q, a fact of the first layer that no one needs; late
  // inserts p but is not applicable.
  Fixture f;
  f.b.action({"cheap", {"s0"}, {}, {"p"}});
  f.b.action({"dear", {"s0", "s1"}, {}, {"p"}});
  f.b.action({"side", {"s0"}, {}, {"q"}});
  f.b.action({"late", {"q"}, {}, {"p"}});
  f.b.action({"fin", {"p"}, {}, {"g"}});
  f.make();
  EXPECT_EQ(f.p->heuristic(f.st({"s0", "s1"}), f.gl({"g"})), 2);
  EXPECT_EQ(f.p->helpfulActions(), f.acts({"cheap"}));
  EXPECT_EQ(f.p->firstLevelAchievers(), f.acts({"cheap", "dear"}));
  // A goal fact of the first level has its achievers listed too, each once.
  EXPECT_EQ(f.p->heuristic(f.st({"s0", "s1"}), f.gl({"p", "q"})), 2);
  // In the order of the applicable list: cheap and side complete with s0, dear with s1.
  EXPECT_EQ(f.p->firstLevelAchievers(), f.acts({"cheap", "side", "dear"}));
  // Nothing to do: no first level.
  EXPECT_EQ(f.p->heuristic(f.st({"p"}), f.gl({"p"})), 0);
  EXPECT_TRUE(f.p->firstLevelAchievers().empty());
}

}  // namespace
}  // namespace quorvel
