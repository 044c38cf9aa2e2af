// --plot of `quorvel casebase` and `quorvel plan`: the picture file written by
// quorvel-plot (beside the program), and the refusals: nothing to draw, a file that
// is no picture, no quorvel-plot to draw with. A picture that is not drawn leaves
// stdout empty and the exit code 31.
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

// Two cases (limit 1): 1 solves 2 (ADG 0), 2 is 3 away from 1's problem.
const std::string kTwoCases =
    "##Domain##BLOCKS\r\n"
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n"
    "%;%;%;%\r\n"
    "##Extensible##\r\n"
    "1\r\n"
    "1:%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%on(a,b)%\r\n"
    "2:%D0:%on(a,b)%ontable(b)%clear(a)%handempty%%Goal:%on(a,b)%\r\n"
    "##ADG values##\r\n"
    "1:;0;0;\r\n"
    "2:;3;0;\r\n";
// A single case line with no ##Extensible## or ##ADG values## section, so a case base read from it
// has no competence data to draw; the first refusal below depends on that.
const std::string kPlainCases =
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

// Reads the whole file in binary mode so that CRLF line ends come back unchanged; a file that does
// not exist gives an empty string, which is what the refusals compare stdout against.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The code stays -1 when the shell did not exit normally, for example when it was killed by a
// signal, so such a run fails every exit-code check.
struct Result {
  int code = -1;
  std::string out, err;
};

class PlotCommandTest : public ::testing::Test {
 protected:
  // Each test gets a folder named after the test, so tests never share files; remove_all first
  // clears whatever an earlier, interrupted run left behind.
  void SetUp() override {
    dir =
        fs::temp_directory_path() /
        ("quorvel_cli_plot_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "domain.pddl") << quorvel::testing::kBlocksGluedDomain;
    std::ofstream(dir / "two.pddl") << quorvel::testing::kTwoBlocksProblem;
    // Binary mode writes the \r\n line ends of the case base exactly as they appear in the
    // literal.
    std::ofstream(dir / "two.ccb", std::ios::binary) << kTwoCases;
    std::ofstream(dir / "plain.ccb", std::ios::binary) << kPlainCases;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The command changes into the test folder so that relative names and out.txt and err.txt land
  // there. PATH is narrowed to /usr/bin:/bin, so a quorvel-plot found elsewhere on the caller's
  // PATH cannot be used.
  Result run(const std::string& args, const std::string& program = QUORVEL_CLI) {
    const std::string cmd =
        "cd '" + dir.string() + "' && PATH=/usr/bin:/bin '" + program + "' " + args + " >out.txt 2>err.txt";
    // std::system returns a wait status rather than the exit code; WIFEXITED and WEXITSTATUS from
    // sys/wait.h decode it.
    const int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir / "out.txt");
    r.err = readFile(dir / "err.txt");
    return r;
  }
  // Looks for quorvel-plot in the folder of the program under test. Tests that need a picture
  // drawn are skipped when it is absent.
  static bool toolBuilt() { return fs::exists(fs::path(QUORVEL_CLI).parent_path() / "quorvel-plot"); }

  fs::path dir;
};

TEST_F(PlotCommandTest, CaseBasePictureAsSvgAndPng) {
  if (!toolBuilt()) GTEST_SKIP() << "quorvel-plot is built with the workbench only";
  Result r = run("casebase domain.pddl two.pddl two.ccb --plot cb.svg");
  EXPECT_EQ(r.code, 0) << r.err;
  // rfind(text, 0) == 0 checks that the output starts with the text.
  EXPECT_EQ(r.out.rfind("CASES 2\n", 0), 0u);
  const std::string svg = readFile(dir / "cb.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("Competence of 2 cases (limit 1)"), std::string::npos);
  EXPECT_NE(svg.find("ADG values"), std::string::npos);
  // Nobody solves 1's problem (3 > 1): PIVOTAL; 2, solved by 1 and solving nothing: AUXILIARY.
  EXPECT_NE(svg.find("PIVOTAL"), std::string::npos);
  EXPECT_NE(svg.find("AUXILIARY"), std::string::npos);

  // The footprint command with the same case base, this time asking for PNG; the check compares
  // the first eight bytes with the PNG signature.
  r = run("footprint domain.pddl two.pddl two.ccb --plot cb.png");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(dir / "cb.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(PlotCommandTest, PlanProfileBeforeAndAfterSquire) {
  if (!toolBuilt()) GTEST_SKIP() << "quorvel-plot is built with the workbench only";
  Result r = run("plan domain.pddl two.pddl --plot h.svg");
  EXPECT_EQ(r.code, 0) << r.err;
  std::string svg = readFile(dir / "h.svg");
  EXPECT_NE(svg.find("Heuristic profile of the plan"), std::string::npos);
  EXPECT_NE(svg.find("h after each step"), std::string::npos);
  // Without --squire the picture has no after-SQUIRE curve.
  EXPECT_EQ(svg.find("after SQUIRE"), std::string::npos);

  // The same h.svg is written again, so the checks below see only the second run's picture.
  r = run("plan domain.pddl two.pddl --squire --plot h.svg");
  EXPECT_EQ(r.code, 0) << r.err;
  svg = readFile(dir / "h.svg");
  EXPECT_NE(svg.find("before SQUIRE"), std::string::npos);
  EXPECT_NE(svg.find("after SQUIRE"), std::string::npos);
}

TEST_F(PlotCommandTest, PicturesNotDrawnAreSaidAndLeaveStdoutEmpty) {
  // Nothing to draw: no competence data.
  Result r = run("casebase domain.pddl two.pddl plain.ccb --plot cb.svg");
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find("no competence data"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // A refused picture leaves no file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir / "cb.svg"));

  // No quorvel-plot beside the program nor on PATH.
  const fs::path alone = dir / "alone";
  fs::create_directories(alone);
  fs::copy_file(QUORVEL_CLI, alone / "quorvel");
  r = run("casebase domain.pddl two.pddl two.ccb --plot cb.svg", (alone / "quorvel").string());
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find("quorvel-plot was not found"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // plan refuses with the same code when the tool is missing.
  r = run("plan domain.pddl two.pddl --plot h.svg", (alone / "quorvel").string());
  EXPECT_EQ(r.code, 31);
  EXPECT_EQ(r.out, "");

  // The remaining check runs only where quorvel-plot exists beside the program.
  if (!toolBuilt()) return;
  // A file that is no picture.
  r = run("casebase domain.pddl two.pddl two.ccb --plot cb.jpg");
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find(".png or .svg"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(dir / "cb.jpg"));
}

}  // namespace
