// The footprint set and minimal-injury deletion on hand-made ADG matrices (entry
// (i, j) = row i, column j: the value of case i for the problem of case j).
#include <gtest/gtest.h>

#include "case_base_fixture.h"
#include "casebase/footprint.h"
#include "casebase/min_injury.h"

namespace quorvel {
namespace {

using testing::blocks;
using testing::setMatrix;

constexpr int X = kNoAdgValue;

struct Base {
  testing::CaseBaseFixture f = blocks();
  CaseBase cb;
  // n cases whose solving is given as pairs (solver, solved), limit 0.
  Base(int n, const std::vector<std::pair<int, int>>& solves) {
    for (int i = 0; i < n; ++i) cb.append(Case{});
    std::vector<std::vector<int>> m(static_cast<std::size_t>(n),
                                    std::vector<int>(static_cast<std::size_t>(n), X));
    for (auto [i, j] : solves) m[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = 0;
    setMatrix(cb, m);
    RecomputeCompetence(cb, f.g, 0, false, true, f.ports());
  }
  std::vector<int> in() const {
    std::vector<int> out;
    for (int i = 1; i <= cb.count(); ++i)
      if (cb.isIn(i)) out.push_back(i);
    return out;
  }
};

TEST(Footprint, NoCaseSolvesAnotherGivesTheWholeBaseInOrder) {
  Base b(4, {});
  EXPECT_EQ(ComputeFootprintSet(b.cb, b.f.ports()).status, CaseBaseStatus::Done);
  EXPECT_EQ(b.cb.FootprintCases, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(b.cb.FootprintFlags.toText(), "1111");
  EXPECT_EQ(footprintPercentage(b.cb), 100);
}

TEST(Footprint, OneCaseSolvingAllIsTheFootprint) {
  Base b(4, {{3, 1}, {3, 2}, {3, 4}, {1, 2}});
  b.cb.CompetenceLimit = 0;
  b.cb.FootprintLimit = 7;
  ComputeFootprintSet(b.cb, b.f.ports(), CompetenceOptions{true});
  EXPECT_EQ(b.cb.FootprintCases, (std::vector<int>{3}));
  EXPECT_EQ(b.cb.FootprintFlags.toText(), "0010");
  EXPECT_EQ(b.cb.FootprintLimit, 0);
  EXPECT_EQ(footprintPercentage(b.cb), 25);
  // Related sets come with it: 3 solves 1, 2, 4; 1 is solved by 3 and solves 2.
  EXPECT_EQ(b.cb.record(3).relatedCases, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(b.cb.record(1).relatedSet.toText(), "0110");
  // Case 2 is reached twice: 3 covers 1/1 + 1/2 + 1/1.
  EXPECT_DOUBLE_EQ(b.cb.record(3).relativeCoverage, 2.5);
  EXPECT_EQ(b.f.tp.trace.histLines,
            (std::vector<std::string>{"------------ FootPrint set --------------", "case 3"}));
}

TEST(Footprint, TiesAreOrderedByTheExchange) {
  // Relative coverage 1, 1, 2 for cases 1, 2, 3 (each solved case is reached once):
  // the order is 3, 2, 1 and each of them is needed.
  Base b(7, {{1, 4}, {2, 5}, {3, 6}, {3, 7}});
  ComputeFootprintSet(b.cb, b.f.ports());
  EXPECT_EQ(b.cb.FootprintCases, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(footprintPercentage(b.cb), 43);  // 300 / 7 = 42.9
}

TEST(Footprint, SetsShorterThanTheBaseCannotBeUnited) {
  // Cases read from a file without competence data have no solve sets.
  CaseBase cb;
  cb.append(Case{});
  cb.append(Case{});
  cb.records()[0].solveSet = BitSet(1);
  auto f = blocks();
  const FootprintResult r = ComputeFootprintSet(cb, f.ports());
  EXPECT_TRUE(r.incomplete);
  EXPECT_EQ(f.tp.messages.shown, (std::vector<std::string>{kUnificationImpossible}));
  EXPECT_TRUE(cb.FootprintCases.empty());
}

TEST(Footprint, CancelledLeavesTheFootprintAsItWas) {
  Base b(3, {{1, 2}});
  b.cb.FootprintCases = {2};
  CancelToken token;
  token.request();
  b.f.tp.progress.setCancelToken(&token);
  EXPECT_EQ(ComputeFootprintSet(b.cb, b.f.ports()).status, CaseBaseStatus::Cancelled);
  EXPECT_EQ(b.cb.FootprintCases, (std::vector<int>{2}));
  EXPECT_EQ(b.cb.record(1).relatedCount, 0);
}

TEST(MinInjury, ACaseSolvedByTwoLeavesThemASharedGroup) {
  // The problem of case 3 is solved by cases 1 and 2 only.
  Base b(3, {{1, 3}, {2, 3}});
  EXPECT_EQ(CaseCompetenceValue(b.cb, 0, true), 3);
  DeleteCase(b.cb, 3, b.f.tp.messages);
  for (int m : {1, 2}) {
    const CaseCompetence& r = b.cb.record(m);
    ASSERT_EQ(r.groupCount(), 1) << m;
    EXPECT_EQ(r.groups[0].jointProblems, 1);
    EXPECT_EQ(r.groups[0].otherCount, 1);
    EXPECT_EQ(r.groups[0].otherSet.toText(), m == 1 ? "010" : "100");
    EXPECT_EQ(r.solveCount, 0);
    EXPECT_EQ(r.injury, 1);
  }
  EXPECT_FALSE(b.cb.isIn(3));
  // Problems 1 and 2 need their own cases; problem 3 needs one of the two: the joint
  // problem is counted once, at case 1.
  EXPECT_EQ(CaseCompetenceValue(b.cb, 0, true), 3);
  EXPECT_EQ(CaseCompetenceValue(b.cb, 1, true), 0 + 1 + 0 + 1);

  DeleteCase(b.cb, 1, b.f.tp.messages);
  const CaseCompetence& two = b.cb.record(2);
  EXPECT_EQ(two.injury, 2);
  EXPECT_EQ(two.groups[0].jointProblems, 0);
  EXPECT_EQ(two.groups[0].otherCount, 0);
  EXPECT_TRUE(b.f.tp.messages.shown.empty());
}

TEST(MinInjury, TargetAtLeastTheCaseCountDeletesNothing) {
  Base b(3, {{1, 2}});
  for (int t : {3, 4}) {
    EXPECT_EQ(MinInjuryReduce(b.cb, t, false, b.f.ports()), CaseBaseStatus::Done);
    EXPECT_EQ(b.in(), (std::vector<int>{1, 2, 3})) << t;
  }
}

TEST(MinInjury, CasesThatAllSolveEachOtherKeepTheirCompetence) {
  Base b(3, {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}});
  ASSERT_EQ(CaseCompetenceValue(b.cb, 0, true), 3);
  ASSERT_EQ(MinInjuryReduce(b.cb, 1, false, b.f.ports(), CompetenceOptions{true}), CaseBaseStatus::Done);
  // No case covers all another covers (each solves a case the other does not), so
  // the auxiliary list is empty; equal injuries and competence go to the lower number.
  EXPECT_EQ(b.in(), (std::vector<int>{3}));
  EXPECT_EQ(CaseCompetenceValue(b.cb, 0, true), 3);
  // Case 3 alone solves the problems of 1 and 2 and its own.
  EXPECT_EQ(b.cb.record(3).injury, 3);
  EXPECT_EQ(b.f.tp.trace.histLines,
            (std::vector<std::string>{"Removing auxiliaries....", "Removing the rest....", "Del case 1",
                                      "Del case 2"}));
}

TEST(MinInjury, AuxiliariesGoFirstInAscendingCompetence) {
  // 1 solves 2, 3 and 4; 2 solves 3; 5 solves nothing and is solved by none.
  // Auxiliary: 3 (solves nothing, solved by 1) with competence 1, 4 likewise with
  // competence 1, and 2 (solves {3}, inside what 1 solves) with competence 2.
  Base b(5, {{1, 2}, {1, 3}, {1, 4}, {2, 3}});
  ASSERT_EQ(CaseType(b.cb, 2), "AUXILIARY");
  ASSERT_EQ(MinInjuryReduce(b.cb, 3, false, b.f.ports(), CompetenceOptions{true}), CaseBaseStatus::Done);
  EXPECT_EQ(b.in(), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(b.f.tp.trace.histLines, (std::vector<std::string>{"Removing auxiliaries....", "Del case 3",
                                                              "Del case 4", "Removing the rest...."}));
  // Deleting 3 left 1 and 2 a shared group for problem 3.
  EXPECT_EQ(b.cb.record(2).groupCount(), 1);
}

TEST(MinInjury, LeastInjuryThenLeastCompetenceThenLowestNumber) {
  // 4 is solved by 1 and 2 and solves nothing: auxiliary. Then injuries are 1, 1, 1
  // with stored competence 2, 2, 1: case 3 goes, then case 1 (lower number than 2).
  Base b(4, {{1, 4}, {2, 4}});
  ASSERT_EQ(MinInjuryReduce(b.cb, 1, false, b.f.ports(), CompetenceOptions{true}), CaseBaseStatus::Done);
  EXPECT_EQ(b.f.tp.trace.histLines,
            (std::vector<std::string>{"Removing auxiliaries....", "Del case 4", "Removing the rest....",
                                      "Del case 3", "Del case 1"}));
  EXPECT_EQ(b.in(), (std::vector<int>{2}));
}

TEST(MinInjury, CancelledReductionChangesNothing) {
  Base b(3, {{1, 2}});
  CancelToken token;
  token.request();
  b.f.tp.progress.setCancelToken(&token);
  EXPECT_EQ(MinInjuryReduce(b.cb, 0, true, b.f.ports()), CaseBaseStatus::Cancelled);
  EXPECT_EQ(b.in(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b.cb.count(), 3);
}

TEST(Compaction, RenumbersCasesValuesSetsAndFootprint) {
  Base b(4, {{3, 4}});
  b.cb.ADGMatrix.set(1, 3, 13);
  b.cb.ADGMatrix.set(4, 1, 41);
  for (int i = 1; i <= 4; ++i) b.cb.at(i).plan = TPlanList::of({i});
  b.cb.FootprintCases = {4, 2, 1};
  DeleteCase(b.cb, 2, b.f.tp.messages);
  CompactCaseBase(b.cb, b.f.ports(), CompetenceOptions{true});
  ASSERT_EQ(b.cb.count(), 3);
  EXPECT_EQ(b.in(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(b.cb.at(2).plan.actions, (std::vector<int>{3}));
  EXPECT_EQ(b.cb.at(3).plan.actions, (std::vector<int>{4}));
  EXPECT_EQ(b.cb.ADGMatrix.size(), 3);
  EXPECT_EQ(b.cb.ADGMatrix.at(1, 2), 13);
  EXPECT_EQ(b.cb.ADGMatrix.at(3, 1), 41);
  EXPECT_EQ(b.cb.ADGMatrix.at(2, 3), 0);
  // Old case 3 solves old case 4; the sets keep their length.
  EXPECT_EQ(b.cb.record(2).solveSet.toText(), "0010");
  EXPECT_EQ(b.cb.record(3).reachSet.toText(), "0100");
  EXPECT_EQ(b.cb.record(3).injury, 0);
  EXPECT_EQ(b.cb.record(1).injury, 1);
  EXPECT_EQ(b.cb.record(2).competence, 1 + 1 + 0);
  EXPECT_EQ(b.cb.FootprintCases, (std::vector<int>{3, 1}));
  EXPECT_EQ(b.cb.FootprintFlags.toText(), "101");
  EXPECT_TRUE(b.f.tp.messages.shown.empty());
  EXPECT_EQ(b.f.tp.trace.histLines.front(), kNewCaseBaseTrace);
  EXPECT_EQ(b.f.tp.trace.histLines[2], "Competence for 3 cases");
}

TEST(Compaction, ACaseOutWithoutDeletionIsReported) {
  // Case 2 solves case 1 but is marked OUT by hand, so case 1 still counts it.
  Base b(2, {{2, 1}});
  b.cb.setIn(2, false);
  CompactCaseBase(b.cb, b.f.ports());
  EXPECT_EQ(b.f.tp.messages.shown,
            (std::vector<std::string>{"SYSTEM ERROR ! Competence: It must be 0: case 1 position 2",
                                      "SYSTEM ERROR ! QReach is wrong ! :1"}));
  EXPECT_EQ(b.cb.count(), 1);
}

}  // namespace
}  // namespace quorvel
