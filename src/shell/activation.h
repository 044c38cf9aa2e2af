#pragma once
// The activation refresh: what the main window does every time it becomes the
// active window. It runs the work that loading deferred (object propagation and
// preprocessing) and decides what the window shows: the domain lists, the caption,
// the memory report and which commands are available. The window only applies
// the returned view, so the rule lives here and is tested without a window.
#include <functional>
#include <string>
#include <vector>

#include "shell/memory_report.h"
#include "shell/status_panel.h"
#include "shell/workspace.h"

namespace quorvel {

inline constexpr const char* kAvailableColour = "yellow";
inline constexpr const char* kUnavailableColour = "red";

// One of the three command pictures and its label.
struct CommandPicture {
  bool available = false;                        // arrow cursor; else the no-entry cursor
  std::string labelColour = kUnavailableColour;  // yellow when available, red otherwise
  bool operator==(const CommandPicture&) const = default;
};

struct ActivationView {
  // Filled when a domain is loaded (DomainName not empty); otherwise the window
  // keeps its caption and lists.
  bool domainListsRefreshed = false;
  std::string caption;                 // "Seeding Program : " + CurrentFilePath
  std::vector<std::string> actList;    // action schema names
  std::vector<std::string> groupList;  // "[none]" or "untyped", then "G1: NAME", ...
  std::vector<std::string> predList;   // "name/arity"

  bool propagated = false;    // object propagation ran in this refresh
  bool preprocessed = false;  // the preprocessing driver ran in this refresh
  bool abandoned = false;     // ... and was abandoned by a capacity error
  // Preprocessing is pending and was left to the caller (ActivationOptions).
  bool preprocessingPending = false;

  std::vector<std::string> memoryReport;  // the nine lines of the memory report

  // Which commands are available.
  bool problemLoad = false;   // loading a problem
  bool caseBaseLoad = false;  // loading a case base
  bool caseBaseSave = false;  // saving the case base
  bool relationSave = false;  // saving the predicate relation
  CommandPicture planning;    // the "Planning" picture and its caption
  CommandPicture seeding;     // the "Seeding" picture and its caption
  CommandPicture batchTest;   // the "Batch Test" picture and its caption
  bool caseBaseView = false;  // viewing and investigating cases (CaseCount > 0)
};

// Runs the refresh on the workspace. `memory` answers the memory status query
// (the operating system's by default; tests pass a fixed one). With
// `deferPreprocessing`, pending preprocessing is not run but reported in
// view.preprocessingPending: the window runs it on its command runner and then
// calls finishActivation.
ActivationView activationRefresh(Workspace& ws,
                                 const std::function<MemoryStatus()>& memory = queryMemoryStatus,
                                 bool deferPreprocessing = false);

// The steps after preprocessing (memory report, availability), for a refresh whose
// preprocessing ran apart; `abandoned` tells whether it was abandoned.
void finishActivation(Workspace& ws, ActivationView& view, bool abandoned,
                      const std::function<MemoryStatus()>& memory = queryMemoryStatus);

// The command availability alone (the load and save buttons, the three command
// pictures, the case-base views), from the status lights and CaseCount.
// activationRefresh uses it; so can any window that changes a light.
void decideAvailability(const Workspace& ws, ActivationView& view);

// A click on the available "Planning" picture: batch mode off, and without cases
// only "Generative" planning is offered.
void openPlanningExecution(Workspace& ws);

// The items of the Domain Features lists.
std::vector<std::string> actionListItems(const DomainModel& domain);
std::vector<std::string> groupListItems(const DomainModel& domain);
std::vector<std::string> predicateListItems(const DomainModel& domain);

// The object group panel for an item of GroupList: item 0 ("[none]" or
// "untyped") is no type; item n is type n.
struct ObjectGroupView {
  std::string title;                    // the type's name
  std::vector<std::string> lines;       // its objects, or the names of its subtypes
  std::string colour = colour::kBlack;  // black for objects, silver for subtype names
};
inline constexpr const char* kSilver = "silver";
ObjectGroupView objectGroup(const DomainModel& domain, int typeNumber);

}  // namespace quorvel
