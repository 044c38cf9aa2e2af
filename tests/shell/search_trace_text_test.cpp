// The search's progress of a run (recorded for the run's first planning only) and the
// text that carries it to the plotting tool.
#include "shell/search_trace_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder named after it, holding the glued blocks domain and the two-block
// problem. SetUp loads, commits, propagates objects and preprocesses them in that order, so every
// test starts from a problem that is ready to plan. A failed ASSERT here stops SetUp before the
// test body runs.
class RunSearchTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quorvel_search_trace_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removing first clears files left by an earlier run of the same test.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "domain.pddl") << testing::kBlocksGluedDomain;
    std::ofstream(dir / "two.pddl") << testing::kTwoBlocksProblem;
    StagedDomain d = chooseDomainFile(ws, dir / "domain.pddl");
    ASSERT_TRUE(d.loadEnabled);
    // The staged name edit and constant lines are committed unchanged.
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    StagedProblem p = chooseProblemFile(ws, dir / "two.pddl");
    ASSERT_TRUE(p.accepted);
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    ASSERT_TRUE(runPreprocessing(ws));
    ws.results.batchMode = true;
    ws.settings.execution.setRepeatAutomatically(false);
  }
  void TearDown() override { fs::remove_all(dir); }

  testing::TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
};

// Two blocks on the table, goal on(a,b): h = 2 at the start (pick-up(a), stack(a,b));
// the first level of each step improves: pick-up(a) gives 1 after one node expanded,
// stack(a,b) gives 0 after the second. Three plannings (and SQUIRE) leave the trace
// of the first alone, while the run statistics count all three.
TEST_F(RunSearchTraceTest, OnlyTheFirstPlanningIsRecorded) {
  // The count is given as text, as a settings field holds it: three plannings in one run.
  ws.settings.execution.repeatTimes = "3";
  ws.settings.execution.squireApply = true;
  ASSERT_TRUE(runPlanning(ws).completed);
  const PlanningResults& r = ws.results.planning;
  ASSERT_EQ(r.foundPlan.count(), 2);
  // Each point is {nodes expanded, h, search index}: h 2 at node 0, 1 after node 1 and 0 after
  // node 2, all in search 0.
  const std::vector<SearchTrace::Point> points = {{0, 2, 0}, {1, 1, 0}, {2, 0, 0}};
  EXPECT_EQ(r.searchTrace.points, points);
  EXPECT_TRUE(r.searchTrace.escapes.empty());
  EXPECT_EQ(r.searchTrace.nodes, 2);
  // Only search index 0 appears among the points, so one search is counted.
  EXPECT_EQ(r.searchTrace.searches, 1);
  // Two states for each of the three plannings, so the statistics are not limited to the first one
  // as the trace is.
  EXPECT_EQ(r.stats.numStates, 3 * 2);

  // The next run replaces the trace.
  ws.settings.execution.repeatTimes = "1";
  // With one planning the trace is the same three points; six points would mean the new trace was
  // appended to the old one.
  ASSERT_TRUE(runPlanning(ws).completed);
  EXPECT_EQ(ws.results.planning.searchTrace.points, points);
}

// Two searches, with the second restarting at h 4 on node 9, so two points share a node count. In
// an escape the third field is all (true) or helpful (false), and the fourth is improved (true) or
// failed (false). The second escape starts on the node where the first ends.
SearchTrace sample() {
  SearchTrace t;
  t.nodes = 14;
  t.searches = 2;
  t.points = {{0, 6, 0}, {1, 5, 0}, {9, 2, 0}, {9, 4, 1}, {14, 0, 1}};
  t.escapes = {{3, 9, true, true}, {9, 14, false, false}};
  return t;
}

TEST(SearchTraceText, WrittenAndReadBack) {
  // The text holds the header, the nodes line, the points and then the escapes. No searches line
  // is written, yet 2 is read back, one more than the highest search index.
  const std::string text = searchTraceText(sample());
  EXPECT_EQ(text,
            "search-trace\nnodes 14\npoint 0 6 0\npoint 1 5 0\npoint 9 2 0\npoint 9 4 1\npoint 14 0 1\n"
            "escape 3 9 all improved\nescape 9 14 helpful failed\n");
  std::string error;
  const auto back = readSearchTrace(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->points, sample().points);
  EXPECT_EQ(back->escapes, sample().escapes);
  EXPECT_EQ(back->nodes, 14);
  EXPECT_EQ(back->searches, 2);

  // An empty trace (no search ran) is one too; blank lines and CR LF are taken.
  const auto empty = readSearchTrace("search-trace\r\nnodes 0\r\n\r\n", error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(empty->searches, 0);
  EXPECT_TRUE(empty->points.empty());
}

TEST(SearchTraceText, WhatIsRefused) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1: the first line is not \"search-trace\""},
      {"competence-picture\nnodes 1\n", "line 1: the first line is not \"search-trace\""},
      {"search-trace\n", "line 2: \"nodes N\" expected"},
      {"search-trace\nnodes -1\n", "line 2: \"nodes N\" expected"},
      {"search-trace\nnodes 99999999999\n", "line 2: \"nodes N\" expected"},
      {"search-trace\nnodes 5\npoint 0 3\n", "line 3: \"point NODES H SEARCH\" expected"},
      {"search-trace\nnodes 5\npoint 0 x 0\n", "line 3: \"point NODES H SEARCH\" expected"},
      {"search-trace\nnodes 5\npoint 6 1 0\n", "line 3: a point out of the order of the nodes"},
      {"search-trace\nnodes 5\npoint 3 1 0\npoint 2 1 0\n", "line 4: a point out of the order of the nodes"},
      {"search-trace\nnodes 5\npoint 0 1 1\n", "line 3: the searches count up from 0 by one"},
      {"search-trace\nnodes 5\npoint 0 1 0\npoint 1 1 2\n", "line 4: the searches count up from 0 by one"},
      {"search-trace\nnodes 5\nescape 1 2 all\n",
       "line 3: \"escape FIRST LAST all|helpful improved|failed\" expected"},
      {"search-trace\nnodes 5\nescape 1 2 some improved\n",
       "line 3: \"escape FIRST LAST all|helpful improved|failed\" expected"},
      {"search-trace\nnodes 5\nescape 3 2 all improved\n", "line 3: an escape out of the order of the nodes"},
      {"search-trace\nnodes 5\nescape 3 6 all improved\n", "line 3: an escape out of the order of the nodes"},
      {"search-trace\nnodes 5\nescape 2 4 all improved\nescape 3 5 all failed\n",
       "line 4: an escape out of the order of the nodes"},
      {"search-trace\nnodes 5\nescape 2 4 all improved\npoint 0 1 0\n", "line 4: a point after the escapes"},
      {"search-trace\nnodes 5\nh 3\n", "line 3: \"point\" or \"escape\" expected"},
  };
  // The input text goes to the failure output, so a failing case can be told from the others.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readSearchTrace(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
}  // namespace quorvel
