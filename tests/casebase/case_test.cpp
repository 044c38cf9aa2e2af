// Cases made from plans: what a plan needs, produces and consumes, worked out by
// hand on the two-block grounding (codes in case_base_fixture.h).
#include "casebase/case.h"

#include <gtest/gtest.h>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

using testing::blocks;

struct PlanCase {
  const char* what;
  std::vector<std::string> plan;
  std::vector<int> wi, wid, wf;
};

class CaseFromPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(CaseFromPlan, NeedsConsumesAndProduces) {
  const auto f = blocks();
  const PlanCase& p = GetParam();
  Case c = MakeCaseFromPlan(f.g, f.plan(p.plan));
  EXPECT_EQ(c.Wi.codes, p.wi) << p.what;
  EXPECT_EQ(c.Wf.codes, p.wf) << p.what;
  EXPECT_TRUE(c.Wid.codes.empty()) << "a new case keeps Wid empty";
  EXPECT_EQ(c.plan.count(), static_cast<int>(p.plan.size()));
  for (int code : p.wi) EXPECT_TRUE(c.Wi.mask.test(code));
  EXPECT_EQ(c.Wi.mask.count(), static_cast<int>(p.wi.size()));
  ComputeDeletedFacts(f.g, c);
  EXPECT_EQ(c.Wid.codes, p.wid) << p.what;
  EXPECT_EQ(c.Wid.mask.count(), static_cast<int>(p.wid.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Plans, CaseFromPlan,
    ::testing::Values(
        // pick-up(a) needs ontable(a) clear(a) handempty; stack(a,b) needs clear(b) and
        // holding(a), which pick-up(a) provides; both delete what they need.
        PlanCase{"stack a on b", {"pick-up(a)", "stack(a,b)"}, {3, 5, 6, 9}, {3, 5, 6, 9}, {1, 5, 9}},
        // holding(a) is added, then deleted: it is neither needed nor consumed. clear(a),
        // ontable(a) and handempty are consumed, put back and consumed again: listed once.
        PlanCase{"up, down, up", {"pick-up(a)", "put-down(a)", "pick-up(a)"}, {3, 5, 9}, {3, 5, 9}, {7}},
        PlanCase{"no steps", {}, {}, {}, {}},
        // unstack(b,a) frees a; the second step needs only what the first provided.
        PlanCase{
            "unstack then put down", {"unstack(b,a)", "put-down(b)"}, {2, 6, 9}, {2, 6, 9}, {4, 5, 6, 9}}));

TEST(CaseFromPlan, NoPlanGivesAnEmptyCaseThatKeepsTheMark) {
  const auto f = blocks();
  const Case c = MakeCaseFromPlan(f.g, TPlanList::none());
  EXPECT_EQ(c.plan.count(), -1);
  EXPECT_TRUE(c.Wi.codes.empty());
  EXPECT_TRUE(c.Wf.codes.empty());
}

}  // namespace
}  // namespace quorvel
