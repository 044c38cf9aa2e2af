#pragma once
// A workspace with the blocks domain loaded, a fresh folder of hand-written problems
// and case bases, and the test ports (a clock that never moves, so every measured
// time is 0 and the files can be compared whole).
//
// Blocks a and b on the table, goal on(a,b): the plan is pick-up(a), stack(a,b).
// cases.ccb holds two cases:
//   1 pick-up(a):  Wi {clear(a), ontable(a), handempty}, Wf {holding(a)}
//     SNN (100 + 0) / 2 = 50
//   2 stack(a,b):  Wi {holding(a), clear(b)}, Wf {on(a,b), clear(a), handempty}
//     SNN (50 + 100) / 2 = 75
// so SNN lists case 2 first, and completing it gives pick-up(a) then stack(a,b).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "experiments/batch.h"
#include "shell/load_commands.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel::testing {

inline const std::string kTwoCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";
// Only the stack(a,b) case.
inline const std::string kStackCase = "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

inline std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> fileLines(const std::filesystem::path& p) {
  std::vector<std::string> lines;
  std::ifstream in(p, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class BatchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("quorvel_batch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "in");
    write("in/domain.pddl", kBlocksGluedDomain);
    write("in/two.pddl", kTwoBlocksProblem);
    write("in/glued.pddl", kGluedProblem);
    write("in/cases.ccb", kTwoCases);
    write("in/stack.ccb", kStackCase);
    StagedDomain d = chooseDomainFile(ws, dir / "in/domain.pddl");
    ASSERT_TRUE(d.loadEnabled);
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    settings.problemFolder = dir / "in";
    settings.caseBaseFolder = dir / "in";
    settings.outputFolder = dir / "out";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  std::vector<std::string> out(const std::string& name) const {
    return fileLines(settings.outputFolder / name);
  }

  TestPorts ports;
  Workspace ws{ports.ports()};
  BatchSettings settings;
  std::filesystem::path dir;
};

}  // namespace quorvel::testing
