#pragma once
// "casebase export": the workspace case base as PDDL files for other planners and
// tools, case-<i>.pddl (the case's problem over the loaded problem's objects) and
// case-<i>.plan (its plan) for every case, into one folder.
#include <filesystem>
#include <string>

#include "shell/workspace.h"

namespace quorvel {

struct CaseExportOutcome {
  bool ok = false;
  int cases = 0;      // cases written
  std::string error;  // why it stopped (also shown)
};

// Creates the folder when it is missing. Every file is written whole or not at all;
// the export stops at the first file that cannot be written.
CaseExportOutcome exportCases(Workspace& ws, const std::filesystem::path& folder);

}  // namespace quorvel
