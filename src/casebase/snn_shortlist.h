#pragma once
// The SNN shortlist of a large case base: the k cases that SNN scores best for a
// problem, found without a pass of the retrieval machinery over every case.
//
// SNN of a case needs two intersection counts: the case's Wi against the problem's
// D0 and the case's Wf against the goal G. SnnIndex keeps the Wi and Wf sets of all
// cases packed one case after the other (made once per case base, see
// CaseBase::snnIndex()), and a scoring pass reads only the words where D0, or G, has
// a fact: the others cannot add to a count. Scores are whole numbers from 0 to 100,
// so the k best come from a count of cases per score instead of a sorted list.
#include <cstdint>
#include <vector>

#include "casebase/case_base.h"
#include "planner/state.h"
#include "ports/bit_set.h"

namespace quorvel {

class SnnIndex {
 public:
  explicit SnnIndex(const CaseBase& cb);

  int count() const { return count_; }
  int words() const { return words_; }
  // Row of case i (1-based): `words()` words of Wi, then `words()` words of Wf.
  const std::uint64_t* row(int i) const {
    return bits_.data() + static_cast<std::size_t>(i - 1) * 2 * static_cast<std::size_t>(words_);
  }
  int wiCount(int i) const { return wiCount_[static_cast<std::size_t>(i - 1)]; }
  bool unresolved(int i) const { return unresolved_[static_cast<std::size_t>(i - 1)] != 0; }

 private:
  int count_ = 0;
  int words_ = 0;
  std::vector<std::uint64_t> bits_;
  std::vector<int> wiCount_;
  std::vector<char> unresolved_;
};

struct SnnShortlist {
  std::vector<int> cases;  // best first; equal scores in case order
  int passedOver = 0;      // cases skipped because their names did not all resolve
};

// The k best cases by SNN among cases 1 .. n of the index (0 or beyond the count: all),
// as the retrieval list of SNN with k entries over those cases holds them: only
// cases scoring above 0, higher scores first, equal scores in ascending case order;
// unresolved cases passed over.
SnnShortlist snnShortlist(const SnnIndex& index, const BitSet& d0, const Goal& goal, int k, int n = 0);

}  // namespace quorvel
