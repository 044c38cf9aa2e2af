/*
 * Keeps each distinct fact set once, packed as delta-encoded bytes in one array, with parallel
 * per-id arrays for offsets, hashes, parents and actions. insert encodes the set into scratch_,
 * hashes the bytes and probes a linear-probing table of ids. A stored id matches only when both
 * its hash and its bytes are equal. A new id is appended to every array at once. The table is
 * doubled before an insert would make it more than half full, so probing always reaches a free
 * slot. The constructor's offset 0 gives offset_ one entry more than there are ids.
 */
#include "planner/state_store.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

constexpr std::uint32_t kEmpty = ~std::uint32_t{0};

}  // namespace

PackedStateStore::PackedStateStore() {
  // 1024 is a power of two, so h & mask picks a slot, and grow keeps it one by doubling.
  slots_.assign(1024, kEmpty);
  offset_.push_back(0);
}

std::uint32_t PackedStateStore::hashBytes(const std::uint8_t* b, std::size_t n) {
  std::uint64_t h = 0x243f6a8885a308d3ULL ^ n;
  std::size_t i = 0;
  // Eight bytes at a time are mixed in, then the remaining bytes are packed little-endian into one
  // word.
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, b + i, 8);
    h = (h ^ w) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t k = 0; i < n; ++i, k += 8) tail |= std::uint64_t{b[i]} << k;
  h = (h ^ tail) * 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

std::pair<int, bool> PackedStateStore::insert(const BitSet& facts, int parent, int action) {
  scratch_.clear();
  int previous = 0;
  facts.forEach([&](int f) {
    // Codes 3, 5, 200 give deltas 3, 2, 195; 195 takes two bytes, 0xC3 (low seven bits plus the
    // continuation bit) then 0x01.
    auto d = static_cast<std::uint32_t>(f - previous);
    previous = f;
    while (d >= 0x80) {
      scratch_.push_back(static_cast<std::uint8_t>(d | 0x80));
      d >>= 7;
    }
    scratch_.push_back(static_cast<std::uint8_t>(d));
  });
  const std::uint32_t h = hashBytes(scratch_.data(), scratch_.size());
  // Counts the state about to be added, so the table stays at most half full after it.
  if ((parent_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const std::uint32_t id = slots_[i];
    if (id == kEmpty) {
      const int fresh = size();
      slots_[i] = static_cast<std::uint32_t>(fresh);
      bytes_.insert(bytes_.end(), scratch_.begin(), scratch_.end());
      offset_.push_back(bytes_.size());
      hash_.push_back(h);
      parent_.push_back(parent);
      action_.push_back(action);
      return {fresh, true};
    }
    // A hash mismatch skips the byte comparison and probes on.
    if (hash_[id] != h) continue;
    const std::uint64_t from = offset_[id], to = offset_[id + 1];
    if (to - from == scratch_.size() && std::equal(scratch_.begin(), scratch_.end(), bytes_.begin() + from))
      return {static_cast<int>(id), false};
  }
}

void PackedStateStore::grow() {
  // Every id is placed again from its stored hash, without re-encoding any bytes.
  std::vector<std::uint32_t> bigger(slots_.size() * 2, kEmpty);
  const std::size_t mask = bigger.size() - 1;
  for (std::size_t id = 0; id < hash_.size(); ++id) {
    std::size_t i = hash_[id] & mask;
    while (bigger[i] != kEmpty) i = (i + 1) & mask;
    bigger[i] = static_cast<std::uint32_t>(id);
  }
  slots_.swap(bigger);
}

void PackedStateStore::unpack(int id, State& into) const {
  // Clearing first lets one State be reused across calls; it must cover the same facts as the
  // stored states.
  into.trueFacts.clearAll();
  into.codeSum = 0;
  into.highestFact = 0;
  const auto k = static_cast<std::size_t>(id);
  int code = 0;
  for (std::uint64_t i = offset_[k], end = offset_[k + 1]; i < end;) {
    std::uint32_t d = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = bytes_[i++];
      d |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) break;
    }
    code += static_cast<int>(d);
    into.trueFacts.set(code);
    into.codeSum += code;
    // The codes are decoded in ascending order, so the last one is the highest.
    into.highestFact = code;
  }
}

std::vector<int> PackedStateStore::planTo(int id) const {
  std::vector<int> plan;
  // The walk stops at a state whose parent is negative, and that state's action is not part of the
  // plan.
  for (int q = id; q >= 0 && parentOf(q) >= 0; q = parentOf(q)) plan.push_back(actionOf(q));
  std::reverse(plan.begin(), plan.end());
  return plan;
}

std::size_t PackedStateStore::memoryBytes() const {
  // Capacities rather than sizes are counted, because they reflect what is actually allocated.
  return bytes_.capacity() + offset_.capacity() * sizeof(std::uint64_t) +
         hash_.capacity() * sizeof(std::uint32_t) + (parent_.capacity() + action_.capacity()) * sizeof(int) +
         slots_.capacity() * sizeof(std::uint32_t);
}

}  // namespace quorvel
