#include "shell/load_commands.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "ports/text.h"

namespace quorvel {

namespace {

std::string cannotReadText(const std::filesystem::path& file) {
  return "The file " + file.string() + " cannot be read";
}

// The groups a commit stores: typed groups always, group 0 only in an untyped
// domain (in a typed domain objects without a type belong to no type).
std::size_t firstStoredGroup(const Workspace& ws) { return ws.domain.typed ? 1 : 0; }

// The first type whose objects would pass the capacity, or an empty text.
std::string overfullType(const Workspace& ws, const StagedProblem& p) {
  if (ws.planningSetup.noCapacityLimits) return {};
  std::vector<std::size_t> counts(ws.domain.types.size(), 0);
  for (std::size_t g = firstStoredGroup(ws); g < p.groups.size(); ++g) {
    int t = ws.domain.typeNumberExact(p.groups[g].typeName);
    if (t == 0) continue;
    counts[static_cast<std::size_t>(t) - 1] += p.groups[g].objects.size();
    if (counts[static_cast<std::size_t>(t) - 1] > static_cast<std::size_t>(cap::kObjectsPerType))
      return ws.domain.types[static_cast<std::size_t>(t) - 1].name;
  }
  return {};
}

std::string objectsCapacityText(const std::string& type) {
  return "The objects capacity ran out with " + std::to_string(cap::kObjectsPerType) + " in type " + type;
}

std::string linesCapacityText(const char* what) {
  return std::string("The ") + what + " capacity ran out with " + std::to_string(cap::kProblemLines);
}

}  // namespace

std::optional<std::string> readTextFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

StagedDomain chooseDomainFile(Workspace& ws, const std::filesystem::path& file) {
  ws.CurrentFilePath = file.string();
  auto text = readTextFile(file);
  if (!text) {
    StagedDomain d;
    d.nameEdit = "NO DOMAIN";
    d.model.name = d.nameEdit;
    d.refusal = cannotReadText(file);
    ws.ports.messages.show(d.refusal);
    return d;
  }
  return parseDomainText(*text, ws.ports.messages, !ws.planningSetup.noCapacityLimits);
}

void commitDomain(Workspace& ws, const StagedDomain& staged, const std::string& nameEdit,
                  const std::vector<std::string>& constantLines) {
  if (!staged.loadEnabled) return;
  // The constants memo may have been edited; check it before anything changes.
  if (!ws.planningSetup.noCapacityLimits &&
      constantLines.size() > static_cast<std::size_t>(cap::kConstants)) {
    ws.ports.messages.show("The constants capacity ran out with " + std::to_string(cap::kConstants));
    return;
  }
  ws.DomainName = nameEdit;
  ws.domainRow = StatusRow{nameEdit, colour::kBlue, colour::kLime};
  ws.relationRow = StatusRow{kNoRelationLoaded, colour::kGrey, colour::kGreen};
  ws.problemRow = StatusRow{kNoProblemLoadedLower, colour::kGrey, colour::kGreen};
  ws.ProbName = Label{kNoProblemLoaded, colour::kRed};
  ws.caseBaseRow = StatusRow{kNoCaseBase, colour::kGrey, colour::kGreen};
  ws.CaseCount = 0;

  ws.domain = staged.model;
  ws.domain.name = nameEdit;
  ws.domain.constants.clear();
  for (const auto& c : constantLines) ws.domain.constants.push_back(cutTo(c, cap::kConstantWidth));
}

StagedProblem chooseProblemFile(Workspace& ws, const std::filesystem::path& file) {
  auto text = readTextFile(file);
  if (!text) {
    StagedProblem p;
    p.fileName = file.filename().string();
    p.problemName = "NO PROBLEM";
    p.groups.assign(1, ObjGroup{"OBJECTS", {}});
    p.refusal = cannotReadText(file);
    ws.ports.messages.show(p.refusal);
    return p;
  }
  StagedProblem p = parseProblemText(*text, file.filename().string(), ws.domainRow.caption, ws.ports.messages,
                                     !ws.planningSetup.noCapacityLimits);
  if (p.accepted) {
    std::string full = overfullType(ws, p);
    if (!full.empty()) {
      p.accepted = false;
      p.refusal = objectsCapacityText(full);
      ws.ports.messages.show(p.refusal);
    }
  }
  return p;
}

void commitProblem(Workspace& ws, const StagedProblem& staged, const std::vector<std::string>& initLines,
                   const std::vector<std::string>& goalLines) {
  if (!staged.accepted) return;
  // Everything that could refuse the load is checked before the workspace changes.
  std::string refusal;
  std::string full = overfullType(ws, staged);
  if (!full.empty())
    refusal = objectsCapacityText(full);
  else if (!ws.planningSetup.noCapacityLimits &&
           initLines.size() > static_cast<std::size_t>(cap::kProblemLines))
    refusal = linesCapacityText("initial state");
  else if (!ws.planningSetup.noCapacityLimits &&
           goalLines.size() > static_cast<std::size_t>(cap::kProblemLines))
    refusal = linesCapacityText("goal");
  if (!refusal.empty()) {
    ws.ports.messages.show(refusal);
    return;
  }

  ws.PreprocessDone = false;
  ws.ProbName = Label{staged.fileName, colour::kGreen};
  ws.problemRow = StatusRow{staged.fileName, colour::kBlue, colour::kLime};
  ws.caseBaseRow = StatusRow{kNoCaseBase, colour::kGrey, colour::kGreen};
  ws.CaseCount = 0;

  ws.D0 = initLines;
  ws.MF = goalLines;
  ws.problem.fileName = staged.fileName;
  ws.problem.initLines = initLines;
  ws.problem.goalLines = goalLines;

  for (auto& t : ws.domain.types) t.objects.clear();
  for (std::size_t g = firstStoredGroup(ws); g < staged.groups.size(); ++g) {
    const ObjGroup& group = staged.groups[g];
    int t = ws.domain.typeNumberExact(group.typeName);
    if (t == 0) {
      ws.ports.messages.show(std::string(kNoTypePrefix) + group.typeName);
      continue;
    }
    auto& objects = ws.domain.types[static_cast<std::size_t>(t) - 1].objects;
    objects.insert(objects.end(), group.objects.begin(), group.objects.end());
  }
  ws.PropagationPending = true;
}

void clearProblem(Workspace& ws) {
  ws.D0.clear();
  ws.MF.clear();
  ws.problemRow = StatusRow{kNoProblemLoaded, colour::kDimGrey, colour::kGreen};
  ws.ProbName = Label{kNoProblemLoaded, colour::kRed};
  ws.caseBaseRow = StatusRow{kNoCaseBase, colour::kGrey, colour::kGreen};
  ws.CaseCount = 0;
}

}  // namespace quorvel
