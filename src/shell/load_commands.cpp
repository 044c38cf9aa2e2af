/*
 * Reads domain and problem files into staged results, then commits them into the workspace; the
 * dialogs call these two steps in that order. Choosing only reads, parses and shows refusals.
 * Committing first repeats every check that could refuse, so a refused commit leaves the workspace
 * as it was. A domain commit drops the relation and case base, and a problem commit drops the case
 * base and marks the grounding for a new preprocess.
 */
#include "shell/load_commands.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "ports/text.h"
#include "shell/status_panel.h"

namespace quorvel {

namespace {

std::string cannotReadText(const std::filesystem::path& file) {
  return "The file " + file.string() + " cannot be read";
}

// The groups a commit stores: typed groups always, group 0 only in an untyped
// domain (in a typed domain objects without a type belong to no type).
std::size_t firstStoredGroup(const Workspace& ws) { return ws.domain.model.typed ? 1 : 0; }

// The first type whose objects would pass the capacity, or an empty text.
std::string overfullType(const Workspace& ws, const StagedProblem& p) {
  // With the limits lifted no type can overfill.
  if (ws.settings.setup.noCapacityLimits) return {};
  const DomainModel& domain = ws.domain.model;
  std::vector<std::size_t> counts(domain.types.size(), 0);
  // Counts are summed per type over the stored groups, so two groups naming one type are checked
  // together. A name matching no type (number 0) is skipped here, for commitProblem reports it.
  // Type numbers start at 1, hence t - 1.
  for (std::size_t g = firstStoredGroup(ws); g < p.groups.size(); ++g) {
    int t = domain.typeNumberExact(p.groups[g].typeName);
    if (t == 0) continue;
    counts[static_cast<std::size_t>(t) - 1] += p.groups[g].objects.size();
    if (counts[static_cast<std::size_t>(t) - 1] > static_cast<std::size_t>(cap::kObjectsPerType))
      return domain.types[static_cast<std::size_t>(t) - 1].name;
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
  // A missing path or a folder gives nothing, while an empty file gives an empty text; binary mode
  // keeps the bytes unchanged.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

StagedDomain chooseDomainFile(Workspace& ws, const std::filesystem::path& file) {
  // The path is recorded even when the file turns out unreadable.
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
  // The parser enforces the capacity limits unless the Planning Setup lifted them.
  return parseDomainText(*text, ws.ports.messages, !ws.settings.setup.noCapacityLimits);
}

void commitDomain(Workspace& ws, const StagedDomain& staged, const std::string& nameEdit,
                  const std::vector<std::string>& constantLines) {
  if (!staged.loadEnabled) return;
  // The constants memo may have been edited; check it before anything changes.
  if (!ws.settings.setup.noCapacityLimits &&
      constantLines.size() > static_cast<std::size_t>(cap::kConstants)) {
    ws.ports.messages.show("The constants capacity ran out with " + std::to_string(cap::kConstants));
    return;
  }
  // A copy, so the staged result stays as read. Its constants become the memo lines cut to
  // kConstantWidth, and its types' objects are emptied because objects come from a problem.
  DomainModel model = staged.model;
  model.name = nameEdit;
  model.constants.clear();
  for (const auto& c : constantLines) model.constants.push_back(cutTo(c, cap::kConstantWidth));
  for (auto& t : model.types) t.objects.clear();

  ws.domain.state = DomainState::Loaded;
  ws.domain.name = nameEdit;
  ws.domain.model = std::move(model);
  // The grounding tables become the domain with no objects until a problem is committed.
  ws.relation = RelationSlot{};
  // The problem stays as it was (memos, tables), only its row says none is loaded.
  ws.problem.state = ProblemState::AwaitingAfterDomain;
  ws.problem.testProblem = false;
  ws.caseBase = CaseBaseSlot{};
  ws.grounding.tables = ws.domain.model;
}

StagedProblem chooseProblemFile(Workspace& ws, const std::filesystem::path& file) {
  // Delegates to the four-argument overload through askPending with the Messages port.
  return askPending(ws.ports.messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return chooseProblemFile(ws, file, a, q);
  });
}

StagedProblem chooseProblemFile(Workspace& ws, const std::filesystem::path& file,
                                std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending) {
  auto text = readTextFile(file);
  if (!text) {
    // The placeholder has one empty OBJECTS group and a refusal that is also shown.
    StagedProblem p;
    p.fileName = file.filename().string();
    p.problemName = "NO PROBLEM";
    p.groups.assign(1, ObjGroup{"OBJECTS", {}});
    p.refusal = cannotReadText(file);
    ws.ports.messages.show(p.refusal);
    return p;
  }
  StagedProblem p =
      parseProblemText(*text, file.filename().string(), statusPanel(ws).domainRow.caption, ws.ports.messages,
                       otherDomain, pending, !ws.settings.setup.noCapacityLimits);
  // Only an accepted problem is checked; overfilling turns it into a refusal.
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
  // The object check is repeated at commit. The memo line counts are checked only here, since the
  // memos as they stand may differ from the file.
  std::string full = overfullType(ws, staged);
  if (!full.empty())
    refusal = objectsCapacityText(full);
  else if (!ws.settings.setup.noCapacityLimits &&
           initLines.size() > static_cast<std::size_t>(cap::kProblemLines))
    refusal = linesCapacityText("initial state");
  else if (!ws.settings.setup.noCapacityLimits &&
           goalLines.size() > static_cast<std::size_t>(cap::kProblemLines))
    refusal = linesCapacityText("goal");
  if (!refusal.empty()) {
    ws.ports.messages.show(refusal);
    return;
  }

  const DomainModel& domain = ws.domain.model;
  // Built aside and moved in at the end; both the stored lines and the memos start from the passed
  // lines.
  ProblemSlot problem;
  problem.state = ProblemState::Loaded;
  problem.data.fileName = staged.fileName;
  problem.data.initLines = initLines;
  problem.data.goalLines = goalLines;
  problem.initialMemo = initLines;
  problem.goalMemo = goalLines;
  problem.objectsByType.resize(domain.types.size());
  for (std::size_t g = firstStoredGroup(ws); g < staged.groups.size(); ++g) {
    const ObjGroup& group = staged.groups[g];
    int t = domain.typeNumberExact(group.typeName);
    // A type name matching no domain type is reported and its objects are dropped, without
    // refusing the load.
    if (t == 0) {
      ws.ports.messages.show(std::string(kNoTypePrefix) + group.typeName);
      continue;
    }
    auto& objects = problem.objectsByType[static_cast<std::size_t>(t) - 1];
    objects.insert(objects.end(), group.objects.begin(), group.objects.end());
  }

  // The tables the grounding reads: the domain's types with this problem's objects.
  DomainModel tables = domain;
  // Example: types A and B with objects [a1] and [b1, b2] give tables where A holds a1 and B holds
  // b1 and b2.
  for (std::size_t t = 0; t < tables.types.size(); ++t) tables.types[t].objects = problem.objectsByType[t];

  ws.problem = std::move(problem);
  ws.caseBase = CaseBaseSlot{};
  ws.grounding.tables = std::move(tables);
  ws.grounding.preprocessDone = false;
  ws.grounding.propagationPending = true;
}

void clearProblem(Workspace& ws) {
  // Only the memos, state and flags change; the stored lines, the objects and the grounding tables
  // stay.
  ws.problem.initialMemo.clear();
  ws.problem.goalMemo.clear();
  ws.problem.state = ProblemState::Cleared;
  ws.problem.testProblem = false;
  ws.caseBase = CaseBaseSlot{};
}

}  // namespace quorvel
