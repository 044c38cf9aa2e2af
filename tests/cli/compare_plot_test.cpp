// --plot of `quorvel compare`: the comparison table's time and steps drawn by
// quorvel-plot as grouped bars, and quorvel-plot refusing a text that is no
// comparison picture.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/pddl_fixtures.h"

namespace {

namespace fs = std::filesystem;

const std::string kTwoCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ComparePlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder takes the running test's name, so each test works in its own folder, and
    // remove_all clears anything a previous run left there.
    dir = fs::temp_directory_path() /
          ("quorvel_cli_compare_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "domain.pddl") << quorvel::testing::kBlocksGluedDomain;
    std::ofstream(dir / "two.pddl") << quorvel::testing::kTwoBlocksProblem;
    std::ofstream(dir / "glued.pddl") << quorvel::testing::kGluedProblem;
    // The case base is written in binary so its \r\n line ends reach the file unchanged; each of
    // its two lines is one single-step case of the two-block world.
    std::ofstream(dir / "cases.ccb", std::ios::binary) << kTwoCases;
  }
  void TearDown() override { fs::remove_all(dir); }

  int run(const std::string& program, const std::string& args) {
    // Running from inside the folder lets the arguments use bare file names, and the outputs land
    // in out.txt and err.txt for the test to read back. A run that ends by a signal rather than a
    // normal exit returns -1.
    const std::string cmd = "cd '" + dir.string() + "' && '" + program + "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // quorvel-plot is expected beside the quorvel program, in the same build folder.
  static fs::path tool() { return fs::path(QUORVEL_CLI).parent_path() / "quorvel-plot"; }

  fs::path dir;
};

TEST_F(ComparePlotTest, BothTablesAsGroupedBars) {
  if (!fs::exists(tool())) GTEST_SKIP() << "quorvel-plot is built with the workbench only";
  // Both lists hold two entries, so the comparison covers two problems.
  const std::string lists = "--problems two.pddl glued.pddl --casebases cases.ccb cases.ccb";
  ASSERT_EQ(run(QUORVEL_CLI, "compare domain.pddl " + lists + " --table gen-cbp --plot a.svg"), 0)
      << readFile(dir / "err.txt");
  // The table still goes to stdout.
  EXPECT_EQ(readFile(dir / "out.txt").rfind("Searching ALL CASES - 5 Case(s) retrieved\n", 0), 0u);
  std::string svg = readFile(dir / "a.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  for (const char* text : {"Solution time per problem", "Plan steps per problem", "Generative", "Case-based",
                           "two.pddl", "glued.pddl"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;

  ASSERT_EQ(run(QUORVEL_CLI, "compare domain.pddl " + lists + " --table rules --plot b.png"), 0)
      << readFile(dir / "err.txt");
  // The first eight bytes must be the PNG signature. The length is given explicitly, so exactly
  // eight bytes are compared.
  EXPECT_EQ(readFile(dir / "b.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(ComparePlotTest, TheToolRefusesATextThatIsNoComparisonPicture) {
  if (!fs::exists(tool())) GTEST_SKIP() << "quorvel-plot is built with the workbench only";
  // The third line names a problem with only a number and a file name; the tool must name that
  // line, exit with 31 and write no picture.
  std::ofstream(dir / "bad.txt") << "comparison-picture\nseries Generative\nproblem 1 p1.pddl\n";
  EXPECT_EQ(run(tool().string(), "comparison -o x.svg --in bad.txt"), 31);
  EXPECT_NE(readFile(dir / "err.txt").find("line 3: a problem needs"), std::string::npos)
      << readFile(dir / "err.txt");
  EXPECT_FALSE(fs::exists(dir / "x.svg"));
}

}  // namespace
