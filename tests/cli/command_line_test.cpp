// The program registers only the command group its first word names: every command
// the overall help lists must still be reached that way, with its own help, and a
// word that names no command still gets the overall usage error. And a plan starts
// without the parallel workers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

using Result = quorvel::testing::CliResult;

class CommandLineTest : public quorvel::testing::CliTest {
 protected:
  CommandLineTest() : CliTest("quorvel_cli_command_line_") {}
};

// The names under "Subcommands:" of a help text.
std::vector<std::string> subcommandsOf(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream in(help);
  std::string line;
  bool inList = false;
  while (std::getline(in, line)) {
    if (line == "Subcommands:") {
      inList = true;
      continue;
    }
    if (!inList || line.empty()) continue;
    std::istringstream words(line);
    std::string name;
    words >> name;
    names.push_back(name);
  }
  return names;
}

TEST_F(CommandLineTest, EveryListedCommandHasItsOwnHelp) {
  const Result all = run("--help");
  ASSERT_EQ(all.code, 0) << all.err;
  const std::vector<std::string> names = subcommandsOf(all.out);
  // The commands as the overall help lists them, in this order.
  const std::vector<std::string> expected = {"domain",    "ground",     "plan",  "estimate", "casebase",
                                             "footprint", "min-injury", "cases", "retrieve", "relation",
                                             "states",    "seed",       "batch", "compare"};
  EXPECT_EQ(names, expected);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Result r = run(name + " --help");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Usage: quorvel " + name + " [OPTIONS]"), std::string::npos) << r.out;
  }
  // Commands below a command come with it.
  for (const char* nested : {"casebase build", "casebase export", "batch merge"}) {
    const Result r = run(std::string(nested) + " --help");
    EXPECT_EQ(r.code, 0) << nested << ": " << r.err;
    EXPECT_NE(r.out.find(std::string("Usage: quorvel ") + nested + " [OPTIONS]"), std::string::npos) << r.out;
  }
}

TEST_F(CommandLineTest, AWordThatNamesNoCommandGetsTheUsageError) {
  for (const char* args : {"plna domain.pddl", "Plan", ""}) {
    SCOPED_TRACE(args);
    const Result r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Run with --help for more information."), std::string::npos) << r.err;
  }
  // A sibling's name after a command is one of its arguments, not a second command.
  const Result r = run("plan estimate a.pddl b.pddl");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("The following argument was not expected: b.pddl"), std::string::npos) << r.err;
}

// A plan needs no parallel loop, so it starts without oneTBB: neither the workers'
// module nor the library behind it is loaded (the dynamic loader's own log,
// LD_DEBUG=files, names every library a run loads).
TEST_F(CommandLineTest, APlanLoadsNoParallelWorkers) {
  write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
  write("two.pddl", quorvel::testing::kTwoBlocksProblem);
  const std::string cmd = "cd '" + dir.string() +
                          "' && LD_DEBUG=files '" QUORVEL_CLI
                          "' plan domain.pddl two.pddl -o two.sol 2>err.txt";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = quorvel::testing::readWholeFile(dir / "err.txt");
  EXPECT_NE(log.find("libc.so"), std::string::npos) << "no loader log:\n" << log;
  EXPECT_EQ(log.find("libquorvel_tbb"), std::string::npos) << log;
  EXPECT_EQ(log.find("libtbb"), std::string::npos) << log;
}

}  // namespace
