#pragma once
// The case base: the cases, one competence record per case, the IN/OUT mark of
// every case, the ADG values between all cases and the footprint set.
//
// Ownership: a CaseBase owns all of it by value; nothing refers into it from
// outside. Case numbers are 1-based positions; they change only when the case base
// is compacted. The long commands (loading, competence, footprint, minimal-injury
// deletion) build their results in new storage and move them in at the end, so a
// cancelled or refused command leaves the case base as it was.
//
// Case sets (reach, solve, related and the shared groups' member sets) are bit sets
// whose size is the length of the case-set text they stand for: a set is made as
// a copy of NoCaseSet (all clear, noCaseSetLength() positions), so a set made
// before cases were added is shorter than the case count. The reports and the file
// show at most the case count of positions. Setting a position beyond a set's size
// grows the set (setCase) instead of writing past it.
#include <cstdint>
#include <memory>
#include <vector>

#include "casebase/adg_value.h"
#include "casebase/case.h"
#include "planner/state.h"
#include "ports/bit_set.h"

namespace quorvel {

inline constexpr int kMaxCases = 5000;
inline constexpr int kMaxSharedGroups = 4000;

// Sets position pos of a case set, growing it when it is shorter.
void setCase(BitSet& set, int pos);
// Clears position pos when the set has it.
void clearCase(BitSet& set, int pos);
// The first n positions of a set as '0'/'1' text (fewer when the set is shorter).
std::string caseSetText(const BitSet& set, int n);

// Cases that solved a deleted case's problem together, as seen from one member.
struct SharedGroup {
  int jointProblems = 0;  // problems only this group solved, added to the owner's injury when it is alone
  int otherCount = 0;     // other members still present
  BitSet otherSet;        // the other members
};

struct CaseCompetence {
  int competence = 0;  // CaseCompetenceValue as last stored
  State problemState;  // the problem the case was made from
  Goal problemGoal;
  int injury = 0;
  std::vector<SharedGroup> groups;
  int reachCount = 0;  // other cases that solve this case's problem
  BitSet reachSet;
  int solveCount = 0;  // other cases whose problems this case solves
  BitSet solveSet;
  BitSet relatedSet;  // reach united with solve
  int relatedCount = 0;
  std::vector<int> relatedCases;  // members of relatedSet, ascending
  double relativeCoverage = 0.0;
  int groupCount() const { return static_cast<int>(groups.size()); }
};

// A record for a case about to be measured: competence and injury 1, empty sets of
// noCaseSetLength positions, no groups, the given problem.
void resetCompetence(CaseCompetence& r, int noCaseSetLength, const State& problemState,
                     const Goal& problemGoal);

// ADG values between cases: entry (i, j) is the value of case i for the problem of
// case j. One flat vector of 16-bit values. The values of one problem (a column) sit
// together, because one relaxed graph per problem produces them and the reach set of
// a case reads them; each column can be written by its own worker.
class AdgMatrix {
 public:
  int size() const { return n_; }
  int at(int i, int j) const { return v_[index(i, j)]; }
  void set(int i, int j, int value) { v_[index(i, j)] = static_cast<std::int16_t>(value); }
  // The values of all cases for problem j: element i - 1 is entry (i, j).
  std::int16_t* column(int j) { return v_.data() + static_cast<std::size_t>(j - 1) * stride_; }
  const std::int16_t* column(int j) const { return v_.data() + static_cast<std::size_t>(j - 1) * stride_; }
  // Cases 1..n; the values of the cases kept stay, new entries hold fill.
  void resize(int n, int fill = 0);
  // Sets every entry of cases 1..n to value.
  void fill(int value);
  // Keeps the entries of the cases marked in keep (1-based), moved up in order.
  void compact(const std::vector<char>& keep);

 private:
  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(j - 1) * stride_ + static_cast<std::size_t>(i - 1);
  }
  int n_ = 0;
  std::size_t stride_ = 0;  // room for this many cases a column
  std::vector<std::int16_t> v_;
};

class SnnIndex;

class CaseBase {
 public:
  CaseBase();
  int count() const { return static_cast<int>(cases_.size()); }  // CaseCount
  bool empty() const { return cases_.empty(); }

  const Case& at(int i) const { return cases_[static_cast<std::size_t>(i - 1)]; }
  Case& at(int i) { return cases_[static_cast<std::size_t>(i - 1)]; }
  const CaseCompetence& record(int i) const { return records_[static_cast<std::size_t>(i - 1)]; }
  CaseCompetence& record(int i) { return records_[static_cast<std::size_t>(i - 1)]; }
  bool isIn(int i) const { return caseIn_[static_cast<std::size_t>(i - 1)] != 0; }
  void setIn(int i, bool in) { caseIn_[static_cast<std::size_t>(i - 1)] = in ? 1 : 0; }
  int inCount() const;

  // Appends a case (with a cleared record, IN, ADG entries 0) and returns its number.
  // NoCaseSet grows to the case count when it is shorter.
  int append(Case c);
  // Drops the last case (a case the competence model did not keep).
  void removeLast();

  // NoCaseSet: the all-clear case set that new sets copy.
  int noCaseSetLength() const { return noCaseSetLength_; }
  void setNoCaseSetLength(int n) { noCaseSetLength_ = n < 0 ? 0 : n; }
  BitSet noCaseSet() const { return BitSet(noCaseSetLength_); }

  // Initialises record i for a case about to be measured, keeping the given problem.
  void ResetCaseCompetence(int i, const State& problemState, const Goal& problemGoal);

  AdgMatrix ADGMatrix;
  int CompetenceLimit = 0;  // 0: no competence data (not extensible)
  int FootprintLimit = 0;
  std::vector<int> FootprintCases;  // in the order chosen
  BitSet FootprintFlags;            // set at the footprint cases

  // Extensible: the cases carry their problems and there is a competence limit.
  bool extensible() const { return CompetenceLimit > 0; }
  // FootprintFlags from FootprintCases, over the case count.
  void refreshFootprintFlags();

  // The whole competence side, for commands that compute into new storage.
  std::vector<CaseCompetence>& records() { return records_; }
  const std::vector<CaseCompetence>& records() const { return records_; }
  std::vector<char>& caseIn() { return caseIn_; }
  const std::vector<char>& caseIn() const { return caseIn_; }
  // Changing the cases through this reference drops the packed index below.
  std::vector<Case>& cases() {
    dropPacked();
    return cases_;
  }
  const std::vector<Case>& cases() const { return cases_; }

  // The fact sets of the cases packed for the SNN shortlist: made on first use (safe
  // from several threads) and kept until the cases change (append, removeLast,
  // cases()). A case's Wi or Wf must not be changed in place through at() after it.
  const SnnIndex& snnIndex() const;

 private:
  struct Packed;
  void dropPacked();
  mutable std::shared_ptr<Packed> packed_;
  std::vector<Case> cases_;
  std::vector<CaseCompetence> records_;
  std::vector<char> caseIn_;
  int noCaseSetLength_ = 0;
};

}  // namespace quorvel
