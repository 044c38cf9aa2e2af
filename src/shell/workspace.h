#pragma once
// The workspace: everything the program holds between commands.
//
// Ownership. The workspace owns one part for each thing a user loads or sets, and
// each part keeps its own invariants:
//  - `domain`: the loaded domain's schemas, exactly as loaded. Its types never hold
//    objects, so loading problem after problem cannot leave stale objects behind.
//  - `problem`: the loaded problem (its file name, initial state and goal as read,
//    its objects by type) and the two memos the user may edit before a run.
//  - `grounding`: the domain's tables with the problem's objects propagated through
//    the type hierarchy, the ground tables built from them, the deferred-work flags
//    and the preprocessing report. A Planner borrows the tables for one command.
//  - `relation` and `caseBase`: what the relation and case-base rows show.
//  - `settings`: the planning panels' options; `results`: what the last run left
//    behind; `savePanel`: the shared save panel.
// Whether something is loaded is an enum of its part; the status panel's colours
// and captions are derived from those enums by statusPanel() (shell/status_panel.h),
// so no command writes a colour.
//
// Lifetimes. The ports are references the front door (window, command line, test)
// keeps alive for as long as the workspace. Commands run one at a time: a command
// that runs on a worker thread has the workspace to itself until it returns (the
// windows disable every other command meanwhile), and a command that is cancelled
// returns before it changes any part.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "pddl/model.h"
#include "ports/ports.h"
#include "seeding/relation.h"
#include "seeding/seeding.h"
#include "shell/planning_settings.h"
#include "shell/save_panel.h"

namespace quorvel {

inline constexpr const char* kNoDomainLoaded = "No Domain Loaded";
inline constexpr const char* kNoProblemLoaded = "No Problem Loaded";
inline constexpr const char* kNoProblemLoadedLower = "No Problem loaded";
inline constexpr const char* kNoRelationLoaded = "No Relation Loaded";
inline constexpr const char* kNoCaseBase = "No Case Base";
inline constexpr const char* kTestProblem = "Test problem";

enum class DomainState { None, Loaded };

// The problem row has five faces: nothing loaded yet; emptied by a domain load
// ("No Problem loaded"); loaded; cleared with "None" in the problem dialog; and
// dropped because its grounding passed a capacity (the problem name stays shown).
enum class ProblemState { None, AwaitingAfterDomain, Loaded, Cleared, Dropped };

// Cleared: "Clear Relation" emptied the relation (the caption takes the form's
// initial grey, #909090, instead of the loaders' grey).
enum class RelationState { None, Loaded, Cleared };

// A case base read from a file (or saved under a name), or made in the workspace and
// not yet saved.
enum class CaseBaseState { None, Loaded, Unsaved };

struct DomainSlot {
  DomainState state = DomainState::None;
  std::string name;   // the domain's name as loaded (empty until a domain is loaded)
  DomainModel model;  // schemas and types, without objects

  bool loaded() const { return state == DomainState::Loaded; }
};

struct ProblemSlot {
  ProblemState state = ProblemState::None;
  ProblemData data;  // file name, initial state and goal as loaded
  // The problem's objects by type number - 1, as the problem declares them.
  std::vector<std::vector<std::string>> objectsByType;
  // The memos D0 and MF: the current initial state and goal, one atom a line.
  std::vector<std::string> initialMemo;
  std::vector<std::string> goalMemo;
  // A run without a problem shown names its problem "Test problem".
  bool testProblem = false;
  // "Create New Random States" replaced D0 and MF: the row reads "No Problem Loaded"
  // while the light stays lime. The loaded problem (data) stays as it was read.
  bool randomStates = false;

  bool loaded() const { return state == ProblemState::Loaded; }
};

struct GroundingSlot {
  // The domain's tables with the problem's objects (propagated once propagation ran).
  DomainModel tables;
  GroundModel ground;
  bool propagationPending = false;
  bool preprocessDone = true;
  std::vector<std::string> report;  // memo12, the preprocessing report
};

// The relation row. The relation itself is Workspace::predicateRelation, which
// loading a domain leaves as it is (only the row is reset).
struct RelationSlot {
  RelationState state = RelationState::None;
  std::string caption;  // the file name when loaded
  bool loaded() const { return state == RelationState::Loaded; }
};

// The seeding setup panel (Panel20) and the flags of a seeding command.
struct SeedingSlot {
  SeedingSetup setup;
  bool seedingMode = false;   // on while seeding runs: progress goes to the seeding window
  bool relevantOnly = false;  // generated goals only from relevant predicates
  bool history = false;       // "Seeding History" for the running command
  // A seeded case base was put in place and the seeding window not yet closed.
  bool seeded = false;
};

// The case base and its panels. `base` is null exactly when no case base is held;
// CaseCount is its case count (0 without one).
struct CaseBaseSlot {
  CaseBaseState state = CaseBaseState::None;
  std::string caption;  // the file name, or the name of an unsaved case base
  int CaseCount = 0;
  std::unique_ptr<CaseBase> base;

  // The competence panel (Panel24).
  std::string similarityLimit = "1";         // Edit19 "Similarity Limit"
  std::string maxCases = "100";              // Edit18 "Max No. Cases"
  bool footprintEnabled = true;              // Button37 "Apply Footprint"
  std::vector<std::string> conditionReport;  // Memo3

  // Threads that compute ADG values (loading, recalculation): 0 for one a core.
  int competenceThreads = 0;

  // The lines of a case-base file browsed in the investigation window ("old").
  std::vector<std::string> browsedLines;

  bool loaded() const { return state != CaseBaseState::None; }
};

struct PlanningSettingsSlot {
  PlanningSetup setup;          // the Planning Setup panel
  PlanningExecution execution;  // the Planning Execution panel
  int HashKey = 101;            // read from the setup at every run
};

struct ResultsSlot {
  PlanningResults planning;  // what the last Run or Estimate left behind
  BatchResult batch;         // the current batch test's figures
  // Set by the batch tests and left on: the panel's Run keeps its results quiet (into
  // `batch`, no message box, no question) until the planning panel is opened again.
  bool batchMode = false;
};

class Workspace {
 public:
  explicit Workspace(Ports ports) : ports(ports) {}
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  Ports ports;

  DomainSlot domain;
  ProblemSlot problem;
  GroundingSlot grounding;
  RelationSlot relation;
  PredicateRelation predicateRelation;
  CaseBaseSlot caseBase;
  PlanningSettingsSlot settings;
  ResultsSlot results;
  SavePanel savePanel;
  SeedingSlot seeding;

  std::string CurrentFilePath;  // the last file chosen in a dialog

  // Called with true when the preprocessing sign is to be shown (and painted at
  // once), with false when it is to be hidden. The windows set it.
  std::function<void(bool)> preprocessingSign;

  // The problem a run plans (the fact lists the run copies the memos into).
  std::vector<std::string> currentInitial;
  std::vector<std::string> currentGoal;
};

}  // namespace quorvel
