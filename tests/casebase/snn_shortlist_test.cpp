// The SNN shortlist: the k best cases by SNN, as the SNN retrieval list over all cases
// holds them, from the packed fact sets of the case base.
#include "casebase/snn_shortlist.h"

#include <gtest/gtest.h>

#include "case_base_fixture.h"
#include "casebase/retrieval.h"
#include "ports/random.h"

namespace quorvel {
namespace {

// Fact sets over 200 facts: four 64-bit words, so that the facts of a case lie in
// words where the problem has facts and in words where it has none.
constexpr int kFacts = 200;

Goal factSet(const std::vector<int>& codes) {
  Goal g{codes, BitSet(kFacts)};
  for (int c : codes) g.mask.set(c);
  return g;
}

Case caseOf(const std::vector<int>& wi, const std::vector<int>& wf, bool unresolved = false) {
  Case c;
  c.Wi = factSet(wi);
  c.Wf = factSet(wf);
  c.plan = TPlanList::of({1});
  c.unresolved = unresolved;
  return c;
}

// D0 = {3, 70, 130, 150}, G = {5, 140}. SNN by hand, (Wi share + goal share) / 2:
//  1: Wi {3, 4}: 1 of 2 = 50;   Wf {5}: 1 of 2 = 50        -> 50
//  2: Wi {70, 130}: 100;         Wf {5, 140}: 100          -> 100
//  3: Wi {9}: 0;                 Wf {}: 0                  -> 0, never listed
//  4: as case 1                                             -> 50, after case 1
//  5: as case 2 but unresolved                              -> passed over
//  6: Wi {150}: 100;             Wf {}: 0                  -> 50
//  7: Wi {199} (a word D0 leaves empty): 0; Wf {140}: 50   -> 25
CaseBase handWorkedBase() {
  CaseBase cb;
  cb.append(caseOf({3, 4}, {5}));
  cb.append(caseOf({70, 130}, {5, 140}));
  cb.append(caseOf({9}, {}));
  cb.append(caseOf({3, 4}, {5}));
  cb.append(caseOf({70, 130}, {5, 140}, true));
  cb.append(caseOf({150}, {}));
  cb.append(caseOf({199}, {140}));
  return cb;
}

struct ShortlistCase {
  const char* what;
  int k, n;
  std::vector<int> expected;
  int passedOver;
};

class Shortlist : public ::testing::TestWithParam<ShortlistCase> {};

TEST_P(Shortlist, BestFirstEqualScoresInCaseOrder) {
  const ShortlistCase& p = GetParam();
  const CaseBase cb = handWorkedBase();
  BitSet d0(kFacts);
  for (int f : {3, 70, 130, 150}) d0.set(f);
  const SnnShortlist s = snnShortlist(cb.snnIndex(), d0, factSet({5, 140}), p.k, p.n);
  EXPECT_EQ(s.cases, p.expected) << p.what;
  EXPECT_EQ(s.passedOver, p.passedOver) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shortlist,
    ::testing::Values(ShortlistCase{"room for every case above 0", 10, 0, {2, 1, 4, 6, 7}, 1},
                      ShortlistCase{"the threshold score shared by three", 3, 0, {2, 1, 4}, 1},
                      ShortlistCase{"the earlier of equal scores stays", 2, 0, {2, 1}, 1},
                      ShortlistCase{"k = 1", 1, 0, {2}, 1},
                      ShortlistCase{"only the first four cases", 10, 4, {2, 1, 4}, 0},
                      ShortlistCase{"n beyond the count", 10, 99, {2, 1, 4, 6, 7}, 1},
                      ShortlistCase{"k = 0", 0, 0, {}, 1}));

TEST(Shortlist, EmptyGoalAndEmptyCaseBase) {
  const CaseBase cb = handWorkedBase();
  BitSet d0(kFacts);
  d0.set(3);
  // Only the Wi share counts: cases 1 and 4 score 50 / 2 = 25, the others 0.
  EXPECT_EQ(snnShortlist(cb.snnIndex(), d0, factSet({}), 5).cases, (std::vector<int>{1, 4}));
  const CaseBase none;
  EXPECT_TRUE(snnShortlist(none.snnIndex(), d0, factSet({5}), 5).cases.empty());
}

// On a random case base the shortlist is the SNN retrieval list of the same k.
TEST(Shortlist, SameCasesAsTheSnnRetrievalList) {
  auto f = testing::chain();
  Planner planner(f.d, f.g, f.ports());
  MersenneRandom random(11);
  auto randomSet = [&](int size) {
    std::vector<int> codes;
    for (int i = 0; i < size; ++i) codes.push_back(1 + random.below(kFacts - 1));
    return factSet(codes);
  };
  CaseBase cb;
  for (int i = 0; i < 400; ++i) {
    Case c;
    c.Wi = randomSet(1 + random.below(12));
    c.Wf = randomSet(random.below(6));
    c.plan = TPlanList::of({1});
    c.unresolved = random.below(40) == 0;
    cb.append(std::move(c));
  }
  for (int round = 0; round < 5; ++round) {
    State d0;
    d0.trueFacts = randomSet(60).mask;
    const Goal goal = randomSet(1 + random.below(5));
    for (int k : {1, 7, 50, 100}) {
      RetrievalOptions o;
      o.k = k;
      const RetrievalResult r = RetrieveCases(planner, cb, RetrievalRule::Snn, d0, goal, o);
      std::vector<int> listed;
      for (const RetrievalEntry& e : r.list.entries())
        if (e.caseNumber != kNoCase) listed.push_back(e.caseNumber);
      const SnnShortlist s = snnShortlist(cb.snnIndex(), d0.trueFacts, goal, k);
      EXPECT_EQ(s.cases, listed) << "round " << round << ", k " << k;
      EXPECT_EQ(s.passedOver, r.passedOver) << "round " << round << ", k " << k;
    }
  }
}

// The packed sets follow the cases: appending or removing a case, in this case base
// or in a copy, gives the packed sets of the cases it then has.
TEST(Shortlist, PackedSetsFollowTheCases) {
  CaseBase cb = handWorkedBase();
  EXPECT_EQ(cb.snnIndex().count(), 7);
  const CaseBase copy = cb;
  cb.removeLast();
  EXPECT_EQ(cb.snnIndex().count(), 6);
  EXPECT_EQ(copy.snnIndex().count(), 7);
  cb.append(caseOf({3}, {5, 140}));
  BitSet d0(kFacts);
  d0.set(3);
  // The new case 7 scores (100 + 100) / 2: first.
  EXPECT_EQ(snnShortlist(cb.snnIndex(), d0, factSet({5, 140}), 1).cases, (std::vector<int>{7}));
}

}  // namespace
}  // namespace quorvel
