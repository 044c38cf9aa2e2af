// End-to-end tests of `quorvel casebase`, `footprint`, `min-injury` and `cases`: the
// built program is run on a small case base of the two-block world and its output,
// messages, exit code and written files are read back.
//
// The case base (blocks a and b, limit 1, ADG values given in the file):
//   case 1: pick-up(a), stack(a,b)     problem: both on the table, goal on(a,b)
//   case 2: no steps                   problem: a already on b, goal on(a,b)
//   case 3: pick-up(b)                 problem: both on the table, goal holding(b)
//   ADG rows   1: 0 0 5    2: 3 0 4    3: 1 2 0
// With limit 1: 1 solves 2, 3 solves 1, nobody solves 3.
// With limit 2: 3 also solves 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Result = quorvel::testing::CliResult;
using quorvel::testing::readWholeFile;

const std::string kThreeCases =
    "##Domain##BLOCKS\r\n"
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n"
    "%;%;%;%\r\n"
    "%;clear(b);ontable(b);handempty;%;pick-up(b);%;holding(b);%\r\n"
    "##Extensible##\r\n"
    "1\r\n"
    "1:%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%on(a,b)%\r\n"
    "2:%D0:%on(a,b)%ontable(b)%clear(a)%handempty%%Goal:%on(a,b)%\r\n"
    "3:%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%holding(b)%\r\n"
    "##ADG values##\r\n"
    "1:;0;0;5;\r\n"
    "2:;3;0;4;\r\n"
    "3:;1;2;0;\r\n";

// The cases alone: no competence data.
const std::string kPlainCases =
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n"
    "%;clear(b);ontable(b);handempty;%;pick-up(b);%;holding(b);%\r\n";

// The CASES block of kThreeCases: W and F in file order, D (what the plan consumes)
// in the grounding's fact order: on, ontable, clear, handempty.
const std::string kCasesBlock =
    "CASES 3\n"
    "W 1: ontable(a);clear(a);clear(b);handempty\n"
    "D 1: ontable(a);clear(a);clear(b);handempty\n"
    "P 1: pick-up(a);stack(a,b)\n"
    "F 1: on(a,b);clear(a);handempty\n"
    "W 2:\n"
    "D 2:\n"
    "P 2:\n"
    "F 2:\n"
    "W 3: clear(b);ontable(b);handempty\n"
    "D 3: ontable(b);clear(b);handempty\n"
    "P 3: pick-up(b)\n"
    "F 3: holding(b)\n";

const std::string kRule = "==============================================\n";
const std::string kEnd = "_________________________________________\n";

std::string header(int cases, int limit, int total) {
  return kRule + "Competence for " + std::to_string(cases) +
         " cases\nCompetence limit: " + std::to_string(limit) +
         "\nTotal competence = " + std::to_string(total) + "\n" + kRule;
}

struct CaseLines {
  int n;
  const char* competence;  // "value:stored"
  const char* type;
  int injury;
  const char* reach;  // "count : set"
  const char* solve;
  const char* related;
  const char* coverage;
};

std::string caseBlock(const CaseLines& c) {
  const std::string n = std::to_string(c.n);
  return "case " + n + " is IN\nCase " + n + "   Competence: " + c.competence + "   Type:" + c.type +
         "\n \nInjury :" + std::to_string(c.injury) + "\nReach :" + c.reach + "\nSolve :" + c.solve +
         "\n \nRelatset = " + c.related + "\nRelativeCoverage = " + c.coverage + "\n" + kEnd;
}

struct Condition {
  int total, inserted, removed, limit;
  std::string footprintLine;  // empty when a case is OUT
  const char* average;
  const char* toTotal;
  int maximum, minimum;
  const char* reached;
  int refMax;
  const char* refAverage;
  int refMin;
};

std::string condition(const Condition& c) {
  std::string s = "CASE-BASE CONDITION:\n \n \n Total of Cases = " + std::to_string(c.total) +
                  "\n           Inserted = " + std::to_string(c.inserted) +
                  "\n           Removed  = " + std::to_string(c.removed) +
                  "\n \n Number of competence limit = " + std::to_string(c.limit) + "\n";
  if (!c.footprintLine.empty()) s += c.footprintLine + "\n";
  s += " \n \nCONCENTRATIONS:\nRelated Set average = " + std::string(c.average) +
       "\nRS compared to total cases = " + c.toTotal +
       "\nThe maximal no. cases in RS = " + std::to_string(c.maximum) +
       "\nThe minimal no. of cases in RS = " + std::to_string(c.minimum) +
       "\nReached cases Concentration = " + c.reached +
       "\n\nReference Values:\nMaximal number of searched cases = " + std::to_string(c.refMax) +
       "\nAverage number of searched cases = " + c.refAverage +
       "\nMinimal number of searched cases = " + std::to_string(c.refMin) + "\n";
  return s;
}

// The reports right after loading with limit 1: total 3 + (case 3: injury 1, never
// reached: -1) = 3; no footprint yet; reached counts 1 + 1 + 0 over 3 cases.
const std::string kLoadedReports =
    header(3, 1, 3) + caseBlock({1, "2:2", "SPANNING", 0, "1 : 001", "1 : 010", "000", "0"}) +
    caseBlock({2, "1:1", "AUXILIARY", 0, "1 : 100", "0 : 000", "000", "0"}) +
    caseBlock({3, "2:2", "PIVOTAL", 1, "0 : 000", "1 : 100", "000", "0"}) +
    condition({3, 3, 0, 1, " Number of Footprint Cases = 0", "0", "0", 0, 3, "0.666666666666667", 0, "0", 3});

// Footprint with limit 1: related sets 1:{2,3} 2:{1} 3:{1}; coverages 1, 0, 1; the
// ordering 1, 3, 2; case 1 covers 1 and 2, case 3 covers 3: the set is 1, 3.
const std::string kFootprintReports =
    header(3, 1, 3) + caseBlock({1, "2:2", "SPANNING", 0, "1 : 001", "1 : 010", "011", "1"}) +
    caseBlock({2, "1:1", "AUXILIARY", 0, "1 : 100", "0 : 000", "100", "0"}) +
    caseBlock({3, "2:2", "PIVOTAL", 1, "0 : 000", "1 : 100", "100", "1"}) +
    "------ Footprinted cases ------\n1\n3\n" +
    condition(
        {3, 3, 0, 1, " Number of Footprint Cases = 2", "1.5", "1", 2, 1, "0.666666666666667", 4, "3.5", 3});

class CaseBaseCommandTest : public quorvel::testing::CliTest {
 protected:
  CaseBaseCommandTest() : CliTest("quorvel_cli_cb_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("two.pddl", quorvel::testing::kTwoBlocksProblem);
    write("three.ccb", kThreeCases);
    write("plain.ccb", kPlainCases);
  }
};

TEST_F(CaseBaseCommandTest, PrintsTheCasesAndBothReports) {
  Result r = run("casebase domain.pddl two.pddl three.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kCasesBlock + kLoadedReports);
  // The file had its ADG values: it is not written back.
  EXPECT_EQ(readWholeFile(dir / "three.ccb"), kThreeCases);
}

TEST_F(CaseBaseCommandTest, RecalcWithAnotherLimitChangesTheSets) {
  // Limit 2: 3 also solves 2. Reach 1:{3} 2:{1,3} 3:{}; 1's solve set {2} lies in 3's
  // {1,2}, so 1 becomes auxiliary; total 3 + (3: +1 -1). The footprint of limit 1
  // (empty) is now the old one.
  const std::string expected =
      kCasesBlock + header(3, 2, 3) +
      caseBlock({1, "2:2", "AUXILIARY", 0, "1 : 001", "1 : 010", "000", "0"}) +
      caseBlock({2, "1:1", "AUXILIARY", 0, "2 : 101", "0 : 000", "000", "0"}) +
      caseBlock({3, "3:3", "PIVOTAL", 1, "0 : 000", "2 : 110", "000", "0"}) +
      condition({3, 3, 0, 2, " Old Footprint Cases = 0 --> Comp Limit: 1", "0", "0", 0, 3, "1", 0, "0", 3});
  Result r = run("casebase domain.pddl two.pddl three.ccb --recalc 2");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  // Back to the file's own limit: the loaded reports again.
  r = run("casebase domain.pddl two.pddl three.ccb --recalc 1");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kCasesBlock + kLoadedReports);
}

TEST_F(CaseBaseCommandTest, FootprintPrintsTheReportsWithTheSet) {
  Result r = run("footprint domain.pddl two.pddl three.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kFootprintReports);
}

TEST_F(CaseBaseCommandTest, WrittenCaseBasesReadBackTheSame) {
  // Extensible: limit, problems, ADG values and the footprint set survive.
  Result r = run("footprint domain.pddl two.pddl three.ccb -o fp.ccb --extensible");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kFootprintReports);
  const std::string written = readWholeFile(dir / "fp.ccb");
  EXPECT_EQ(written.rfind(kThreeCases, 0), 0u) << written;
  EXPECT_NE(written.find("##Footprinted##\r\n;1;3;\r\n##RelatedSet##\r\n1:011"), std::string::npos)
      << written;
  // The file holds the related sets but no relative coverages: those read 0 until the
  // footprint set is computed again.
  const std::string readBack = header(3, 1, 3) +
                               caseBlock({1, "2:2", "SPANNING", 0, "1 : 001", "1 : 010", "011", "0"}) +
                               caseBlock({2, "1:1", "AUXILIARY", 0, "1 : 100", "0 : 000", "100", "0"}) +
                               caseBlock({3, "2:2", "PIVOTAL", 1, "0 : 000", "1 : 100", "100", "0"}) +
                               "------ Footprinted cases ------\n1\n3\n" +
                               condition({3, 3, 0, 1, " Number of Footprint Cases = 2", "1.5", "1", 2, 1,
                                          "0.666666666666667", 4, "3.5", 3});
  r = run("casebase domain.pddl two.pddl fp.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kCasesBlock + readBack);
  r = run("footprint domain.pddl two.pddl fp.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kFootprintReports);

  // Not extensible: the same cases, no competence data.
  r = run("casebase domain.pddl two.pddl three.ccb -o plain-copy.ccb");
  ASSERT_EQ(r.code, 0) << r.err;
  const Result copy = run("casebase domain.pddl two.pddl plain-copy.ccb");
  EXPECT_EQ(copy.code, 0) << copy.err;
  EXPECT_EQ(copy.out.rfind(kCasesBlock, 0), 0u) << copy.out;
  EXPECT_NE(copy.out.find("Competence limit: 0\n"), std::string::npos) << copy.out;
}

TEST_F(CaseBaseCommandTest, MinInjuryDeletesTheAuxiliaryCase) {
  // Target 2: case 2 is the only auxiliary case and goes; its one solver, case 1,
  // takes its problem as injury. Total 3 + (1: +1) - 1 (OUT) + (3: +1 -1) = 3.
  const std::string kept =
      header(3, 1, 3) + caseBlock({1, "2:2", "SPANNING", 1, "1 : 001", "0 : 000", "000", "0"}) +
      "case 2 is OUT\n" + caseBlock({3, "2:2", "PIVOTAL", 1, "0 : 000", "1 : 100", "000", "0"}) +
      condition({3, 2, 1, 1, "", "0", "0", 0, 3, "0.333333333333333", 0, "0", 3});
  Result r = run("min-injury domain.pddl two.pddl three.ccb 2");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kept);

  // Compacted: old 1 and 3 become 1 and 2; 1 is solved by 2 and solves nothing, so it
  // is auxiliary again with injury 0.
  const std::string compacted =
      header(2, 1, 2) + caseBlock({1, "1:1", "AUXILIARY", 0, "1 : 01", "0 : 00", "00", "0"}) +
      caseBlock({2, "2:2", "PIVOTAL", 1, "0 : 00", "1 : 10", "00", "0"}) +
      condition({2, 2, 0, 1, " Number of Footprint Cases = 0", "0", "0", 0, 2, "0.5", 0, "0", 2});
  r = run("min-injury domain.pddl two.pddl three.ccb 2 --compact -o small.ccb --extensible");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, compacted);
  const std::string small = readWholeFile(dir / "small.ccb");
  EXPECT_NE(small.find("##ADG values##\r\n1:;0;5;\r\n2:;1;0;\r\n"), std::string::npos) << small;

  // A target at or above the count deletes nothing.
  r = run("min-injury domain.pddl two.pddl three.ccb 3");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, kLoadedReports);
}

TEST_F(CaseBaseCommandTest, CasesShowsTheCaseLinesOfAnyFile) {
  const std::string file = kThreeCases +
                           "##Footprinted##\r\n;1;3;\r\n##RelatedSet##\r\n1:0110\r\n2:1000\r\n" +
                           "3:1000\r\n" + "broken line without parts\r\n%;only-one-part\r\n";
  std::ofstream(dir / "any.ccb", std::ios::binary) << file;
  Result r = run("cases any.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  // Line k of the file: the domain line is line 1. A line with fewer parts shows
  // what it has.
  EXPECT_EQ(r.out,
            "W 2: ontable(a);clear(a);clear(b);handempty\n"
            "P 2: pick-up(a);stack(a,b)\n"
            "F 2: on(a,b);clear(a);handempty\n"
            "\n"
            "W 3:\n"
            "P 3:\n"
            "F 3:\n"
            "\n"
            "W 4: clear(b);ontable(b);handempty\n"
            "P 4: pick-up(b)\n"
            "F 4: holding(b)\n"
            "\n"
            "W 21: only-one-part\n"
            "P 21:\n"
            "F 21:\n");

  std::ofstream(dir / "empty.ccb") << "";
  r = run("cases empty.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(CaseBaseCommandTest, RefusedInputsAndWrongUsage) {
  std::ofstream(dir / "bad-limit.ccb", std::ios::binary) << kPlainCases + "##Extensible##\r\nx1\r\n";
  std::ofstream(dir / "cut.ccb", std::ios::binary) << "%;clear(a);%;pick-up(a)\r\n";
  std::ofstream(dir / "empty.ccb") << "";
  struct Case {
    const char* args;
    int code;
    const char* stderrHas;
  };
  const Case cases[] = {
      {"casebase domain.pddl two.pddl missing.ccb", 31, "missing.ccb"},
      {"casebase domain.pddl two.pddl cut.ccb", 31, "cut short"},
      {"casebase domain.pddl two.pddl empty.ccb -o out.ccb", 31, "no case"},
      {"casebase domain.pddl two.pddl bad-limit.ccb", 31, "'x1' is not a valid integer value"},
      {"casebase domain.pddl missing.pddl three.ccb", 31, "missing.pddl"},
      {"casebase domain.pddl two.pddl three.ccb --recalc x", 31, "\"x\" is not a valid similarity limit"},
      {"casebase domain.pddl two.pddl three.ccb --recalc 0", 31, "similarity limit"},
      {"casebase domain.pddl two.pddl plain.ccb --recalc 1", 31, "not extensible"},
      {"casebase domain.pddl two.pddl plain.ccb -o out.ccb --extensible", 31, "no competence data"},
      {"casebase domain.pddl two.pddl three.ccb --extensible", 2, "-o"},
      {"footprint domain.pddl two.pddl plain.ccb", 31, "not extensible"},
      {"min-injury domain.pddl two.pddl three.ccb many", 31, "\"many\" is not a valid target"},
      {"min-injury domain.pddl two.pddl three.ccb 0", 31, "target"},
      {"min-injury domain.pddl two.pddl plain.ccb 1", 31, "not extensible"},
      {"min-injury domain.pddl two.pddl three.ccb", 2, "TARGET"},
      {"cases missing.ccb", 31, "missing.ccb"},
      {"casebase domain.pddl two.pddl three.ccb -o no-such-folder/x.ccb", 31, "not written"},
  };
  for (const auto& c : cases) {
    Result r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << c.args << "\n" << r.err;
    if (c.code != 0) {
      EXPECT_EQ(r.out, "") << c.args;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "out.ccb"));
}

TEST_F(CaseBaseCommandTest, TheDomainQuestionIsAnsweredYesUnlessStrict) {
  std::string other = kThreeCases;
  other.replace(0, std::string("##Domain##BLOCKS").size(), "##Domain##HANOI");
  std::ofstream(dir / "other.ccb", std::ios::binary) << other;
  Result r = run("casebase domain.pddl two.pddl other.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Do you want to continue ? Yes"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, kCasesBlock + kLoadedReports);
  r = run("casebase domain.pddl two.pddl other.ccb --strict");
  EXPECT_EQ(r.code, 31) << r.err;
  EXPECT_NE(r.err.find("Do you want to continue ? No"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// A file without its ADG values is completed on load: one thread or several, the
// same values, reports and rewritten file. stderr is no terminal here, so no
// progress bar is drawn on it.
TEST_F(CaseBaseCommandTest, ThreadsComputeTheSameValues) {
  const std::string noValues = kThreeCases.substr(0, kThreeCases.find("##ADG values##"));
  std::string written[2], printed[2];
  for (int k = 0; k < 2; ++k) {
    std::ofstream(dir / "novalues.ccb", std::ios::binary) << noValues;
    Result r = run("casebase domain.pddl two.pddl novalues.ccb --threads " + std::to_string(k + 1));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find_first_of("\r\x1b"), std::string::npos) << r.err;
    printed[k] = r.out;
    written[k] = readWholeFile(dir / "novalues.ccb");
  }
  EXPECT_EQ(printed[0], printed[1]);
  EXPECT_EQ(written[0], written[1]);
  EXPECT_NE(written[0].find("##ADG values##"), std::string::npos);

  for (const char* bad : {"0", "-1", "x"}) {
    Result r = run(std::string("casebase domain.pddl two.pddl three.ccb --threads ") + bad);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_NE(r.err.find("--threads"), std::string::npos) << r.err;
  }
}

// --threads reaches the computation: one thread never loads the module with the
// workers, two load it (found beside the program). The dynamic loader's own log
// (LD_DEBUG=files) tells which libraries the run loaded.
TEST_F(CaseBaseCommandTest, ThreadsDecideWhetherTheWorkersAreLoaded) {
  const std::string noValues = kThreeCases.substr(0, kThreeCases.find("##ADG values##"));
  for (const auto& [threads, loaded] : {std::pair{1, false}, std::pair{2, true}}) {
    std::ofstream(dir / "novalues.ccb", std::ios::binary) << noValues;
    const std::string cmd = "cd '" + dir.string() +
                            "' && LD_DEBUG=files '" QUORVEL_CLI
                            "' casebase domain.pddl two.pddl novalues.ccb --threads " +
                            std::to_string(threads) + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << threads;
    const std::string log = readWholeFile(dir / "err.txt");
    EXPECT_EQ(log.find("libquorvel_tbb.so") != std::string::npos, loaded) << threads << " threads\n" << log;
  }
}

// The example case bases load with the problem they were made with, every name
// resolves and their footprint set is stored.
TEST(ExampleCaseBases, LoadCompletely) {
  struct Example {
    const char* folder;
    const char* problem;
    const char* caseBase;
    const char* casesLine;
  };
  const Example examples[] = {
      {"blocksworld", "blocks-12.pddl", "blocks.ccb", "CASES 6\n"},
      {"logistics", "logistics-03.pddl", "logistics.ccb", "CASES 3\n"},
  };
  for (const auto& e : examples) {
    const fs::path folder = fs::path(QUORVEL_SOURCE_DIR) / "examples" / e.folder;
    const fs::path out = fs::temp_directory_path() / "quorvel_cli_example_out.txt";
    const fs::path err = fs::temp_directory_path() / "quorvel_cli_example_err.txt";
    const std::string before = readWholeFile(folder / e.caseBase);
    const std::string cmd = "'" QUORVEL_CLI "' casebase '" + (folder / "domain.pddl").string() + "' '" +
                            (folder / e.problem).string() + "' '" + (folder / e.caseBase).string() + "' >'" +
                            out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string text = readWholeFile(out), messages = readWholeFile(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << e.folder << "\n" << messages;
    EXPECT_EQ(text.rfind(e.casesLine, 0), 0u) << e.folder;
    EXPECT_EQ(messages.find("ERROR"), std::string::npos) << e.folder << "\n" << messages;
    EXPECT_NE(text.find("------ Footprinted cases ------"), std::string::npos) << e.folder;
    EXPECT_NE(text.find(" Number of competence limit = 1\n"), std::string::npos) << e.folder;
    // Loading never rewrites a file that has its ADG values.
    EXPECT_EQ(readWholeFile(folder / e.caseBase), before) << e.folder;
    fs::remove(out);
    fs::remove(err);
  }
}

}  // namespace
