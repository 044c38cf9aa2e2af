/*
 * Tests writing the last run's plan to a file. prepareSolutionSave opens the save panel with a
 * name taken from the problem file, and saveSolution then writes into the panel's folder and
 * returns a SaveOutcome. Messages are shown or asked through the recording ports. The fixture
 * fills in a finished run's results directly instead of planning.
 */
#include "shell/solution_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/status_panel.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestPorts;

// Binary mode keeps line endings exactly as written, so the expected text can be compared byte for
// byte.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SolutionSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("quorvel_solution_save_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The problem is marked loaded only through its state and file name. Nothing is parsed.
    ws.problem.state = ProblemState::Loaded;
    ws.problem.data.fileName = "probBLOCKS-4-0.pddl";
    // What a run leaves behind: a plan of two actions found in 7 ms.
    PlanningResults& r = ws.results.planning;
    r.runHeader = "Planning Type: Generative";
    r.lastTime = 7;
    r.lastPlan = TPlanList::of({3, 5});
    // The file is written from these texts: "unstack(b,a)" becomes "(unstack b a) " with a
    // trailing blank.
    r.lastPlanTexts = {"unstack(b,a)", "put-down(b)"};
  }
  void TearDown() override { fs::remove_all(dir); }

  TestPorts ports;
  Workspace ws{ports.ports()};
  fs::path dir;
};

TEST_F(SolutionSaveTest, PreparingProposesTheProblemNameWithSol) {
  struct Case {
    const char* problem;
    const char* proposed;
  };
  // The name is cut at the first "." and ".sol" is added, so "p01.strips.pddl" loses both of its
  // dots' tails.
  const Case cases[] = {
      {"probBLOCKS-4-0.pddl", "probBLOCKS-4-0.sol"},
      {"p01.strips.pddl", "p01.sol"},  // up to the first "."
      {"noextension", "noextension.sol"},
  };
  for (const auto& c : cases) {
    ws.problem.data.fileName = c.problem;
    // The panel is reset for each case, and the extensible box is made visible so the check can
    // show that preparing hides it.
    ws.savePanel = SavePanel{};
    ws.savePanel.extensibleVisible = true;
    prepareSolutionSave(ws);
    EXPECT_EQ(ws.savePanel.fileName, c.proposed);
    EXPECT_EQ(ws.savePanel.title(), "Save Solution as");
    EXPECT_TRUE(ws.savePanel.visible);
    EXPECT_TRUE(ws.savePanel.okVisible);
    EXPECT_FALSE(ws.savePanel.extensibleVisible);
  }
}

TEST_F(SolutionSaveTest, OkWritesTheFileAppendingSol) {
  prepareSolutionSave(ws);
  ws.savePanel.folder = dir.string();
  ws.savePanel.fileName = "mine";
  // A name with no extension gets ".sol". The header has four ";; " lines (run header, problem
  // file, time, step count), followed by one line per action.
  EXPECT_EQ(saveSolution(ws), SaveOutcome::Saved);
  EXPECT_EQ(readFile(dir / "mine.sol"),
            ";; Planning Type: Generative\n"
            ";; probBLOCKS-4-0.pddl\n"
            ";; TOTAL TIME (msec): 7\n"
            ";; STEPS: 2\n"
            "(unstack b a) \n"
            "(put-down b) \n");
  EXPECT_TRUE(ports.messages.saw("The solution was saved"));
  EXPECT_FALSE(ws.savePanel.visible);
  EXPECT_TRUE(ports.messages.asked.empty());
}

TEST_F(SolutionSaveTest, ANameWithItsOwnExtensionIsUsedAsTyped) {
  prepareSolutionSave(ws);
  ws.savePanel.folder = dir.string();
  ws.savePanel.fileName = "plan.txt";
  EXPECT_EQ(saveSolution(ws), SaveOutcome::Saved);
  EXPECT_TRUE(fs::exists(dir / "plan.txt"));
  EXPECT_FALSE(fs::exists(dir / "plan.txt.sol"));
}

// With no plan the step count is -1 and a "No Solution" line takes the place of the actions. The
// proposed name is kept because the file name is not set here.
TEST_F(SolutionSaveTest, AFailedRunSavesNoSolution) {
  ws.results.planning.lastPlan = TPlanList::none();
  ws.results.planning.lastPlanTexts.clear();
  prepareSolutionSave(ws);
  ws.savePanel.folder = dir.string();
  ASSERT_EQ(saveSolution(ws), SaveOutcome::Saved);
  EXPECT_EQ(readFile(dir / "probBLOCKS-4-0.sol"),
            ";; Planning Type: Generative\n"
            ";; probBLOCKS-4-0.pddl\n"
            ";; TOTAL TIME (msec): 7\n"
            ";; STEPS: -1\n"
            ";; No Solution\n");
}

TEST_F(SolutionSaveTest, AnEmptyNameIsRefusedAndNothingIsWritten) {
  prepareSolutionSave(ws);
  ws.savePanel.folder = dir.string();
  // A name of blanks counts as no name. Each attempt shows the message again, the panel stays open
  // and the folder stays empty.
  for (const char* name : {"", "   "}) {
    ws.savePanel.fileName = name;
    EXPECT_EQ(saveSolution(ws), SaveOutcome::NoName);
  }
  EXPECT_EQ(ports.messages.shown,
            (std::vector<std::string>{"There is no file name", "There is no file name"}));
  EXPECT_TRUE(ws.savePanel.visible);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(SolutionSaveTest, OverwriteIsAskedAndOnlyYesReplaces) {
  const fs::path target = dir / "old.sol";
  // The old file is rewritten on each pass, so both No and Cancel are shown to leave it untouched.
  // One question is asked per attempt.
  for (Answer answer : {Answer::No, Answer::Cancel}) {
    std::ofstream(target) << "previous solution\n";
    ports.messages.answers = {answer};
    prepareSolutionSave(ws);
    ws.savePanel.folder = dir.string();
    ws.savePanel.fileName = "old";
    EXPECT_EQ(saveSolution(ws), SaveOutcome::Declined);
    EXPECT_EQ(readFile(target), "previous solution\n");
    EXPECT_TRUE(ws.savePanel.visible);
  }
  ASSERT_EQ(ports.messages.asked.size(), 2u);
  EXPECT_EQ(ports.messages.asked[0], "The file " + target.string() + " already exists. Overwrite it ?");

  // The panel set up in the last pass is reused. Only Yes replaces the file and closes the panel.
  ports.messages.answers = {Answer::Yes};
  EXPECT_EQ(saveSolution(ws), SaveOutcome::Saved);
  // 29 characters is the length of the header line with its newline.
  EXPECT_EQ(readFile(target).substr(0, 29), ";; Planning Type: Generative\n");
  EXPECT_FALSE(ws.savePanel.visible);
}

TEST_F(SolutionSaveTest, AnUnwritableFolderIsReportedAndThePanelStays) {
  prepareSolutionSave(ws);
  // The missing folder is not created: the save fails, one message is shown and the panel stays
  // open.
  ws.savePanel.folder = (dir / "no-such-folder").string();
  ws.savePanel.fileName = "x";
  EXPECT_EQ(saveSolution(ws), SaveOutcome::WriteFailed);
  EXPECT_FALSE(ports.messages.saw("The solution was saved"));
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_NE(ports.messages.shown[0].find("could not be saved"), std::string::npos);
  EXPECT_TRUE(ws.savePanel.visible);
}

}  // namespace
}  // namespace quorvel
