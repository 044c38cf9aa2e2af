// Retrieval over small hand-made case bases. The chain grounding has facts p0..p5 and
// actions a1..a5, a_k turning p(k-1) into p(k); the problem is D0 = {p0}, G = {p5}.
// Worked values of the cases used below (relaxed graph from p0 to its fixpoint):
//   case      Wi    Wf    ADG (initial + final)   SNN (Wi in D0, Wf in G)   Prodigy
//   [a2,a3]   p1    p3    1 + 2 = 3               (0 + 0) / 2 = 0           0
//   [a1]      p0    p1    0 + 4 = 4               (100 + 0) / 2 = 50        0
//   [a4,a5]   p3    p5    3 + 0 = 3               (0 + 100) / 2 = 50        1 + 0 (footprint p3)
//   [a3]      p2    p3    2 + 2 = 4               0                         0
//   [a1..a5]  p0    p5    0 + 0 = 0               100                       1 + 1 (footprint p0)
#include "casebase/retrieval.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

using testing::CaseBaseFixture;

using Plan = std::vector<std::string>;
const Plan kA23{"a2", "a3"}, kA1{"a1"}, kA45{"a4", "a5"}, kA3{"a3"}, kAll{"a1", "a2", "a3", "a4", "a5"};

struct Retrieval {
  CaseBaseFixture f = testing::chain();
  CaseBase cb;
  std::unique_ptr<Planner> planner;
  State d0;
  Goal goal;

  explicit Retrieval(const std::vector<Plan>& cases) {
    for (const auto& c : cases) cb.append(f.caseOf(c));
    planner = std::make_unique<Planner>(f.d, f.g, f.ports());
    d0 = f.state({"p0"});
    goal = f.goal({"p5"});
  }
  // Footprint cases in the order given; related sets of the cases as given.
  void footprint(const std::vector<int>& cases,
                 const std::vector<std::pair<int, std::vector<int>>>& related) {
    cb.FootprintCases = cases;
    cb.refreshFootprintFlags();
    for (const auto& [c, members] : related) {
      cb.record(c).relatedCases = members;
      cb.record(c).relatedCount = static_cast<int>(members.size());
    }
  }
  RetrievalResult run(RetrievalRule rule, RetrievalOptions o) {
    return RetrieveCases(*planner, cb, rule, d0, goal, o);
  }
};

using Entries = std::vector<RetrievalEntry>;

TEST(RetrievalList, InsertionKeepsTheEarlierOfEqualValues) {
  struct Step {
    int caseNumber, value;
  };
  struct Row {
    const char* name;
    bool lower;
    int initial;
    std::vector<Step> steps;
    Entries expected;
  };
  const std::vector<Row> rows = {
      {"lower is better, a tie goes after", true, 100, {{1, 7}, {2, 5}, {3, 7}}, {{2, 5}, {1, 7}, {3, 7}}},
      {"the last entry drops out", true, 100, {{1, 7}, {2, 6}, {3, 5}, {4, 1}}, {{4, 1}, {3, 5}, {2, 6}}},
      {"a value equal to the bound never enters", true, 9, {{1, 9}, {2, 10}}, {{-1, 9}, {-1, 9}, {-1, 9}}},
      {"higher is better", false, 0, {{1, 40}, {2, 60}, {3, 40}}, {{2, 60}, {1, 40}, {3, 40}}},
      {"a value of 0 never enters", false, 0, {{1, 0}, {2, 0}}, {{-1, 0}, {-1, 0}, {-1, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RetrievalList list;
    list.reset(3, row.initial);
    for (const auto& s : row.steps) list.insert(s.caseNumber, s.value, row.lower);
    EXPECT_EQ(list.entries(), row.expected);
  }
}

TEST(RetrievalRules, Names) {
  EXPECT_EQ(retrievalRuleFromName("ADG"), RetrievalRule::Adg);
  EXPECT_EQ(retrievalRuleFromName("SNN"), RetrievalRule::Snn);
  EXPECT_EQ(retrievalRuleFromName("Prody"), RetrievalRule::Prody);
  EXPECT_FALSE(retrievalRuleFromName("adg"));
  EXPECT_FALSE(retrievalRuleFromName("SNN "));
}

TEST(RetrieveCases, AllCasesUnderEachRule) {
  struct Row {
    const char* name;
    RetrievalRule rule;
    int k, n;
    Entries expected;
  };
  // Cases 1 [a2,a3], 2 [a1], 3 [a4,a5], 4 [a3], 5 [a1..a5].
  const std::vector<Row> rows = {
      {"ADG, the earlier of two 3s first", RetrievalRule::Adg, 3, 4, {{1, 3}, {3, 3}, {2, 4}}},
      {"ADG over all five", RetrievalRule::Adg, 3, 0, {{5, 0}, {1, 3}, {3, 3}}},
      {"n larger than the case count", RetrievalRule::Adg, 2, 99, {{5, 0}, {1, 3}}},
      {"only the first two cases", RetrievalRule::Adg, 3, 2, {{1, 3}, {2, 4}, {-1, 100000}}},
      {"k = 1 keeps the best", RetrievalRule::Adg, 1, 4, {{1, 3}}},
      {"SNN: 0 never enters, ties keep order", RetrievalRule::Snn, 3, 0, {{5, 100}, {2, 50}, {3, 50}}},
      {"Prodigy", RetrievalRule::Prody, 3, 0, {{5, 2}, {3, 1}, {-1, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Retrieval t({kA23, kA1, kA45, kA3, kAll});
    RetrievalOptions o;
    o.k = row.k;
    o.n = row.n;
    const RetrievalResult r = t.run(row.rule, o);
    EXPECT_EQ(r.list.entries(), row.expected);
    EXPECT_EQ(r.first, row.expected.front().caseNumber);
    EXPECT_EQ(r.visitedRelatedCases, 0);
  }
}

TEST(RetrieveCases, AdgBoundTightensToTheLastEntry) {
  // With k = 1 the bound after case 1 is 3: case 2 [a4,a5] has an initial part of 3,
  // not above the bound, so its full value 3 is computed and does not beat case 1.
  // With the bound 2 given from the start its initial part is over it: 3 + 11000.
  Retrieval t({kA23, kA45});
  RetrievalOptions o;
  o.k = 1;
  EXPECT_EQ(t.run(RetrievalRule::Adg, o).list.entries(), (Entries{{1, 3}}));
  o.bound = 2;
  o.k = 2;
  EXPECT_EQ(t.run(RetrievalRule::Adg, o).list.entries(), (Entries{{-1, 2}, {-1, 2}}));
  EXPECT_EQ(ADGValue(*t.planner, t.cb.at(2), 2, t.goal), AdgValue::overBound(3));
}

TEST(RetrieveCases, FootprintPassThenTheChosenCasesRelatedSet) {
  // Cases 1 [a2,a3] 3, 2 [a1] 4, 3 [a4,a5] 3, 4 [a3] 4. Footprint cases 2 then 1: case 2
  // is chosen first (4 under the bound), then case 1 (3 <= 4). The related set of case 1
  // is {2, 3, 4}: 2 is a footprint case and is skipped, 3 enters (3 beats 4), 4 is
  // evaluated against the last entry 4 and stays out.
  Retrieval t({kA23, kA1, kA45, kA3});
  t.footprint({2, 1}, {{1, {2, 3, 4}}, {2, {1}}});
  t.planner->flags.monitor = MonitorLevel::Minimal;
  RetrievalOptions o;
  o.k = 3;
  o.useFootprint = true;
  o.useRelatedSet = true;
  RetrievalResult r = t.run(RetrievalRule::Adg, o);
  EXPECT_EQ(r.chosenFootprint, 1);
  EXPECT_EQ(r.list.entries(), (Entries{{1, 3}, {3, 3}, {2, 4}}));
  EXPECT_EQ(r.visitedRelatedCases, 2);
  const auto& lines = t.f.tp.trace.minimalLines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Chosen --> footprinted case : 1");
  EXPECT_EQ(lines[1], "Looking at RelatedSet.......");
  EXPECT_EQ(lines[2], "Number of cases in RelatedSet = 3");
  EXPECT_EQ(lines[3], "Number of visited cases in RelatedSet = 2");
  EXPECT_EQ(lines[4], "case 1:3 time:0");

  // Without the related set only the footprint pass fills the list.
  o.useRelatedSet = false;
  r = t.run(RetrievalRule::Adg, o);
  EXPECT_EQ(r.list.entries(), (Entries{{1, 3}, {2, 4}, {-1, 100000}}));
  EXPECT_EQ(r.visitedRelatedCases, 0);

  // Without avoid repeating the footprint case 2 is evaluated again and listed twice.
  o.useRelatedSet = true;
  o.avoidRepeating = false;
  o.k = 4;
  r = t.run(RetrievalRule::Adg, o);
  EXPECT_EQ(r.list.entries(), (Entries{{1, 3}, {3, 3}, {2, 4}, {2, 4}}));
  EXPECT_EQ(r.visitedRelatedCases, 3);
}

TEST(RetrieveCases, AmongEquallyGoodFootprintCasesTheLastIsChosen) {
  // Cases 1 [a2,a3] and 3 [a4,a5] both score 3; case 3 is chosen and its related set walked.
  Retrieval t({kA23, kA1, kA45});
  t.footprint({1, 3}, {{3, {2}}});
  RetrievalOptions o;
  o.useFootprint = o.useRelatedSet = true;
  o.k = 3;
  const RetrievalResult r = t.run(RetrievalRule::Adg, o);
  EXPECT_EQ(r.chosenFootprint, 3);
  EXPECT_EQ(r.list.entries(), (Entries{{1, 3}, {3, 3}, {2, 4}}));
  EXPECT_EQ(r.visitedRelatedCases, 1);
}

TEST(RetrieveCases, NoFootprintCaseUnderTheBoundChoosesNothing) {
  Retrieval t({kA23, kA45});
  t.footprint({1, 2}, {{1, {2}}, {2, {1}}});
  RetrievalOptions o;
  o.useFootprint = o.useRelatedSet = true;
  o.bound = 2;
  o.k = 2;
  const RetrievalResult r = t.run(RetrievalRule::Adg, o);
  EXPECT_EQ(r.chosenFootprint, 0);
  EXPECT_EQ(r.first, -1);
  EXPECT_EQ(r.list.entries(), (Entries{{-1, 2}, {-1, 2}}));
  EXPECT_EQ(r.visitedRelatedCases, 0);
}

TEST(RetrieveCases, SnnFootprintCasesAllZeroStillChooseTheLast) {
  // Both footprint cases score 0 under SNN: neither enters the list, yet the last one
  // is chosen and its related set (case 2 [a1], 50) is walked.
  Retrieval t({kA23, kA1, kA3});
  t.footprint({1, 3}, {{3, {2}}});
  RetrievalOptions o;
  o.useFootprint = o.useRelatedSet = true;
  o.k = 2;
  const RetrievalResult r = t.run(RetrievalRule::Snn, o);
  EXPECT_EQ(r.chosenFootprint, 3);
  EXPECT_EQ(r.list.entries(), (Entries{{2, 50}, {-1, 0}}));
  EXPECT_EQ(r.visitedRelatedCases, 1);
}

TEST(RetrieveCases, ACaseWithUnresolvedNamesIsPassedOver) {
  // Case 1 lost a name when it was read: without it, it would be the best case.
  Retrieval t({kAll, kA23});
  t.cb.at(1).unresolved = true;
  RetrievalOptions o;
  o.k = 2;
  const RetrievalResult r = t.run(RetrievalRule::Adg, o);
  EXPECT_EQ(r.list.entries(), (Entries{{2, 3}, {-1, 100000}}));
  EXPECT_EQ(r.passedOver, 1);
}

TEST(RetrieveCases, TwoThreadsGiveTheListAndCountsOfOne) {
  // 600 cases (beyond the size where the pass over all cases goes parallel), cycling
  // through plans of different ADG values; with a tight bound many are cut after
  // their initial part, which is counted as one extraction.
  std::vector<Plan> cases;
  const std::vector<Plan> kinds = {kA23, kA1, kA45, kA3, kAll, {"a2"}, {"a4"}, {"a5"}, {"a3", "a4"}};
  for (int i = 0; i < 600; ++i) cases.push_back(kinds[static_cast<std::size_t>((i * 7) % 9)]);
  for (int bound : {100000, 3, 1}) {
    for (int k : {1, 5, 100}) {
      SCOPED_TRACE("bound " + std::to_string(bound) + " k " + std::to_string(k));
      Retrieval one(cases), two(cases);
      two.cb.at(17).unresolved = true;
      one.cb.at(17).unresolved = true;
      RetrievalOptions o;
      o.k = k;
      o.bound = bound;
      o.threads = 1;
      const RetrievalResult a = one.run(RetrievalRule::Adg, o);
      o.threads = 2;
      const RetrievalResult b = two.run(RetrievalRule::Adg, o);
      EXPECT_EQ(a.list.entries(), b.list.entries());
      EXPECT_EQ(a.first, b.first);
      EXPECT_EQ(a.passedOver, 1);
      EXPECT_EQ(b.passedOver, 1);
      EXPECT_EQ(one.planner->stats.extractions, two.planner->stats.extractions);
      EXPECT_EQ(one.planner->stats.graphsBuilt, two.planner->stats.graphsBuilt);
    }
  }
}

TEST(RetrieveCases, FullTraceOfTheAllCasesPass) {
  Retrieval t({kA23, kA1});
  t.planner->flags.monitor = MonitorLevel::AllProcesses;
  RetrievalOptions o;
  o.k = 2;
  t.run(RetrievalRule::Adg, o);
  const std::vector<std::string> expected = {"---------- looking the CB----",
                                             "total of cases :2",
                                             "Looking All cases",
                                             "Ordering of cases :",
                                             "case 1:ADG:3",
                                             "case 2:ADG:4",
                                             "The time to retrieve the cases is = 0"};
  EXPECT_EQ(t.f.tp.trace.histLines, expected);
}

}  // namespace
}  // namespace quorvel
