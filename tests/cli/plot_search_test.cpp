// --plot-search of `quorvel plan`: the search's progress drawn by quorvel-plot, also
// for a run that found no plan; and quorvel-plot's refusal of a text that is no trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::CliResult;
using quorvel::testing::readWholeFile;

class PlotSearchTest : public quorvel::testing::CliTest {
 protected:
  PlotSearchTest() : CliTest("quorvel_cli_plot_search_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("two.pddl", quorvel::testing::kTwoBlocksProblem);
    write("glued.pddl", quorvel::testing::kGluedProblem);
  }
  static fs::path tool() { return fs::path(QUORVEL_CLI).parent_path() / "quorvel-plot"; }
};

TEST_F(PlotSearchTest, SearchProgressOfARunWithAndWithoutAPlan) {
  if (!fs::exists(tool())) GTEST_SKIP() << "quorvel-plot is built with the workbench only";
  CliResult r = run("plan domain.pddl two.pddl --plot-search s.svg --plot h.svg");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind(";;", 0), 0u);
  const std::string svg = readWholeFile(dir / "s.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("Progress of the search"), std::string::npos);
  EXPECT_NE(svg.find("nodes expanded"), std::string::npos);
  EXPECT_NE(readWholeFile(dir / "h.svg").find("Heuristic profile of the plan"), std::string::npos);

  // No plan: the picture is drawn all the same, and the exit code says no plan.
  r = run("plan domain.pddl glued.pddl --plot-search s.png");
  EXPECT_EQ(r.code, 12) << r.err;
  EXPECT_EQ(readWholeFile(dir / "s.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // A file that is no picture.
  r = run("plan domain.pddl two.pddl --plot-search s.jpg");
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find(".png or .svg"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "s.jpg"));
}

TEST_F(PlotSearchTest, TheToolRefusesATextThatIsNoTrace) {
  if (!fs::exists(tool())) GTEST_SKIP() << "quorvel-plot is built with the workbench only";
  write("bad.txt", "search-trace\nnodes 3\npoint 5 1 0\n");
  const std::string cmd = "cd '" + dir.string() + "' && '" + tool().string() +
                          "' search -o s.svg --in bad.txt >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 31);
  EXPECT_NE(readWholeFile(dir / "err.txt").find("line 3: a point out of the order of the nodes"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "s.svg"));
}

}  // namespace
