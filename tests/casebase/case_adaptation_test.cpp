// Case-based planning over the chain p0 -> p5 (actions a1..a5) with two dead ends:
// "trap" turns p0 into t, from which nothing goes on, and "b" needs q, which nothing
// adds. The problem is D0 = {p0}, G = {p5}; the generative plan is a1..a5. The clock is
// frozen, so every time reads 0.
#include "casebase/case_adaptation.h"

#include <gtest/gtest.h>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

using testing::CaseBaseFixture;
using Plan = std::vector<std::string>;

const Plan kTrap{"trap"}, kB{"b"}, kA45{"a4", "a5"}, kAll{"a1", "a2", "a3", "a4", "a5"};

struct Cbp {
  CaseBaseFixture f;
  CaseBase cb;
  std::unique_ptr<Planner> planner;

  explicit Cbp(const std::vector<Plan>& cases) {
    for (int k = 1; k <= 5; ++k) {
      const std::string from = "p" + std::to_string(k - 1), to = "p" + std::to_string(k);
      f.b.action({"a" + std::to_string(k), {from}, {from}, {to}});
    }
    f.b.action({"trap", {"p0"}, {"p0"}, {"t"}});
    f.b.action({"b", {"q"}, {}, {"p5"}});
    f.make({"A1", "A2", "A3", "A4", "A5", "TRAP", "B"});
    for (const auto& c : cases) cb.append(f.caseOf(c));
    planner = std::make_unique<Planner>(f.d, f.g, f.ports());
    planner->flags.goalOrdering = false;
  }
  CaseBasedPlanResult run(RetrievalRule rule, bool fallback, int k = 5) {
    CaseBasedOptions o;
    o.rule = rule;
    o.fallback = fallback;
    o.k = k;
    return CaseBasedPlan(*planner, cb, {"p0"}, {"p5"}, o);
  }
  std::vector<int> chain() const { return f.plan(kAll).actions; }
};

TEST(PositionOrdinal, FirstSecondThenNumberAndTh) {
  EXPECT_EQ(positionOrdinal(1), "1st");
  EXPECT_EQ(positionOrdinal(2), "2nd");
  EXPECT_EQ(positionOrdinal(3), "3th");
  EXPECT_EQ(positionOrdinal(4), "4th");
  EXPECT_EQ(positionOrdinal(21), "21th");
}

TEST(CaseBasedPlan, TheFirstEntryIsCompleted) {
  // ADG: [a4,a5] scores 3 + 0, under the problem's bound 5. The first part finds a1..a3.
  Cbp t({kA45});
  const CaseBasedPlanResult r = t.run(RetrievalRule::Adg, true);
  EXPECT_EQ(r.plan.actions, t.chain());
  EXPECT_EQ(r.cbp.caseNumber, 1);
  EXPECT_EQ(r.cbp.position, 1);
  EXPECT_EQ(r.cbp.adaptationMs, 0);
  EXPECT_EQ(r.cbp.visited, 0);
  EXPECT_FALSE(r.byFallback);
  EXPECT_EQ(r.report,
            "CBP report: 1st-->case 1\rtime for finding case 0\rtimes: initial->0   perform->0   final->0\r"
            "--> Total time for adapting -> 0 (0)");
}

TEST(CaseBasedPlan, ACaseThatCannotBeCompletedIsFollowedByTheNext) {
  // SNN: [trap] scores (100 + 0) / 2 = 50 and [a4,a5] (0 + 100) / 2 = 50; the tie keeps
  // [trap] first. Its Wi {p0} already holds (an empty first part), but after it the
  // goal cannot be reached, so the second entry is completed.
  Cbp t({kTrap, kA45});
  t.planner->flags.monitor = MonitorLevel::Minimal;
  const CaseBasedPlanResult r = t.run(RetrievalRule::Snn, false);
  EXPECT_EQ(r.plan.actions, t.chain());
  EXPECT_EQ(r.cbp.caseNumber, 2);
  EXPECT_EQ(r.cbp.position, 2);
  EXPECT_EQ(r.report.substr(0, 24), "CBP report: 2nd-->case 2");
  const auto& lines = t.f.tp.trace.minimalLines;
  const auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
  EXPECT_LT(at("Trying case 1:SNN:50"), at("Trying case 2:SNN:50"));
  EXPECT_NE(at("Trying case 2:SNN:50"), lines.end());
  EXPECT_EQ(at("---Generative FF"), lines.end());
}

TEST(CaseBasedPlan, TheThirdEntryIsWrittenThirdWithTh) {
  Cbp t({kTrap, kTrap, kA45});
  const CaseBasedPlanResult r = t.run(RetrievalRule::Snn, false);
  EXPECT_EQ(r.cbp.position, 3);
  EXPECT_EQ(r.report.substr(0, 24), "CBP report: 3th-->case 3");
}

TEST(CaseBasedPlan, WhenNoCaseCompletesQuorvelPlansGenerativelyAndOnlyCbpFails) {
  // SNN lists [trap] (50) and nothing else: one filled position was tried.
  {
    Cbp t({kTrap});
    t.planner->flags.monitor = MonitorLevel::Minimal;
    const CaseBasedPlanResult r = t.run(RetrievalRule::Snn, true);
    EXPECT_EQ(r.plan.actions, t.chain());
    EXPECT_TRUE(r.byFallback);
    EXPECT_EQ(r.report, "CBP report: Solution by Generative planning after 1 cases");
    EXPECT_EQ(r.cbp.caseNumber, -1);
    EXPECT_EQ(r.cbp.position, -1);
    EXPECT_EQ(r.cbp.adaptationMs, -1);
    const auto& lines = t.f.tp.trace.minimalLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "---Generative FF"), lines.end());
  }
  {
    Cbp t({kTrap});
    const CaseBasedPlanResult r = t.run(RetrievalRule::Snn, false);
    EXPECT_EQ(r.plan.count(), -1);
    EXPECT_EQ(r.report, "CBP report: ");
    EXPECT_EQ(r.cbp.caseNumber, -1);
    EXPECT_EQ(r.cbp.position, -1);
    EXPECT_EQ(r.cbp.adaptationMs, -1);
  }
}

TEST(CaseBasedPlan, AnEmptyListWithTheFallbackTriedNoCase) {
  // With "Quorvel" the ADG bound is the problem's relaxed plan length, 5. Case [b] needs
  // q, which no layer holds (99999), so it is over the bound and the list stays empty.
  Cbp t({kB});
  const CaseBasedPlanResult r = t.run(RetrievalRule::Adg, true);
  EXPECT_EQ(r.retrieval.first, -1);
  EXPECT_EQ(r.plan.actions, t.chain());
  EXPECT_EQ(r.report, "CBP report: Solution by Generative planning after 0 cases");
}

TEST(CaseBasedPlan, OnlyCbpUsesTheBound100000) {
  // Under the bound 100000, [b] (99999 + 0) enters the list, and then cannot be completed.
  Cbp t({kB});
  const CaseBasedPlanResult r = t.run(RetrievalRule::Adg, false);
  EXPECT_EQ(r.retrieval.list.at(1), (RetrievalEntry{1, 99999}));
  EXPECT_EQ(r.plan.count(), -1);
}

TEST(CaseBasedPlan, VisitedCountsRelatedCasesAndTheFootprintSet) {
  Cbp t({kA45, kAll});
  t.cb.FootprintCases = {1};
  t.cb.refreshFootprintFlags();
  t.cb.record(1).relatedCases = {2};
  t.cb.record(1).relatedCount = 1;
  CaseBasedOptions o;
  o.useFootprint = o.useRelatedSet = true;
  o.fallback = false;
  const CaseBasedPlanResult r = CaseBasedPlan(*t.planner, t.cb, {"p0"}, {"p5"}, o);
  // Case 2 [a1..a5] (ADG 0) from the related set beats the footprint case 1 (3).
  EXPECT_EQ(r.cbp.caseNumber, 2);
  EXPECT_EQ(r.cbp.visited, 1 + 1);
  EXPECT_EQ(r.plan.actions, t.chain());
}

// A day's clock that moves 5 ms at every reading; the tick counter only reads it.
class SteppingClock final : public Clock {
 public:
  std::int64_t now = 0;
  std::int64_t msOfDay() override { return now += 5; }
  std::int64_t tickMs() override { return now; }
};

TEST(CaseBasedPlan, RetrievalRepetitionsAreAveraged) {
  // Each retrieval reads the day's clock twice (10 ms); four of them take 40 ms on the
  // tick counter, 10 ms each.
  Cbp t({kA45});
  SteppingClock clock;
  Ports ports{t.f.tp.messages, t.f.tp.trace, t.f.tp.progress, clock, t.f.tp.random};
  Planner planner(t.f.d, t.f.g, ports);
  planner.flags.goalOrdering = false;
  CaseBasedOptions o;
  o.retrievalRepeats = 4;
  const CaseBasedPlanResult r = CaseBasedPlan(planner, t.cb, {"p0"}, {"p5"}, o);
  EXPECT_EQ(r.cbp.retrievalMs, 10);
  EXPECT_EQ(r.retrieval.elapsedMs, 5);
  EXPECT_EQ(r.cbp.caseNumber, 1);
  EXPECT_EQ(r.report.find("time for finding case 10\r") != std::string::npos, true);
}

}  // namespace
}  // namespace quorvel
