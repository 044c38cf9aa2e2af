// End-to-end tests of `quorvel plan` and `quorvel estimate`: the built program is run
// on small problem files and its output, messages and exit code are read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/cli_runner.h"
#include "support/pddl_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Result = quorvel::testing::CliResult;
using quorvel::testing::readWholeFile;

constexpr const char* kDomain = quorvel::testing::kBlocksGluedDomain;
constexpr const char* kTwo = quorvel::testing::kTwoBlocksProblem;
constexpr const char* kGlued = quorvel::testing::kGluedProblem;

// The same problem, naming another domain.
constexpr const char* kOtherDomain = R"((define (problem OTHER) (:domain HANOI)
  (:objects a b)
  (:init (ontable a) (ontable b) (clear a) (clear b) (handempty))
  (:goal (and (on a b))))
)";

class PlanCommandTest : public quorvel::testing::CliTest {
 protected:
  PlanCommandTest() : CliTest("quorvel_cli_plan_") {}
  void SetUp() override {
    CliTest::SetUp();
    write("domain.pddl", kDomain);
    write("two.pddl", kTwo);
    write("glued.pddl", kGlued);
    write("other.pddl", kOtherDomain);
  }
};

// The third line carries the measured time; the rest is fixed.
void expectSolution(const std::string& text, const std::string& header, const std::string& problem,
                    const std::string& rest) {
  std::istringstream in(text);
  std::string l1, l2, l3;
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, l3);
  EXPECT_EQ(l1, ";; " + header);
  EXPECT_EQ(l2, ";; " + problem);
  EXPECT_EQ(l3.rfind(";; TOTAL TIME (msec): ", 0), 0u) << l3;
  std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(tail, rest);
}

TEST_F(PlanCommandTest, PrintsTheSolutionFile) {
  Result r = run("plan domain.pddl two.pddl");
  EXPECT_EQ(r.code, 0) << r.err;
  expectSolution(r.out, "Planning Type: Generative", "two.pddl", ";; STEPS: 2\n(pick-up a) \n(stack a b) \n");
}

TEST_F(PlanCommandTest, NoPlanExitsTwelveWithTheNoSolutionFile) {
  Result r = run("plan domain.pddl glued.pddl");
  EXPECT_EQ(r.code, 12) << r.err;
  expectSolution(r.out, "Planning Type: Generative", "glued.pddl", ";; STEPS: -1\n;; No Solution\n");
}

TEST_F(PlanCommandTest, WritesTheSolutionWithOutput) {
  std::ofstream(dir / "old.sol") << "old\n";
  Result r = run("plan domain.pddl two.pddl -o old.sol --squire");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  expectSolution(readWholeFile(dir / "old.sol"), "Planning Type: Generative - Apply SQUIRE", "two.pddl",
                 ";; STEPS: 2\n(pick-up a) \n(stack a b) \n");
}

TEST_F(PlanCommandTest, ReportStatisticsAndTimingsGoToStderr) {
  Result r = run("plan domain.pddl two.pddl --report --stats --timings --no-goal-ordering");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("STATISTICS\n\n                   Find CASES     Completing    Generative\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(
      r.err.find("\n#STEPS :2\n\nSOLUTION:\n;pick-up(a);stack(a,b);\n\n OK ! \n\n\nGenerative planning\n"),
      std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("PROBLEM: two.pddl\nTIME: "), std::string::npos);
  EXPECT_NE(r.err.find("timings: facts="), std::string::npos);
  EXPECT_NE(r.err.find(" steps=2 "), std::string::npos);
  EXPECT_NE(r.err.find(" result=solved"), std::string::npos);
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
}

TEST_F(PlanCommandTest, RefusedInputAndWrongUsage) {
  struct Case {
    const char* args;
    int code;
    const char* stderrHas;
  };
  const Case cases[] = {
      {"plan domain.pddl missing.pddl", 31, "missing.pddl"},
      {"plan missing.pddl two.pddl", 31, "missing.pddl"},
      {"plan domain.pddl two.pddl --hash-key 103", 31, "Hash Key"},
      {"plan domain.pddl two.pddl --hash-key x", 31, "Hash Key"},
      {"plan domain.pddl two.pddl --monitor loud", 2, "monitor"},
      {"plan domain.pddl two.pddl --repeat 0", 2, "repeat"},
      {"plan domain.pddl", 2, "PROBLEM"},
      {"plan domain.pddl two.pddl -o no-such-folder/x.sol", 31, "could not be saved"},
      {"plan domain.pddl two.pddl --search gbfs", 2,
       "--search: gbfs not in {hill-climbing,lazy-gbfs-helpful,"},
      {"plan domain.pddl two.pddl --large --search hill-climbing", 2,
       "--large plans with --search enforced-hill-climbing: it cannot go with --search hill-climbing"},
      {"plan domain.pddl two.pddl --large --search climbing-lazy-gbfs", 2,
       "--large plans with --search enforced-hill-climbing: it cannot go with --search climbing-lazy-gbfs"},
      {"plan domain.pddl two.pddl --search enforced-hill-climbing-fast", 2,
       "--search: enforced-hill-climbing-fast not in"},
      {"plan domain.pddl two.pddl --search lazy-gbfs-helpful --type cbp --casebase x.ccb", 2,
       "--search is for generative planning"},
      {"plan domain.pddl two.pddl --reachable-grounding --type quorvel --casebase x.ccb", 2,
       "--reachable-grounding is for generative planning"},
  };
  for (const auto& c : cases) {
    Result r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << c.args << "\n" << r.err;
  }
}

TEST_F(PlanCommandTest, RepeatedAndMonitoredRunsPlanTheSame) {
  for (const char* args :
       {"--repeat 3", "--repeat auto", "--monitor minimal", "--monitor all --hash-key 7",
        "--minh-bfs --heuristic-final --try-all-groups --no-cut-plan", "--search lazy-gbfs-helpful",
        "--search climbing-lazy-gbfs", "--large", "--search enforced-hill-climbing",
        "--large --search enforced-hill-climbing", "--reachable-grounding"}) {
    Result r = run(std::string("plan domain.pddl two.pddl ") + args);
    EXPECT_EQ(r.code, 0) << args << "\n" << r.err;
    expectSolution(r.out, "Planning Type: Generative", "two.pddl",
                   ";; STEPS: 2\n(pick-up a) \n(stack a b) \n");
  }
}

TEST_F(PlanCommandTest, LargeClearsTheBlockUnderATowerBeforeBuildingIt) {
  // d rests on x; the goal builds g on f on d, and x on w on v. The goal agenda puts
  // the two tower bottoms (f on d, w on v) first; built as they stand, f goes onto d
  // before x has left from under d, and must come off again. Moving d first, no block
  // moves twice: each of f, g, w, x is picked up and stacked once, and d is taken off x
  // and put somewhere: 10 steps, the fewest possible, with f stacked onto d once.
  write("trap.pddl", R"((define (problem TRAP) (:domain BLOCKS)
  (:objects d x f g w v)
  (:init (on d x) (ontable x) (ontable f) (ontable g) (ontable w) (ontable v)
         (clear d) (clear f) (clear g) (clear w) (clear v) (handempty))
  (:goal (and (on f d) (on g f) (on w v) (on x w))))
)");
  Result r = run("plan domain.pddl trap.pddl --large");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(";; STEPS: 10\n"), std::string::npos) << r.out;
  const auto first = r.out.find("(stack f d)");
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("(stack f d)", first + 1), std::string::npos) << r.out;
  EXPECT_LT(r.out.find("(unstack d x)"), first) << r.out;
}

TEST_F(PlanCommandTest, LargeTriesTheLoadBeforeTheDriveThatWouldLeaveThePackage) {
  // The truck and the package are at p1, the package is wanted at p2. The relaxed plan
  // is load, drive, unload (3); both load and drive are helpful, and drive comes first
  // among the applicable actions. Driving first leaves the package behind (valued 3
  // again: back, load, unload), so the load is tried first: the start, then one state a
  // step (load 2, drive 1, unload 0) is valued, 4 states in all (5 with the drive first).
  write("deliver.pddl", R"((define (domain DELIVER)
  (:requirements :strips :typing)
  (:types package truck - locatable location)
  (:predicates (at ?o - locatable ?l - location) (in ?p - package ?t - truck))
  (:action drive
     :parameters (?t - truck ?from - location ?to - location)
     :precondition (at ?t ?from)
     :effect (and (at ?t ?to) (not (at ?t ?from))))
  (:action load
     :parameters (?p - package ?t - truck ?l - location)
     :precondition (and (at ?p ?l) (at ?t ?l))
     :effect (and (in ?p ?t) (not (at ?p ?l))))
  (:action unload
     :parameters (?p - package ?t - truck ?l - location)
     :precondition (and (in ?p ?t) (at ?t ?l))
     :effect (and (at ?p ?l) (not (in ?p ?t)))))
)");
  write("parcel.pddl", R"((define (problem PARCEL) (:domain DELIVER)
  (:objects pkg - package truck - truck p1 p2 - location)
  (:init (at pkg p1) (at truck p1))
  (:goal (at pkg p2)))
)");
  Result r = run("plan deliver.pddl parcel.pddl --large --stats");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find(";; STEPS: 3\n(load pkg truck p1) \n(drive truck p1 p2) \n(unload pkg truck p2) \n"),
            std::string::npos)
      << r.out;
  const std::string all = r.out + r.err;
  const auto line = all.find("Num States");
  ASSERT_NE(line, std::string::npos) << all;
  const std::string row = all.substr(line, all.find('\n', line) - line);
  EXPECT_EQ(row.substr(row.find_last_of(' ') + 1), "4") << row;
}

TEST_F(PlanCommandTest, TheDomainQuestionIsAnsweredYesUnlessStrict) {
  Result r = run("plan domain.pddl other.pddl");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Do you want to continue ? Yes"), std::string::npos) << r.err;
  expectSolution(r.out, "Planning Type: Generative", "other.pddl",
                 ";; STEPS: 2\n(pick-up a) \n(stack a b) \n");
  r = run("plan domain.pddl other.pddl --strict");
  EXPECT_EQ(r.code, 31) << r.err;
  EXPECT_NE(r.err.find("Do you want to continue ? No"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(PlanCommandTest, EstimatePrintsTheLabel) {
  Result r = run("estimate domain.pddl two.pddl");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "2\n");
  r = run("estimate domain.pddl glued.pddl");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Not determined\n");
  r = run("estimate domain.pddl missing.pddl");
  EXPECT_EQ(r.code, 31);
}

}  // namespace
