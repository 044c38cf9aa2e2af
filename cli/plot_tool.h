#pragma once
// The command line's pictures (--plot FILE.svg|.png) are drawn by quorvel-plot, a
// small program of the workbench's build that links Qt: the command line itself links
// no Qt, so that it starts fast and builds without Qt. quorvel-plot is looked for
// beside this program, then on PATH.
#include <string>
#include <vector>

#include "experiments/comparison.h"
#include "shell/workspace.h"

namespace quorvel::cli {

// Runs quorvel-plot with `args`, `input` on its stdin. False, with the reason in
// `error`, when it could not be run or did not write the picture (its own messages
// go to stderr).
bool runPlotTool(const std::vector<std::string>& args, const std::string& input, std::string& error);

// The competence picture of the workspace's case base (competence bars and ADG heat
// map). False (with a line on stderr) when there is none to draw or it was not written.
bool plotCaseBase(const Workspace& ws, const std::string& file);

// The h profile of the last run's plan, before and after SQUIRE.
bool plotPlanProfile(const Workspace& ws, const std::string& file);

// The time and steps of a comparison table as grouped bars.
bool plotComparison(const ComparisonOutcome& outcome, const std::string& file);

// The progress of the last run's search: best h against nodes expanded, with the
// breadth-first escapes.
bool plotSearchProgress(const Workspace& ws, const std::string& file);

}  // namespace quorvel::cli
