#pragma once
// Joins the folders of a batch's shards into one folder that holds what the same
// batch run in one process writes: the result file, the solution files (numbered by
// the tests' numbers in the whole batch), results.csv, results.json and batch.txt.
// Apart from the measured times, the merged files equal those of the single run
// byte for byte, because both are written from the same rows by the same writers.
//
// A merge refuses (and writes nothing) when the folders are not the shards of one
// batch, when a shard is missing, was stopped by the user or lacks a test's files.
#include <filesystem>
#include <string>
#include <vector>

#include "experiments/batch_record.h"

namespace quorvel {

struct MergeOutcome {
  bool ok = false;
  std::string error;  // why the merge was refused
  BatchManifest manifest;
  int tests = 0;
};

MergeOutcome mergeBatchFolders(const std::vector<std::filesystem::path>& shards,
                               const std::filesystem::path& output);

}  // namespace quorvel
