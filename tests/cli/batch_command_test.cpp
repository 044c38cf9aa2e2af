// End-to-end tests of `quorvel batch`, `quorvel batch merge` and `quorvel compare`:
// the files they write, shards run side by side (under GNU parallel when it is
// installed) and merged, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "support/batch_masks.h"
#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::CliResult;
using quorvel::testing::kTwoStepCases;
using quorvel::testing::maskCsv;
using quorvel::testing::maskJson;
using quorvel::testing::maskSolutionOrResult;
using quorvel::testing::readWholeFile;

class BatchCommandTest : public quorvel::testing::CliTest {
 protected:
  BatchCommandTest() : CliTest("quorvel_cli_batch_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("two.pddl", quorvel::testing::kTwoBlocksProblem);
    write("glued.pddl", quorvel::testing::kGluedProblem);
    write("cases.ccb", kTwoStepCases);
  }
  std::string file(const std::string& name) { return readWholeFile(dir / name); }
};

// The --result option names the result file, so it is written as out/res.txt. glued.pddl gets no
// plan, so it shows -1 steps. maskSolutionOrResult turns the times into T, which makes the
// expected text fixed.
TEST_F(BatchCommandTest, BatchWritesTheWindowsFiles) {
  const CliResult r = run("batch domain.pddl --problems two.pddl glued.pddl --out out --result res");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Batch tests done ! See the solution files !"), std::string::npos) << r.err;
  EXPECT_EQ(maskSolutionOrResult(file("out/res.txt")),
            "Result File ---> BLOCKS\ntwo.pddl  T  2\nglued.pddl  T  -1\n");
  // Standard output must equal the result file byte for byte, with no masking.
  EXPECT_EQ(r.out, file("out/res.txt"));
  EXPECT_EQ(maskSolutionOrResult(file("out/solutfile001.txt")),
            ";; BATCH_TEST Quorvel system\n;;\n;; CONDITIONS: Generative \n;; PROBLEM: two.pddl\n;;\n"
            ";; Solved by GENERATIVE Planner\n;; SOLUTION TIME: T\n;; SOLUTION STEPS: 2\n;; SOLUTION PLAN:\n"
            "(pick-up a) \n(stack a b) \n;;\n;; end-------\n");
  const std::string csv = file("out/results.csv");
  // Only the CSV header line is compared. The data rows carry times and are checked for fragments
  // only.
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "test,problem,casebase,status,reason,type,rule,retrieved_cases,cases,squire,max_depth,gen_time_s,"
            "gen_steps,cbp_time_s,cbp_steps,retrieval_time_s,case_used,case_position,cbp_retrieval_ms,"
            "cbp_adaptation_ms,cbp_position,cbp_case,cbp_visited,cases_visited,planning_time_ms,repetitions,"
            "repetitions_ms,last_time_ms,found_steps,last_steps,plan_check,squire_time_ms,squire_steps");
  // The row starts with test number 2, and the casebase column is empty because a generative batch
  // has no case base.
  EXPECT_NE(csv.find("\n2,glued.pddl,,no-plan,,generative,"), std::string::npos) << csv;
  EXPECT_NE(file("out/results.json").find("\"status\": \"solved\""), std::string::npos);
}

TEST_F(BatchCommandTest, ShardsRunSideBySideAndMergeIntoTheSingleRun) {
  // Five tests are expected from this list (solutfile001 to solutfile005), so the comment line and
  // the blank line do not count as tests. The case-base list pairs one case base with each test.
  write("problems.txt", "# the tests\ntwo.pddl\nglued.pddl\nmissing.pddl\n\ntwo.pddl\ntwo.pddl\n");
  write("casebases.txt", "cases.ccb\ncases.ccb\ncases.ccb\ncases.ccb\ncases.ccb\n");
  const std::string batch =
      "batch domain.pddl --problems-file problems.txt --casebases-file casebases.txt "
      "--type quorvel --rule SNN --squire";
  CliResult r = run(batch + " --out single");
  // The single run in "single" is the reference that the merge must reproduce.
  EXPECT_EQ(r.code, 31) << r.err;  // missing.pddl is refused; the others run
  // Two shards at once: under GNU parallel when it is there, else as background jobs.
  // QUORVEL_TEST_NO_PARALLEL=1 tries the background jobs where parallel is installed.
  const bool parallel = std::getenv("QUORVEL_TEST_NO_PARALLEL") == nullptr &&
                        std::system("command -v parallel >/dev/null 2>&1") == 0;
  // {} is the shard index. GNU parallel substitutes each argument after ":::", and the fallback
  // replaces it by hand. Shard output is discarded and the exit status of std::system is ignored,
  // so only the files written show what happened.
  const std::string shard = "'" QUORVEL_CLI "' " + batch + " --shard {}/2 --out shard{} >/dev/null 2>&1";
  std::string cmd;
  if (parallel) {
    cmd = "parallel --will-cite --halt never \"" + shard + "\" ::: 0 1";
  } else {
    // Both shards run in the background and "wait" blocks until both finish, so the checks below
    // never see half-written folders.
    cmd = std::regex_replace(shard, std::regex("\\{\\}"), "0") + " & " +
          std::regex_replace(shard, std::regex("\\{\\}"), "1") + " & wait";
  }
  std::system(("cd '" + dir.string() + "' && (" + cmd + ")").c_str());
  // Shards keep the batch's own test numbers. Shard 0 must hold test 5 and shard 1 test 4, which
  // fits tests 1, 3, 5 and 2, 4.
  EXPECT_TRUE(fs::exists(dir / "shard0/solutfile005.txt")) << cmd;
  EXPECT_TRUE(fs::exists(dir / "shard1/solutfile004.txt")) << cmd;
  // The shards are listed in reverse order, yet the merge must still equal the single run.
  r = run("batch merge --out merged shard1 shard0");
  EXPECT_EQ(r.code, 0) << r.err;
  for (const char* name : {"Results.txt", "solutfile001.txt", "solutfile002.txt", "solutfile003.txt",
                           "solutfile004.txt", "solutfile005.txt", "batch.txt"}) {
    SCOPED_TRACE(name);
    // Times differ between runs, so both sides are masked before comparing. CSV and JSON use their
    // own masks below.
    EXPECT_EQ(maskSolutionOrResult(file(std::string("merged/") + name)),
              maskSolutionOrResult(file(std::string("single/") + name)));
  }
  EXPECT_EQ(maskCsv(file("merged/results.csv")), maskCsv(file("single/results.csv")));
  EXPECT_EQ(maskJson(file("merged/results.json")), maskJson(file("single/results.json")));
  EXPECT_EQ(r.out, file("merged/Results.txt"));
}

TEST_F(BatchCommandTest, ThesisTestsNameTheirReportsInSequence) {
  // --thesis writes a report named after a sequence instead of the per-test result files.
  const std::string thesis = "batch domain.pddl --problems two.pddl --casebases cases.ccb --out out --thesis";
  CliResult r = run(thesis);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("The BATCH TESTS WERE COMPLETELY DONE !!\nThe results were saved in "),
            std::string::npos)
      << r.err;
  const std::string report = file("out/SolutionTestADG.txt");
  EXPECT_EQ(report.substr(0, 32), "Solution of Batch test  - start:");
  // The report line for the case base gives its footprint count and its total of two cases.
  EXPECT_NE(report.find("\n##cases.ccb  - FP: 0 - Total Cases: 2  - Sim: 0\n"), std::string::npos) << report;
  // A second run into the same folder keeps the first report and writes the next name,
  // SolutionTestADGI.txt.
  EXPECT_EQ(run(thesis).code, 0);
  EXPECT_TRUE(fs::exists(dir / "out/SolutionTestADGI.txt"));
}

TEST_F(BatchCommandTest, CompareWritesTheTableAndItsRichText) {
  fs::create_directories(dir / "reports");
  // A pre-existing CompResults_1.rtf must survive, so compare takes the next free number and
  // writes CompResults_2.rtf.
  write("reports/CompResults_1.rtf", "kept");
  CliResult r = run("compare domain.pddl --problems two.pddl --casebases cases.ccb --table rules -o reports");
  EXPECT_EQ(r.code, 0) << r.err;
  // The first line of standard output is the heading, which counts the cases retrieved.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "ALL CASES HAS BEEN CONSIDERING - 5 Case(s) retrieved");
  EXPECT_EQ(file("reports/CompResults_1.rtf"), "kept");
  EXPECT_EQ(file("reports/CompResults_2.rtf").substr(0, 6), "{\\rtf1");
  EXPECT_NE(r.err.find("The results were saved in:\n"), std::string::npos) << r.err;

  // Given a file name instead of a folder, -o writes exactly that file. --footprint changes the
  // heading, which also appears in bold in the RTF.
  r = run(
      "compare domain.pddl --problems two.pddl --casebases cases.ccb --table gen-cbp --footprint -o t.rtf");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Searching Footprint cases - 5 Case(s) retrieved");
  EXPECT_NE(file("t.rtf").find("\\b Searching Footprint cases - 5 Case(s) retrieved"), std::string::npos);
}

TEST_F(BatchCommandTest, RefusalsAndUsage) {
  struct Row {
    const char* args;
    int code;
    const char* message;
  };
  // Exit 2 marks a missing or unknown option or a forbidden combination. Exit 31 marks a value,
  // file or list the command refuses. "--shard 2/2" fails because only indices 0 and 1 exist for
  // two shards.
  const Row rows[] = {
      {"batch domain.pddl --problems two.pddl", 2, "--out DIR"},
      {"batch domain.pddl --problems two.pddl --out o --shard 2/2", 31, "--shard 2/2 is not accepted"},
      {"batch domain.pddl --problems two.pddl --out o --shard x", 31, "is not accepted"},
      {"batch domain.pddl --problems two.pddl --out o --thesis --shard 0/2", 2, "--thesis runs as one batch"},
      {"batch missing.pddl --problems two.pddl --out o", 31, "missing.pddl"},
      {"batch domain.pddl --problems-file nolist.txt --out o", 31, "The list nolist.txt cannot be read"},
      {"batch domain.pddl --problems two.pddl --out o --type other", 2, "--type"},
      {"batch merge --out m nothing", 31, "The shards were not merged: nothing holds no batch"},
      {"compare domain.pddl --problems two.pddl two.pddl --casebases cases.ccb --table rules", 31,
       "You must match the number of problems and the number of case-bases !"},
      {"compare domain.pddl --problems two.pddl --casebases cases.ccb --table other", 2, "--table"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const CliResult r = run(row.args);
    EXPECT_EQ(r.code, row.code) << r.err;
    // The message only has to occur somewhere in standard error, not match it whole.
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
  }
}

}  // namespace
