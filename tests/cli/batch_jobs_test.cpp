// `quorvel batch --jobs N`: the batch as N shards in child processes, merged into
// --out; the files equal those of the batch in one process apart from the times.
#include <gtest/gtest.h>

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

class BatchJobsTest : public quorvel::testing::CliTest {
 protected:
  BatchJobsTest() : CliTest("quorvel_cli_batch_jobs_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("two.pddl", quorvel::testing::kTwoBlocksProblem);
    write("glued.pddl", quorvel::testing::kGluedProblem);
    write("cases.ccb", kTwoStepCases);
  }
  std::string file(const std::string& name) { return readWholeFile(dir / name); }
  void expectSameFiles(const std::string& a, const std::string& b, int tests,
                       const std::string& result = "Results.txt") {
    std::vector<std::string> names = {result, "batch.txt"};
    for (int i = 1; i <= tests; ++i) names.push_back("solutfile00" + std::to_string(i) + ".txt");
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(fs::exists(dir / b / name));
      EXPECT_EQ(maskSolutionOrResult(file(a + "/" + name)), maskSolutionOrResult(file(b + "/" + name)));
    }
    EXPECT_EQ(maskCsv(file(a + "/results.csv")), maskCsv(file(b + "/results.csv")));
    EXPECT_EQ(maskJson(file(a + "/results.json")), maskJson(file(b + "/results.json")));
  }
};

// Five case-based tests, one of them refused (missing.pddl), with SQUIRE: two jobs
// give the files, the exit code and the closing message of one process; the shards'
// folder is gone.
TEST_F(BatchJobsTest, TwoJobsWriteTheFilesOfOneProcess) {
  write("problems.txt", "two.pddl\nglued.pddl\nmissing.pddl\ntwo.pddl\ntwo.pddl\n");
  const std::string batch =
      "batch domain.pddl --problems-file problems.txt --casebases cases.ccb cases.ccb cases.ccb cases.ccb "
      "cases.ccb --type quorvel --rule SNN --squire";
  const CliResult one = run(batch + " --out single");
  EXPECT_EQ(one.code, 31) << one.err;  // missing.pddl is refused; the others run
  const CliResult two = run(batch + " --jobs 2 --out jobs");
  EXPECT_EQ(two.code, 31) << two.err;
  expectSameFiles("single", "jobs", 5);
  EXPECT_EQ(two.out, file("jobs/Results.txt"));
  EXPECT_NE(two.err.find("missing.pddl"), std::string::npos) << two.err;
  const std::string done = "Batch tests done ! See the solution files !";
  EXPECT_EQ(two.err.find(done), two.err.rfind(done)) << two.err;  // once, not once a shard
  EXPECT_NE(two.err.find(done), std::string::npos) << two.err;
  for (const auto& entry : fs::directory_iterator(dir / "jobs"))
    EXPECT_NE(entry.path().filename().string().rfind(".jobs-", 0), 0u) << entry.path();
}

// More jobs than tests: as many shards as tests. A generative batch of names that
// begin like options and a result name of its own pass to the shards unchanged.
TEST_F(BatchJobsTest, MoreJobsThanTestsAndEveryOptionPassedOn) {
  write("-two.pddl", quorvel::testing::kTwoBlocksProblem);
  const std::string batch = "batch domain.pddl --problems ./-two.pddl glued.pddl --result res";
  const CliResult one = run(batch + " --out single");
  EXPECT_EQ(one.code, 0) << one.err;
  const CliResult jobs = run(batch + " --jobs 8 --out jobs");
  EXPECT_EQ(jobs.code, 0) << jobs.err;
  expectSameFiles("single", "jobs", 2, "res.txt");
}

TEST_F(BatchJobsTest, Refusals) {
  struct Row {
    const char* args;
    int code;
    const char* message;
  };
  const Row rows[] = {
      {"batch domain.pddl --problems two.pddl --out o --jobs 0", 2, "--jobs"},
      {"batch domain.pddl --problems two.pddl --out o --jobs x", 2, "--jobs"},
      {"batch domain.pddl --problems two.pddl --out o --jobs 2 --shard 0/2", 2,
       "not with --thesis or --shard"},
      {"batch domain.pddl --problems two.pddl --casebases cases.ccb --out o --jobs 2 --thesis", 2,
       "not with --thesis or --shard"},
      // Lists that do not pair: refused as by one process, with its result file made.
      {"batch domain.pddl --problems two.pddl two.pddl --casebases cases.ccb --type cbp --out o --jobs 2", 31,
       "You must match the number of problems and the number of case-bases !"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const CliResult r = run(row.args);
    EXPECT_EQ(r.code, row.code) << r.err;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
  }
}

}  // namespace
