// The ground subcommand of the command line, run as a program: its report, the
// --list layout and its exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pddl_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Result of one run of the command: exitCode stays -1 when the pipe cannot be opened or the
// process does not end with a normal exit, and out holds the standard output split at newlines.
struct CommandRun {
  int exitCode = -1;
  std::vector<std::string> out;
};

// Runs the ground subcommand of QUORVEL_CLI through the shell, with args pasted in as they stand;
// stderr goes to /dev/null, so only the report and tables reach out.
CommandRun runGround(const std::string& args) {
  CommandRun r;
  std::string command = std::string(QUORVEL_CLI) + " ground " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::string line;
  int c;
  // Only lines ended by a newline are pushed, so text after the last newline is not kept in out.
  while ((c = std::fgetc(pipe)) != EOF) {
    if (c == '\n') {
      r.out.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  int status = pclose(pipe);
  // A process ended by a signal has no exit status, so it gets -1, which matches none of the
  // expected codes such as 0, 2 or 31.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class GroundCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process id, so test processes running side by side do not share
    // files; within one process each SetUp writes the files again.
    dir_ = fs::temp_directory_path() / ("quorvel-ground-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    write("domain.pddl", testing::kMiniDomain);
    write("problem.pddl", testing::kMiniDriveProblem);
    write("other.pddl", R"((define (problem other-1) (:domain other)
  (:objects t1 - truck a b - place)
  (:init (at t1 a))
  (:goal (and (at t1 b)))))");
    // 56 places: 56 * 55 = 3080 facts of link alone.
    std::string places;
    for (int i = 0; i < 56; ++i) places += " l" + std::to_string(i);
    // One untyped two-place predicate over the 56 objects of big.pddl gives the fact count in the
    // comment above, which ExitCodes expects to be refused with 31.
    write("flat.pddl", R"((define (domain flat) (:requirements :strips)
  (:predicates (link ?x ?y))
  (:action go :parameters (?x ?y) :precondition (and (link ?x ?y)) :effect (and (not (link ?x ?y))))))");
    write("big.pddl", "(define (problem big) (:domain flat) (:objects" + places +
                          ") (:init (link l0 l1)) (:goal (and (link l1 l0))))");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text << '\n'; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(GroundCommand, PrintsTheReportAndTheTables) {
  CommandRun r = runGround(path("domain.pddl") + " " + path("problem.pddl") + " --list");
  ASSERT_EQ(r.exitCode, 0);
  // 8 report lines, then 10 F rows for facts, 3 A rows for actions and 9 rows for P, D and I,
  // three for each action.
  ASSERT_EQ(r.out.size(), 8u + 10 + 3 + 9);
  EXPECT_EQ(r.out[0], "PreProcessing REPORT");
  // The time changes from run to run, so only the prefix is checked: rfind at position 0 returns 0
  // only when the line starts with it.
  EXPECT_EQ(r.out[2].rfind("Time to compute : ", 0), 0u);
  EXPECT_EQ(r.out[5], "Predicates: 10  -  Actions: 5");
  // The first count line shows 5 actions and the second shows 3, the same number as the A rows in
  // the table below.
  EXPECT_EQ(r.out[7], "Predicates: 10  -  Actions: 3");
  std::vector<std::string> tables(r.out.begin() + 8, r.out.end());
  EXPECT_EQ(tables, (std::vector<std::string>{"F 1 at(t1,a)",
                                              "F 2 at(t1,b)",
                                              "F 3 at(p1,a)",
                                              "F 4 at(p1,b)",
                                              "F 5 at(p2,a)",
                                              "F 6 at(p2,b)",
                                              "F 7 in(p1,t1)",
                                              "F 8 in(p2,t1)",
                                              "F 9 fuel(t1)",
                                              "F 10 at(t1,depot)",
                                              "A 1 drive(t1,a,b)",
                                              "A 2 drive(t1,b,a)",
                                              "A 3 refuel(t1)",
                                              "P 1: 1 9",
                                              "D 1: 1",
                                              "I 1: 2",
                                              "P 2: 2 9",
                                              "D 2: 2",
                                              "I 2: 1",
                                              "P 3: 10",
                                              "D 3:",
                                              "I 3: 9"}));
}

// 0 means the run succeeded. 31 covers an unreadable file, a problem given as the domain, a domain
// mismatch under --strict, and too many facts. 2 is returned when the problem argument is left
// out.
TEST_F(GroundCommand, ExitCodes) {
  struct Case {
    std::string args;
    int exitCode;
  } cases[] = {
      {path("domain.pddl") + " " + path("problem.pddl"), 0},
      {path("missing.pddl") + " " + path("problem.pddl"), 31},
      {path("domain.pddl") + " " + path("missing.pddl"), 31},
      {path("problem.pddl") + " " + path("problem.pddl"), 31},  // not a domain
      {path("domain.pddl") + " " + path("other.pddl"), 0},      // other domain: continue
      {path("domain.pddl") + " " + path("other.pddl") + " --strict", 31},
      {path("flat.pddl") + " " + path("big.pddl"), 31},  // 3080 facts
      {path("domain.pddl"), 2},
  };
  // Each case starts its own process, and its args are printed when the code does not match.
  for (const auto& c : cases) EXPECT_EQ(runGround(c.args).exitCode, c.exitCode) << c.args;
}

}  // namespace
}  // namespace quorvel
