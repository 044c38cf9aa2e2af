// End-to-end tests of `quorvel casebase build` and `quorvel casebase export` on hand-written
// problems of the three-block world and on the example case base.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::readWholeFile;

// a, b and c on the table; a is to go on b. The generative planner's plan is
// pick-up(a), stack(a,b).
const char* kOnAB = R"((define (problem ON-AB) (:domain BLOCKS)
  (:objects a b c)
  (:init (ontable a) (ontable b) (ontable c) (clear a) (clear b) (clear c) (handempty))
  (:goal (and (on a b))))
)";

// c on a; b on the table; a is to go on b.
const char* kUnderC = R"((define (problem UNDER-C) (:domain BLOCKS)
  (:objects a b c)
  (:init (on c a) (ontable a) (ontable b) (clear c) (clear b) (handempty))
  (:goal (and (on a b))))
)";

// A block the grounding of ON-AB does not have.
const char* kFourBlocks = R"((define (problem FOUR) (:domain BLOCKS)
  (:objects a b c d)
  (:init (ontable a) (ontable d) (clear a) (clear d) (handempty))
  (:goal (and (on d a))))
)";

// The goal holds at the start: the plan is empty.
const char* kDone = R"((define (problem DONE) (:domain BLOCKS)
  (:objects a b)
  (:init (ontable a) (ontable b) (clear a) (clear b) (handempty))
  (:goal (and (ontable a))))
)";

class CaseBaseBuildTest : public quorvel::testing::CliTest {
 protected:
  CaseBaseBuildTest() : CliTest("quorvel_cli_cbbuild_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", quorvel::testing::kBlocksGluedDomain);
    write("on-ab.pddl", kOnAB);
    write("again.pddl", kOnAB);
    write("four.pddl", kFourBlocks);
    write("under-c.pddl", kUnderC);
    write("glued.pddl", quorvel::testing::kGluedProblem);
    write("done.pddl", kDone);
  }
};

// Fact codes of the grounding: on(x,y) 1-6, ontable 7-9, clear 10-12, handempty 13.
// Case 1 needs ontable(a), clear(a), clear(b), handempty and leaves on(a,b), clear(a),
// handempty. The same problem again is within ADG 0 of case 1, so the insertion test
// drops it; the four-block problem names ontable(d), which the grounding lacks.
TEST_F(CaseBaseBuildTest, KeepsDropsAndSkipsOneLineAProblem) {
  auto r = run("casebase build domain.pddl --problems on-ab.pddl again.pddl four.pddl --limit 2 -o out.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("KEEP on-ab.pddl as case 1 (2 steps)\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("DROP again.pddl as case 2 (2 steps)\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("SKIP four.pddl: ontable(d)\n"), std::string::npos) << r.err;
  EXPECT_LT(r.err.find("KEEP"), r.err.find("DROP"));
  EXPECT_LT(r.err.find("DROP"), r.err.find("SKIP"));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(
      readWholeFile(dir / "out.ccb"),
      "##Domain##BLOCKS\r\n"
      "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n"
      "##Extensible##\r\n"
      "2\r\n"
      "1:%D0:%ontable(a)%ontable(b)%ontable(c)%clear(a)%clear(b)%clear(c)%handempty%%Goal:%on(a,b)%\r\n"
      "##ADG values##\r\n"
      "1:;0;\r\n"
      "##Footprinted##\r\n"
      ";1;\r\n"
      "##RelatedSet##\r\n"
      "1:0\r\n");
}

// The plan of another planner replaces the generative planning; a plan that does
// not apply is refused at its step, naming the fact it needs, and its problem skipped.
TEST_F(CaseBaseBuildTest, UsesGivenPlansAndRefusesOneThatDoesNotApply) {
  write(
      "under-c.plan",
      "; from another planner\n0: (UNSTACK C A) [1]\n1: (put-down c) [1]\n2: (pick-up a)\n3: (stack a b)\n");
  write("bad.plan", "(pick-up a)\n(stack a b)\n");
  auto r =
      run("casebase build domain.pddl --problems under-c.pddl under-c.pddl --plans under-c.plan bad.plan "
          "--grounding on-ab.pddl --limit 2 --no-competence --no-footprint -o out.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("KEEP under-c.pddl as case 1 (4 steps)\n"), std::string::npos) << r.err;
  // c sits on a: pick-up(a) needs clear(a), its first precondition that does not hold.
  EXPECT_NE(
      r.err.find("SKIP under-c.pddl: the plan bad.plan is refused: step 1 (line 1, pick-up(a)) does not "
                 "apply: it needs clear(a)\n"),
      std::string::npos)
      << r.err;
  const std::string file = readWholeFile(dir / "out.ccb");
  EXPECT_NE(file.find("%;unstack(c,a);put-down(c);pick-up(a);stack(a,b);%"), std::string::npos) << file;
  EXPECT_EQ(file.find("##Footprinted##"), std::string::npos) << file;
}

TEST_F(CaseBaseBuildTest, RefusesWhatCannotBuildAnything) {
  write("bad-form.plan", "pick-up a\n");
  const struct {
    const char* args;
    int code;
    const char* stderrHas;
  } cases[] = {
      {"casebase build domain.pddl --problems on-ab.pddl --limit 1 -o out.ccb", 31, "limit of 2 or more"},
      {"casebase build domain.pddl --problems on-ab.pddl --limit x -o out.ccb", 31,
       "\"x\" is not a valid limit"},
      {"casebase build domain.pddl --problems on-ab.pddl --plans a.plan b.plan --limit 2 -o out.ccb", 31,
       "2 plans for 1 problems"},
      {"casebase build domain.pddl --problems on-ab.pddl --plans bad-form.plan --limit 2 -o out.ccb", 31,
       "SKIP on-ab.pddl: the plan bad-form.plan is refused: line 1: "},
      {"casebase build domain.pddl --problems missing.pddl --grounding on-ab.pddl --limit 2 -o out.ccb", 31,
       "SKIP missing.pddl: the file cannot be read\nNo case was kept"},
      {"casebase build domain.pddl --problems glued.pddl done.pddl --grounding on-ab.pddl --limit 2 -o "
       "out.ccb",
       31, "SKIP glued.pddl: no plan found\nSKIP done.pddl: the plan is empty"},
      {"casebase build domain.pddl --problems on-ab.pddl --limit 2", 2, "--output"},
      {"casebase build domain.pddl --limit 2 -o out.ccb", 2, "--problems"},
      {"casebase domain.pddl on-ab.pddl", 2, "CCB"},
  };
  for (const auto& c : cases) {
    auto r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "out.ccb"));
}

// A case base without problems: each case is exported with Wi as the initial state
// and Wf as the goal, and its plan reaches that goal from there.
TEST_F(CaseBaseBuildTest, ExportsWiAndWfWhenTheCasesCarryNoProblem) {
  write("two.pddl", quorvel::testing::kTwoBlocksProblem);
  write(
      "plain.ccb",
      "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n");
  auto r = run("casebase export domain.pddl two.pddl plain.ccb --out cases");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(readWholeFile(dir / "cases" / "case-1.pddl"),
            "(define (problem case-1)\n"
            "  (:domain blocks)\n"
            "  (:objects\n"
            "    a b)\n"
            "  (:init\n"
            "    (ontable a)\n"
            "    (clear a)\n"
            "    (clear b)\n"
            "    (handempty)\n"
            "  )\n"
            "  (:goal (and\n"
            "    (on a b)\n"
            "    (clear a)\n"
            "    (handempty)\n"
            "  ))\n"
            ")\n");
  EXPECT_EQ(readWholeFile(dir / "cases" / "case-1.plan"), "(pick-up a)\n(stack a b)\n");
  EXPECT_FALSE(fs::exists(dir / "cases" / "case-2.pddl"));
  r =
      run("casebase build domain.pddl --problems cases/case-1.pddl --plans cases/case-1.plan --limit 1 "
          "--no-competence -o back.ccb");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("KEEP cases/case-1.pddl as case 1 (2 steps)\n"), std::string::npos) << r.err;

  r = run("casebase export domain.pddl two.pddl missing.ccb --out cases2");
  EXPECT_EQ(r.code, 31) << r.err;
  EXPECT_FALSE(fs::exists(dir / "cases2"));
}

// Export then build with the exported plans gives back the same cases, problems,
// competence and footprint set: the printed cases and reports are equal.
TEST(CaseBaseExport, RoundTripOnTheExampleCaseBase) {
  const fs::path examples = fs::path(QUORVEL_SOURCE_DIR) / "examples";
  const fs::path tmp = fs::temp_directory_path() / "quorvel_cli_cbexport_roundtrip";
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  auto sh = [&](const std::string& args) {
    const std::string cmd = "cd '" + tmp.string() + "' && '" QUORVEL_CLI "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << args << "\n"
                                                               << readWholeFile(tmp / "err.txt");
    return readWholeFile(tmp / "out.txt");
  };
  const struct {
    const char* folder;
    const char* problem;
    const char* caseBase;
    int cases;
  } bases[] = {{"blocksworld", "blocks-12.pddl", "blocks.ccb", 6},
               {"logistics", "logistics-03.pddl", "logistics.ccb", 3}};
  for (const auto& b : bases) {
    const std::string domain = "'" + (examples / b.folder / "domain.pddl").string() + "'";
    const std::string problem = "'" + (examples / b.folder / b.problem).string() + "'";
    const std::string ccb = "'" + (examples / b.folder / b.caseBase).string() + "'";
    fs::remove_all(tmp / "cases");
    sh("casebase export " + domain + " " + problem + " " + ccb + " --out cases");
    std::string problems, plans;
    for (int i = 1; i <= b.cases; ++i) {
      ASSERT_TRUE(fs::exists(tmp / "cases" / ("case-" + std::to_string(i) + ".pddl")))
          << b.caseBase << " " << i;
      problems += " cases/case-" + std::to_string(i) + ".pddl";
      plans += " cases/case-" + std::to_string(i) + ".plan";
    }
    EXPECT_FALSE(fs::exists(tmp / "cases" / ("case-" + std::to_string(b.cases + 1) + ".pddl")));
    // Every exported problem is planned by `quorvel plan` as any problem.
    sh("plan " + domain + " cases/case-1.pddl");
    sh("casebase build " + domain + " --problems" + problems + " --plans" + plans + " --grounding " +
       problem + " --limit 1 --no-competence -o rebuilt.ccb");
    const std::string err = readWholeFile(tmp / "err.txt");
    for (int i = 1; i <= b.cases; ++i)
      EXPECT_NE(err.find("KEEP cases/case-" + std::to_string(i) + ".pddl as case " + std::to_string(i)),
                std::string::npos)
          << err;
    const std::string original = sh("casebase " + domain + " " + problem + " " + ccb);
    const std::string rebuilt = sh("casebase " + domain + " " + problem + " rebuilt.ccb");
    EXPECT_NE(original.find("CASES " + std::to_string(b.cases) + "\n"), std::string::npos) << original;
    EXPECT_EQ(rebuilt, original) << b.caseBase;
  }
  fs::remove_all(tmp);
}

// The example case bases are what the build makes of the example problems (the README
// shows the commands): every case kept, competence and footprint set for limit 1.
// The built cases carry the facts their plans consume from the start, so the ADG
// values measured are those the file's cases give after reading.
TEST(ExampleCaseBases, AreRebuiltByTheBuildCommand) {
  const struct {
    const char* folder;
    const char* problems;
    const char* grounding;
    const char* caseBase;
  } examples[] = {
      {"blocksworld",
       "blocks-03.pddl blocks-04.pddl blocks-05.pddl blocks-06.pddl blocks-07.pddl blocks-08.pddl",
       "blocks-12.pddl", "blocks.ccb"},
      {"logistics", "logistics-01.pddl logistics-02.pddl logistics-03.pddl", "logistics-03.pddl",
       "logistics.ccb"},
  };
  const fs::path out = fs::temp_directory_path() / "quorvel_cli_example_rebuilt.ccb";
  for (const auto& e : examples) {
    const fs::path folder = fs::path(QUORVEL_SOURCE_DIR) / "examples" / e.folder;
    fs::remove(out);
    const std::string cmd = "cd '" + folder.string() +
                            "' && '" QUORVEL_CLI "' casebase build domain.pddl --problems " + e.problems +
                            " --grounding " + e.grounding + " --limit 1 --no-competence -o '" + out.string() +
                            "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(readWholeFile(out), readWholeFile(folder / e.caseBase)) << e.caseBase;
  }
  fs::remove(out);
}

}  // namespace
