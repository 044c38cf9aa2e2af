#pragma once
// What the case-base benchmarks share: a problem loaded and preprocessed into a
// workspace as the workbench does, and case bases generated from random walks in it.
//
// A generated case: a walk of up to 19 random steps from the problem's initial state
// gives the case's problem state, a further walk of 3 to 12 steps is the case's plan,
// and up to three facts it leaves behind are the goal. The walks are seeded by the
// case count, so that a size always gives the same case base.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "ports/clock.h"
#include "ports/progress.h"
#include "ports/random.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"

namespace quorvel::bench {

class SilentMessages final : public Messages {
 public:
  void show(const std::string&) override {}
  Answer ask(const std::string&, Question) override { return Answer::Yes; }
  void beep(int) override {}
};

struct Problem {
  SilentMessages messages;
  NullTrace trace;
  NullProgress progress;
  SystemClock clock;
  MersenneRandom random{7};
  Ports ports{messages, trace, progress, clock, random};
  Workspace ws{ports};
  State start;
  Goal goal;
  bool ok = false;
  const GroundModel& ground() const { return ws.grounding.ground; }
  const DomainModel& tables() const { return ws.grounding.tables; }
};

// A benchmark problem of ../shared/benchmarks, or the example problem when the
// benchmarks are not beside the repository.
inline std::unique_ptr<Problem> load(const char* domain, const char* problem, const char* exampleFolder,
                                     const char* exampleProblem) {
  auto p = std::make_unique<Problem>();
  const std::filesystem::path source(QUORVEL_SOURCE_DIR);
  auto problemPath = source / ".." / "shared" / "benchmarks" / domain / problem;
  if (!std::filesystem::exists(problemPath))
    problemPath = source / "examples" / exampleFolder / exampleProblem;
  StagedDomain d = chooseDomainFile(p->ws, problemPath.parent_path() / "domain.pddl");
  if (!d.loadEnabled) return p;
  commitDomain(p->ws, d, d.nameEdit, d.constantLines);
  StagedProblem sp = chooseProblemFile(p->ws, problemPath);
  if (!sp.accepted) return p;
  commitProblem(p->ws, sp, sp.initLines, sp.goalLines);
  runObjectPropagation(p->ws);
  if (!runPreprocessing(p->ws)) return p;
  const GroundView view{p->tables(), p->ground()};
  p->start = stateFromTexts(view, p->ws.problem.data.initLines, p->messages);
  p->goal = goalFromTexts(view, p->ws.problem.data.goalLines, p->messages);
  p->ok = true;
  return p;
}

// One random step: an applicable action chosen uniformly; false when none applies.
inline bool randomStep(const GroundModel& g, State& s, Random& random, Messages& messages,
                       std::vector<int>* plan) {
  std::vector<int> applicableActions;
  for (int a = 1; a <= g.actionCount(); ++a)
    if (applicable(g, a, s.trueFacts)) applicableActions.push_back(a);
  if (applicableActions.empty()) return false;
  const int a =
      applicableActions[static_cast<std::size_t>(random.below(static_cast<int>(applicableActions.size())))];
  apply(g, a, s, messages);
  if (plan) plan->push_back(a);
  return true;
}

inline CaseBase generated(Problem& p, int cases) {
  const GroundModel& g = p.ground();
  p.random.reseed(static_cast<std::uint64_t>(cases));
  CaseBase cb;
  cb.setNoCaseSetLength(cases);
  for (int k = 0; k < cases; ++k) {
    State s = p.start;
    for (int i = p.random.below(20); i > 0; --i) randomStep(g, s, p.random, p.messages, nullptr);
    const State problemState = s;
    std::vector<int> walk;
    for (int i = 3 + p.random.below(10); i > 0; --i) randomStep(g, s, p.random, p.messages, &walk);
    Case c = MakeCaseFromPlan(g, TPlanList::of(walk));
    ComputeDeletedFacts(g, c);
    std::vector<int> goal;
    for (int f : c.Wf.codes)
      if (goal.size() < 3 && p.random.below(2) == 0) goal.push_back(f);
    if (goal.empty() && !c.Wf.codes.empty()) goal.push_back(c.Wf.codes.front());
    const int n = cb.append(std::move(c));
    cb.ResetCaseCompetence(n, problemState, goalFromCodes(g, goal));
  }
  cb.CompetenceLimit = 1;
  return cb;
}

}  // namespace quorvel::bench
