#pragma once
// "Create New Random States" of the Planning Execution panel and the seeding command
// of the seeding setup panel with its window, as commands over the workspace.
//
// Both compute first and apply at the end: the compute step reads the workspace
// (and draws from its Random port) and returns a result; the apply step puts it in
// place. A cancelled command changes nothing, except that a cancelled seeding that
// kept some cases leaves the question "keep the cases created so far ?" pending:
// answered Yes, those cases become the case base.
#include <optional>
#include <string>
#include <vector>

#include "seeding/random_state.h"
#include "seeding/seeding.h"
#include "shell/workspace.h"

namespace quorvel {

// --- "Create New Random States" ---

struct RandomStatesResult {
  CorrectStatesStatus status = CorrectStatesStatus::Cancelled;
  std::vector<std::string> initial, goal;
  int attempts = 0;
  std::string refusal;  // why nothing was generated (shown)
  bool ok() const { return status == CorrectStatesStatus::Accepted; }
};

// Draws an accepted pair with the workspace's relation over the loaded problem's
// objects, goals from relevant predicates only while the relevant-only flag is set.
// The gauge is `gauge` (labelled "Creating correct states...").
// Refused (with a message) without a grounded problem.
RandomStatesResult computeRandomStates(Workspace& ws, Progress& gauge);
// D0/MF and the current lists become the pair; the problem row reads "No Problem
// Loaded" (its light stays). False (nothing changed) when the result is not accepted.
bool applyRandomStates(Workspace& ws, RandomStatesResult&& result);
// Both, with the workspace's Progress port as gauge.
bool createRandomStates(Workspace& ws);

// --- Seeding ---

// The seeding picture's panel opens only with a domain, a problem and a relation.
bool seedingAvailable(const Workspace& ws);

struct SeedingOutcome {
  SeedingStatus status = SeedingStatus::Done;
  bool refused = false;  // the setup or the workspace could not seed (message shown)
  SeedingResult result;
  // Set when the run was cancelled after keeping cases: "keep them ?".
  std::optional<PendingQuestion> keepQuestion;
  bool showHistory = false;  // "Seeding History" cleared and showed the history
};

// "Seeding", computed: reads the panel (ws.seeding.setup), runs the
// seeding on a new case base and reports to the observer. The workspace's case base is
// not touched; its seeding flags are on for the run and off again at its end.
SeedingOutcome computeSeeding(Workspace& ws, const SeedingObserver& observer);
// Puts the seeded case base in place (the competence limit stays set; "Save as
// Extensible Case-Base" is offered when it is above 0), and the last problem generated
// into D0 and MF. For a cancelled run, only on
// the answer Yes to keepQuestion. False when nothing was put in place.
bool applySeeding(Workspace& ws, SeedingOutcome&& outcome, std::optional<Answer> keep = std::nullopt);
// Both, asking the keep question through the Messages port.
bool runSeeding(Workspace& ws, const SeedingObserver& observer);

// "close" of the seeding window: the case-base row reads
// "Seeded (No Name)" in red with a lime light; the save panel then proposes the
// domain's name.
void closeSeedingWindow(Workspace& ws);

// The report lines for the command line and the history, including the seed used.
std::vector<std::string> seedingSummary(const SeedingOutcome& outcome);

}  // namespace quorvel
