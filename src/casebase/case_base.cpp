/*
 * Keeps the case base's storage: 1-based case sets that grow on demand, the ADG matrix stored
 * column by column with spare room per column, and the SNN index built lazily and shared between
 * copies until one of them changes. append and removeLast keep the cases, records, IN marks and
 * matrix the same length, and drop the packed index so it is rebuilt from the new cases on next
 * use. ResetCaseCompetence clears a record to fresh sets of NoCaseSet length and marks the case
 * IN.
 */
#include "casebase/case_base.h"

#include <algorithm>
#include <mutex>

#include "casebase/snn_shortlist.h"

namespace quorvel {

void setCase(BitSet& set, int pos) {
  if (pos < 1) return;
  // A set of size 3 given pos 5 becomes a size-5 set that keeps positions 1..3, then gets position
  // 5.
  if (pos > set.size()) {
    BitSet grown(pos);
    grown |= set;
    set = std::move(grown);
  }
  set.set(pos);
}

void clearCase(BitSet& set, int pos) {
  if (pos >= 1 && pos <= set.size()) set.reset(pos);
}

std::string caseSetText(const BitSet& set, int n) {
  // A negative n gives empty text, and an n beyond the set's size is cut to that size.
  const int len = std::min(set.size(), std::max(n, 0));
  std::string s(static_cast<std::size_t>(len), '0');
  for (int k = 1; k <= len; ++k)
    if (set.test(k)) s[static_cast<std::size_t>(k - 1)] = '1';
  return s;
}

void AdgMatrix::resize(int n, int fillValue) {
  if (n < 0) n = 0;
  const auto value = static_cast<std::int16_t>(fillValue);
  // From stride 16, n = 17 gives max(17, 24) = 24 rows a column, never below 16 and never above
  // kMaxCases unless n itself is larger; old columns are copied into the new layout.
  if (static_cast<std::size_t>(n) > stride_) {
    // Grow the room by half again, so that adding cases one by one stays linear.
    std::size_t stride = std::max<std::size_t>(static_cast<std::size_t>(n), stride_ + stride_ / 2);
    stride = std::min<std::size_t>(std::max<std::size_t>(stride, 16), std::max(kMaxCases, n));
    std::vector<std::int16_t> v(stride * stride, value);
    for (int j = 1; j <= n_; ++j)
      std::copy_n(column(j), n_, v.data() + static_cast<std::size_t>(j - 1) * stride);
    v_ = std::move(v);
    stride_ = stride;
  } else {
    // Entries beyond the old size may hold values of removed cases.
    for (int j = 1; j <= n; ++j) {
      std::int16_t* c = column(j);
      // Old columns get only their new rows filled, while new columns are filled whole; when
      // shrinking, from equals n and nothing is written.
      const int from = j <= n_ ? std::min(n_, n) : 0;
      std::fill(c + from, c + n, value);
    }
  }
  n_ = n;
}

void AdgMatrix::fill(int value) {
  for (int j = 1; j <= n_; ++j) std::fill_n(column(j), n_, static_cast<std::int16_t>(value));
}

void AdgMatrix::compact(const std::vector<char>& keep) {
  int nj = 0;
  for (int j = 1; j <= n_; ++j) {
    // Cases past the end of keep are dropped. Column nj never lies after column j and row ni never
    // after row i, so moving entries up in place overwrites only entries already read.
    if (j > static_cast<int>(keep.size()) || !keep[static_cast<std::size_t>(j - 1)]) continue;
    ++nj;
    const std::int16_t* src = column(j);
    std::int16_t* dst = column(nj);
    int ni = 0;
    for (int i = 1; i <= n_; ++i)
      if (i <= static_cast<int>(keep.size()) && keep[static_cast<std::size_t>(i - 1)]) dst[ni++] = src[i - 1];
  }
  n_ = nj;
}

struct CaseBase::Packed {
  std::once_flag made;
  std::unique_ptr<SnnIndex> snn;
};

CaseBase::CaseBase() : packed_(std::make_shared<Packed>()) {}

void CaseBase::dropPacked() {
  // Copies share the slot they were made with; a change gives this case base a slot
  // of its own.
  if (!packed_ || packed_.use_count() > 1 || packed_->snn) packed_ = std::make_shared<Packed>();
}

const SnnIndex& CaseBase::snnIndex() const {
  if (!packed_) packed_ = std::make_shared<Packed>();  // a moved-from case base
  Packed& p = *packed_;
  // call_once builds the index from the current cases once per slot, even when several threads ask
  // at the same time.
  std::call_once(p.made, [&] { p.snn = std::make_unique<SnnIndex>(*this); });
  return *p.snn;
}

int CaseBase::inCount() const {
  int n = 0;
  for (char c : caseIn_) n += c ? 1 : 0;
  return n;
}

int CaseBase::append(Case c) {
  dropPacked();
  cases_.push_back(std::move(c));
  records_.emplace_back();
  caseIn_.push_back(1);
  const int n = count();
  // The new case's row and column hold 0.
  ADGMatrix.resize(n);
  if (noCaseSetLength_ < n) noCaseSetLength_ = n;
  return n;
}

void CaseBase::removeLast() {
  if (cases_.empty()) return;
  dropPacked();
  cases_.pop_back();
  records_.pop_back();
  caseIn_.pop_back();
  ADGMatrix.resize(count());
}

void resetCompetence(CaseCompetence& r, int noCaseSetLength, const State& problemState,
                     const Goal& problemGoal) {
  r.competence = 1;
  r.injury = 1;
  r.reachCount = 0;
  r.solveCount = 0;
  r.reachSet = BitSet(noCaseSetLength);
  r.solveSet = BitSet(noCaseSetLength);
  r.relatedSet = BitSet(noCaseSetLength);
  // The guards skip self-assignment when the record's own problem is passed in.
  if (&r.problemState != &problemState) r.problemState = problemState;
  if (&r.problemGoal != &problemGoal) r.problemGoal = problemGoal;
  r.groups.clear();
  r.relatedCount = 0;
  r.relatedCases.clear();
  r.relativeCoverage = 0.0;
}

void CaseBase::ResetCaseCompetence(int i, const State& problemState, const Goal& problemGoal) {
  resetCompetence(record(i), noCaseSetLength_, problemState, problemGoal);
  setIn(i, true);
}

void CaseBase::refreshFootprintFlags() {
  FootprintFlags = BitSet(count());
  // Case numbers outside 1..count are skipped.
  for (int k : FootprintCases)
    if (k >= 1 && k <= count()) FootprintFlags.set(k);
}

}  // namespace quorvel
