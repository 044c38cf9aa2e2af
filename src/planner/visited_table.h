#pragma once
// The visited-state table: buckets 0..101 chosen by sumcod modulo the hash key,
// at most 5000 states a bucket. States are found through a hash of the whole fact
// set; the bucket rule is kept for its limits and messages.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "planner/state.h"
#include "ports/trace.h"

namespace quorvel {

class VisitedTable {
public:
  static constexpr int kBuckets = 102;
  static constexpr int kBucketCapacity = 5000;

  // Clears the buckets 0..hashKey.
  void clear(int hashKey);
  // Fails with "hash key is wrong !" / "hash is gone !" (sent to the monitor of the level).
  bool insert(const State& s, int hashKey, MonitorLevel level, Trace& trace);
  // True when the state was visited; at All Processes writes "state visited!".
  bool visited(const State& s, int hashKey, MonitorLevel level, Trace& trace) const;
  int bucketCount(int bucket) const { return bucket >= 0 && bucket < kBuckets ? counts_[bucket] : 0; }

private:
  int counts_[kBuckets] = {};
  std::unordered_multimap<std::size_t, BitSet> states_;
};

}  // namespace quorvel
