// End-to-end tests of `quorvel retrieve` and `quorvel plan --casebase --type`.
//
// Blocks a and b on the table, goal on(a,b); two cases:
//   1 pick-up(a):  Wi {clear(a), ontable(a), handempty}, Wf {holding(a)}
//     SNN (100 + 0) / 2 = 50; Prodigy 0 (it reaches no goal fact)
//   2 stack(a,b):  Wi {holding(a), clear(b)}, Wf {on(a,b), clear(a), handempty}
//     SNN (50 + 100) / 2 = 75; Prodigy 1 + 1 (its footprint holding(a), clear(b):
//     clear(b) holds at the start)
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

using quorvel::testing::CliResult;

const std::string kCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

class CaseBasedCommandTest : public quorvel::testing::CliTest {
 protected:
  CaseBasedCommandTest() : CliTest("quorvel_cli_cbp_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("two.pddl", quorvel::testing::kTwoBlocksProblem);
    write("glued.pddl", quorvel::testing::kGluedProblem);
    write("cases.ccb", kCases);
  }
};

TEST_F(CaseBasedCommandTest, RetrievePrintsTheListInOrder) {
  struct Row {
    const char* args;
    const char* out;
  };
  const Row rows[] = {
      {"--rule SNN", "2:75\n1:50\n-1:0\n-1:0\n-1:0\nvisited related: 0\n"},
      {"--rule SNN --k 1", "2:75\nvisited related: 0\n"},
      {"--rule SNN --n 1 --k 2", "1:50\n-1:0\nvisited related: 0\n"},
      {"--rule Prody --k 2", "2:2\n-1:0\nvisited related: 0\n"},
      // ADG: case 1 needs stack(a,b) after it (0 + 1); case 2 needs pick-up(a) before it
      // (1 + 0); a bound of 0 keeps both out.
      {"--k 2 --bound 0", "-1:0\n-1:0\nvisited related: 0\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const CliResult r = run(std::string("retrieve domain.pddl two.pddl cases.ccb ") + row.args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, row.out);
  }
}

TEST_F(CaseBasedCommandTest, PlanFromTheCaseBase) {
  CliResult r = run("plan domain.pddl two.pddl --casebase cases.ccb --type quorvel --rule SNN");
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string header =
      ";; Planning Type: Quorvel - Looking cases: 2 - Number of Ret cases: 5 - Similarity Rule: SNN \n"
      ";; two.pddl\n";
  EXPECT_EQ(r.out.substr(0, header.size()), header);
  const std::string tail = ";; STEPS: 2\n(pick-up a) \n(stack a b) \n";
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_NE(r.err.find("CBP report: 1st-->case 2\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("CBP result: case 2 position 1 visited 0 retrieval-ms "), std::string::npos) << r.err;

  // "only CBP" with nothing to complete: no plan, exit 12, the bare report.
  r = run("plan domain.pddl glued.pddl --casebase cases.ccb --type cbp --rule SNN");
  EXPECT_EQ(r.code, 12) << r.err;
  EXPECT_NE(r.out.find(";; STEPS: -1\n;; No Solution\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("CBP report: \n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("position -1 visited 0 retrieval-ms "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" adaptation-ms -1\n"), std::string::npos) << r.err;

  // Generative stays the default.
  r = run("plan domain.pddl two.pddl");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.substr(0, 30), ";; Planning Type: Generative\n;");
  EXPECT_EQ(r.err.find("CBP result"), std::string::npos);
}

TEST_F(CaseBasedCommandTest, BadOptionsAreRefusedClearly) {
  struct Row {
    const char* args;
    int code;
    const char* message;
  };
  const Row rows[] = {
      {"retrieve domain.pddl two.pddl cases.ccb --k 0", 31, "is not a valid number of retrieved cases (--k)"},
      {"retrieve domain.pddl two.pddl cases.ccb --k -3", 31,
       "is not a valid number of retrieved cases (--k)"},
      {"retrieve domain.pddl two.pddl cases.ccb --rule FOO", 31, "\"FOO\" is not a similarity rule"},
      {"retrieve domain.pddl two.pddl cases.ccb --n x", 31, "is not a valid number of cases to consider"},
      {"retrieve domain.pddl two.pddl missing.ccb", 31, "missing.ccb"},
      {"plan domain.pddl two.pddl --type cbp", 2, "give it with --casebase CCB"},
      {"plan domain.pddl two.pddl --type other", 2, "--type"},
      {"plan domain.pddl two.pddl --casebase cases.ccb --type quorvel --k 0", 31, "(--k)"},
      {"plan domain.pddl two.pddl --casebase cases.ccb --type quorvel --retrieval-time 0", 31,
       "--retrieval-time"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    const CliResult r = run(row.args);
    EXPECT_EQ(r.code, row.code);
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
  }
}

TEST_F(CaseBasedCommandTest, MoreThan5000CasesNeedTheLiftedLimits) {
  // 5001 cases without steps: each is 0 + 2 (pick-up(a), stack(a,b)) away under ADG.
  std::string big;
  for (int i = 0; i < 5001; ++i) big += "%;%;%;%\r\n";
  write("big.ccb", big);
  CliResult r = run("retrieve domain.pddl two.pddl big.ccb --k 1");
  EXPECT_EQ(r.code, 31);
  EXPECT_NE(r.err.find("This CaseBase has more than the allowed number of cases: 5000"), std::string::npos);
  r = run("retrieve domain.pddl two.pddl big.ccb --k 1 --no-capacity-limits");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1:2\nvisited related: 0\n");
  r = run("casebase domain.pddl two.pddl big.ccb --no-capacity-limits");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 11), "CASES 5001\n");
}

TEST_F(CaseBasedCommandTest, TheExampleCaseBasesPlanTheirProblems) {
  const std::string examples = std::string(QUORVEL_SOURCE_DIR) + "/examples/";
  for (const auto& [domain, problem, caseBase] :
       {std::tuple{"blocksworld/domain.pddl", "blocksworld/blocks-12.pddl", "blocksworld/blocks.ccb"},
        std::tuple{"logistics/domain.pddl", "logistics/logistics-03.pddl", "logistics/logistics.ccb"}}) {
    for (const char* type : {"quorvel", "cbp"}) {
      SCOPED_TRACE(std::string(problem) + " " + type);
      const CliResult r = run("plan '" + examples + domain + "' '" + examples + problem + "' --casebase '" +
                              examples + caseBase + "' --type " + type);
      // Exit 0: a plan was found and passed the plan check. "only CBP" has no fallback,
      // so a case was completed.
      EXPECT_EQ(r.code, 0) << r.err;
      if (std::string(type) == "cbp") {
        EXPECT_EQ(r.err.find("CBP result: case -1"), std::string::npos) << r.err;
      }
    }
  }
}

}  // namespace
