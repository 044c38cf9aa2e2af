// The search's progress as the hill-climbing records it, on a grounding whose search
// is traced by hand (the one of Search.HelpfulStepFailsThenTheFullStepSucceeds).
#include "planner/search_trace.h"

#include <gtest/gtest.h>

#include "ground_builder.h"
#include "planner/planner.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

struct Fixture : testing::PlannerFixture {
  // P and Q are the helpful actions of {s} (h = 3) and lead to dead ends; R is
  // applicable, not helpful, and gives h = 1; G then reaches the goal.
  Fixture() {
    b.action({"P", {"s"}, {"s"}, {"p"}});
    b.action({"Q", {"s"}, {"s"}, {"q"}});
    b.action({"R", {"s"}, {"s"}, {"p", "q"}});
    b.action({"G", {"p", "q"}, {}, {"g"}});
    make();
  }
  TPlanList search() {
    const Goal g = gl({"g"});
    return p->search(st({"s"}), g, g);
  }
};

// Pass 1, helpful only: level 0 expands {s} (node 1), P and Q give 99999; level 1
// expands their two states (nodes 2, 3), which have no actions: an escape over nodes
// 0..3 that failed. The fallback expands {s} again (node 4) and R gives 1 at once:
// an escape of all actions that improved. Pass 2 expands R's state (node 5), G gives
// 0 on the first level: no escape.
TEST(SearchTrace, BestHAndEscapesOfAHandTracedSearch) {
  Fixture f;
  SearchTrace trace;
  f.p->searchTrace = &trace;
  EXPECT_EQ(f.search().actions, f.acts({"R", "G"}));
  const std::vector<SearchTrace::Point> points = {{0, 3, 0}, {4, 1, 0}, {5, 0, 0}};
  const std::vector<SearchTrace::Escape> escapes = {{0, 3, false, false}, {3, 4, true, true}};
  EXPECT_EQ(trace.points, points);
  EXPECT_EQ(trace.escapes, escapes);
  EXPECT_EQ(trace.nodes, 5);
  EXPECT_EQ(trace.nodes, f.p->stats.numStates);
  EXPECT_EQ(trace.searches, 1);

  // A second search goes on counting where the first ended, even when the caller
  // resets the run statistics in between (as case-based planning does).
  f.p->stats = RunStats{};
  EXPECT_EQ(f.search().actions, f.acts({"R", "G"}));
  ASSERT_EQ(trace.points.size(), 6u);
  EXPECT_EQ(trace.points[3], (SearchTrace::Point{5, 3, 1}));
  EXPECT_EQ(trace.points[5], (SearchTrace::Point{10, 0, 1}));
  ASSERT_EQ(trace.escapes.size(), 4u);
  EXPECT_EQ(trace.escapes[2], (SearchTrace::Escape{5, 8, false, false}));
  EXPECT_EQ(trace.nodes, 10);
  EXPECT_EQ(trace.searches, 2);

  // Without a trace the same search finds the same plan and records nothing.
  f.p->searchTrace = nullptr;
  EXPECT_EQ(f.search().actions, f.acts({"R", "G"}));
  EXPECT_EQ(trace.nodes, 10);
}

TEST(SearchTrace, GoalHoldingAtTheStartIsOnePointAndNoStep) {
  testing::PlannerFixture f;
  f.b.action({"a", {"s"}, {}, {"g"}});
  f.make();
  SearchTrace trace;
  f.p->searchTrace = &trace;
  const Goal g = f.gl({"g"});
  EXPECT_EQ(f.p->search(f.st({"s", "g"}), g, g).count(), 0);
  ASSERT_EQ(trace.points.size(), 1u);
  EXPECT_EQ(trace.points[0], (SearchTrace::Point{0, 0, 0}));
  EXPECT_TRUE(trace.escapes.empty());
  EXPECT_EQ(trace.nodes, 0);
}

}  // namespace
}  // namespace quorvel
