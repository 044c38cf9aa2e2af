// The inputs every subcommand that loads a problem takes: --strict, --standard-grounding
// and --no-capacity-limits are there on each, and --standard-grounding reaches the
// grounding that the case-base subcommands resolve their cases' names against.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

using quorvel::testing::kSendDomain;
using quorvel::testing::kSendProblem;

using quorvel::testing::readWholeFile;

// One case: from at(w1), sees(w1), the plan send(w1,w1) reaches sent.
const char* kSendCase = "%;at(w1);sees(w1);%;send(w1,w1);%;sent;%\r\n";

class InputOptionsTest : public quorvel::testing::CliTest {
 protected:
  InputOptionsTest() : CliTest("quorvel_cli_input_options_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("send.pddl", kSendDomain);
    write("send1.pddl", kSendProblem);
    write("send.ccb", kSendCase);
  }
};

TEST_F(InputOptionsTest, EverySubcommandThatLoadsAProblemTakesTheLoadingSwitches) {
  for (const char* command : {"ground", "plan", "estimate", "casebase", "footprint", "min-injury",
                              "casebase build", "casebase export", "retrieve", "states", "seed"}) {
    SCOPED_TRACE(command);
    const auto r = run(std::string(command) + " --help");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* option : {"  --strict ", "  --standard-grounding ", "  --no-capacity-limits "})
      EXPECT_NE(r.out.find(option), std::string::npos) << option << " missing in\n" << r.out;
  }
}

TEST_F(InputOptionsTest, StandardGroundingResolvesACaseWithEqualArguments) {
  struct Case {
    bool standard;
    const char* planLine;  // casebase: the case's plan as the grounding resolves it
    bool passedOver;       // retrieve: the case's names did not resolve
    const char* exported;  // casebase export: case-1.plan
  };
  const Case cases[] = {
      {false, "P 1:\n", true, ""},
      {true, "P 1: send(w1,w1)\n", false, "(send w1 w1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standard ? "--standard-grounding" : "default grounding");
    const std::string option = c.standard ? " --standard-grounding" : "";
    auto r = run("casebase send.pddl send1.pddl send.ccb" + option);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(c.planLine), std::string::npos) << r.out;

    r = run("retrieve send.pddl send1.pddl send.ccb" + option);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("1 case(s) passed over") != std::string::npos, c.passedOver) << r.err;

    std::filesystem::remove_all(dir / "cases");
    r = run("casebase export send.pddl send1.pddl send.ccb --out cases" + option);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readWholeFile(dir / "cases" / "case-1.plan"), c.exported);
  }
}

}  // namespace
