#pragma once
// quorvel batch --jobs N: the batch as N shards (--shard I/N) run side by side in child
// processes of this program, then merged into --out as `quorvel batch merge` does, so
// that --out holds the files a one-process batch writes (apart from the measured
// times). Each test is still planned and timed alone, inside its shard's process; but
// the shards share the machine's cores, caches and memory bandwidth, so the times are
// higher than in a one-process batch and depend on which tests happened to run
// together.
//
// Ctrl-C stops every shard after the test it is running, and the batch with exit code
// 130, nothing merged. The shards work in a folder of their own inside --out
// (".jobs-<process id>"), their standard output discarded and their messages kept in
// one log a shard; when they are done the logs go to stderr in shard order (without
// each shard's closing message, which the merged batch shows once). The folder is
// removed after a merge and kept when the batch was stopped or the shards could not
// be merged.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/session.h"

namespace quorvel::cli {

struct BatchJobs {
  // The arguments of `batch` that every shard gets: the domain, the lists and the
  // settings; not --out, --shard, --jobs.
  std::vector<std::string> arguments;
  std::filesystem::path out;
  int jobs = 2;
  int tests = 0;  // tests of the whole batch, for the progress
};

// Runs the shards and merges them. The exit code is that of the one-process batch:
// Refused when a test was refused (or the shards could not be run or merged),
// Internal when a plan failed its check, Cancelled when Ctrl-C stopped a shard.
ExitCode runBatchJobs(const BatchJobs& batch, Session& s);

}  // namespace quorvel::cli
