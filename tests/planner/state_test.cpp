// States, goals and the elementary operations on them.
#include "planner/state.h"

#include <gtest/gtest.h>

#include "ground_builder.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::GroundBuilder;

// Facts f1..f4 get codes 1..4 and the actions get numbers 1..5 in the order they are added; the
// tests pass these numbers to apply.
struct World {
  GroundBuilder b;
  GroundModel g;
  testing::RecordingMessages messages;
  World() {
    b.fact("f1");
    b.fact("f2");
    b.fact("f3");
    b.fact("f4");
    b.action({"swap", {"f1"}, {"f1"}, {"f1"}});       // 1: deletes and inserts f1
    b.action({"again", {"f1"}, {}, {"f2"}});          // 2: inserts f2
    b.action({"drop4", {"f4"}, {"f4"}, {}});          // 3: deletes the highest true fact
    b.action({"ghost", {"f1"}, {"f3"}, {"f2"}});      // 4: deletes f3 without needing it
    b.action({"dropall", {"f2"}, {"f2", "f1"}, {}});  // 5
    g = b.build();
  }
  State st(std::vector<std::string> f) { return b.state(g, f); }
};

TEST(State, DeleteThenInsertKeepsTheFactAndTheSum) {
  World w;
  State s = w.st({"f1", "f2"});
  ASSERT_TRUE(apply(w.g, 1, s, w.messages));
  EXPECT_TRUE(s.trueFacts.test(1));
  // codeSum is the sum of the codes of the true facts: f1 + f2 = 3. swap deletes f1 before
  // inserting it, so f1 holds again and the sum is back to 3.
  EXPECT_EQ(s.codeSum, 3);
  EXPECT_EQ(s.highestFact, 2);
  // Inserting a fact that already holds changes nothing.
  ASSERT_TRUE(apply(w.g, 2, s, w.messages));
  EXPECT_EQ(s.codeSum, 3);
  EXPECT_TRUE(w.messages.shown.empty());
}

TEST(State, DeletingTheLastFactLowersLast) {
  World w;
  State s = w.st({"f1", "f4"});
  ASSERT_TRUE(apply(w.g, 3, s, w.messages));
  // highestFact falls from 4 to the highest code still true, here f1.
  EXPECT_EQ(s.highestFact, 1);
  EXPECT_EQ(s.codeSum, 1);
  State t = w.st({"f1", "f2"});
  ASSERT_TRUE(apply(w.g, 5, t, w.messages));
  // With no fact true, both highestFact and codeSum are 0.
  EXPECT_EQ(t.highestFact, 0);
  EXPECT_EQ(t.codeSum, 0);
  EXPECT_TRUE(t.trueFacts.none());
}

TEST(State, DeletingAFactThatDoesNotHoldIsReported) {
  World w;
  State s = w.st({"f1"});
  ASSERT_TRUE(apply(w.g, 4, s, w.messages));
  // apply still succeeds: the false fact f3 only triggers one message, the state keeps f3 false,
  // and f2 is inserted.
  EXPECT_EQ(w.messages.shown, std::vector<std::string>{"SYSTEM ERROR: ef_delete"});
  EXPECT_FALSE(s.trueFacts.test(3));
  EXPECT_EQ(s.codeSum, 3);  // f1 + f2
}

TEST(State, NotApplicableLeavesTheStateAlone) {
  World w;
  State s = w.st({"f2"});
  const State before = s;
  EXPECT_FALSE(apply(w.g, 1, s, w.messages));
  // Codes 0 and 99 lie outside the actions 1..5 and are refused like an action whose precondition
  // fails.
  EXPECT_FALSE(apply(w.g, 0, s, w.messages));
  EXPECT_FALSE(apply(w.g, 99, s, w.messages));
  EXPECT_EQ(s, before);
  EXPECT_EQ(s.codeSum, before.codeSum);
}

TEST(State, ApplyNotingGoalReportsAnInsertedGoalFact) {
  World w;
  const Goal goal = w.b.goal(w.g, {"f2"});
  State s = w.st({"f1", "f2"});
  bool inserts = false;
  ASSERT_TRUE(applyNotingGoal(w.g, 2, s, goal.mask, inserts, w.messages));
  EXPECT_TRUE(inserts);  // even though f2 held already
  ASSERT_TRUE(applyNotingGoal(w.g, 1, s, goal.mask, inserts, w.messages));
  // swap inserts only f1, which is not in the goal; the flag that was true before is now false, so
  // each call sets it afresh.
  EXPECT_FALSE(inserts);
}

TEST(State, GoalTest) {
  World w;
  const State s = w.st({"f1", "f3"});
  // An empty goal holds in any state; a goal naming code 0 or 5, which lie outside the facts 1..4,
  // never holds here.
  EXPECT_TRUE(goalHolds(goalFromCodes(w.g, {}), s.trueFacts));
  EXPECT_TRUE(goalHolds(goalFromCodes(w.g, {3, 1}), s.trueFacts));
  EXPECT_FALSE(goalHolds(goalFromCodes(w.g, {1, 2}), s.trueFacts));
  EXPECT_FALSE(goalHolds(goalFromCodes(w.g, {0}), s.trueFacts));
  EXPECT_FALSE(goalHolds(goalFromCodes(w.g, {1, 5}), s.trueFacts));
}

TEST(State, StateToGoal) {
  World w;
  const Goal g = stateToGoal(w.st({"f3", "f1"}));
  EXPECT_EQ(g.codes, (std::vector<int>{1, 3}));
  // The mask text lists facts 1..4 from left to right, so f1 and f3 give "1010"; the codes come
  // out sorted whatever the order of the names.
  EXPECT_EQ(g.mask.toText(), "1010");
  EXPECT_EQ(stateToGoal(w.st({})).count(), 0);
}

TEST(State, SimulatePassesOverActionsThatDoNotApply) {
  World w;
  State s = w.st({"f1"});
  // dropall needs f2, which does not hold at its turn; again then inserts f2.
  EXPECT_TRUE(simulate(w.g, TPlanList::of({5, 2}), s, w.b.goal(w.g, {"f1", "f2"}), w.messages));
  EXPECT_TRUE(w.messages.shown.empty());
}

}  // namespace
}  // namespace quorvel
