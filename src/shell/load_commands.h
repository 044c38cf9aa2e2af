#pragma once
// The commands of the domain and problem dialogs: choosing a file reads it into a
// staged result that the dialog shows; "Load" commits it into the workspace, with
// every transition of the status panel and of the flags that a load implies.
// A staged result that was refused is never committed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pddl/domain_reader.h"
#include "pddl/problem_reader.h"
#include "shell/workspace.h"

namespace quorvel {

// Sets CurrentFilePath, reads and parses the file. An unreadable file gives a
// message and a staged domain that cannot be loaded.
StagedDomain chooseDomainFile(Workspace& ws, const std::filesystem::path& file);

// "Load" of the domain dialog. nameEdit and constantLines are the dialog's
// domain name and constants as they stand (the user may have edited them).
void commitDomain(Workspace& ws, const StagedDomain& staged, const std::string& nameEdit,
                  const std::vector<std::string>& constantLines);

// Reads and parses a problem file against the loaded domain; also refuses a
// problem whose objects would overfill one of the domain's types. A problem of
// another domain stops with the question "... Do you want to continue ?" pending
// until it is called again with the answer.
StagedProblem chooseProblemFile(Workspace& ws, const std::filesystem::path& file,
                                std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending);
// The same, asking the question through the workspace's Messages port.
StagedProblem chooseProblemFile(Workspace& ws, const std::filesystem::path& file);

// "Load" of the problem dialog with the init and goal memos as they stand.
void commitProblem(Workspace& ws, const StagedProblem& staged, const std::vector<std::string>& initLines,
                   const std::vector<std::string>& goalLines);

// "None" of the problem dialog.
void clearProblem(Workspace& ws);

// The text of a file, or nothing when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& file);

}  // namespace quorvel
