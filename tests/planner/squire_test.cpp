#include "planner/squire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pddl/grounding.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::TestPorts;

// Two blocks a and b, written out by hand.
// Facts: 1 on(a,b) 2 on(b,a) 3 ontable(a) 4 ontable(b) 5 clear(a) 6 clear(b)
//        7 holding(a) 8 holding(b) 9 handempty
enum Fact { OnAB = 1, OnBA, OntableA, OntableB, ClearA, ClearB, HoldingA, HoldingB, Handempty };
// Actions: 1 pick-up(a) 2 pick-up(b) 3 put-down(a) 4 put-down(b) 5 stack(a,b)
//          6 stack(b,a) 7 unstack(a,b) 8 unstack(b,a)
enum Action { PickUpA = 1, PickUpB, PutDownA, PutDownB, StackAB, StackBA, UnstackAB, UnstackBA };

struct ActionDef {
  const char* text;
  std::vector<int> pre, del, ins;
};

void appendList(CodeLists& lists, const std::vector<int>& items) {
  lists.items.insert(lists.items.end(), items.begin(), items.end());
  lists.offsets.push_back(static_cast<int>(lists.items.size()));
}

GroundModel twoBlocks() {
  GroundModel g;
  g.factText = {"",         "on(a,b)",  "on(b,a)",    "ontable(a)", "ontable(b)",
                "clear(a)", "clear(b)", "holding(a)", "holding(b)", "handempty"};
  // The schema's literal order: pick-up deletes ontable, clear, handempty; put-down
  // adds clear, handempty, ontable; stack adds clear, handempty, on; unstack adds
  // holding, clear and deletes clear, handempty, on.
  const std::vector<ActionDef> acts = {
      {"pick-up(a)", {ClearA, OntableA, Handempty}, {OntableA, ClearA, Handempty}, {HoldingA}},
      {"pick-up(b)", {ClearB, OntableB, Handempty}, {OntableB, ClearB, Handempty}, {HoldingB}},
      {"put-down(a)", {HoldingA}, {HoldingA}, {ClearA, Handempty, OntableA}},
      {"put-down(b)", {HoldingB}, {HoldingB}, {ClearB, Handempty, OntableB}},
      {"stack(a,b)", {HoldingA, ClearB}, {HoldingA, ClearB}, {ClearA, Handempty, OnAB}},
      {"stack(b,a)", {HoldingB, ClearA}, {HoldingB, ClearA}, {ClearB, Handempty, OnBA}},
      {"unstack(a,b)", {OnAB, ClearA, Handempty}, {ClearA, Handempty, OnAB}, {HoldingA, ClearB}},
      {"unstack(b,a)", {OnBA, ClearB, Handempty}, {ClearB, Handempty, OnBA}, {HoldingB, ClearA}},
  };
  const int facts = 9;
  appendList(g.precond, {});
  appendList(g.del, {});
  appendList(g.ins, {});
  for (const auto& a : acts) {
    g.actionText.push_back(a.text);
    appendList(g.precond, a.pre);
    appendList(g.del, a.del);
    appendList(g.ins, a.ins);
  }
  auto byFact = [&](auto member) {
    CodeLists lists;
    appendList(lists, {});
    for (int f = 1; f <= facts; ++f) {
      std::vector<int> of;
      for (std::size_t a = 0; a < acts.size(); ++a) {
        const auto& l = acts[a].*member;
        if (std::find(l.begin(), l.end(), f) != l.end()) of.push_back(static_cast<int>(a) + 1);
      }
      appendList(lists, of);
    }
    return lists;
  };
  g.precondOf = byFact(&ActionDef::pre);
  g.delOf = byFact(&ActionDef::del);
  g.insOf = byFact(&ActionDef::ins);
  g.candidateFacts = facts;
  g.candidateActions = static_cast<int>(acts.size());
  indexFacts(g);
  return g;
}

State stateOf(const GroundModel& g, std::vector<int> facts) {
  State s = emptyState(g);
  for (int f : facts) {
    s.trueFacts.set(f);
    s.codeSum += f;
    s.highestFact = std::max(s.highestFact, f);
  }
  return s;
}

class SquireTest : public ::testing::Test {
 protected:
  TestPorts ports;
  DomainModel domain;
  GroundModel ground = twoBlocks();
  Planner planner{domain, ground, ports.ports()};
  // Both blocks on the table, the hand empty.
  State s0 = stateOf(ground, {OntableA, OntableB, ClearA, ClearB, Handempty});
  // Picks a up, puts it down again, picks it up once more and stacks it on b.
  TPlanList detour = TPlanList::of({PickUpA, PutDownA, PickUpA, StackAB});
};

// Distances from s0 on the fixpoint graph (layers: 0 the start; 1 holding(a),
// holding(b); 2 on(a,b), on(b,a)):
//   after pick-up(a)  {holding(a) ontable(b) clear(b)}          1
//   after put-down(a) the start state                           0
//   after pick-up(a)                                            1
//   after stack(a,b)  {on(a,b) clear(a) handempty ontable(b)}   2 (stack, then pick-up)
TEST_F(SquireTest, HProfileFindsTheDropAndTheRise) {
  HProfileScan scan = hProfileScan(planner, detour, s0, 0);
  EXPECT_FALSE(scan.free);
  EXPECT_EQ(scan.backStep, 2);
  EXPECT_EQ(scan.profile, (std::vector<int>{1, 0, 1}));  // the scan stops at the rise
  ASSERT_EQ(scan.states.size(), 3u);
  EXPECT_EQ(scan.states[1], s0);

  // After the rise the plan is free.
  EXPECT_TRUE(hProfileScan(planner, detour, s0, 3).free);
  EXPECT_EQ(hProfileText(planner, detour, s0), "1 - 0 - 1 - 2 - \a\r");
  // The whole profile, past the rise, as numbers for the picture; none without steps.
  EXPECT_EQ(hProfile(planner, detour, s0), (std::vector<int>{1, 0, 1, 2}));
  EXPECT_TRUE(hProfile(planner, TPlanList::none(), s0).empty());
  EXPECT_TRUE(hProfile(planner, TPlanList::empty(), s0).empty());
  EXPECT_EQ(squirePlanText(planner, detour), "pick-up(a);put-down(a);pick-up(a);stack(a,b);");
  EXPECT_EQ(squirePlanText(planner, TPlanList::none()), "|falhou");
}

TEST_F(SquireTest, APlanWhoseProfileNeverDropsIsReturnedWithoutSearch) {
  TPlanList direct = TPlanList::of({PickUpA, StackAB});  // profile 1, 2
  TPlanList result = squire(planner, direct, s0, 15, true);
  EXPECT_EQ(result.actions, direct.actions);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(planner.stats.numStates, 0);
  EXPECT_TRUE(ports.trace.minimalLines.empty());
  EXPECT_FALSE(planner.depth.on);

  TPlanList none = squire(planner, TPlanList::none(), s0, 15, false);
  EXPECT_EQ(none.count(), -1);
}

// Rise at step 3, drop at step 2. No step before the drop has distance 1 - 1 = 0, so the
// segment starts at step 2: depth 1, and the distance from the start state to the state
// after step 3 is 1, not below 1. One step back (segment 2..3, depth 2) the start and the
// target are the same state: the empty sub-plan replaces put-down(a), pick-up(a).
TEST_F(SquireTest, AnActionUndoneAndRedoneIsCutOut) {
  TPlanList result = squire(planner, detour, s0, 15, true);
  EXPECT_EQ(result.actions, (std::vector<int>{PickUpA, StackAB}));
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(detour.count(), 4);  // the input is not changed

  const std::vector<std::string> expected = {
      "-->4 - pick-up(a);put-down(a);pick-up(a);stack(a,b);",
      "-->1 - 0 - 1 - 2 - \a\r",
      "       --> Substitute =>(2) with deepness 1",
      "       --> 1:1",
      "       --> There is no actions misplaced",
      "       --> Substitute =>(1) with deepness 2",
      "       --> 0:2",
      "       --> Found !! Plan with 0 actions",
  };
  EXPECT_EQ(ports.trace.minimalLines, expected);
  EXPECT_FALSE(planner.depth.on);
  EXPECT_EQ(planner.depth.excludedFirstAction, 0);
  EXPECT_FALSE(planner.depth.deepnessLine);
}

TEST_F(SquireTest, TheMaximalDepthStopsTheRefinement) {
  TPlanList result = squire(planner, detour, s0, 1, true);
  EXPECT_EQ(result.actions, detour.actions);
  const auto& lines = ports.trace.minimalLines;
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("       --> STOP !! Plan to find has deepness > 1"));
  EXPECT_TRUE(has("--> STOP ! It arrives at initial state and no plan was found"));
  EXPECT_FALSE(has("       --> Substitute =>(1) with deepness 2"));
}

TEST_F(SquireTest, AStepThatCannotBeAppliedIsReported) {
  // stack(a,b) needs holding(a): it cannot be applied first and the state stays.
  TPlanList bad = TPlanList::of({StackAB, PickUpA});
  HProfileScan scan = hProfileScan(planner, bad, s0, 0);
  EXPECT_TRUE(ports.messages.saw("ERROR in the plan steps !"));
  EXPECT_EQ(scan.profile, (std::vector<int>{0, 1}));
  EXPECT_TRUE(scan.free);
}

}  // namespace
}  // namespace quorvel
