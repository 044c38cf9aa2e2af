#pragma once
// Saving the last plan as a solution file through the save panel.
//
// prepareSolutionSave opens the panel in solution mode with a proposed name (the
// problem's name up to its first "." followed by ".sol"); saveSolution is its "OK":
// ".sol" is appended to a name without a ".", an existing file is replaced only when
// the user answers Yes, and the file is written through a temporary file in the same
// folder, so that a failed write leaves the old file as it was.
#include <filesystem>
#include <optional>
#include <string>

#include "ports/messages.h"
#include "shell/workspace.h"

namespace quorvel {

// The proposed file name for a problem name: probBLOCKS-4-0.pddl -> probBLOCKS-4-0.sol.
std::string proposedSolutionName(const std::string& problemName);

// Opens the save panel in solution mode.
void prepareSolutionSave(Workspace& ws);

enum class SaveOutcome {
  Saved,        // "The solution was saved"; the panel is hidden
  NoName,       // "There is no file name"; the panel stays open
  Declined,     // the overwrite question was answered No or Cancel
  WriteFailed,  // the file could not be written; the old file is untouched
};

// The path a name typed in the panel stands for (".sol" appended when the name has no ".").
std::filesystem::path solutionPath(const std::string& folder, const std::string& name);

// "OK" (Button42) in solution mode: saves the last plan of the workspace. When the
// file exists and `overwrite` is not given, nothing is written and the question
// "The file ... already exists. Overwrite it ?" is left in `pending`.
SaveOutcome saveSolution(Workspace& ws, std::optional<Answer> overwrite,
                         std::optional<PendingQuestion>& pending);
// The same, asking the question through the workspace's Messages port.
SaveOutcome saveSolution(Workspace& ws);

// Writes the workspace's last plan as a solution file, replacing any file there.
bool writeSolution(const Workspace& ws, const std::filesystem::path& path, std::string& error);

}  // namespace quorvel
