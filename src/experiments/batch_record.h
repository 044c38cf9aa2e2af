#pragma once
// The machine-readable side of a batch: one record per test, written beside the
// result file as results.csv and results.json, and the manifest (batch.txt) that
// says which tests of which batch a folder holds.
//
// A record is typed while the batch runs; it becomes a row of texts in a fixed
// column order (recordRow) and every file of the folder -- the result file, the CSV,
// the JSON -- is written from those rows. The merge of shard folders reads the rows
// back from the shards' CSV files and writes the same files with the same writers,
// so that a merged folder equals the folder of the same batch run in one process.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casebase/case_adaptation.h"
#include "shell/planning_settings.h"

namespace quorvel {

inline constexpr const char* kResultsCsv = "results.csv";
inline constexpr const char* kResultsJson = "results.json";
inline constexpr const char* kBatchManifest = "batch.txt";

// How a test ended: a checked plan, no plan, not run (an input was refused: the
// reason says which), or a plan that failed its check or a run that was abandoned.
enum class TestStatus { Solved, NoPlan, Refused, Failed };
const char* testStatusText(TestStatus s);  // "solved", "no-plan", "refused", "failed"

// The batch window's settings as each record repeats them.
struct RecordSettings {
  PlanningType type = PlanningType::Generative;
  SimilarityRule rule = SimilarityRule::Adg;
  std::string retrievedCases = "5";
  bool footprintCases = false;
  bool squire = false;
  std::string maxProfund = "15";
};

struct BatchRecord {
  int test = 0;  // the test's number in the whole batch, from 1
  TestStatus status = TestStatus::Refused;
  std::string reason;  // why the test did not run, or why it failed
  BatchResult batch;   // problem and case-base names and the figures of BatchResult
  bool ran = false;    // the planning ran: the figures below are those it left
  bool caseBased = false;
  CbpResult cbp;  // of the last run
  int casesVisited = 0;
  std::int64_t planningTimeMs = 0;  // the average planning time of the last run
  int repetitions = 0;
  std::int64_t repetitionsMs = 0;  // all repetitions of the last run
  std::int64_t lastTimeMs = 0;     // planning time, plus SQUIRE's when applied
  int foundSteps = -1;             // actions of the plan as planned, -1 for no plan
  int lastSteps = -1;              // actions of the last plan (after SQUIRE)
  bool planOk = false;
  bool squireApplied = false;
  std::int64_t squireTimeMs = 0;
  int squireSteps = -1;
  RecordSettings settings;
};

// The columns of a row, in their fixed order.
enum class ColumnKind { Text, Number, Flag };
struct BatchColumn {
  const char* name;
  ColumnKind kind;
  bool measured;  // a measured time (or a figure that follows one): differs from run to run
};
const std::vector<BatchColumn>& batchColumns();

using BatchRow = std::vector<std::string>;
BatchRow recordRow(const BatchRecord& r);

// A row's cell by column name (empty when there is no such column).
std::string rowCell(const BatchRow& row, std::string_view column);

// The result line of a test: problem + two blanks + the last time in seconds + two
// blanks + the actions of the last plan; for a test that did not run, the problem,
// two blanks and "NOT RUN: " + the reason.
std::string resultLine(const BatchRow& row);

// What a batch folder holds beyond its rows.
struct BatchManifest {
  std::string domain;      // as the status panel shows it
  int tests = 0;           // tests of the whole batch
  int shardIndex = 0;      // this folder's shard, from 0
  int shardCount = 1;      // shards of the batch (1: the whole batch)
  std::string resultName;  // the result file's name
  std::string conditions;  // the conditions text of the solution files
  // The user stopped the batch after this test (0: before its first); -1: not stopped.
  int stoppedAfter = -1;

  bool operator==(const BatchManifest&) const = default;
};

std::string manifestText(const BatchManifest& m);
// Nothing when the text is not a manifest; error says what is wrong.
std::optional<BatchManifest> parseManifest(std::string_view text, std::string& error);

// The result file: "Result File ---> " + domain, one result line per row, and,
// when the user stopped the batch, the line saying where.
std::vector<std::string> resultFileLines(const BatchManifest& m, const std::vector<BatchRow>& rows);
std::string stoppedLine(int afterTest, int tests);

// CSV (RFC 4180: a header line, fields quoted when they hold a comma, a quote or a
// line break) and JSON texts of the rows.
std::string csvText(const std::vector<BatchRow>& rows);
std::string jsonText(const BatchManifest& m, const std::vector<BatchRow>& rows);

// Reads a CSV text written by csvText: nothing (with a reason) when its header is not
// that of batchColumns() or a row has another number of fields.
std::optional<std::vector<BatchRow>> parseCsv(std::string_view text, std::string& error);

}  // namespace quorvel
