// The h profile of the last run's plan, for its picture.
#include "shell/plan_profile.h"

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

class PlanProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quorvel_plan_profile_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "domain.pddl") << testing::kBlocksGluedDomain;
    std::ofstream(dir / "two.pddl") << testing::kTwoBlocksProblem;
    std::ofstream(dir / "glued.pddl") << testing::kGluedProblem;
    StagedDomain d = chooseDomainFile(ws, dir / "domain.pddl");
    ASSERT_TRUE(d.loadEnabled);
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    ws.settings.execution.setRepeatAutomatically(false);
    ws.results.batchMode = true;
  }
  void TearDown() override { fs::remove_all(dir); }

  void runOn(const char* problem, bool squire) {
    StagedProblem p = chooseProblemFile(ws, dir / problem);
    ASSERT_TRUE(p.accepted);
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    ASSERT_TRUE(runPreprocessing(ws));
    ws.settings.execution.squireApply = squire;
    ASSERT_TRUE(runPlanning(ws).completed);
  }

  testing::TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
};

// Two blocks on the table, goal on(a,b): pick-up(a) then stack(a,b). From the start,
// holding(a) is one relaxed step away; on(a,b) with the hand empty again two (stack,
// and pick-up for holding(a)).
TEST_F(PlanProfileTest, DistanceFromTheStartAfterEachStep) {
  runOn("two.pddl", false);
  ASSERT_EQ(ws.results.planning.foundPlan.count(), 2);
  PlanProfile p = lastRunProfile(ws);
  EXPECT_EQ(p.before, (std::vector<int>{1, 2}));
  EXPECT_TRUE(p.after.empty());

  // With SQUIRE (nothing to refine here) the refined plan has its own line.
  runOn("two.pddl", true);
  p = lastRunProfile(ws);
  EXPECT_EQ(p.before, (std::vector<int>{1, 2}));
  EXPECT_EQ(p.after, (std::vector<int>{1, 2}));
}

TEST_F(PlanProfileTest, NoPlanNoProfile) {
  runOn("glued.pddl", false);
  ASSERT_EQ(ws.results.planning.foundPlan.count(), -1);
  EXPECT_TRUE(lastRunProfile(ws).before.empty());
  // And before any run.
  testing::TestPorts other;
  Workspace fresh{other.ports()};
  EXPECT_TRUE(lastRunProfile(fresh).before.empty());
}

}  // namespace
}  // namespace quorvel
