#pragma once
// The status panel as the windows paint it: one rule from the workspace's load
// states to captions and colours, so that no command writes a colour.
#include <string>

#include "shell/workspace.h"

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
  bool operator==(const Label&) const = default;
};

struct StatusPanelView {
  StatusRow domainRow;    // StatDoLabel / LuzDomain
  StatusRow relationRow;  // StatRelatLabel / LuzRelat
  StatusRow problemRow;   // StatProblemLabel / LuzProblem
  StatusRow caseBaseRow;  // StatCBLabel / LuzCB
  Label ProbName;         // the problem's name over the problem memos
};

// Const, so that assigning to a row of the result does not compile.
const StatusPanelView statusPanel(const Workspace& ws);

}  // namespace quorvel
