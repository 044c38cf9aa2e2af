// Ctrl-C while a subcommand loads its problem: every subcommand that loads one ends
// with exit code 130 and writes nothing, ground and estimate included; those that say
// so on stderr say "Cancelled: nothing was written".
//
// The program is started on a problem whose grounding takes a while (one action of
// three places over 80 places: some 500000 ground actions, under
// --no-capacity-limits); SIGINT is sent once the program catches it, that is once
// its session is open. Grounding does not stop half-way: the run notices the
// request right after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace {

using Result = quorvel::testing::CliResult;
using quorvel::testing::readWholeFile;

constexpr const char* kWideDomain = R"((define (domain WIDE)
  (:requirements :strips :typing)
  (:types place)
  (:predicates (at ?a - place) (link ?a ?b - place) (seen ?a ?b ?c - place))
  (:action visit
    :parameters (?a ?b ?c - place)
    :precondition (and (at ?a) (link ?a ?b))
    :effect (and (seen ?a ?b ?c) (at ?c) (not (at ?a)))))
)";

std::string wideProblem(int places) {
  std::string objects;
  for (int i = 0; i < places; ++i) objects += " p" + std::to_string(i);
  return "(define (problem WIDE-" + std::to_string(places) + ") (:domain WIDE)\n  (:objects" + objects +
         " - place)\n  (:init (at p0) (link p0 p1))\n  (:goal (and (at p1))))\n";
}

// Whether the process is the program itself (not the test's fork before exec) and has
// a handler for SIGINT, from /proc/PID/status.
bool catchesInterrupt(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  bool program = false;
  while (std::getline(status, line)) {
    if (line == "Name:\tquorvel") program = true;
    if (line.rfind("SigCgt:", 0) == 0) {
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return program && (caught & (1ULL << (SIGINT - 1))) != 0;
    }
  }
  return false;
}

class InterruptTest : public quorvel::testing::CliTest {
 protected:
  InterruptTest() : CliTest("quorvel_cli_interrupt_") {}

  void SetUp() override {
    CliTest::SetUp();
    write("wide.pddl", kWideDomain);
    write("wide-80.pddl", wideProblem(80));
  }

  // Runs the program with these arguments in the test's folder and sends it SIGINT
  // as soon as it catches it.
  Result runInterrupted(const std::vector<std::string>& args) {
    std::vector<std::string> words{QUORVEL_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string folder = dir.string();
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    Result r;
    int status = 0;
    bool ended = false;
    while (!catchesInterrupt(pid)) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      usleep(1000);
    }
    EXPECT_FALSE(ended) << "the program ended before it could be interrupted";
    if (!ended) {
      kill(pid, SIGINT);
      waitpid(pid, &status, 0);
    }
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readWholeFile(dir / "out.txt");
    r.err = readWholeFile(dir / "err.txt");
    return r;
  }
};

TEST_F(InterruptTest, CtrlCWhileLoadingEndsEveryProblemCommandWith130) {
  const std::string loadStopped = "The problem could not be preprocessed: wide-80.pddl\n";
  const std::string cancelled = loadStopped + "Cancelled: nothing was written\n";
  // The files loaded after the problem (case bases, relations) need not exist: the
  // run stops before it reads them.
  const std::vector<std::string> cases[] = {
      {"ground", "wide.pddl", "wide-80.pddl", "--list"},
      {"estimate", "wide.pddl", "wide-80.pddl"},
      {"plan", "wide.pddl", "wide-80.pddl", "-o", "plan.txt"},
      {"casebase", "wide.pddl", "wide-80.pddl", "wide.ccb", "-o", "out.ccb"},
      {"casebase", "export", "wide.pddl", "wide-80.pddl", "wide.ccb", "--out", "cases"},
      {"casebase", "build", "wide.pddl", "--problems", "wide-80.pddl", "--limit", "1", "-o", "out.ccb"},
      {"retrieve", "wide.pddl", "wide-80.pddl", "wide.ccb"},
      {"states", "wide.pddl", "wide-80.pddl", "wide.rsd", "-o", "random.pddl"},
      {"seed", "wide.pddl", "wide-80.pddl", "wide.rsd", "-o", "out.ccb"},
  };
  for (const std::vector<std::string>& command : cases) {
    std::string line;
    for (const std::string& a : command) line += a + ' ';
    SCOPED_TRACE(line);
    std::vector<std::string> args = command;
    args.push_back("--no-capacity-limits");
    const Result r = runInterrupted(args);
    EXPECT_EQ(r.code, 130) << r.err;
    EXPECT_EQ(r.err, cancelled);
    EXPECT_EQ(r.out, "");
    for (const char* file : {"plan.txt", "out.ccb", "cases", "random.pddl"})
      EXPECT_FALSE(std::filesystem::exists(dir / file)) << file;
  }
}

}  // namespace
