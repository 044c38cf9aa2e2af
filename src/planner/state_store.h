#pragma once
// The states met by one best-first search, each stored once and packed.
//
// A state is kept as its true fact codes in ascending order, each written as the
// difference to the code before it in a variable number of bytes (seven bits a byte,
// the high bit telling that another byte follows). Most differences fit in one byte,
// so a state costs about one byte a true fact, whatever the number of facts of the
// grounding. The encoding of a fact set is unique, so two states are equal exactly
// when their bytes are. States are found again through an open-addressing table of
// ids; each id also carries the state it was reached from and the action that
// reached it, so a plan is read back from any id.
#include <cstdint>
#include <utility>
#include <vector>

#include "planner/state.h"

namespace quorvel {

class PackedStateStore {
 public:
  PackedStateStore();

  int size() const { return static_cast<int>(parent_.size()); }
  int parentOf(int id) const { return parent_[static_cast<std::size_t>(id)]; }
  int actionOf(int id) const { return action_[static_cast<std::size_t>(id)]; }

  // The id of the fact set, and whether it is new (then stored with parent and action).
  std::pair<int, bool> insert(const BitSet& facts, int parent, int action);
  // Writes the stored state into `into`, a state over the same facts: its fact set,
  // sum of codes and highest code.
  void unpack(int id, State& into) const;
  // The actions from the first state to this one, in order.
  std::vector<int> planTo(int id) const;
  // Bytes held by the store and its table.
  std::size_t memoryBytes() const;

 private:
  static std::uint32_t hashBytes(const std::uint8_t* b, std::size_t n);
  void grow();

  std::vector<std::uint8_t> bytes_;    // the packed states, one after the other
  std::vector<std::uint64_t> offset_;  // state id's bytes are [offset_[id], offset_[id + 1])
  std::vector<std::uint32_t> hash_;
  std::vector<int> parent_, action_;
  std::vector<std::uint32_t> slots_;  // ids; kEmpty when free
  std::vector<std::uint8_t> scratch_;
};

}  // namespace quorvel
