// The similarity rules, with values worked out by hand.
//
// ADG runs on the chain p0 -> p1 -> ... -> p5 (a_k needs and deletes p(k-1), adds
// p(k)). From D0 = {p0} the relaxed graph puts p_k at level k, and the relaxed plan
// to p_k takes the k actions a1..a_k.
#include "casebase/similarity.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

using testing::blocks;
using testing::chain;

struct AdgCase {
  const char* what;
  std::vector<std::string> wi, wid, wf;
  int bound;
  AdgValue expected;
};

class Adg : public ::testing::TestWithParam<AdgCase> {};

TEST_P(Adg, InitialPlusFinalPart) {
  auto f = chain();
  f.b.fact("never");
  f.g = f.b.build();
  const AdgCase& p = GetParam();
  Case c;
  c.Wi = f.goal(p.wi);
  c.Wid = f.goal(p.wid);
  c.Wf = f.goal(p.wf);
  c.plan = TPlanList::empty();
  AdgEvaluator e(f.g, f.ports());
  e.setProblem(f.state({"p0"}));
  EXPECT_EQ(e.value(c, p.bound, f.goal({"p3"})), p.expected) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Adg,
    ::testing::Values(
        // To Wi = {p1}: a1 (1). To p3 with p2 given: a3 only (1).
        AdgCase{"final facts count as achieved", {"p1"}, {"p1"}, {"p2"}, 100000, AdgValue::distance(1 + 1)},
        // Nothing given: a3, a2; p1 is still marked by the first extraction (1 + 2).
        AdgCase{"the way to Wi is reused", {"p1"}, {}, {}, 100000, AdgValue::distance(1 + 2)},
        // p1 is consumed by the case: its mark is cleared and a1 is needed again (1 + 3).
        AdgCase{"consumed facts are not free", {"p1"}, {"p1"}, {}, 100000, AdgValue::distance(1 + 3)},
        AdgCase{"empty Wi costs nothing", {}, {}, {}, 100000, AdgValue::distance(0 + 3)},
        AdgCase{"a final fact out of reach", {"p1"}, {}, {"never"}, 100000, AdgValue::distance(1 + 999999)},
        AdgCase{"bound below the initial part", {"p1"}, {}, {"p2"}, 0, AdgValue::overBound(1)},
        AdgCase{"bound equal to the initial part", {"p1"}, {}, {"p2"}, 1, AdgValue::distance(1 + 1)},
        AdgCase{"Wi out of reach", {"never"}, {}, {}, 100000, AdgValue::distance(99999 + 3)}));

// The numbers an ADG value becomes in lists and reports, and in the competence
// matrix, which keeps 16 bits and clamps to 30000.
TEST(Adg, ValueAsListedAndAsStored) {
  struct Row {
    const char* what;
    AdgValue value;
    int listed;
    int stored;
  };
  for (const Row& r : {Row{"a distance", AdgValue::distance(7), 7, 7},
                       Row{"the clamp itself", AdgValue::distance(30000), 30000, 30000},
                       Row{"a distance beyond the clamp", AdgValue::distance(1000000), 1000000, 30000},
                       Row{"a negative number read from a file", AdgValue::distance(-5), -5, 30000},
                       Row{"over the bound after 3", AdgValue::overBound(3), 11003, 11003},
                       Row{"over the bound far out", AdgValue::overBound(19001), 30001, 30000},
                       Row{"no value", AdgValue::none(), 11000, 11000}}) {
    EXPECT_EQ(r.value.number(), r.listed) << r.what;
    EXPECT_EQ(r.value.stored(), r.stored) << r.what;
  }
  // Over the bound after 0 and no value list the same number but are not the same.
  EXPECT_EQ(AdgValue::overBound(0).number(), AdgValue::none().number());
  EXPECT_NE(AdgValue::overBound(0), AdgValue::none());
}

TEST(Adg, WiAsGoalAddsTheConsumedFactsToTheGoal) {
  auto f = chain();
  Planner planner(f.d, f.g, f.ports());
  Case c;
  c.Wi = f.goal({"p1"});
  c.Wid = f.goal({"p1"});
  c.Wf = f.goal({"p2"});
  const Goal goal = f.goal({"p3"});
  planner.buildGraph(f.state({"p0"}), goalFromCodes(f.g, {}));
  EXPECT_EQ(ADGValue(planner, c, 100000, goal), AdgValue::distance(2));
  planner.flags.wiAsGoal = true;
  // The goal becomes {p3, p1}: a3, then a1 for the consumed p1.
  EXPECT_EQ(ADGValue(planner, c, 100000, goal), AdgValue::distance(1 + 2));
  // Without consumed facts both settings agree.
  c.Wid = f.goal({});
  EXPECT_EQ(ADGValue(planner, c, 100000, goal), AdgValue::distance(2));
}

TEST(Adg, OnlyHeuristicMonitorShowsBothParts) {
  auto f = chain();
  Planner planner(f.d, f.g, f.ports());
  planner.flags.monitor = MonitorLevel::OnlyHeuristic;
  Case c;
  c.Wi = f.goal({"p1"});
  c.Wid = f.goal({});
  c.Wf = f.goal({"p2"});
  planner.buildGraph(f.state({"p0"}), goalFromCodes(f.g, {}));
  f.tp.trace.histLines.clear();
  EXPECT_EQ(ADGValue(planner, c, 100000, f.goal({"p3"})), AdgValue::distance(2));
  const auto& lines = f.tp.trace.histLines;
  auto at = [&](const std::string& line, std::size_t from) {
    return static_cast<std::size_t>(std::find(lines.begin() + static_cast<long>(from), lines.end(), line) -
                                    lines.begin());
  };
  const std::size_t initial = at("++++ INITIAL LENGTH ++++", 0);
  ASSERT_LT(initial + 1, lines.size());
  EXPECT_EQ(lines[initial + 1], "++value: 1");
  const std::size_t final = at("++++ FINAL LENGTH ++++", initial);
  ASSERT_LT(final + 1, lines.size());
  EXPECT_EQ(lines[final + 1], "++value: 1");
}

struct SnnCase {
  const char* what;
  std::vector<int> d0, wi, wf, goal;
  int expected;
};

class Snn : public ::testing::TestWithParam<SnnCase> {};

TEST_P(Snn, AveragesTheTwoShares) {
  const SnnCase& p = GetParam();
  auto set = [](const std::vector<int>& codes) {
    BitSet b(20);
    for (int c : codes) b.set(c);
    return b;
  };
  auto goal = [&](const std::vector<int>& codes) { return Goal{codes, set(codes)}; };
  EXPECT_EQ(SNNValue(set(p.d0), goal(p.wi), goal(p.wf), goal(p.goal)), p.expected) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Snn,
    ::testing::Values(
        // 2 of 3 initial facts hold: 66.7 -> 67; half the goal: 50; (67 + 50) / 2 = 58.5 -> 58.
        SnnCase{"halves go to even", {1, 2, 3}, {1, 2, 4}, {5}, {5, 6}, 58},
        SnnCase{"empty Wi, whole goal reached", {1}, {}, {5, 6}, {5, 6}, 50},
        SnnCase{"empty goal", {1}, {1}, {5}, {}, 50},
        // 1 of 8: 12.5 -> 12; 3 of 8: 37.5 -> 38; (12 + 38) / 2 = 25.
        SnnCase{
            "12.5 and 37.5", {1}, {1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11}, {9, 10, 11, 12, 13, 14, 15, 16}, 25},
        // 100 and 33.3 -> 33: 133 / 2 = 66.5 -> 66.
        SnnCase{"odd sum", {1}, {1}, {5}, {5, 6, 7}, 66},
        SnnCase{"nothing in common", {1}, {2}, {3}, {4}, 0}));

TEST(Prodigy, GoalFactsReachedPlusFootprintInTheState) {
  const auto f = blocks();
  const TPlanList plan = f.plan({"pick-up(a)", "stack(a,b)"});
  const Case c = f.caseOf({"pick-up(a)", "stack(a,b)"});
  // on(a,b) comes from stack(a,b), which needs holding(a) (from pick-up(a)) and
  // clear(b); pick-up(a) needs clear(a), ontable(a), handempty.
  EXPECT_EQ(PlanFootprint(f.g, plan, f.facts({"on(a,b)"})).toText(), "001011001");
  const BitSet all = f.state({"ontable(a)", "ontable(b)", "clear(a)", "clear(b)", "handempty"}).trueFacts;
  EXPECT_EQ(ProdigyValue(f.g, plan, all, c.Wf, f.goal({"on(a,b)"})), 1 + 4);
  const BitSet noClearB = f.state({"ontable(a)", "ontable(b)", "clear(a)", "handempty"}).trueFacts;
  EXPECT_EQ(ProdigyValue(f.g, plan, noClearB, c.Wf, f.goal({"on(a,b)"})), 1 + 3);
  // A goal the case does not reach counts nothing.
  EXPECT_EQ(ProdigyValue(f.g, plan, all, c.Wf, f.goal({"on(b,a)"})), 0);
  // Goal facts reached at different steps share the steps they depend on.
  EXPECT_EQ(ProdigyValue(f.g, plan, all, c.Wf, f.goal({"on(a,b)", "clear(a)", "handempty"})), 3 + 4);
}

TEST(Prodigy, AFinalFactNoStepAddsIsItsOwnFootprint) {
  const auto f = blocks();
  const TPlanList plan = f.plan({"pick-up(a)", "stack(a,b)"});
  Case c = f.caseOf({"pick-up(a)", "stack(a,b)"});
  c.Wf = f.goal({"on(a,b)", "ontable(b)"});  // as a file may give it
  const BitSet d0 = f.state({"ontable(a)", "ontable(b)", "clear(a)", "clear(b)", "handempty"}).trueFacts;
  EXPECT_EQ(ProdigyValue(f.g, plan, d0, c.Wf, f.goal({"ontable(b)"})), 1 + 1);
  EXPECT_EQ(ProdigyValue(f.g, plan, d0, c.Wf, f.goal({"ontable(b)", "on(a,b)"})), 2 + 5);
}

TEST(Prodigy, ALaterAdderHidesAnEarlierOne) {
  const auto f = blocks();
  // handempty is added by put-down(a) (step 2) and by stack(a,b) (step 4): the goal
  // depends on the last one only.
  const TPlanList plan = f.plan({"pick-up(a)", "put-down(a)", "pick-up(a)", "stack(a,b)"});
  const BitSet fp = PlanFootprint(f.g, plan, f.facts({"handempty"}));
  // stack(a,b) needs holding(a) (step 3) and clear(b) (initial); step 3 needs clear(a),
  // ontable(a), handempty from step 2, which needs holding(a) from step 1, which needs
  // clear(a), ontable(a), handempty from the initial state.
  EXPECT_EQ(fp.toText(), "001011001");
}

}  // namespace
}  // namespace quorvel
