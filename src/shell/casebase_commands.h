#pragma once
// The commands of the case-base row, the load dialog, the competence panel and the
// case investigation window.
//
// Each long command computes into a new case base (a copy of the workspace's, or
// one read from a file) and puts it in place only when it completed, so that a
// cancelled or refused command leaves the workspace's case base as it was. The
// windows run the compute step on their command runner and the apply step when it
// returns; the command line and the tests call the combined commands.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "casebase/case_base_file.h"
#include "ports/messages.h"
#include "shell/workspace.h"

namespace quorvel {

// The most cases a case base may hold: 5000, or as many as memory allows when the
// Planning Setup lifts the table size limits.
int caseCapacity(const Workspace& ws);

// The preview of the load dialog for a chosen file. A file naming another domain
// leaves the question pending until called again with the answer.
CaseBasePreview previewCaseBase(Workspace& ws, const std::filesystem::path& file,
                                std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending);
CaseBasePreview previewCaseBase(Workspace& ws, const std::filesystem::path& file);

// "Load" of the dialog, computed: reads the file against the ground tables without
// changing the workspace (and without writing any file).
// progress: the port to report to and poll instead of the workspace's.
// casesOnly: only the cases and the footprint section, for a planning run that may
// not use them (casebase/case_base_file.h).
CaseBaseLoadResult computeCaseBaseLoad(const Workspace& ws, const std::filesystem::path& file,
                                       Progress* progress = nullptr, bool casesOnly = false);
// Puts a loaded case base in place: the case-base row shows the file name, the
// planning panel its count; an extensible file that had no ADG values is written back
// with the values just computed. False (and nothing changed) when it did not load.
bool applyCaseBaseLoad(Workspace& ws, const std::filesystem::path& file, CaseBaseLoadResult&& result);
// Both.
bool loadCaseBase(Workspace& ws, const std::filesystem::path& file);

// The save panel opened for a case base ("Save" of the case-base row).
void prepareCaseBaseSave(Workspace& ws, const std::string& folder);
enum class CaseBaseSaveOutcome { Saved, NoName, Declined, NotWritten };
// "OK" of the save panel in case-base mode. The caption changes before the
// overwrite question, as the panel does; an existing file is replaced only on Yes.
CaseBaseSaveOutcome saveCaseBase(Workspace& ws, std::optional<Answer> overwrite,
                                 std::optional<PendingQuestion>& pending);
CaseBaseSaveOutcome saveCaseBase(Workspace& ws);

// The competence panel. Each returns false when it was cancelled or refused (with a
// message); then the case base is unchanged.
// "Redef. Competence": the condition report into the panel's report memo.
void showCompetencePanel(Workspace& ws);
// "Recalc. Competence" with the panel's similarity limit and the stored ADG values.
bool recalcCompetence(Workspace& ws);
// The same with ADG values computed first (the command line's --recalc with no
// stored values) or taken from the case base.
bool recalcCompetence(Workspace& ws, int limit, bool adgPresent);
// "Apply Footprint".
bool applyFootprint(Workspace& ws);
// "Apply Min-Injury" with the panel's target number of cases (or `target`), without
// compaction.
bool applyMinInjury(Workspace& ws);
bool applyMinInjury(Workspace& ws, int target, bool compact);
// "Create New CB".
void createNewCaseBase(Workspace& ws);

// The investigation window's memos for case n of the workspace case base, or of
// line n of a browsed file ("old"). Nothing (std::nullopt) when n is outside.
struct CaseView {
  // The initial facts, the facts the plan deletes before adding them, the plan, the
  // final facts.
  std::vector<std::string> wi, wid, plan, wf;
};
std::optional<CaseView> workspaceCase(const Workspace& ws, int n);
std::optional<CaseView> fileCase(const std::vector<std::string>& lines, int n);
// "OK" of the file panel: the lines of the file (at most 3000), or nothing when it
// cannot be read (its message is shown).
bool browseCaseBaseFile(Workspace& ws, const std::filesystem::path& file);
// "See Actions Details": one text a step, "action i: name".
std::vector<std::string> actionDetails(const Workspace& ws, int n);

}  // namespace quorvel
