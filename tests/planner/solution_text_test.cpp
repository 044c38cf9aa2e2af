/*
 * Tests the text forms a solution file is built from and the writing of such a file: an action's
 * text becomes a parenthesised, space-separated form, a header and the actions become the file's
 * lines, and writeLinesSafely either replaces the target with those lines or reports an error and
 * changes nothing. The last two tests use a fresh folder per test, so the count of entries in it
 * shows whether anything besides the target was left there.
 */
#include "planner/solution_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

struct FileFormCase {
  const char* actionText;
  const char* fileForm;
};

TEST(FileFormActionText, ParenthesisedAndSpaceSeparatedWithTrailingSpace) {
  const FileFormCase cases[] = {
      {"stack(a,b)", "(stack a b) "},
      {"pick-up(a)", "(pick-up a) "},
      {"drive-truck(t1,l1,l2,c1)", "(drive-truck t1 l1 l2 c1) "},
      // Without both parentheses the text is used as it is.
      {"noop", "noop"},
      {"broken(a,b", "broken(a,b"},
      // Only the text up to the first ")" is taken.
      {"m(a,b)x)", "(m a b) "},
  };
  // Streaming the action text names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(fileFormActionText(c.actionText), c.fileForm) << c.actionText;
}

TEST(SolutionFileLines, HeaderThenOneActionALine) {
  // The header is four lines, each prefixed ";; ": planning type, problem name, time in msec and
  // step count; then one file-form line per action, in plan order.
  auto lines = solutionFileLines("Planning Type: Generative", "probBLOCKS-4-0.pddl", 12, 2,
                                 {"unstack(b,a)", "put-down(b)"});
  std::vector<std::string> expected = {
      ";; Planning Type: Generative",
      ";; probBLOCKS-4-0.pddl",
      ";; TOTAL TIME (msec): 12",
      ";; STEPS: 2",
      "(unstack b a) ",
      "(put-down b) ",
  };
  EXPECT_EQ(lines, expected);
}

TEST(SolutionFileLines, FailedAndEmptyPlansSayNoSolution) {
  auto failed = solutionFileLines("Planning Type: Generative", "p.pddl", 3, -1, {});
  ASSERT_EQ(failed.size(), 5u);
  EXPECT_EQ(failed[3], ";; STEPS: -1");
  EXPECT_EQ(failed[4], ";; No Solution");

  // A zero-step plan with no actions still gets the four header lines and then the "No Solution"
  // line, just as the failed plan with -1 steps does.
  auto empty = solutionFileLines("Planning Type: Generative", "p.pddl", 0, 0, {});
  ASSERT_EQ(empty.size(), 5u);
  EXPECT_EQ(empty[3], ";; STEPS: 0");
  EXPECT_EQ(empty[4], ";; No Solution");
}

class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name, so different tests never
    // share a folder; remove_all first clears anything left by an earlier run.
    dir = fs::temp_directory_path() /
          ("quorvel_safe_write_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string read(const fs::path& p) {
    // Binary mode returns the bytes unchanged, so the expected "a\nb\n" is compared exactly.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  int filesIn() const {
    int n = 0;
    // Only entries directly in dir are counted; a subfolder counts as one entry.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }
  fs::path dir;
};

TEST_F(SafeWriteTest, ReplacesTheOldFileAndLeavesNoTemporaryBehind) {
  fs::path target = dir / "x.sol";
  // The old content is longer than the new one, so the exact read below also proves that nothing
  // of the old file's tail remains.
  std::ofstream(target) << "old content that is longer than the new one\n";
  std::string error;
  ASSERT_TRUE(writeLinesSafely(target, {"a", "b"}, error)) << error;
  EXPECT_EQ(read(target), "a\nb\n");
  EXPECT_EQ(filesIn(), 1);
}

TEST_F(SafeWriteTest, AFailedWriteChangesNothing) {
  std::string error;
  // The folder does not exist.
  EXPECT_FALSE(writeLinesSafely(dir / "missing" / "x.sol", {"a"}, error));
  EXPECT_FALSE(error.empty());
  // The target is a folder: it stays a folder, with what it holds.
  fs::create_directories(dir / "taken.sol");
  std::ofstream(dir / "taken.sol" / "inside") << "keep\n";
  EXPECT_FALSE(writeLinesSafely(dir / "taken.sol", {"a"}, error));
  EXPECT_TRUE(fs::is_directory(dir / "taken.sol"));
  EXPECT_EQ(read(dir / "taken.sol" / "inside"), "keep\n");
  // Only taken.sol is in dir: the write into the missing folder created nothing either.
  EXPECT_EQ(filesIn(), 1);  // no temporary file is left behind
}

}  // namespace
}  // namespace quorvel
