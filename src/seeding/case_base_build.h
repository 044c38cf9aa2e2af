#pragma once
// The case-base build: problems the user already has (and, for some, plans from any
// planner) become a case base by the steps seeding takes for a problem it has drawn
// and solved. Each problem is planned generatively (or its plan is checked), the case
// is made from the plan and, unless competence is left out, the competence insertion
// test with the limit keeps or drops it. Unlike a seeded case, a built case gets its
// deleted facts (Wid) at once, so that it is measured as the written file holds it.
// At the end the competence model is completed for the limit and, unless left out,
// the footprint set is computed, so that the case base can be written as an
// extensible file.
//
// Every case base is grounded against one problem's tables; a problem whose facts do
// not all resolve in them cannot become a case of it and is skipped. So are problems
// that could not be read, whose planning failed, whose plan was refused or empty.
//
// The build reads no file: the caller reads the problems and plans and hands over
// their lines, or the reason they could not be read.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "casebase/competence.h"
#include "pddl/plan_file.h"
#include "planner/planner.h"
#include "ports/ports.h"

namespace quorvel {

struct BuildProblem {
  std::string file;  // as the user named it; the report lines show it
  std::vector<std::string> initLines, goalLines;
  std::string refusal;  // set when the problem could not be read: the reason it is skipped
  // The plan given for the problem, if any, with the file it came from.
  std::optional<std::vector<PlanFileStep>> plan;
  std::string planFile;
  std::string planRefusal;  // set when the plan file could not be read
};

enum class BuildVerdict { Keep, Drop, Skip };

// One report line a problem.
struct BuildLine {
  BuildVerdict verdict = BuildVerdict::Skip;
  std::string file;
  int caseNumber = 0;  // Keep and Drop: the number the case had when it was measured
  int steps = 0;
  std::string reason;  // Skip: the first fact that does not resolve, or why it was left out
  // "KEEP <file> as case <n> (<steps> steps)", "DROP ..." or "SKIP <file>: <reason>".
  std::string text() const;
};

struct CaseBaseBuildInput {
  const DomainModel& tables;  // the domain with the grounding problem's objects
  const GroundModel& ground;  // the grounding every case is made against
  std::vector<BuildProblem> problems;
  PlannerFlags flags;  // the Planning Setup the problems are planned with
  int limit = 0;       // the competence limit (at least 1; the insertion test needs 2 or more)
  bool competence = true;
  bool footprint = true;
  CompetenceOptions options;
  // The most cases the case base may hold; problems beyond it are skipped.
  int maxCases = kMaxCases;
};

enum class BuildStatus { Done, Cancelled };

struct CaseBaseBuildResult {
  BuildStatus status = BuildStatus::Done;
  CaseBase base;  // extensible (limit set, problems and ADG values) when Done
  std::vector<BuildLine> lines;
  int kept = 0, dropped = 0, skipped = 0;
};

using BuildLineObserver = std::function<void(const BuildLine&)>;

// Why the input cannot build anything (empty when it can): no problem, a limit below 1,
// or the insertion test with a limit of 1 (no case would pass it).
std::string caseBaseBuildRefusal(int problems, int limit, bool competence);

// The build. Each report line goes to the observer as soon as it is known.
// ports.progress gets a gauge over the problems and is polled for cancellation (also
// inside the planner and the competence model); a cancelled build returns Cancelled
// and its partial case base is not to be used.
CaseBaseBuildResult buildCaseBase(const CaseBaseBuildInput& input, Ports& ports,
                                  const BuildLineObserver& observer = {});

// The first fact of the lines that does not resolve in the grounding (empty when all do).
std::string firstUnresolvedFact(const DomainModel& tables, const GroundModel& ground,
                                const std::vector<std::string>& lines);

}  // namespace quorvel
