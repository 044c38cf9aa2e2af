// Shards of a batch and their merge; the rows, the CSV and the JSON beside the result file.
#include "experiments/batch_merge.h"

#include <gtest/gtest.h>

#include "experiments/batch.h"
#include "experiments/batch_fixture.h"
#include "experiments/batch_record.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::BatchFixture;
using testing::fileText;

// One process of a sharded batch: its own workspace and ports.
BatchOutcome runShard(const fs::path& domain, BatchSettings s, int index, int count, const fs::path& folder) {
  // Each shard gets its own ports and workspace, as a separate process would; the domain is
  // committed before the batch starts.
  testing::TestPorts ports;
  Workspace ws{ports.ports()};
  StagedDomain d = chooseDomainFile(ws, domain);
  commitDomain(ws, d, d.nameEdit, d.constantLines);
  // s is taken by value, so the shard index, the shard count and the folder do not leak into the
  // caller's settings.
  s.shardIndex = index;
  s.shardCount = count;
  s.outputFolder = folder;
  return runBatchStart(ws, s);
}

class BatchMerge : public BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    // SQUIRE is applied, so the solution files also hold the SQUIRE block that the merge has to
    // carry over.
    settings.type = PlanningType::OnlyCbp;
    settings.similarity = SimilarityRule::Snn;
    settings.applySquire = true;
    settings.resultName = "all.txt";
    // Five tests, one of them refused and one without a plan.
    settings.problems = {"two.pddl", "glued.pddl", "missing.pddl", "two.pddl", "two.pddl"};
    settings.caseBases = {"cases.ccb", "cases.ccb", "cases.ccb", "stack.ccb", "cases.ccb"};
  }
  fs::path domain() const { return dir / "in/domain.pddl"; }
};

TEST_F(BatchMerge, ShardsMergeIntoTheFilesOfTheSingleRun) {
  // Shard 0 of 1 is the whole batch: its folder is what the merge must reproduce.
  ASSERT_TRUE(runShard(domain(), settings, 0, 1, dir / "single").ran);
  // Shard 0/2 runs tests 1, 3, 5; shard 1/2 tests 2, 4.
  const BatchOutcome s0 = runShard(domain(), settings, 0, 2, dir / "s0");
  const BatchOutcome s1 = runShard(domain(), settings, 1, 2, dir / "s1");
  ASSERT_EQ(s0.records.size(), 3u);
  EXPECT_EQ(s0.records[1].test, 3);
  ASSERT_EQ(s1.records.size(), 2u);
  EXPECT_EQ(s1.records[1].test, 4);
  // A solution file keeps the test's number in the whole batch, and a shard writes only the files
  // of its own tests.
  EXPECT_TRUE(fs::exists(dir / "s1/solutfile004.txt"));
  EXPECT_FALSE(fs::exists(dir / "s1/solutfile001.txt"));

  // The folders are given in reverse order, so the merge has to order by shard and test, not by
  // argument order.
  const MergeOutcome m = mergeBatchFolders({dir / "s1", dir / "s0"}, dir / "merged");
  ASSERT_TRUE(m.ok) << m.error;
  // The clock of the tests never moves, so even the times agree: every file is equal.
  for (const char* name : {"all.txt", "results.csv", "results.json", "batch.txt", "solutfile001.txt",
                           "solutfile002.txt", "solutfile003.txt", "solutfile004.txt", "solutfile005.txt"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(dir / "merged" / name));
    EXPECT_EQ(fileText(dir / "merged" / name), fileText(dir / "single" / name));
  }
}

TEST_F(BatchMerge, MergeRefusesWhatIsNotOneWholeBatch) {
  runShard(domain(), settings, 0, 2, dir / "s0");
  runShard(domain(), settings, 1, 2, dir / "s1");
  // t1 belongs to a batch of three shards and o1 to a batch with another result name; both must be
  // refused as shards of another batch.
  runShard(domain(), settings, 1, 3, dir / "t1");
  BatchSettings other = settings;
  other.resultName = "other.txt";
  runShard(domain(), other, 1, 2, dir / "o1");

  struct Row {
    std::vector<fs::path> folders;
    const char* error;
  };
  // Each row is a set of folders and a piece of the error expected for it.
  const Row rows[] = {
      {{dir / "s0"}, "shard 1/2 is missing"},
      {{dir / "s0", dir / "s0"}, "shard 0/2 is given twice"},
      {{dir / "s0", dir / "t1"}, "holds a shard of another batch"},
      {{dir / "s0", dir / "o1"}, "holds a shard of another batch"},
      {{dir / "s0", dir / "nowhere"}, "holds no batch"},
      {{}, "no shard folder was given"},
  };
  for (const Row& row : rows) {
    const MergeOutcome m = mergeBatchFolders(row.folders, dir / "merged");
    EXPECT_FALSE(m.ok);
    EXPECT_NE(m.error.find(row.error), std::string::npos) << m.error;
  }
  // No refused merge creates the target folder.
  EXPECT_FALSE(fs::exists(dir / "merged"));

  // A shard without one of its solution files, or with a row of another shard.
  fs::remove(dir / "s1/solutfile004.txt");
  MergeOutcome m = mergeBatchFolders({dir / "s0", dir / "s1"}, dir / "merged");
  EXPECT_NE(m.error.find("solutfile004.txt cannot be read"), std::string::npos) << m.error;
  fs::copy_file(dir / "s0/results.csv", dir / "s1/results.csv", fs::copy_options::overwrite_existing);
  m = mergeBatchFolders({dir / "s0", dir / "s1"}, dir / "merged");
  EXPECT_NE(m.error.find("does not belong to shard 1"), std::string::npos) << m.error;
}

TEST_F(BatchMerge, AStoppedShardIsNotMerged) {
  // The cancel token goes through the progress port, and afterTest requests it once the first test
  // ends, so shard 0 stops after test 1 of the five.
  CancelToken token;
  testing::TestPorts ports;
  Workspace w{ports.ports()};
  StagedDomain d = chooseDomainFile(w, domain());
  commitDomain(w, d, d.nameEdit, d.constantLines);
  ports.progress.setCancelToken(&token);
  BatchSettings s = settings;
  s.shardIndex = 0;
  s.shardCount = 2;
  s.outputFolder = dir / "s0";
  BatchHooks hooks;
  hooks.afterTest = [&](int) { token.request(); };
  ASSERT_TRUE(runBatchStart(w, s, hooks).stopped);
  runShard(domain(), settings, 1, 2, dir / "s1");
  const MergeOutcome m = mergeBatchFolders({dir / "s0", dir / "s1"}, dir / "merged");
  EXPECT_FALSE(m.ok);
  // The merge refuses the stopped shard and names where it stopped, with the test numbered in the
  // whole batch.
  EXPECT_NE(m.error.find("Batch stopped by the user after test 1 of 5; run that shard again"),
            std::string::npos)
      << m.error;
}

// Text with a comma, quotes and a line break must survive the round trip through the CSV quoting.
TEST(BatchRecords, CsvReadsBackWhatItWrote) {
  BatchRecord a;
  a.test = 7;
  a.batch.problemFile = "odd, \"name\".pddl";
  a.batch.caseBaseFile = "line\nbreak.ccb";
  a.status = TestStatus::Refused;
  a.reason = "the file cannot be read";
  BatchRecord b;
  b.test = 8;
  b.ran = true;
  b.caseBased = true;
  b.status = TestStatus::Solved;
  b.batch.problemFile = "p.pddl";
  b.batch.caseBasedMs = 1500;
  b.batch.caseBasedSteps = 4;
  b.lastTimeMs = 1500;
  b.lastSteps = 4;
  const std::vector<BatchRow> rows = {recordRow(a), recordRow(b)};
  std::string error;
  const auto back = parseCsv(csvText(rows), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, rows);
  // Times are stored in milliseconds and written in seconds: 1500 ms gives "1.5". A figure that
  // was never measured gives an empty cell.
  EXPECT_EQ(rowCell(rows[1], "cbp_time_s"), "1.5");
  EXPECT_EQ(rowCell(rows[1], "gen_time_s"), "");
  // A refused test gives the problem name and the reason in place of the time and the steps.
  EXPECT_EQ(resultLine(rows[0]), "odd, \"name\".pddl  NOT RUN: the file cannot be read");
  EXPECT_EQ(resultLine(rows[1]), "p.pddl  1.5  4");

  // A header that lacks columns is refused, and so is a text ending inside an open quote.
  EXPECT_FALSE(parseCsv("test,problem\n1,a\n", error));
  EXPECT_FALSE(parseCsv(csvText(rows) + "\"open", error));
}

TEST(BatchRecords, JsonEscapesTextsAndWritesNullForMissingFigures) {
  BatchRecord r;
  r.test = 1;
  r.batch.problemFile = std::string("a\"b\\c\td\xff.pddl");
  BatchManifest m;
  m.domain = "BLOCKS";
  m.tests = 1;
  m.resultName = "Results.txt";
  const std::string json = jsonText(m, {recordRow(r)});
  EXPECT_NE(json.find("\"problem\": \"a\\\"b\\\\c\\u0009d\\ufffd.pddl\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"gen_time_s\": null"), std::string::npos);
  EXPECT_NE(json.find("\"stopped_after\": null"), std::string::npos);
  EXPECT_NE(json.find("\"squire\": false"), std::string::npos);
  // With no records the array is written empty, and "records" starts at the same offset, since the
  // manifest part before it is the same.
  EXPECT_EQ(jsonText(m, {}).find("\"records\": []"), json.find("\"records\": ["));
}

TEST(BatchRecords, ManifestReadsBack) {
  // A manifest written by manifestText must read back equal, field for field.
  BatchManifest m{"BLOCKS", 12, 3, 4, "Results.txt", "Quorvel - ADG Similarity  - Number of ret cases:5", 7};
  std::string error;
  const auto back = parseManifest(manifestText(m), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, m);
  // -1 for stoppedAfter also reads back.
  m.stoppedAfter = -1;
  EXPECT_EQ(*parseManifest(manifestText(m), error), m);
  // An incomplete manifest and a text without the heading are refused.
  EXPECT_FALSE(parseManifest("Quorvel batch\ndomain: X\n", error));
  EXPECT_FALSE(parseManifest("something else", error));
  // A full text whose shard is 2/2 is refused as well.
  EXPECT_FALSE(
      parseManifest("Quorvel batch\ndomain: X\ntests: 2\nshard: 2/2\nresult file: r\nconditions: c\n"
                    "stopped after: none\n",
                    error));
}

}  // namespace
}  // namespace quorvel
