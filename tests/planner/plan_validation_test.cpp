/*
 * Tests checking a written plan against a three-block grounding. stepsOf parses the plan text into
 * steps. checkPlanSteps replays those steps from a start state and reports the first failure with
 * its kind, step, fact and message. All the tests share one fixture: c on a, and the goal a on b.
 */
#include "planner/plan_validation.h"

#include <gtest/gtest.h>

#include "planner/ground_builder.h"

namespace quorvel {
namespace {

using testing::blocksWorld;
using testing::GroundBuilder;

// A parse failure is recorded as a test failure, but the steps are still returned so the check
// under test still runs.
std::vector<PlanFileStep> stepsOf(const std::string& text) {
  const PlanFileResult r = readPlanText(text);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.steps;
}

class PlanValidation : public ::testing::Test {
 protected:
  GroundBuilder b = blocksWorld({"a", "b", "c"});
  GroundModel g = b.build();
  // c on a; a and b on the table. Goal: a on b.
  State start = b.state(g, {"on(c,a)", "ontable(a)", "ontable(b)", "clear(c)", "clear(b)", "handempty"});
  Goal goal = b.goal(g, {"on(a,b)"});
};

TEST_F(PlanValidation, AcceptsAPlanThatAppliesAndReachesTheGoal) {
  const PlanCheckResult r =
      checkPlanSteps(g, stepsOf("(unstack c a)\n(put-down c)\n(pick-up a)\n(stack a b)\n"), start, goal);
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(r.plan.count(), 4);
  EXPECT_EQ(g.actionText[static_cast<std::size_t>(r.plan.actions[0])], "unstack(c,a)");
  EXPECT_EQ(g.actionText[static_cast<std::size_t>(r.plan.actions[3])], "stack(a,b)");
}

TEST_F(PlanValidation, NamesTheFirstStepThatDoesNotApplyAndTheFactItNeeds) {
  const PlanCheckResult r =
      checkPlanSteps(g, stepsOf("; two\n(unstack c a)\n(pick-up a)\n(stack a b)\n"), start, goal);
  EXPECT_EQ(r.failure, PlanCheckFailure::NotApplicable);
  EXPECT_EQ(r.step, 2);
  // After unstack(c,a), a is clear but the hand is full: handempty is what it needs.
  EXPECT_EQ(r.fact, "handempty");
  EXPECT_EQ(r.message, "step 2 (line 3, pick-up(a)) does not apply: it needs handempty");
  // A failed check leaves the plan count at -1, not the number of steps that did apply.
  EXPECT_EQ(r.plan.count(), -1);
}

TEST_F(PlanValidation, NamesTheGoalFactAPlanDoesNotReach) {
  const PlanCheckResult r = checkPlanSteps(g, stepsOf("(unstack c a)\n(put-down c)\n"), start, goal);
  EXPECT_EQ(r.failure, PlanCheckFailure::GoalNotReached);
  // For an unreached goal, the step is the number of steps applied, here both of them.
  EXPECT_EQ(r.step, 2);
  EXPECT_EQ(r.fact, "on(a,b)");
}

TEST_F(PlanValidation, RefusesAnActionTheGroundingDoesNotHave) {
  const PlanCheckResult r = checkPlanSteps(g, stepsOf("(unstack c a)\n(unstack d a)\n"), start, goal);
  EXPECT_EQ(r.failure, PlanCheckFailure::UnknownAction);
  EXPECT_EQ(r.step, 2);
  EXPECT_NE(r.message.find("unstack(d,a)"), std::string::npos);
}

TEST_F(PlanValidation, AnEmptyPlanPassesOnlyWhenTheGoalHolds) {
  EXPECT_EQ(checkPlanSteps(g, {}, start, goal).failure, PlanCheckFailure::GoalNotReached);
  const PlanCheckResult r = checkPlanSteps(g, {}, start, b.goal(g, {"on(c,a)"}));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.plan.count(), 0);
}

TEST_F(PlanValidation, RefusesAPlanLongerThanAPlanMayHold) {
  std::string text;
  // Three repetitions make six steps, one more than the limit of 5 passed below. Every pair
  // applies and returns to the start, so only the length can cause the failure.
  for (int k = 0; k < 3; ++k) text += "(unstack c a)\n(stack c a)\n";
  EXPECT_EQ(checkPlanSteps(g, stepsOf(text), start, goal, 5).failure, PlanCheckFailure::TooLong);
}

}  // namespace
}  // namespace quorvel
