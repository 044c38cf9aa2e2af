// `quorvel plan --type adaptive`: the run from the command line, its result line, and
// the refusals of its options.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

// Case 1 pick-up(a), case 2 stack(a,b); the problem: a and b on the table, goal on(a,b).
const char* kCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

class AdaptiveCommandTest : public quorvel::testing::CliTest {
 protected:
  AdaptiveCommandTest() : CliTest("quorvel_cli_adaptive_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("two.pddl", quorvel::testing::kTwoBlocksProblem);
    write("cases.ccb", kCases);
  }
};

TEST_F(AdaptiveCommandTest, PlansThroughACaseOrAtOnceWhenTheProblemIsSmall) {
  struct Case {
    const char* options;
    const char* way;
  };
  for (const Case c : {Case{"--adaptive-min-estimate 0", "way case completed"},
                       Case{"", "way small problem"}}) {  // estimate 2, below the default 50
    SCOPED_TRACE(c.options);
    const auto r =
        run(std::string("plan domain.pddl two.pddl --type adaptive --casebase cases.ccb ") + c.options);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("Adaptive result: ") + c.way + " retrieval-us "), std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find(";; Planning Type: Adaptive - "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(";; STEPS: 2"), std::string::npos) << r.out;
  }
}

// A problem too small for retrieval leaves the case base unread: a file that reading
// would refuse does not stop it, and is refused as soon as retrieval is to run.
TEST_F(AdaptiveCommandTest, ASmallProblemDoesNotReadTheCaseBase) {
  write("broken.ccb", "%;clear(a);%;pick-up(a)\r\n");  // the case line is cut short
  const auto small = run("plan domain.pddl two.pddl --type adaptive --casebase broken.ccb");
  EXPECT_EQ(small.code, 0) << small.err;
  EXPECT_NE(small.err.find("Adaptive result: way small problem "), std::string::npos) << small.err;
  EXPECT_EQ(small.err.find("case-base file"), std::string::npos) << small.err;
  EXPECT_NE(small.out.find(";; STEPS: 2"), std::string::npos) << small.out;
  const auto retrieving =
      run("plan domain.pddl two.pddl --type adaptive --casebase broken.ccb --adaptive-min-estimate 2");
  EXPECT_EQ(retrieving.code, 31) << retrieving.err;
  EXPECT_NE(retrieving.err.find("Line 1 of the case-base file: the case line is cut short"),
            std::string::npos)
      << retrieving.err;
  EXPECT_EQ(retrieving.out, "");
}

TEST_F(AdaptiveCommandTest, RefusesWhatItCannotUse) {
  struct Case {
    const char* args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"--type adaptive", 2, "--type adaptive plans from a case base: give it with --casebase CCB"},
      {"--type adaptive --casebase cases.ccb --adaptive-shortlist 101", 2, "--adaptive-shortlist"},
      {"--type adaptive --casebase cases.ccb --adaptive-budget -1", 2, "--adaptive-budget"},
      {"--type adaptive --casebase missing.ccb", 31, "missing.ccb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto r = run(std::string("plan domain.pddl two.pddl ") + c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
