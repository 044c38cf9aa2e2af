// The competence model on hand-made ADG matrices and on small groundings whose ADG
// values are worked out by hand.
#include "casebase/competence.h"

#include <gtest/gtest.h>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

using testing::blocks;
using testing::chain;
using testing::setMatrix;

constexpr int X = kNoAdgValue;

// Cases without problems; the competence model reads only the matrix.
CaseBase withMatrix(int n, const std::vector<std::vector<int>>& values, int L) {
  CaseBase cb;
  for (int i = 0; i < n; ++i) cb.append(Case{});
  setMatrix(cb, values);
  cb.CompetenceLimit = L;
  return cb;
}

std::string sets(const CaseBase& cb, int i) {
  return cb.record(i).reachSet.toText() + "/" + cb.record(i).solveSet.toText();
}

TEST(Competence, OneCaseIsPivotalWithCompetenceOne) {
  auto f = blocks();
  CaseBase cb;
  f.add(cb, {"pick-up(a)"}, {"ontable(a)", "clear(a)", "handempty"}, {"holding(a)"});
  ASSERT_EQ(RecomputeCompetence(cb, f.g, 1, false, false, f.ports()).status, CaseBaseStatus::Done);
  EXPECT_EQ(CaseType(cb, 1), "PIVOTAL");
  EXPECT_EQ(cb.record(1).injury, 1);
  EXPECT_EQ(cb.record(1).reachCount + cb.record(1).solveCount, 0);
  EXPECT_EQ(CaseCompetenceValue(cb, 1, true), 1);
  EXPECT_EQ(cb.record(1).competence, 1);
  EXPECT_EQ(CaseCompetenceValue(cb, 0, true), 1);
}

// Case 1 solves case 2 (value 0), case 2 solves case 3 (value 1); the rest are far.
const std::vector<std::vector<int>> kThree = {{0, 0, 5}, {3, 0, 1}, {2, X, 0}};

TEST(Competence, SetsInjuriesValuesAndTypesFromStoredValues) {
  CaseBase cb = withMatrix(3, kThree, 1);
  ASSERT_TRUE(RecomputeCompetence(cb, GroundModel{}, 1, false, true, blocks().ports()).processed);
  EXPECT_EQ(sets(cb, 1), "000/010");
  EXPECT_EQ(sets(cb, 2), "100/001");
  EXPECT_EQ(sets(cb, 3), "010/000");
  EXPECT_EQ(cb.record(1).injury, 1);
  EXPECT_EQ(cb.record(2).injury, 0);
  EXPECT_EQ(cb.record(3).injury, 0);
  // solve + injury + reached
  EXPECT_EQ(cb.record(1).competence, 1 + 1 + 0);
  EXPECT_EQ(cb.record(2).competence, 1 + 0 + 1);
  EXPECT_EQ(cb.record(3).competence, 0 + 0 + 1);
  // 3 cases, case 1 unreached: 3 + 1 - 1.
  EXPECT_EQ(CaseCompetenceValue(cb, 0, true), 3);
  EXPECT_EQ(CaseType(cb, 1), "PIVOTAL");
  // Case 2 solves case 3, which its solver (case 1) does not.
  EXPECT_EQ(CaseType(cb, 2), "SPANNING");
  // Solved by case 2 and solving nothing itself.
  EXPECT_EQ(CaseType(cb, 3), "AUXILIARY");
}

TEST(Competence, AnotherLimitChangesTheSetsFromTheSameValues) {
  struct Row {
    int L;
    std::string one, two, three;
  };
  // Entry 11000 (no value) solves only from a limit of 11000.
  for (const Row& row :
       {Row{0, "000/010", "100/000", "000/000"}, Row{3, "011/010", "100/101", "010/100"},
        Row{10999, "011/011", "100/101", "110/100"}, Row{11000, "011/011", "101/101", "110/110"}}) {
    CaseBase cb = withMatrix(3, kThree, row.L);
    RecomputeCompetence(cb, GroundModel{}, row.L, false, true, blocks().ports());
    EXPECT_EQ(sets(cb, 1), row.one) << row.L;
    EXPECT_EQ(sets(cb, 2), row.two) << row.L;
    EXPECT_EQ(sets(cb, 3), row.three) << row.L;
  }
}

TEST(Competence, ValuesNeverComputedOrLoadedAreZero) {
  CaseBase cb;
  for (int i = 0; i < 3; ++i) cb.append(Case{});
  RecomputeCompetence(cb, GroundModel{}, 0, false, true, blocks().ports());
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(cb.record(i).reachCount, 2) << i;
}

TEST(Competence, ProgressReachesTheEndAndACancelledRecalculationChangesNothing) {
  CaseBase cb = withMatrix(3, kThree, 1);
  RecomputeCompetence(cb, GroundModel{}, 1, false, true, blocks().ports());
  CancelToken token;
  token.request();
  auto f = blocks();
  f.tp.progress.setCancelToken(&token);
  EXPECT_EQ(RecomputeCompetence(cb, f.g, 3, true, true, f.ports()).status, CaseBaseStatus::Cancelled);
  EXPECT_EQ(sets(cb, 2), "100/001");
  EXPECT_EQ(RecomputeCompetence(cb, f.g, 3, true, false, f.ports()).status, CaseBaseStatus::Cancelled);
  EXPECT_EQ(cb.ADGMatrix.at(3, 1), 2);
}

// Two blocks: stacking a on b from the table, twice, is the same case for the same problem.
void addStackCase(const testing::CaseBaseFixture& f, CaseBase& cb) {
  f.add(cb, {"pick-up(a)", "stack(a,b)"}, {"ontable(a)", "ontable(b)", "clear(a)", "clear(b)", "handempty"},
        {"on(a,b)"});
}

TEST(Competence, IdenticalCasesSolveEachOtherAtZero) {
  auto f = blocks();
  CaseBase cb;
  addStackCase(f, cb);
  addStackCase(f, cb);
  RecomputeCompetence(cb, f.g, 0, false, false, f.ports());
  EXPECT_EQ(cb.ADGMatrix.at(1, 2), 0);
  EXPECT_EQ(cb.ADGMatrix.at(2, 1), 0);
  EXPECT_EQ(sets(cb, 1), "01/01");
  EXPECT_EQ(sets(cb, 2), "10/10");
  // Each covers what the other covers, and the other is covered: neither is auxiliary.
  EXPECT_EQ(CaseType(cb, 1), "SPANNING");

  // A third copy comes within 0 of both: refused unless forced.
  cb.append(f.caseOf({"pick-up(a)", "stack(a,b)"}));
  const State s = f.state({"ontable(a)", "ontable(b)", "clear(a)", "clear(b)", "handempty"});
  EXPECT_EQ(InsertCaseIfCompetent(cb, f.g, s, 3, f.goal({"on(a,b)"}), false, 5, f.ports()),
            InsertOutcome::NotKept);
  EXPECT_EQ(cb.count(), 2);
  cb.append(f.caseOf({"pick-up(a)", "stack(a,b)"}));
  EXPECT_EQ(InsertCaseIfCompetent(cb, f.g, s, 3, f.goal({"on(a,b)"}), true, 5, f.ports()),
            InsertOutcome::Kept);
  EXPECT_EQ(cb.count(), 3);
  EXPECT_EQ(cb.record(3).reachSet.toText(), "110");
  EXPECT_EQ(cb.record(1).solveSet.toText(), "011");
}

// On the chain: the case of a1 (problem p0 -> p1) and the case of a4 (p3 -> p4).
// From p0 the a4 case needs a1 a2 a3 to reach its Wi = {p3} and then nothing for p1,
// which the way to p3 passed: value 3. The a1 case cannot start from p3: its Wi = {p0}
// is out of reach (99999) and so is its final fact, clamped to 30000.
struct ChainBase {
  testing::CaseBaseFixture f = chain();
  CaseBase cb;
  ChainBase() { f.add(cb, {"a1"}, {"p0"}, {"p1"}); }
  InsertOutcome insertA4(int L, bool force = false) {
    cb.append(f.caseOf({"a4"}));
    return InsertCaseIfCompetent(cb, f.g, f.state({"p3"}), cb.count(), f.goal({"p4"}), force, L, f.ports(),
                                 CompetenceOptions{true});
  }
};

TEST(Competence, InsertionKeepsACaseNothingComesNear) {
  ChainBase c;
  ASSERT_EQ(c.insertA4(5), InsertOutcome::Kept);
  EXPECT_EQ(c.cb.ADGMatrix.at(2, 1), 3);
  EXPECT_EQ(c.cb.ADGMatrix.at(1, 2), kAdgClamp);
  const CaseCompetence& a1 = c.cb.record(1);
  const CaseCompetence& a4 = c.cb.record(2);
  EXPECT_EQ(a4.solveSet.toText(), "10");
  EXPECT_EQ(a4.solveCount, 1);
  EXPECT_EQ(a4.reachCount, 0);
  EXPECT_EQ(a4.injury, 1);
  EXPECT_EQ(a4.competence, 1 + 1 + 0);
  // Case 1 is now reached: its injury drops from 1 to 0.
  EXPECT_EQ(a1.reachSet.toText(), "01");
  EXPECT_EQ(a1.reachCount, 1);
  EXPECT_EQ(a1.injury, 0);
  const auto& lines = c.f.tp.trace.histLines;
  EXPECT_EQ(lines, (std::vector<std::string>{"Testing Reached cases for case 2 LIMIT = 5",
                                             "Testing cases that solve case 2 LIMIT = 5",
                                             "The case 1 solves --> Similar:3"}));
}

TEST(Competence, InsertionNeedsSmallestValuesAboveOne) {
  struct Row {
    int L;
    bool force;
    InsertOutcome expected;
  };
  // The smallest values start at the limit: with L <= 1 nothing stays unless forced.
  for (const Row& row : {Row{3, false, InsertOutcome::Kept}, Row{2, false, InsertOutcome::Kept},
                         Row{1, false, InsertOutcome::NotKept}, Row{0, false, InsertOutcome::NotKept},
                         Row{0, true, InsertOutcome::Kept}}) {
    ChainBase c;
    EXPECT_EQ(c.insertA4(row.L, row.force), row.expected) << row.L;
    EXPECT_EQ(c.cb.count(), row.expected == InsertOutcome::Kept ? 2 : 1);
  }
}

TEST(Competence, InsertionComingNearAnExistingProblemIsRefused) {
  ChainBase c;
  // A second a1 case: ADG 0 for the first case's problem.
  c.cb.append(c.f.caseOf({"a1"}));
  EXPECT_EQ(InsertCaseIfCompetent(c.cb, c.f.g, c.f.state({"p0"}), 2, c.f.goal({"p1"}), false, 5, c.f.ports(),
                                  CompetenceOptions{true}),
            InsertOutcome::NotKept);
  EXPECT_EQ(c.cb.count(), 1);
  EXPECT_EQ(c.f.tp.trace.histLines.back(), kNotInserted);
  EXPECT_EQ(c.cb.record(1).solveCount, 0);
}

TEST(Competence, RelatedSetAndRelativeCoverage) {
  // Case 1 solves 2 and 3; case 2 solves 3. Case 3 is reached twice.
  CaseBase cb = withMatrix(4, {{0, 0, 0, X}, {X, 0, 0, X}, {X, X, 0, X}, {X, X, X, 0}}, 0);
  RecomputeCompetence(cb, GroundModel{}, 0, false, true, blocks().ports());
  for (int i = 1; i <= 4; ++i) ComputeRelatedSet(cb, i);
  EXPECT_EQ(cb.record(1).relatedCases, (std::vector<int>{2, 3}));
  EXPECT_DOUBLE_EQ(cb.record(1).relativeCoverage, 1.0 + 0.5);
  EXPECT_EQ(cb.record(2).relatedSet.toText(), "1010");
  EXPECT_EQ(cb.record(2).relatedCount, 2);
  EXPECT_DOUBLE_EQ(cb.record(2).relativeCoverage, 0.5);
  EXPECT_EQ(cb.record(4).relatedCount, 0);
  EXPECT_EQ(cb.record(4).relativeCoverage, 0.0);
}

TEST(Competence, CompetenceReportLines) {
  CaseBase cb = withMatrix(2, {{0, 0}, {X, 0}}, 0);
  RecomputeCompetence(cb, GroundModel{}, 0, false, true, blocks().ports());
  ComputeRelatedSet(cb, 1);
  ComputeRelatedSet(cb, 2);
  cb.setIn(2, false);
  cb.FootprintCases = {1};
  const std::vector<std::string> expected = {
      "==============================================", "Competence for 2 cases", "Competence limit: 0",
      // 2 cases, case 1 unreached (+1 injury - 1), case 2 OUT (-1).
      "Total competence = 1", "==============================================", "case 1 is IN",
      "Case 1   Competence: 2:2   Type:PIVOTAL", " ", "Injury :1", "Reach :0 : 00", "Solve :1 : 01", " ",
      "Relatset = 01", "RelativeCoverage = 1", "_________________________________________", "case 2 is OUT",
      "------ Footprinted cases ------", "1"};
  EXPECT_EQ(CompetenceReport(cb), expected);
}

TEST(Competence, ConditionReportLines) {
  // Case 1 solves 2 and 3; footprint {1} with a related set of 2.
  CaseBase cb = withMatrix(3, {{0, 0, 0}, {X, 0, X}, {X, X, 0}}, 0);
  RecomputeCompetence(cb, GroundModel{}, 0, false, true, blocks().ports());
  for (int i = 1; i <= 3; ++i) ComputeRelatedSet(cb, i);
  cb.FootprintCases = {1};
  cb.FootprintLimit = 0;
  const std::vector<std::string> expected = {"CASE-BASE CONDITION:",
                                             " ",
                                             " ",
                                             " Total of Cases = 3",
                                             "           Inserted = 3",
                                             "           Removed  = 0",
                                             " ",
                                             " Number of competence limit = 0",
                                             " Number of Footprint Cases = 1",
                                             " ",
                                             " ",
                                             "CONCENTRATIONS:",
                                             "Related Set average = 2",
                                             "RS compared to total cases = 0.666666666666667",
                                             "The maximal no. cases in RS = 2",
                                             "The minimal no. of cases in RS = 2",
                                             "Reached cases Concentration = 0.666666666666667",
                                             "",
                                             "Reference Values:",
                                             "Maximal number of searched cases = 3",
                                             "Average number of searched cases = 3",
                                             "Minimal number of searched cases = 3"};
  EXPECT_EQ(ConditionReport(cb), expected);

  // Another limit: the footprint is old. A case OUT: no footprint line at all.
  cb.CompetenceLimit = 4;
  EXPECT_EQ(ConditionReport(cb)[8], " Old Footprint Cases = 1 --> Comp Limit: 0");
  cb.setIn(3, false);
  EXPECT_EQ(ConditionReport(cb)[8], " ");
  EXPECT_EQ(ConditionReport(cb)[5], "           Removed  = 1");
}

TEST(Competence, ConditionReportWithoutFootprintHasNoQuotientsToDivide) {
  CaseBase cb;
  const auto lines = ConditionReport(cb);
  EXPECT_EQ(lines[12], "Related Set average = 0");
  EXPECT_EQ(lines[16], "Reached cases Concentration = 0");
}

}  // namespace
}  // namespace quorvel
