#pragma once
// The visited-state table of one improvement step.
//
// The table keeps the bucket rule of the planner: the bucket of a state is its codeSum
// modulo the hash key, buckets are numbered 0..101 and hold at most 5000 states each;
// a bucket number above 101 is refused with "hash key is wrong !" and a full bucket
// with "hash is gone !". Two equal states have equal sums, so they always meet in the
// same bucket; the table therefore finds states through a hash of the whole fact set
// (open addressing over state ids) instead of comparing a bucket's entries one by one.
// The states themselves sit packed, word after word, in one store; an id is the
// position of a state in that store, in order of insertion.
//
// clear() is O(1): the slots carry the number of the clearing they belong to. The
// store and the slots keep their capacity, so a warmed-up table allocates nothing.
//
// A hash key of 0 or less is refused like a bucket number above 101 (there is no
// bucket to compute); a lookup in such a key finds nothing.
#include <cstdint>
#include <vector>

#include "planner/state.h"
#include "ports/trace.h"

namespace quorvel {

inline constexpr const char* kHashKeyWrong = "hash key is wrong !";
inline constexpr const char* kHashIsGone = "hash is gone !";
inline constexpr const char* kStateVisited = "state visited!";

class VisitedTable {
 public:
  static constexpr int kBuckets = 102;
  static constexpr int kBucketCapacity = 5000;

  // Empties the table (every bucket; only 0..hashKey can hold states of this key).
  void clear(int hashKey);
  // Fails with "hash key is wrong !" / "hash is gone !" (sent to the monitor of the level).
  bool insert(const State& s, int hashKey, MonitorLevel level, Trace& trace);
  // True when the state was visited; at All Processes writes "state visited!".
  bool visited(const State& s, int hashKey, MonitorLevel level, Trace& trace) const;
  int bucketCount(int bucket) const { return bucket >= 0 && bucket < kBuckets ? counts_[bucket] : 0; }

  // The word-level forms the search uses. insertWords returns the new id, or -1 on
  // failure (with the reports above). The words are those of a BitSet over the facts.
  int insertWords(const std::uint64_t* words, int wordCount, int codeSum, int highestFact, int hashKey,
                  MonitorLevel level, Trace& trace);
  bool containsWords(const std::uint64_t* words, int wordCount, int codeSum, int hashKey) const;
  // The stored state with this id (ids 0..size()-1 since the last clear).
  const std::uint64_t* wordsOf(int id) const {
    return store_.data() + static_cast<std::size_t>(id) * wordCount_;
  }
  int sumcodOf(int id) const { return sumcod_[static_cast<std::size_t>(id)]; }
  int lastOf(int id) const { return last_[static_cast<std::size_t>(id)]; }
  int size() const { return static_cast<int>(sumcod_.size()); }

  // The bucket of a sum, -1 when the key gives none.
  static int bucketOf(int codeSum, int hashKey) { return hashKey <= 0 ? -1 : codeSum % hashKey; }

 private:
  static std::uint64_t hashWords(const std::uint64_t* w, int n);
  int find(const std::uint64_t* words, std::uint64_t h) const;
  void grow();

  int counts_[kBuckets] = {};
  int wordCount_ = 0;
  std::vector<std::uint64_t> store_;
  std::vector<int> sumcod_, last_;
  std::vector<std::uint64_t> hash_;
  // Slot = (epoch << 32) | id; a slot of another epoch is empty.
  std::vector<std::uint64_t> slots_;
  std::uint32_t epoch_ = 1;
};

}  // namespace quorvel
