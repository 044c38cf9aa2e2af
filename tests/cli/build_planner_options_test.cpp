// `quorvel casebase build` and `quorvel seed` with the planner's opt-ins: a problem that
// the hill-climbing cannot solve is skipped ("no plan found") unless --complete asks
// for the complete search; a plan that needs equal arguments exists only under
// --standard-grounding.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

using quorvel::testing::kSendDomain;
using quorvel::testing::kSendProblem;

// A car with one tank of fuel: drive uses it up, refuel fills it at a station, jump
// needs none. From s the jump to t looks best to the relaxed plan, but t leads to a
// dead end; the only way is s-a-b-c-g with a refuel at a, b and c: 7 steps.
const char* kFuelDomain = R"((define (domain FUEL)
  (:requirements :strips)
  (:predicates (at ?l) (link ?x ?y) (hop ?x ?y) (station ?l) (fuel))
  (:action drive
     :parameters (?x ?y)
     :precondition (and (at ?x) (link ?x ?y) (fuel))
     :effect (and (not (at ?x)) (not (fuel)) (at ?y)))
  (:action jump
     :parameters (?x ?y)
     :precondition (and (at ?x) (hop ?x ?y))
     :effect (and (not (at ?x)) (at ?y)))
  (:action refuel
     :parameters (?x)
     :precondition (and (at ?x) (station ?x))
     :effect (fuel)))
)";

const char* kDetour = R"((define (problem DETOUR) (:domain FUEL)
  (:objects s t u a b c g)
  (:init (at s) (fuel) (hop s t) (link t u) (link u g)
         (link s a) (link a b) (link b c) (link c g) (station a) (station b) (station c))
  (:goal (at g)))
)";

class BuildPlannerOptionsTest : public quorvel::testing::CliTest {
 protected:
  BuildPlannerOptionsTest() : CliTest("quorvel_cli_build_options_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("fuel.pddl", kFuelDomain);
    write("detour.pddl", kDetour);
    write("send.pddl", kSendDomain);
    write("send1.pddl", kSendProblem);
  }
};

TEST_F(BuildPlannerOptionsTest, TheOptInsDecideWhetherAProblemBecomesACase) {
  struct Case {
    const char* args;
    int code;
    const char* line;
  };
  const Case cases[] = {
      {"fuel.pddl --problems detour.pddl", 31, "SKIP detour.pddl: no plan found\n"},
      {"fuel.pddl --problems detour.pddl --complete", 0, "KEEP detour.pddl as case 1 (7 steps)\n"},
      {"send.pddl --problems send1.pddl", 31, "SKIP send1.pddl: no plan found\n"},
      {"send.pddl --problems send1.pddl --standard-grounding", 0, "KEEP send1.pddl as case 1 (1 steps)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = run(std::string("casebase build ") + c.args + " --limit 3 -o out.ccb");
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    EXPECT_EQ(std::filesystem::exists(dir / "out.ccb"), c.code == 0);
    std::filesystem::remove(dir / "out.ccb");
  }
}

}  // namespace
