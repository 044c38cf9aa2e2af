/*
 * Merges the folders of one batch's shards into a single folder. It reads each folder's manifest
 * and results CSV and checks that they make up one complete batch that was not stopped, with every
 * shard and every test present exactly once. Test t belongs to shard (t - 1) % shardCount. It then
 * reads each test's solution file from the folder that owns that test. Every check and every read
 * happens before the first write. The merged files come from the same writers as a single run:
 * csvText, jsonText, resultFileLines and manifestText.
 */
#include "experiments/batch_merge.h"

#include <map>
#include <set>

#include "experiments/batch.h"
#include "ports/file_write.h"
#include "ports/text.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// One input folder with its parsed manifest and its CSV rows; byTest later keeps pointers to these
// rows, so the shards vector is not changed once that map is filled.
struct Shard {
  fs::path folder;
  BatchManifest manifest;
  std::vector<BatchRow> rows;
};

// Builds a refused outcome: ok keeps its default false and error carries the reason.
MergeOutcome refuse(std::string why) {
  MergeOutcome m;
  m.error = std::move(why);
  return m;
}

// Ends every line with a newline, the last one included, so an empty list gives an empty text.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

}  // namespace

MergeOutcome mergeBatchFolders(const std::vector<fs::path>& folders, const fs::path& output) {
  // Refused here because the checks below read shards[0] unconditionally.
  if (folders.empty()) return refuse("no shard folder was given");
  std::vector<Shard> shards;
  for (const fs::path& folder : folders) {
    Shard shard;
    shard.folder = folder;
    const auto manifestText = readWholeFile(folder / kBatchManifest);
    if (!manifestText)
      return refuse(folder.string() + " holds no batch (" + kBatchManifest + " cannot be read)");
    std::string error;
    const auto manifest = parseManifest(*manifestText, error);
    if (!manifest) return refuse((folder / kBatchManifest).string() + ": " + error);
    shard.manifest = *manifest;
    const auto csv = readWholeFile(folder / kResultsCsv);
    if (!csv) return refuse((folder / kResultsCsv).string() + " cannot be read");
    const auto rows = parseCsv(*csv, error);
    if (!rows) return refuse((folder / kResultsCsv).string() + ": " + error);
    shard.rows = *rows;
    shards.push_back(std::move(shard));
  }

  // One batch, every shard once, none stopped half-way.
  const BatchManifest& first = shards[0].manifest;
  // Collects the shard indices seen so far, so a second folder with the same index is refused and
  // gaps can be found afterwards.
  std::set<int> seen;
  for (const Shard& s : shards) {
    const BatchManifest& m = s.manifest;
    // The fields that identify a batch must equal those of the first folder; shardIndex and
    // stoppedAfter are left out because they differ from shard to shard.
    if (m.domain != first.domain || m.tests != first.tests || m.resultName != first.resultName ||
        m.conditions != first.conditions || m.shardCount != first.shardCount)
      return refuse(s.folder.string() + " holds a shard of another batch than " + shards[0].folder.string());
    if (!seen.insert(m.shardIndex).second)
      return refuse("shard " + std::to_string(m.shardIndex) + "/" + std::to_string(m.shardCount) +
                    " is given twice (" + s.folder.string() + ")");
    // -1 means not stopped and 0 means stopped before the first test, so any value from 0 up is
    // refused.
    if (m.stoppedAfter >= 0)
      return refuse(s.folder.string() + ": " + stoppedLine(m.stoppedAfter, m.tests) +
                    "; run that shard again");
  }
  // The name is joined under output below, so a name that is empty, holds a separator, or is "."
  // or ".." would not name a file directly inside the output folder.
  if (first.resultName.empty() || first.resultName.find_first_of("/\\") != std::string::npos ||
      first.resultName == "." || first.resultName == "..")
    return refuse("the result file name \"" + first.resultName + "\" in the manifest is not a file name");
  // parseManifest already keeps every index in 0..count-1, so with no duplicates, only a gap is
  // left to find; for example, a count of 3 with shards 0 and 2 reports shard 1 as missing.
  for (int i = 0; i < first.shardCount; ++i)
    if (seen.count(i) == 0)
      return refuse("shard " + std::to_string(i) + "/" + std::to_string(first.shardCount) + " is missing");

  // Every test once, from the shard it belongs to, with its solution file.
  std::map<int, std::pair<const Shard*, const BatchRow*>> byTest;
  for (const Shard& s : shards)
    for (const BatchRow& row : s.rows) {
      // Example with 3 shards: test 7 gives (7 - 1) % 3 = 0, so only shard 0 may hold it, and test
      // 5 belongs to shard 1.
      const std::optional<int> t = parseInt(rowCell(row, "test"));
      if (!t || *t < 1 || *t > first.tests)
        return refuse((s.folder / kResultsCsv).string() + ": \"" + rowCell(row, "test") +
                      "\" is not a test of this batch");
      if ((*t - 1) % first.shardCount != s.manifest.shardIndex)
        return refuse((s.folder / kResultsCsv).string() + ": test " + std::to_string(*t) +
                      " does not belong to shard " + std::to_string(s.manifest.shardIndex));
      // emplace leaves the map unchanged and returns false when the test number is already
      // present, whether it came from this shard or another.
      if (!byTest.emplace(*t, std::make_pair(&s, &row)).second)
        return refuse("test " + std::to_string(*t) + " is given twice");
    }
  std::vector<BatchRow> rows;
  std::vector<std::pair<std::string, std::string>> solutions;
  // Rows are collected in test order 1..tests, whatever order the folders were given in, so the
  // merged CSV lists tests in the order a single run writes them.
  for (int t = 1; t <= first.tests; ++t) {
    const auto it = byTest.find(t);
    if (it == byTest.end())
      return refuse("test " + std::to_string(t) + " is missing from shard " +
                    std::to_string((t - 1) % first.shardCount) + "/" + std::to_string(first.shardCount));
    // The solution file is read from the folder of the shard that owns the test, under the test's
    // number in the whole batch.
    const fs::path file = it->second.first->folder / solutionFileName(t);
    const auto text = readWholeFile(file);
    if (!text) return refuse(file.string() + " cannot be read");
    solutions.emplace_back(solutionFileName(t), *text);
    rows.push_back(*it->second.second);
  }

  // The merged folder.
  BatchManifest merged = first;
  // The merged folder is described as shard 0 of 1, the whole batch; stoppedAfter stays -1 because
  // stopped shards were refused above.
  merged.shardIndex = 0;
  merged.shardCount = 1;
  std::error_code ec;
  // Errors go into ec instead of throwing; whether the folder exists afterwards is decided by
  // is_directory alone.
  if (!output.empty()) fs::create_directories(output, ec);
  if (!output.empty() && !fs::is_directory(output, ec))
    return refuse("the output folder " + output.string() + " cannot be made");
  std::string error;
  // Solution files are written first and batch.txt last; a failed write returns at once and leaves
  // earlier files in place.
  for (const auto& [name, text] : solutions)
    if (!writeFileAtomically(output / name, text, error))
      return refuse((output / name).string() + ": " + error);
  const std::vector<std::pair<fs::path, std::string>> files = {
      {output / kResultsCsv, csvText(rows)},
      {output / kResultsJson, jsonText(merged, rows)},
      {output / merged.resultName, joinLines(resultFileLines(merged, rows))},
      {output / kBatchManifest, manifestText(merged)},
  };
  for (const auto& [path, text] : files)
    if (!writeFileAtomically(path, text, error)) return refuse(path.string() + ": " + error);
  // Only this path sets ok, together with the merged manifest and the test count.
  MergeOutcome ok;
  ok.ok = true;
  ok.manifest = merged;
  ok.tests = first.tests;
  return ok;
}

}  // namespace quorvel
