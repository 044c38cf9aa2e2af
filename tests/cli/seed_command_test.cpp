// End-to-end tests of `quorvel relation`, `states` and `seed`: the built program on
// the example blocks world and its relation, and on hand-written relation files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 when the shell did not exit normally.
struct Result {
  int code = -1;
  std::string out, err;
};

// Binary read, so the CRLF line ends of .ccb and .rsd files are compared as written; a missing
// file gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The example blocks world in the source tree; SetUp copies its files, so the commands only ever
// touch copies.
const fs::path kBlocks = fs::path(QUORVEL_SOURCE_DIR) / "examples" / "blocksworld";

class SeedCommandTest : public ::testing::Test {
 protected:
  // One folder per test name, cleared first, so runs of different tests or earlier runs do not see
  // each other's files.
  void SetUp() override {
    dir =
        fs::temp_directory_path() /
        ("quorvel_cli_seed_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(kBlocks / "domain.pddl", dir / "domain.pddl");
    fs::copy_file(kBlocks / "blocks-05.pddl", dir / "blocks-05.pddl");
    fs::copy_file(kBlocks / "blocks.rsd", dir / "blocks.rsd");
  }
  void TearDown() override { fs::remove_all(dir); }

  Result run(const std::string& args) {
    // QUORVEL_CLI is joined to the neighbouring literals at compile time, so it must expand to a
    // string literal. The command runs from the test folder, with stdout and stderr captured in
    // files.
    std::string cmd = "cd '" + dir.string() + "' && '" QUORVEL_CLI "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir / "out.txt");
    r.err = readFile(dir / "err.txt");
    return r;
  }

  fs::path dir;
};

// Two runs with seed 42 must write byte-identical files; the first file is then loaded back and
// every case replayed on the grounding.
TEST_F(SeedCommandTest, TheSameSeedWritesTheSameFileAndEveryCaseReplays) {
  Result a = run("seed domain.pddl blocks-05.pddl blocks.rsd -o a.ccb --seed 42 --cases 20");
  ASSERT_EQ(a.code, 0) << a.err;
  Result b = run("seed domain.pddl blocks-05.pddl blocks.rsd -o b.ccb --seed 42 --cases 20");
  ASSERT_EQ(b.code, 0) << b.err;
  const std::string file = readFile(dir / "a.ccb");
  EXPECT_EQ(file, readFile(dir / "b.ccb"));
  // stdout starts with the seed line.
  EXPECT_EQ(a.out.rfind("Seed: 42\n", 0), 0u) << a.out;
  EXPECT_NE(a.out.find("Number of cases: 20\n"), std::string::npos) << a.out;
  // Progress goes to stderr, not stdout.
  EXPECT_NE(a.err.find("Creating Cases: 20 cases"), std::string::npos) << a.err;
  // Competence considered: an extensible file.
  EXPECT_NE(file.find("##Extensible##"), std::string::npos);

  // Read back against the grounding: every plan runs from its Wi and leaves its Wf.
  quorvel::testing::TestPorts ports;
  // The loading order matters: the domain is committed before the problem, objects are propagated
  // and preprocessing is run before the case base is loaded, so the case codes refer to the same
  // grounding as the plans.
  quorvel::Workspace ws{ports.ports()};
  quorvel::StagedDomain d = quorvel::chooseDomainFile(ws, dir / "domain.pddl");
  quorvel::commitDomain(ws, d, d.nameEdit, d.constantLines);
  quorvel::StagedProblem p = quorvel::chooseProblemFile(ws, dir / "blocks-05.pddl");
  quorvel::commitProblem(ws, p, p.initLines, p.goalLines);
  quorvel::runObjectPropagation(ws);
  ASSERT_TRUE(quorvel::runPreprocessing(ws));
  ASSERT_TRUE(quorvel::loadCaseBase(ws, dir / "a.ccb"));
  const quorvel::CaseBase& cb = *ws.caseBase.base;
  ASSERT_EQ(cb.count(), 20);
  const quorvel::GroundModel& g = ws.grounding.ground;
  // Cases are numbered from 1 to count() inclusive.
  for (int i = 1; i <= cb.count(); ++i) {
    quorvel::State s = quorvel::emptyState(g);
    // The start state holds exactly the facts of the case's Wi.
    for (int f : cb.at(i).Wi.codes) quorvel::setFact(s, f);
    ASSERT_GT(cb.at(i).plan.count(), 0);
    for (int act : cb.at(i).plan.actions)
      ASSERT_TRUE(quorvel::apply(g, act, s, ports.messages)) << "case " << i;
    EXPECT_TRUE(quorvel::goalHolds(cb.at(i).Wf, s.trueFacts)) << "case " << i;
  }
}

TEST_F(SeedCommandTest, SeedOptionsAndTheirRefusals) {
  // Twelve cases are generated, then reduced by min-injury to at most four; the output reports
  // four.
  Result r =
      run("seed domain.pddl blocks-05.pddl blocks.rsd -o r.ccb --seed 3 --cases 12 --reduce min-injury "
          "--max-cases 4");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("Number of cases: 4\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Applying Min-Injury Method...."), std::string::npos);

  // With --no-competence the file has no ##Extensible## section.
  r = run("seed domain.pddl blocks-05.pddl blocks.rsd -o n.ccb --seed 3 --cases 5 --no-competence");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(dir / "n.ccb").find("##Extensible##"), std::string::npos);

  // A similarity limit of 1 is refused with code 31 before any file is written.
  r = run("seed domain.pddl blocks-05.pddl blocks.rsd -o x.ccb --limit 1");
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find("similarity limit 1"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "x.ccb"));
  // These two combinations end with code 2, not 31.
  r = run("seed domain.pddl blocks-05.pddl blocks.rsd -o x.ccb --cases 5 --footprint-percent 20");
  EXPECT_EQ(r.code, 2);
  r = run("seed domain.pddl blocks-05.pddl blocks.rsd -o x.ccb --reduce some");
  EXPECT_EQ(r.code, 2);
}

TEST_F(SeedCommandTest, StatesPrintsAProblemThePlannerReads) {
  // --seed 9 fixes the random states; the name of the written problem is built from the input
  // problem and the seed, as blocks-05-random-9.
  Result r = run("states domain.pddl blocks-05.pddl blocks.rsd --seed 9 --relevant-only -o random.pddl");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Seed: 9"), std::string::npos);
  const std::string text = readFile(dir / "random.pddl");
  EXPECT_EQ(text.rfind(
                "(define (problem blocks-05-random-9)\n  (:domain blocks)\n  (:objects\n    a b c d e)\n", 0),
            0u)
      << text;
  // The same seed, the same problem, on stdout.
  Result again = run("states domain.pddl blocks-05.pddl blocks.rsd --seed 9 --relevant-only");
  // Without -o the same problem goes to stdout, byte for byte.
  EXPECT_EQ(again.out, text);
  // A problem the planner accepts (solved or not: the goal may be a tower in a cycle).
  Result plan = run("plan domain.pddl random.pddl");
  // Code 12 means no plan, so the planner is only required to parse the problem, not to solve it.
  EXPECT_TRUE(plan.code == 0 || plan.code == 12) << plan.code << plan.err;
}

TEST_F(SeedCommandTest, RelationPrintsTheLayoutAndNamesBadLines) {
  // With no .rsd the relation is empty. The file written holds the domain name and then eight
  // empty CRLF lines, nine lines in all.
  Result r = run("relation domain.pddl -o empty.rsd");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Domain: BLOCKS\non(X,Y)\n  mustBeOnInsert:\n  mustNotBeOnInsert:\n", 0), 0u)
      << r.out;
  EXPECT_EQ(readFile(dir / "empty.rsd"), "BLOCKS\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");

  r = run("relation domain.pddl blocks.rsd");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("holding(X)\n  mustBeOnInsert:\n  mustNotBeOnInsert: handempty\n"), std::string::npos)
      << r.out;

  std::ofstream(dir / "bad.rsd", std::ios::binary) << "BLOCKS\r\n\r\n\r\n\r\n\r\n;on(X,Y):1\r\n\r\n\r\n\r\n";
  r = run("relation domain.pddl bad.rsd");
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find("bad.rsd, line 6 (occurrence)"), std::string::npos) << r.err;

  // A file without its last lines reads them as empty; stderr names what it lacks.
  std::ofstream(dir / "six.rsd", std::ios::binary)
      << "BLOCKS\r\n\r\n;handempty:#holding(_)#;\r\n\r\n\r\n;holding(X):3;\r\n";
  r = run("relation domain.pddl six.rsd");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("handempty\n  mustBeOnInsert:\n  mustNotBeOnInsert: holding(_)\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("six.rsd has 6 lines: line 7 (variablesRelation)"), std::string::npos) << r.err;
  // A file holding only the domain line is read, and written back at the full nine lines.
  std::ofstream(dir / "one.rsd", std::ios::binary) << "BLOCKS\r\n";
  r = run("relation domain.pddl one.rsd -o back.rsd");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readFile(dir / "back.rsd"), "BLOCKS\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  // An empty file, without even a domain line, is refused with code 31.
  std::ofstream(dir / "nothing.rsd", std::ios::binary) << "";
  EXPECT_EQ(run("relation domain.pddl nothing.rsd").code, 31);
}

}  // namespace
