/*
 * Reads problem files and optional plan files into BuildProblem records and hands them to
 * buildCaseBase, using the default Planning Setup with three of the workspace's setup choices
 * copied in. computeCaseBaseBuild first runs two refusal checks, then reads every file, and builds
 * into a new case base without touching the workspace. applyCaseBaseBuild installs that result
 * afterwards, and only when it completed with at least one case. ReasonMessages turns the problem
 * reader's message boxes into the reason kept on the problem.
 */
#include "shell/casebase_build.h"

#include <memory>

#include "pddl/problem_reader.h"
#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "shell/status_panel.h"

namespace quorvel {

namespace {

// The reader's messages become the SKIP line's reason instead of boxes of their own;
// its question (a problem of another domain) is asked as usual.
class ReasonMessages final : public Messages {
 public:
  explicit ReasonMessages(Messages& asker) : asker_(asker) {}
  void show(const std::string& text) override {
    // Only the first text shown is kept, so the reason is the reader's first complaint; later
    // messages are dropped.
    if (first.empty()) first = text;
  }
  Answer ask(const std::string& text, Question kind) override { return asker_.ask(text, kind); }
  // Beeps are swallowed along with the boxes.
  void beep(int) override {}
  std::string first;

 private:
  Messages& asker_;
};

BuildProblem readProblem(Workspace& ws, const std::filesystem::path& file) {
  BuildProblem p;
  p.file = file.string();
  // An unreadable file gets a refusal and no lines; the build still receives it as a problem.
  const std::optional<std::string> text = readTextFile(file);
  if (!text) {
    p.refusal = "the file cannot be read";
    return p;
  }
  ReasonMessages messages(ws.ports.messages);
  const std::string caption = statusPanel(ws).domainRow.caption;
  const bool limits = !ws.settings.setup.noCapacityLimits;
  const StagedProblem staged =
      askPending(messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
        return parseProblemText(*text, file.filename().string(), caption, messages, a, q, limits);
      });
  // The reason is chosen in this order: the parser's own refusal, then the first message it
  // showed, and only when both are empty the other domain the problem names.
  if (!staged.accepted) {
    p.refusal = !staged.refusal.empty()   ? staged.refusal
                : !messages.first.empty() ? messages.first
                                          : "the problem names another domain (" + staged.domainName + ")";
    return p;
  }
  p.initLines = staged.initLines;
  p.goalLines = staged.goalLines;
  return p;
}

// Plan failures go to planRefusal and leave the problem's refusal and lines untouched.
void readPlan(BuildProblem& p, const std::filesystem::path& file) {
  p.planFile = file.string();
  const std::optional<std::string> text = readTextFile(file);
  if (!text) {
    p.planRefusal = "the plan " + p.planFile + " cannot be read";
    return;
  }
  PlanFileResult plan = readPlanText(*text);
  if (!plan.ok()) {
    p.planRefusal = "the plan " + p.planFile + " is refused: " + plan.error;
    return;
  }
  p.plan = std::move(plan.steps);
}

}  // namespace

std::string caseBaseBuildRefusal(const Workspace& ws, const CaseBaseBuildRequest& request) {
  // The checks run in order and the first failing one is returned: loaded domain and problem, then
  // preprocessing with at least one ground fact, then the reachable grounding, then no more plans
  // than problems.
  if (!ws.domain.loaded() || !ws.problem.loaded())
    return "Building a case base needs a loaded domain and problem (its grounding names the cases)";
  if (!ws.grounding.preprocessDone || ws.grounding.ground.factCount() == 0)
    return "Building a case base needs the problem preprocessed (its facts grounded)";
  if (std::string r = reachableGroundingRefusal(ws, "building a case base"); !r.empty()) return r;
  if (request.plans.size() > request.problems.size())
    return "There are " + std::to_string(request.plans.size()) + " plans for " +
           std::to_string(request.problems.size()) +
           " problems: a plan goes with the problem at its position";
  return {};
}

CaseBaseBuildOutcome computeCaseBaseBuild(Workspace& ws, const CaseBaseBuildRequest& request,
                                          const BuildLineObserver& observer) {
  CaseBaseBuildOutcome out;
  // Shows the text, marks the outcome refused and hands back the outcome as it stands.
  auto refuse = [&](const std::string& text) {
    ws.ports.messages.show(text);
    out.refused = true;
    return std::move(out);
  };
  std::string refusal = caseBaseBuildRefusal(ws, request);
  // The count, limit and competence check runs only when the workspace check passed, so at most
  // one refusal is shown.
  if (refusal.empty())
    refusal =
        caseBaseBuildRefusal(static_cast<int>(request.problems.size()), request.limit, request.competence);
  if (!refusal.empty()) return refuse(refusal);

  // The default Planning Setup, with the workspace's grounding, table and complete-search choices.
  PlanningSetup setup;
  setup.noCapacityLimits = ws.settings.setup.noCapacityLimits;
  setup.standardGrounding = ws.settings.setup.standardGrounding;
  setup.completeSearch = ws.settings.setup.completeSearch;
  const std::optional<PlannerFlags> flags = readPlanningSetup(setup);
  if (!flags) return refuse("The default Planning Setup is not accepted");

  CaseBaseBuildInput input{ws.grounding.tables,
                           ws.grounding.ground,
                           {},
                           *flags,
                           request.limit,
                           request.competence,
                           request.footprint,
                           CompetenceOptions{false, ws.caseBase.competenceThreads},
                           caseCapacity(ws)};
  // Problems are read in request order. Plan k is read only when it exists and its path is not
  // empty: with 3 problems and plans {"", "b.plan"}, only problem 2 gets a plan.
  for (std::size_t k = 0; k < request.problems.size(); ++k) {
    BuildProblem p = readProblem(ws, request.problems[k]);
    if (k < request.plans.size() && !request.plans[k].empty()) readPlan(p, request.plans[k]);
    input.problems.push_back(std::move(p));
  }
  out.result = buildCaseBase(input, ws.ports, observer);
  return out;
}

bool applyCaseBaseBuild(Workspace& ws, CaseBaseBuildOutcome&& outcome) {
  // A refused, cancelled or empty build leaves the workspace's case base as it was.
  if (!outcome.ok() || outcome.result.base.empty()) return false;
  CaseBaseSlot& slot = ws.caseBase;
  slot.base = std::make_unique<CaseBase>(std::move(outcome.result.base));
  slot.CaseCount = slot.base->count();
  slot.state = CaseBaseState::Unsaved;
  slot.caption = kBuiltNoName;
  slot.footprintEnabled = true;
  // The condition report described the replaced case base, so it is cleared.
  slot.conditionReport.clear();
  PlanningExecution& ex = ws.settings.execution;
  // The planning panel is set to the full new count; "Cases to consider" becomes all of it.
  ex.casesTotal = "Total: " + std::to_string(slot.CaseCount);
  ex.casesToConsider = std::to_string(slot.CaseCount);
  ex.offerTypes(slot.CaseCount);
  return true;
}

}  // namespace quorvel
