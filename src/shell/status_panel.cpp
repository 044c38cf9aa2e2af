/*
 * Derives every caption and colour of the status panel from the workspace's load-state enums, so
 * no caller paints a row itself. Each row is a caption with a caption colour and a light colour.
 * Empty rows are grey with a green light, and loaded rows are blue with a lime light. statusPanel
 * builds a fresh view on every call from the domain, relation, problem and case-base slots, so the
 * view changes only when those states change.
 */
#include "shell/status_panel.h"

namespace quorvel {

namespace {

StatusRow emptyRow(const char* caption) { return StatusRow{caption, colour::kGrey, colour::kGreen}; }
StatusRow loadedRow(const std::string& caption) { return StatusRow{caption, colour::kBlue, colour::kLime}; }

StatusRow problemRow(const ProblemSlot& p) {
  switch (p.state) {
    // Only this state uses the lower-case "No Problem loaded" caption.
    case ProblemState::AwaitingAfterDomain:
      return emptyRow(kNoProblemLoadedLower);
    case ProblemState::Loaded:
      // Random states replace the problem's memos; only the caption says so.
      if (p.randomStates) return StatusRow{kNoProblemLoaded, colour::kBlue, colour::kLime};
      return loadedRow(p.data.fileName);
    case ProblemState::Cleared:
    case ProblemState::Dropped:
      // Cleared and dropped problems share the dim grey, #909090, instead of the empty row's grey.
      return StatusRow{kNoProblemLoaded, colour::kDimGrey, colour::kGreen};
    case ProblemState::None:
      break;
  }
  return emptyRow(kNoProblemLoaded);
}

Label problemName(const ProblemSlot& p) {
  // A problem dropped by a capacity keeps its name shown.
  if (p.state == ProblemState::Loaded || p.state == ProblemState::Dropped)
    return Label{p.testProblem ? kTestProblem : p.data.fileName, colour::kGreen};
  return Label{p.testProblem ? kTestProblem : kNoProblemLoaded, colour::kRed};
}

StatusRow caseBaseRow(const CaseBaseSlot& c) {
  switch (c.state) {
    case CaseBaseState::Loaded:
      return loadedRow(c.caption);
    case CaseBaseState::Unsaved:
      return StatusRow{c.caption, colour::kRed, colour::kLime};
    case CaseBaseState::None:
      break;
  }
  return emptyRow(kNoCaseBase);
}

}  // namespace

const StatusPanelView statusPanel(const Workspace& ws) {
  StatusPanelView v;
  v.domainRow = ws.domain.loaded() ? loadedRow(ws.domain.name) : emptyRow(kNoDomainLoaded);
  v.relationRow = ws.relation.loaded() ? loadedRow(ws.relation.caption) : emptyRow(kNoRelationLoaded);
  // A cleared relation is not loaded, so the row starts as the empty row; only its caption colour
  // is dimmed, and the light stays green.
  if (ws.relation.state == RelationState::Cleared) v.relationRow.captionColour = colour::kDimGrey;
  v.problemRow = problemRow(ws.problem);
  v.caseBaseRow = caseBaseRow(ws.caseBase);
  v.ProbName = problemName(ws.problem);
  return v;
}

}  // namespace quorvel
