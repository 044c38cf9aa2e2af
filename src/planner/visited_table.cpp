/*
 * Records the states of a search as copies of their bitset words. A bucket chosen by bucketOf from
 * codeSum and hashKey limits how many states are taken, while lookup goes through a hash of the
 * words in an open-addressing table. Each slot holds an epoch in its high 32 bits and an id in its
 * low 32 bits. clear advances the epoch, so old slots read as free without being wiped. Every
 * stored state must have the word count that the first insert after a clear fixes.
 */
#include "planner/visited_table.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

void report(const char* text, MonitorLevel level, Trace& trace) {
  // Levels other than these two report nothing.
  if (level == MonitorLevel::AllProcesses) trace.hist(text);
  if (level == MonitorLevel::Minimal) trace.minimal(text);
}

}  // namespace

std::uint64_t VisitedTable::hashWords(const std::uint64_t* w, int n) {
  std::uint64_t h = 0x243f6a8885a308d3ULL;
  for (int i = 0; i < n; ++i) {
    h ^= w[i];
    h *= 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
  }
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  return h;
}

void VisitedTable::clear(int) {
  // The slots are left as they are; the epoch change below is what empties them.
  std::fill(std::begin(counts_), std::end(counts_), 0);
  store_.clear();
  sumcod_.clear();
  last_.clear();
  hash_.clear();
  if (++epoch_ == 0) {  // the epochs wrapped: wipe the slots once
    // After this wipe the table uses epoch 1, so the zero-filled slots read as free.
    std::fill(slots_.begin(), slots_.end(), 0ULL);
    epoch_ = 1;
  }
}

int VisitedTable::find(const std::uint64_t* words, std::uint64_t h) const {
  if (slots_.empty()) return -1;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    // A slot of another epoch is free, which ends the probe with no match.
    if ((slot >> 32) != epoch_) return -1;
    const int id = static_cast<int>(slot & 0xffffffffULL);
    // An id matches only when both its hash and all of its words are equal.
    if (hash_[static_cast<std::size_t>(id)] == h &&
        std::memcmp(wordsOf(id), words, static_cast<std::size_t>(wordCount_) * sizeof(std::uint64_t)) == 0)
      return id;
  }
}

void VisitedTable::grow() {
  // The first call makes 1024 slots, and doubling keeps the size a power of two for the masking.
  std::size_t cap = slots_.empty() ? 1024 : slots_.size() * 2;
  slots_.assign(cap, 0ULL);
  const std::size_t mask = cap - 1;
  const std::uint64_t tag = static_cast<std::uint64_t>(epoch_) << 32;
  for (std::size_t id = 0; id < hash_.size(); ++id) {
    std::size_t i = hash_[id] & mask;
    while ((slots_[i] >> 32) == epoch_) i = (i + 1) & mask;
    slots_[i] = tag | id;
  }
}

int VisitedTable::insertWords(const std::uint64_t* words, int wordCount, int codeSum, int highestFact,
                              int hashKey, MonitorLevel level, Trace& trace) {
  const int b = bucketOf(codeSum, hashKey);
  // A bucket outside the table or a full bucket refuses the state, and the reason is reported at
  // the given level.
  if (b < 0 || b >= kBuckets) {
    report(kHashKeyWrong, level, trace);
    return -1;
  }
  if (counts_[b] >= kBucketCapacity) {
    report(kHashIsGone, level, trace);
    return -1;
  }
  // The first state after a clear fixes the word count; any later state with another count is
  // refused.
  if (sumcod_.empty()) wordCount_ = wordCount;
  if (wordCount != wordCount_) return -1;  // a state of another grounding: never stored
  // The bucket count is raised only after every check has passed.
  ++counts_[b];
  const int id = size();
  const std::uint64_t h = hashWords(words, wordCount);
  store_.insert(store_.end(), words, words + wordCount);
  sumcod_.push_back(codeSum);
  last_.push_back(highestFact);
  hash_.push_back(h);
  // On the first insert the table is empty, so this always grows; grow places every id, the new
  // one included, so no separate slot write is needed.
  if (hash_.size() * 2 > slots_.size()) {
    grow();
  } else {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while ((slots_[i] >> 32) == epoch_) i = (i + 1) & mask;
    slots_[i] = (static_cast<std::uint64_t>(epoch_) << 32) | static_cast<std::uint64_t>(id);
  }
  return id;
}

bool VisitedTable::containsWords(const std::uint64_t* words, int wordCount, int codeSum, int hashKey) const {
  const int b = bucketOf(codeSum, hashKey);
  // An empty bucket or a different word count answers false without any hashing.
  if (b < 0 || b >= kBuckets || counts_[b] == 0 || wordCount != wordCount_) return false;
  return find(words, hashWords(words, wordCount)) >= 0;
}

bool VisitedTable::insert(const State& s, int hashKey, MonitorLevel level, Trace& trace) {
  const auto& w = s.trueFacts.words();
  // Only whether the state was stored is returned; its id is dropped.
  return insertWords(w.data(), static_cast<int>(w.size()), s.codeSum, s.highestFact, hashKey, level, trace) >=
         0;
}

bool VisitedTable::visited(const State& s, int hashKey, MonitorLevel level, Trace& trace) const {
  const auto& w = s.trueFacts.words();
  const bool seen = containsWords(w.data(), static_cast<int>(w.size()), s.codeSum, hashKey);
  // A found state is traced only at the AllProcesses level.
  if (seen && level == MonitorLevel::AllProcesses) trace.hist(kStateVisited);
  return seen;
}

}  // namespace quorvel
