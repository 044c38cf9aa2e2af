/*
 * Builds the proposed solution file name, opens the save panel in solution mode, and on "OK" turns
 * the typed name into a path, asks before replacing an existing file and writes the last plan. The
 * written file holds the run header, the problem caption from the status panel, the last time, the
 * step count and the plan's lines. The three-argument saveSolution does the work and leaves any
 * overwrite question in `pending`. The one-argument overload runs it through askPending, so the
 * Messages port answers that question. CurrentFilePath is updated even when the save stops early.
 */
#include "shell/solution_save.h"

#include <system_error>

#include "planner/solution_text.h"
#include "ports/text.h"
#include "shell/status_panel.h"

namespace quorvel {

std::string proposedSolutionName(const std::string& problemName) {
  // find gives the first dot, and substr(0, npos) keeps the whole name when there is none:
  // "p.a.pddl" -> "p.sol", "BLOCKS" -> "BLOCKS.sol".
  return problemName.substr(0, problemName.find('.')) + ".sol";
}

void prepareSolutionSave(Workspace& ws) {
  SavePanel& panel = ws.savePanel;
  panel.mode = SaveMode::Solution;
  // The caption comes from statusPanel, so a test problem proposes "Test problem.sol" and no
  // problem proposes "No Problem Loaded.sol".
  panel.fileName = proposedSolutionName(statusPanel(ws).ProbName.caption);
  panel.extensibleVisible = false;
  panel.okVisible = true;
  panel.visible = true;
}

std::filesystem::path solutionPath(const std::string& folder, const std::string& name) {
  std::string file = name;
  if (file.find('.') == std::string::npos) file += ".sol";
  return std::filesystem::path(folder) / file;
}

bool writeSolution(const Workspace& ws, const std::filesystem::path& path, std::string& error) {
  const PlanningResults& r = ws.results.planning;
  return writeLinesSafely(path,
                          solutionFileLines(r.runHeader, statusPanel(ws).ProbName.caption, r.lastTime,
                                            r.lastPlan.count(), r.lastPlanTexts),
                          error);
}

SaveOutcome saveSolution(Workspace& ws, std::optional<Answer> overwrite,
                         std::optional<PendingQuestion>& pending) {
  SavePanel& panel = ws.savePanel;
  Messages& messages = ws.ports.messages;
  // The raw typed name is recorded first, so even a blank name leaves CurrentFilePath set; a
  // usable name replaces it with the full path below.
  ws.CurrentFilePath = panel.fileName;
  // A name of blanks only names no file either.
  if (trim(panel.fileName).empty()) {
    messages.show("There is no file name");
    return SaveOutcome::NoName;
  }
  std::filesystem::path path = solutionPath(panel.folder, panel.fileName);
  ws.CurrentFilePath = path.string();
  if (!mayReplace(path, overwrite, pending)) return SaveOutcome::Declined;
  std::string error;
  if (!writeSolution(ws, path, error)) {
    messages.show("The solution could not be saved in " + path.string() + ": " + error);
    return SaveOutcome::WriteFailed;
  }
  messages.show("The solution was saved");
  panel.visible = false;
  return SaveOutcome::Saved;
}

}  // namespace quorvel

namespace quorvel {

SaveOutcome saveSolution(Workspace& ws) {
  return askPending(ws.ports.messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return saveSolution(ws, a, q);
  });
}

}  // namespace quorvel
