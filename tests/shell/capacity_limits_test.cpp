// "No capacity limits": one more than each capacity is refused with the limits and
// accepted without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestPorts;

// Builds the object list " prefix1 prefix2 ... prefixn", each name with its own leading space, so
// results can be joined without separators. For example, names("a", 3) gives " a1 a2 a3", and an n
// below 1 gives an empty string.
std::string names(const std::string& prefix, int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += " " + prefix + std::to_string(i);
  return s;
}

// A typed domain: the types, the predicates and the actions as written.
std::string domainText(const std::string& types, const std::string& predicates, const std::string& actions,
                       const std::string& constants = "") {
  // Every domain is named CAP, which is the name problemText's ":domain" refers to. The
  // ":constants" section is written only when constants are given, so most cases leave it out.
  return "(define (domain CAP) (:requirements :strips :typing) (:types " + types + ")" +
         (constants.empty() ? "" : " (:constants " + constants + ")") + " (:predicates " + predicates + ") " +
         actions + ")";
}

// The goal is wrapped in "(and ...)", so callers pass a space-separated run of literals, even for
// a single goal.
std::string problemText(const std::string& objects, const std::string& init, const std::string& goal) {
  return "(define (problem P) (:domain CAP) (:objects " + objects + ") (:init " + init + ") (:goal (and " +
         goal + ")))";
}

// A one-parameter action whose precondition (h) and effect (g) take no arguments. Every object of
// the given type therefore grounds one action that needs h, and the capacity cases count on this.
std::string unaryAction(const std::string& name, const std::string& type) {
  return "(:action " + name + " :parameters (?x - " + type + ") :precondition (h) :effect (g))";
}

// 167 goals, each reached by three steps of its own (one, two, three): a plan needs
// 501 actions.
std::string threeStepDomain() {
  // Each object x must pass through s1 then s2 to reach done, so each goal costs exactly three
  // ground actions: one(x), two(x) and three(x).
  return domainText("a", "(h) (s1 ?x - a) (s2 ?x - a) (done ?x - a)",
                    "(:action one :parameters (?x - a) :precondition (h) :effect (s1 ?x)) "
                    "(:action two :parameters (?x - a) :precondition (s1 ?x) :effect (s2 ?x)) "
                    "(:action three :parameters (?x - a) :precondition (s2 ?x) :effect (done ?x))");
}

std::string threeStepProblem() {
  std::string goal;
  // 167 goals at three steps each make 501 actions, one more than the 500-action plan capacity
  // checked below.
  for (int i = 1; i <= 167; ++i) goal += " (done a" + std::to_string(i) + ")";
  return problemText(names("a", 167) + " - a", "(h)", goal);
}

// The fixture only supplies a per-test temporary directory. Each case builds its own Workspace and
// TestPorts, so no loaded state or shown message carries from one case to the next.
class CapacityLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory name includes the test's name, so the tests in this file never share or delete
    // each other's files.
    dir = fs::temp_directory_path() /
          ("quorvel_capacity_limits_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Loads and grounds; false when any step refuses.
  bool loadsAndGrounds(Workspace& ws, const std::string& domain, const std::string& problem) {
    // Both files are overwritten on every call, so the same two paths serve every case and both
    // the limited and unlimited runs.
    std::ofstream(dir / "d.pddl") << domain;
    std::ofstream(dir / "p.pddl") << problem;
    StagedDomain d = chooseDomainFile(ws, dir / "d.pddl");
    // A refusal can come at any stage: when choosing a file, when committing it, or when
    // grounding. The function stops at the first one so that a later step never runs on a
    // half-loaded workspace.
    if (!d.loadEnabled) return false;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    if (!ws.domain.loaded()) return false;
    StagedProblem p = chooseProblemFile(ws, dir / "p.pddl");
    if (!p.accepted) return false;
    commitProblem(ws, p, p.initLines, p.goalLines);
    if (!ws.problem.loaded()) return false;
    runObjectPropagation(ws);
    // Grounding happens in runPreprocessing, so its result decides whether the whole load counts
    // as accepted.
    return runPreprocessing(ws);
  }

  fs::path dir;
};

TEST_F(CapacityLimitsTest, OneMoreThanEachCapacity) {
  struct Case {
    const char* name;
    std::function<std::string()> domain, problem;
    // When message is nullptr, the case only checks that some shown message mentions "capacity",
    // not the exact refusal text.
    const char* message;  // the refusal with the limits
  };
  const std::string unaryPredicates = "(h) (g) (pa ?x - a)";
  const Case cases[] = {
      {"3001 facts: h, g, five types of 500 objects and one of 499, one fact each",
       [&] {
         // Ground facts: h and g, plus one fact per object of each type. That is 2 + 5·500 + 499 =
         // 3001, one over the 3000 named in the message.
         return domainText("a b c d e f",
                           "(h) (g) (pa ?x - a) (pb ?x - b) (pc ?x - c) (pd ?x - d) (pe ?x - e) (pf ?x - f)",
                           unaryAction("act", "a"));
       },
       [] {
         return problemText(names("a", 500) + " - a" + names("b", 500) + " - b" + names("c", 500) + " - c" +
                                names("d", 500) + " - d" + names("e", 500) + " - e" + names("f", 499) +
                                " - f",
                            "(h)", "(g)");
       },
       "The predicates capacity ran out with 3000"},
      {"8501 ground actions: 17 schemas over 500 objects and one over 1",
       [&] {
         // 17 schemas over 500 objects of type a give 8500 ground actions, and "one" over the
         // single b object adds the 8501st.
         std::string actions;
         for (int i = 1; i <= 17; ++i)
           actions += "(:action act" + std::to_string(i) +
                      " :parameters (?x - a) :precondition (pa ?x) :effect (pa ?x))";
         actions += unaryAction("one", "b");
         return domainText("a b", unaryPredicates, actions);
       },
       [] { return problemText(names("a", 500) + " - a o1 - b", "(h)", "(g)"); },
       "The actions capacity ran out with 8500"},
      {"501 objects of one type", [&] { return domainText("a", unaryPredicates, unaryAction("act", "a")); },
       [] { return problemText(names("a", 501) + " - a", "(h)", "(g)"); },
       "The objects capacity ran out with 500"},
      {"4251 actions that need h: 13 times 327",
       [] {
         // One ground action per (a, b) pair, each needing h: 13·327 = 4251 entries for h's fact
         // list, against the 4250 in the message.
         return domainText("a b", "(h) (g)",
                           "(:action act :parameters (?x - a ?y - b) :precondition (h) :effect (g))");
       },
       [] { return problemText(names("a", 13) + " - a" + names("b", 327) + " - b", "(h)", "(g)"); },
       "The fact lists capacity ran out with 4250"},
      {"31 predicate schemas",
       [] {
         std::string preds = "(h) (g)";
         // h and g plus q1..q29 make 31 predicate schemas.
         for (int i = 1; i <= 29; ++i) preds += " (q" + std::to_string(i) + ")";
         return domainText("a", preds, unaryAction("act", "a"));
       },
       [] { return problemText("a1 - a", "(h)", "(g)"); }, nullptr},
      {"21 action schemas",
       [&] {
         std::string actions;
         // 21 actions each grounding over a1, giving 21 schemas.
         for (int i = 1; i <= 21; ++i) actions += unaryAction("act" + std::to_string(i), "a");
         return domainText("a", unaryPredicates, actions);
       },
       [] { return problemText("a1 - a", "(h)", "(g)"); }, nullptr},
      {"101 types",
       [&] { return domainText(names("t", 100) + " a", unaryPredicates, unaryAction("act", "a")); },
       [] { return problemText("a1 - a", "(h)", "(g)"); }, nullptr},
      {"501 constants",
       [&] { return domainText("a", unaryPredicates, unaryAction("act", "a"), names("k", 501)); },
       [] { return problemText("a1 - a", "(h)", "(g)"); }, nullptr},
      {"11 parameters",
       [] {
         // Eleven parameters in a single group sharing the type a.
         return domainText("a", "(h) (g)",
                           "(:action act :parameters (?x1 ?x2 ?x3 ?x4 ?x5 ?x6 ?x7 ?x8 ?x9 ?x10 ?x11 - a) "
                           ":precondition (h) :effect (g))");
       },
       [] { return problemText("a1 - a", "(h)", "(g)"); }, nullptr},
      {"31 literals in a precondition",
       [&] {
         std::string pre;
         // The same literal is repeated 31 times, so the count is of literals as written, not of
         // distinct facts.
         for (int i = 1; i <= 31; ++i) pre += " (pa ?x)";
         return domainText("a", unaryPredicates,
                           "(:action act :parameters (?x - a) :precondition (and" + pre + ") :effect (g))");
       },
       [] { return problemText("a1 - a", "(h)", "(g)"); }, nullptr},
      {"101 typed object groups", [&] { return domainText("a", unaryPredicates, unaryAction("act", "a")); },
       [] {
         std::string objects;
         // Each object gets its own "- a" group, so there are 101 typed groups even though they
         // all share one type.
         for (int i = 1; i <= 101; ++i) objects += " a" + std::to_string(i) + " - a";
         return problemText(objects, "(h)", "(g)");
       },
       nullptr},
      {"3002 lines of the initial state",
       [&] { return domainText("a", unaryPredicates, unaryAction("act", "a")); },
       [] {
         std::string init = "(h)";
         // h plus 3001 pa facts make 3002 init lines. The x objects are never declared, so only
         // the line count is at stake here.
         for (int i = 1; i <= 3001; ++i) init += " (pa x" + std::to_string(i) + ")";
         return problemText("a1 - a", init, "(g)");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both texts are built once, so the limited and unlimited runs see byte-for-byte the same
    // input.
    const std::string domain = c.domain(), problem = c.problem();
    {
      TestPorts ports;
      Workspace ws{ports.ports()};
      EXPECT_FALSE(loadsAndGrounds(ws, domain, problem));
      bool sawCapacity = false;
      for (const auto& m : ports.messages.shown)
        if (m.find("capacity") != std::string::npos) sawCapacity = true;
      EXPECT_TRUE(sawCapacity);
      if (c.message) {
        bool sawMessage = false;
        for (const auto& m : ports.messages.shown)
          if (m.rfind(c.message, 0) == 0) sawMessage = true;
        EXPECT_TRUE(sawMessage) << c.message;
      }
    }
    {
      TestPorts ports;
      Workspace ws{ports.ports()};
      // With the limits lifted, the same input must load, and no shown message may mention
      // "capacity" at all.
      ws.settings.setup.noCapacityLimits = true;
      EXPECT_TRUE(loadsAndGrounds(ws, domain, problem));
      for (const auto& m : ports.messages.shown) EXPECT_EQ(m.find("capacity"), std::string::npos) << m;
    }
  }
}

TEST_F(CapacityLimitsTest, APlanOf501Actions) {
  const std::string domain = threeStepDomain(), problem = threeStepProblem();
  for (bool limits : {true, false}) {
    SCOPED_TRACE(limits ? "with limits" : "without limits");
    TestPorts ports;
    Workspace ws{ports.ports()};
    ws.settings.setup.noCapacityLimits = !limits;
    ws.settings.execution.setRepeatAutomatically(false);
    ws.settings.setup.goalOrdering = false;
    ws.results.batchMode = true;
    ASSERT_TRUE(loadsAndGrounds(ws, domain, problem));
    // Messages from loading are cleared so that saw() below checks only what planning shows.
    ports.messages.shown.clear();
    ASSERT_TRUE(runPlanning(ws).completed);
    // With the limits on, the 501-action plan is refused: steps stays empty and the plan check
    // fails. Without the limits, all 501 steps are kept.
    EXPECT_EQ(ws.results.planning.steps, limits ? std::nullopt : std::optional<int>(501));
    EXPECT_EQ(ws.results.planning.planOk, !limits);
    EXPECT_EQ(ports.messages.saw("SYSTEM ERROR ! A plan cannot hold more than 500 actions"), limits);
  }
}

TEST_F(CapacityLimitsTest, ACaseOf501ActionsIsReadOnlyWithoutLimits) {
  // The problem of the test above, and case-base files whose one case plans the first
  // goals: 500 actions, then 501 (the last one a first step of the next goal).
  const std::string domain = threeStepDomain(), problem = threeStepProblem();
  const auto caseBaseFile = [&](int steps) {
    std::string plan;
    for (int i = 0; i < steps; ++i) {
      static const char* const kStep[] = {"one", "two", "three"};
      // Step i is kStep[i % 3] on object a(i/3 + 1). For example, i = 0..2 gives one(a1), two(a1),
      // three(a1), and i = 500 gives 500 % 3 = 2 and 500/3 + 1 = 167, so three(a167).
      plan += std::string(kStep[i % 3]) + "(a" + std::to_string(i / 3 + 1) + ");";
    }
    const fs::path file = dir / ("case" + std::to_string(steps) + ".ccb");
    std::ofstream(file, std::ios::binary) << "##Domain##CAP\r\n%;h;%;" << plan << "%;done(a1);%\r\n";
    return file;
  };
  for (bool limits : {true, false})
    for (int steps : {500, 501}) {
      SCOPED_TRACE(std::string(limits ? "with limits, " : "without limits, ") + std::to_string(steps));
      TestPorts ports;
      Workspace ws{ports.ports()};
      ws.settings.setup.noCapacityLimits = !limits;
      ASSERT_TRUE(loadsAndGrounds(ws, domain, problem));
      ports.messages.shown.clear();
      // Only the 501-action case is refused, and only while the limits are on.
      const bool loads = !limits || steps == 500;
      EXPECT_EQ(loadCaseBase(ws, caseBaseFile(steps)), loads);
      EXPECT_EQ(ports.messages.saw("ERROR ! Line 2 of the case-base file: a plan of more than 500 actions"),
                !loads);
      if (loads) {
        EXPECT_EQ(ws.caseBase.base->at(1).plan.count(), steps);
      }
    }
}

}  // namespace
}  // namespace quorvel
