// Hill-climbing with breadth-first improvement steps, on hand-made groundings whose
// searches are traced by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "ground_builder.h"
#include "planner/planner.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::GroundBuilder;

struct Fixture : testing::PlannerFixture {
  TPlanList search(std::vector<std::string> start, std::vector<std::string> goal) {
    const Goal gg = gl(goal);
    return p->search(st(start), gg, gg);
  }
  int histCount(const std::string& line) const {
    return static_cast<int>(std::count(tp.trace.histLines.begin(), tp.trace.histLines.end(), line));
  }
};

// Twenty independent switches and a goal no action reaches: every state has the value
// 99999 and the breadth-first search spreads over the subsets of switches.
void switches(Fixture& f) {
  for (int i = 1; i <= 20; ++i) f.b.action({"set" + std::to_string(i), {"s"}, {}, {"t" + std::to_string(i)}});
  f.b.fact("g");
  f.make();
}

TEST(Search, GoalHoldingAtTheStartGivesTheEmptyPlanWithoutAStep) {
  Fixture f;
  f.b.action({"a", {"s"}, {}, {"g"}});
  f.make();
  const TPlanList plan = f.search({"s", "g"}, {"g"});
  EXPECT_EQ(plan.count(), 0);
  EXPECT_EQ(f.p->stats.numStates, 0);
  EXPECT_EQ(f.p->stats.graphsBuilt, 1);
}

TEST(Search, StateOfAnotherSizeIsTakenFactByFact) {
  Fixture f;
  f.b.action({"a", {"s"}, {"s"}, {"m"}});
  f.b.action({"b", {"m"}, {"m"}, {"g"}});
  f.make();
  State small;  // one fact only: s
  small.trueFacts.resize(1);
  setFact(small, 1);
  EXPECT_EQ(f.p->search(small, f.gl({"g"}), f.gl({"g"})).actions, f.acts({"a", "b"}));
}

TEST(Search, HelpfulStepFailsThenTheFullStepSucceeds) {
  // P and Q are the helpful actions of {s} (h = 3: G, P, Q) but each leads to a dead
  // end; R is applicable, not helpful, and gives h = 1.
  Fixture f;
  f.b.action({"P", {"s"}, {"s"}, {"p"}});
  f.b.action({"Q", {"s"}, {"s"}, {"q"}});
  f.b.action({"R", {"s"}, {"s"}, {"p", "q"}});
  f.b.action({"G", {"p", "q"}, {}, {"g"}});
  f.make();
  f.p->flags.monitor = MonitorLevel::AllProcesses;
  const TPlanList plan = f.search({"s"}, {"g"});
  EXPECT_EQ(plan.actions, f.acts({"R", "G"}));
  const std::vector<std::string> expected = {
      // pass 1, helpful actions only
      "--> STATE 1 of Level -1", "actions that can be applied\r\rP\rQ\r", "Verifying action : P",
      "act: P  h=99999 for 3", "Verifying action : Q", "act: Q  h=99999 for 3", "--> STATE 1 of Level 0",
      "actions that can be applied\r\r", "--> STATE 2 of Level 0", "actions that can be applied\r\r",
      "Prunning Fail: Try the entire BFS !",
      // pass 1, all applicable actions
      "--> STATE 1 of Level -1", "actions that can be applied\r\rP\rQ\rR\r", "Verifying action : P",
      "act: P  h=99999 for 3", "Verifying action : Q", "act: Q  h=99999 for 3", "Verifying action : R",
      "act: R  h=1 for 3",
      // pass 2
      "--> STATE 1 of Level -1", "actions that can be applied\r\rG\r", "Verifying action : G",
      "act: G  h=0 for 1"};
  EXPECT_EQ(f.tp.trace.histLines, expected);
  EXPECT_EQ(f.p->stats.numStates, 5);
  EXPECT_EQ(f.p->stats.maxProfund, 1);
  EXPECT_EQ(f.p->stats.graphsBuilt, 7);
  EXPECT_FALSE(f.p->lastStepStopped);
}

TEST(Search, VisitedSuccessorIsDroppedBeforeItsValue) {
  Fixture f;
  f.b.action({"X", {"s"}, {"s"}, {"a"}});
  f.b.action({"Y", {"s"}, {"s"}, {"a"}});
  f.b.action({"W", {"a", "b"}, {}, {"g"}});
  f.make();
  f.p->flags.monitor = MonitorLevel::AllProcesses;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_EQ(f.p->stats.graphsBuilt, 2);  // the start and X's successor; Y's is the same state
  const auto& h = f.tp.trace.histLines;
  const auto y = std::find(h.begin(), h.end(), "Verifying action : Y");
  ASSERT_NE(y, h.end());
  ASSERT_NE(y + 1, h.end());
  EXPECT_EQ(*(y + 1), "state visited!");
  EXPECT_EQ(f.histCount("act: Y  h=99999 for 99999"), 0);
  EXPECT_EQ(f.histCount("act: X  h=99999 for 99999"), 1);
}

TEST(Search, MinHInBfsTakesTheFirstOfTheLowestValues) {
  // From {s} (h = 3, helpful K, A, B) the successors have the values 2, 1, 1.
  for (bool minh : {false, true}) {
    SCOPED_TRACE(minh);
    Fixture f;
    f.b.action({"K", {"s"}, {}, {"k"}});
    f.b.action({"A", {"s"}, {}, {"k", "m"}});
    f.b.action({"B", {"s"}, {}, {"m", "n"}});
    f.make();
    f.p->flags.minhBfs = minh;
    f.p->flags.monitor = MonitorLevel::AllProcesses;
    const TPlanList plan = f.search({"s"}, {"k", "m", "n"});
    if (minh) {
      EXPECT_EQ(plan.actions, f.acts({"A", "B"}));
      // The line names the last candidate examined, not the one taken.
      EXPECT_EQ(f.histCount("Chosen    : B"), 2);
    } else {
      EXPECT_EQ(plan.actions, f.acts({"K", "A", "B"}));
      EXPECT_EQ(f.histCount("Chosen    : B"), 0);
    }
  }
}

TEST(Search, AddedGoalTestDropsAnAchieverWhoseGoalTheRelaxedPlanDeletes) {
  // F is f's only achiever and H (two preconditions) deletes f again.
  Fixture f;
  f.b.action({"F", {"s"}, {}, {"f"}});
  f.b.action({"H", {"f", "s"}, {"f"}, {"h"}});
  f.make();
  f.p->flags.monitor = MonitorLevel::AllProcesses;
  EXPECT_EQ(f.search({"s"}, {"f", "h"}).count(), -1);
  EXPECT_EQ(f.histCount("SYS ERROR ! added_goal failed!"), 2);
  EXPECT_EQ(f.histCount("act: F  h=1 for 2"), 0);

  // With a second achiever of f the test does not apply.
  Fixture f2;
  f2.b.action({"F", {"s"}, {}, {"f"}});
  f2.b.action({"F2", {"s"}, {}, {"f"}});
  f2.b.action({"H", {"f", "s"}, {"f"}, {"h"}});
  f2.make();
  EXPECT_EQ(f2.search({"s"}, {"f", "h"}).actions, f2.acts({"F", "H", "F"}));
}

TEST(Search, GenerationOfMoreThan6000NodesStopsTheStep) {
  Fixture f;
  switches(f);
  f.p->flags.monitor = MonitorLevel::AllProcesses;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_TRUE(f.p->lastStepStopped);
  EXPECT_EQ(f.histCount("The BFS is too large ! PLANNING STOPS !"), 1);
  // Helpful step: the start alone. Full step: 1 + 20 + 190 + 1140 + 4845 nodes.
  EXPECT_EQ(f.p->stats.numStates, 6197);
  EXPECT_EQ(f.p->stats.maxProfund, 4);
  // The stopped step gives back its levels: only the helpful step's one counts.
  EXPECT_EQ(f.p->depth.counter, 1);
}

TEST(Search, FullBucketStopsTheStep) {
  Fixture f;
  switches(f);
  f.p->flags.hashKey = 1;
  f.p->flags.monitor = MonitorLevel::Minimal;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_TRUE(f.p->lastStepStopped);
  EXPECT_EQ(f.tp.trace.minimalLines, std::vector<std::string>{"hash is gone !"});
  // 1 + 20 + 190 + 1140 states fill 1351 places; the 3650th successor of level 3 fails.
  EXPECT_EQ(f.p->stats.numStates, 1 + 1 + 20 + 190 + 1140);
  EXPECT_EQ(f.p->stats.maxProfund, 3);
}

TEST(Search, WrongHashKeyStopsAtTheFirstCandidate) {
  Fixture f;
  f.b.action({"a", {"s"}, {}, {"g"}});
  f.make();
  f.p->flags.hashKey = 0;
  f.p->flags.monitor = MonitorLevel::Minimal;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_TRUE(f.p->lastStepStopped);
  // Start and successor of the helpful step, then of the full step.
  EXPECT_EQ(f.tp.trace.minimalLines, std::vector<std::string>(4, "hash key is wrong !"));
}

TEST(Search, DepthLimitedModeBoundsTheLevels) {
  // A chain s0 -> s1 -> s2 -> s3: every step improves by one with one level.
  struct Case {
    int limit;
    int count;
  };
  for (const Case c : {Case{3, -1}, Case{4, 3}}) {
    SCOPED_TRACE(c.limit);
    Fixture f;
    for (int i = 0; i < 3; ++i)
      f.b.action({"step" + std::to_string(i),
                  {"s" + std::to_string(i)},
                  {"s" + std::to_string(i)},
                  {"s" + std::to_string(i + 1)}});
    f.make();
    f.p->depth.on = true;
    f.p->depth.limit = c.limit;
    EXPECT_EQ(f.search({"s0"}, {"s3"}).count(), c.count);
    EXPECT_LE(f.p->depth.counter, c.limit - 1);
  }

  Fixture f;
  switches(f);
  f.p->depth.on = true;
  f.p->depth.limit = 4;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_EQ(f.p->depth.counter, 3);  // one helpful level, two full levels
  EXPECT_EQ(f.p->stats.numStates, 1 + 1 + 20);
  EXPECT_EQ(f.p->stats.maxProfund, 1);
}

TEST(Search, ExcludedFirstActionIsNeverTheFirstOfAStep) {
  Fixture f;
  f.b.action({"X", {"s"}, {}, {"g"}});
  f.b.action({"Y", {"s"}, {}, {"m"}});
  f.b.action({"Z", {"m"}, {}, {"g"}});
  f.make();
  EXPECT_EQ(f.search({"s"}, {"g"}).actions, f.acts({"X"}));
  f.p->depth.on = true;
  f.p->depth.limit = 10;
  f.p->depth.excludedFirstAction = f.act("X");
  // Y first (h stays 1), then X is allowed at the second level of the step.
  EXPECT_EQ(f.search({"s"}, {"g"}).actions, f.acts({"Y", "X"}));
  // Outside depth-limited mode the exclusion is ignored.
  f.p->depth.on = false;
  EXPECT_EQ(f.search({"s"}, {"g"}).actions, f.acts({"X"}));
}

TEST(Search, DeepnessLine) {
  Fixture f;
  f.b.action({"a", {"s"}, {}, {"g"}});
  f.make();
  f.p->depth.on = true;
  f.p->depth.limit = 3;
  f.p->depth.counter = 10;
  f.p->flags.monitor = MonitorLevel::Minimal;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_TRUE(f.tp.trace.minimalLines.empty());  // the line needs its flag
  f.p->depth.deepnessLine = true;
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_EQ(f.tp.trace.minimalLines, std::vector<std::string>(2, "--> Deepness 10 > 3"));
}

TEST(Search, PlanOfMoreThan500ActionsIsRefused) {
  for (int length : {500, 501}) {
    SCOPED_TRACE(length);
    Fixture f;
    for (int i = 0; i < length; ++i)
      f.b.action({"step" + std::to_string(i),
                  {"s" + std::to_string(i)},
                  {"s" + std::to_string(i)},
                  {"s" + std::to_string(i + 1)}});
    f.make();
    const TPlanList plan = f.search({"s0"}, {"s" + std::to_string(length)});
    if (length == 500) {
      EXPECT_EQ(plan.count(), 500);
      EXPECT_TRUE(f.tp.messages.shown.empty());
    } else {
      EXPECT_EQ(plan.count(), -1);
      EXPECT_TRUE(f.p->lastStepStopped);
      EXPECT_EQ(f.tp.messages.shown,
                std::vector<std::string>{"SYSTEM ERROR ! A plan cannot hold more than 500 actions"});
    }
  }
}

TEST(Search, MoreThan2000ApplicableActionsAreRefused) {
  Fixture f;
  for (int i = 0; i < 2001; ++i) f.b.action({"a" + std::to_string(i), {"s"}, {}, {"t" + std::to_string(i)}});
  f.b.action({"goal", {"t0", "t1"}, {}, {"g"}});
  f.make();
  EXPECT_EQ(f.search({"s"}, {"g"}).count(), -1);
  EXPECT_TRUE(f.p->lastStepStopped);
  EXPECT_EQ(f.tp.messages.shown,
            std::vector<std::string>{"SYSTEM ERROR ! More than 2000 applicable actions in one state"});
  // The value itself is not affected, and outside a search nothing is said.
  f.tp.messages.shown.clear();
  EXPECT_EQ(f.p->heuristic(f.st({"s"}), f.gl({"g"})), 3);
  EXPECT_TRUE(f.tp.messages.shown.empty());
}

TEST(Search, HeuristicForTheFinalGuidesByTheFullGoal) {
  // The current goal g1 is reached by either A or B; with the full goal in view the
  // value still counts the current goal only, so the plan is the same.
  Fixture f;
  f.b.action({"A", {"s"}, {}, {"g1"}});
  f.b.action({"B", {"s"}, {}, {"g2"}});
  f.make();
  f.p->flags.heuristicFinal = true;
  const TPlanList plan = f.p->search(f.st({"s"}), f.gl({"g1", "g2"}), f.gl({"g1"}));
  EXPECT_EQ(plan.actions, f.acts({"A"}));
}

}  // namespace
}  // namespace quorvel
