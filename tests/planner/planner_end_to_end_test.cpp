// The planner on problems read from PDDL files and grounded as the program does.
#include <gtest/gtest.h>

#include <filesystem>

#include "planner/planner.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

// QUORVEL_SOURCE_DIR must be defined when the tests are built; every problem is read from its
// examples folder.
const std::filesystem::path kExamples = std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples";

struct Loaded {
  testing::TestPorts tp;
  Workspace ws{tp.ports()};
  // Runs the same stages the program runs: stage and commit the domain, stage and commit the
  // problem, then propagate objects and preprocess. It returns false at the first stage that
  // refuses, and the grounding in ws can be used only when it returns true.
  bool load(const std::filesystem::path& domain, const std::filesystem::path& problem) {
    StagedDomain d = chooseDomainFile(ws, domain);
    if (!d.loadEnabled) return false;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    StagedProblem p = chooseProblemFile(ws, problem);
    if (!p.accepted) return false;
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    return runPreprocessing(ws);
  }
};

// Applies the plan strictly: every action must be applicable at its turn.
bool reachesGoal(const GroundModel& g, const State& start, const TPlanList& plan, const Goal& goal) {
  // A negative count marks a failed search, so such a plan never counts as reaching the goal.
  if (plan.count() < 0) return false;
  testing::RecordingMessages m;
  State s = start;
  for (int a : plan.actions)
    if (!apply(g, a, s, m)) return false;
  // apply reports problems through m, so a plan that reaches the goal but caused any message to be
  // shown still fails.
  return goalHolds(goal, s.trueFacts) && m.shown.empty();
}

TEST(PlannerEndToEnd, BlocksThreeIsPlannedAsWorkedOut) {
  Loaded l;
  ASSERT_TRUE(
      l.load(kExamples / "blocksworld" / "domain.pddl", kExamples / "blocksworld" / "blocks-03.pddl"));
  Planner p(l.ws.grounding.tables, l.ws.grounding.ground, l.ws.ports);
  // h = 3 at the start (stack(b,c), unstack(a,c), unstack(b,a)); the first
  // improvement needs four actions, then pick-up(b) and stack(b,c) follow.
  const TPlanList plan = p.planWithAgendaFromTexts(l.ws.problem.data.initLines, l.ws.problem.data.goalLines);
  std::vector<std::string> texts;
  for (int a : plan.actions) texts.push_back(p.actionText(a));
  EXPECT_EQ(texts, (std::vector<std::string>{"unstack(b,a)", "put-down(b)", "unstack(a,c)", "put-down(a)",
                                             "pick-up(b)", "stack(b,c)"}));
  // The agenda planner and the plain planner must give the same six actions on this problem.
  EXPECT_EQ(p.planFromTexts(l.ws.problem.data.initLines, l.ws.problem.data.goalLines).actions, plan.actions);
}

TEST(PlannerEndToEnd, ExampleProblemsAreSolvedAndPlansCheck) {
  struct Family {
    const char* folder;
    std::vector<const char*> problems;
  };
  const std::vector<Family> families = {
      {"blocksworld",
       {"blocks-03", "blocks-04", "blocks-05", "blocks-06", "blocks-07", "blocks-08", "blocks-09",
        "blocks-10", "blocks-11", "blocks-12"}},
      {"logistics", {"logistics-01", "logistics-02", "logistics-03", "logistics-04"}},
  };
  for (const auto& family : families) {
    for (const char* name : family.problems) {
      SCOPED_TRACE(name);
      Loaded l;
      ASSERT_TRUE(l.load(kExamples / family.folder / "domain.pddl",
                         kExamples / family.folder / (std::string(name) + ".pddl")));
      Planner p(l.ws.grounding.tables, l.ws.grounding.ground, l.ws.ports);
      const GroundView v = p.view();
      const State start = stateFromTexts(v, l.ws.problem.data.initLines, l.tp.messages);
      const Goal goal = goalFromTexts(v, l.ws.problem.data.goalLines, l.tp.messages);
      // Each problem is solved twice, by direct search and through the goal agenda, from the same
      // start state and goal.
      for (bool ordering : {false, true}) {
        SCOPED_TRACE(ordering);
        const TPlanList plan = ordering ? p.planWithAgenda(start, goal) : p.search(start, goal, goal);
        // The direct search solves every example; the agenda may fail, but never
        // with a plan that does not work.
        if (!ordering) {
          EXPECT_GE(plan.count(), 1);
        }
        // planCheck must agree with the count: true for every plan that was found and false for a
        // failed search. reachesGoal then replays found plans on its own.
        EXPECT_EQ(p.planCheck(start, plan, goal), plan.count() >= 0);
        if (plan.count() >= 0) {
          EXPECT_TRUE(reachesGoal(l.ws.grounding.ground, start, plan, goal));
        }
      }
      // Loading, text conversion and both searches must together have shown no message.
      EXPECT_TRUE(l.tp.messages.shown.empty());
    }
  }
}

}  // namespace
}  // namespace quorvel
