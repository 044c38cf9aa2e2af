#pragma once
// "Build from problems": a case base from problem files (and plans of any planner for
// some of them), grounded against the workspace's loaded problem, as the command line's
// "casebase build" and the workbench's dialog run it.
//
// It computes, then applies: computeCaseBaseBuild reads the files and builds a new case
// base without changing the workspace's; applyCaseBaseBuild puts it in place as the
// workspace case base, unsaved, so that a cancelled build leaves everything as it was.
#include <filesystem>
#include <string>
#include <vector>

#include "seeding/case_base_build.h"
#include "shell/workspace.h"

namespace quorvel {

// The caption of the case-base row for a built case base not yet saved.
inline constexpr const char* kBuiltNoName = "Built (No Name)";

struct CaseBaseBuildRequest {
  std::vector<std::filesystem::path> problems;
  // Paired with the problems by position; fewer plans than problems (or an empty
  // path) leave the others to the generative planner.
  std::vector<std::filesystem::path> plans;
  int limit = 0;
  bool competence = true;
  bool footprint = true;
};

struct CaseBaseBuildOutcome {
  bool refused = false;  // nothing was built (its message was shown)
  CaseBaseBuildResult result;
  bool ok() const { return !refused && result.status == BuildStatus::Done; }
};

// What the build needs of the workspace and the request; empty when it has it.
std::string caseBaseBuildRefusal(const Workspace& ws, const CaseBaseBuildRequest& request);

// Reads every problem against the loaded domain (a problem of another domain asks the
// usual question through the Messages port) and every plan file, then builds with the
// default Planning Setup (keeping the workspace's grounding choices). Report lines go
// to the observer as they come.
CaseBaseBuildOutcome computeCaseBaseBuild(Workspace& ws, const CaseBaseBuildRequest& request,
                                          const BuildLineObserver& observer = {});

// Puts a completed build with at least one case in place: the case-base row reads
// "Built (No Name)" in red (unsaved, the save panel proposes the domain's name), the
// planning panel shows its count. False (nothing changed) otherwise.
bool applyCaseBaseBuild(Workspace& ws, CaseBaseBuildOutcome&& outcome);

}  // namespace quorvel
