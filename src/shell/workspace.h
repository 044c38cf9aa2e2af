#pragma once
// The workspace: everything the program holds between commands. One domain, one
// problem, their ground tables, the flags the deferred work reads, the memos the
// algorithms read and write, and the status panel as data. The windows present it
// and call the commands in this folder; the command line and the tests do the same.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "pddl/model.h"
#include "ports/ports.h"
#include "shell/planning_settings.h"
#include "shell/save_panel.h"

namespace quorvel {

// Colours of the status panel, as the windows paint them.
namespace colour {
inline constexpr const char* kLime = "lime";
inline constexpr const char* kGreen = "green";
inline constexpr const char* kBlue = "blue";
inline constexpr const char* kGrey = "grey";
inline constexpr const char* kDimGrey = "#909090";
inline constexpr const char* kRed = "red";
inline constexpr const char* kBlack = "black";
}  // namespace colour

struct StatusRow {
  std::string caption;
  std::string captionColour;
  std::string lightColour;
  bool operator==(const StatusRow&) const = default;
};

struct Label {
  std::string caption;
  std::string colour;
};

inline constexpr const char* kNoDomainLoaded = "No Domain Loaded";
inline constexpr const char* kNoProblemLoaded = "No Problem Loaded";
inline constexpr const char* kNoProblemLoadedLower = "No Problem loaded";
inline constexpr const char* kNoRelationLoaded = "No Relation Loaded";
inline constexpr const char* kNoCaseBase = "No Case Base";

class Workspace {
public:
  explicit Workspace(Ports ports) : ports(ports) {}
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  Ports ports;

  // The loaded domain, the problem as loaded, and the ground tables.
  DomainModel domain;
  ProblemData problem;
  GroundModel ground;

  std::string DomainName;       // empty until a domain is loaded
  std::string CurrentFilePath;  // the last file chosen in a dialog
  bool PreprocessDone = true;
  bool PropagationPending = false;
  int HashKey = 101;
  int CaseCount = 0;

  // Memos of the main window, one entry a line.
  std::vector<std::string> D0;      // initial state
  std::vector<std::string> MF;      // goal
  std::vector<std::string> memo12;  // preprocessing report

  // Status panel rows and the problem name label.
  StatusRow domainRow{kNoDomainLoaded, colour::kGrey, colour::kGreen};
  StatusRow relationRow{kNoRelationLoaded, colour::kGrey, colour::kGreen};
  StatusRow problemRow{kNoProblemLoaded, colour::kGrey, colour::kGreen};
  StatusRow caseBaseRow{kNoCaseBase, colour::kGrey, colour::kGreen};
  Label ProbName{kNoProblemLoaded, colour::kRed};

  // Called with true when the preprocessing sign is to be shown (and painted at
  // once), with false when it is to be hidden. The windows set it.
  std::function<void(bool)> preprocessingSign;

  // Numbered fact text lists 1..40 (index 0 unused).
  std::array<std::vector<std::string>, 41> factLists;

  // The planning panels, what the last run left behind, and the save panel.
  PlanningSetup planningSetup;
  PlanningExecution planningExecution;
  PlanningResults planningResults;
  BatchResult batchResult;
  bool batchMode = false;
  SavePanel savePanel;

  bool domainLoaded() const { return domainRow.lightColour == colour::kLime; }
  bool problemLoaded() const { return problemRow.lightColour == colour::kLime; }
  bool relationLoaded() const { return relationRow.lightColour == colour::kLime; }
  bool caseBaseLoaded() const { return caseBaseRow.lightColour == colour::kLime; }
};

}  // namespace quorvel
