/*
 * Runs the workspace's case-base commands: loading, which is computed and then applied; saving
 * through the save panel; recomputing competence; footprint and minimal-injury reduction;
 * compaction; and the case views. Commands that change the case base run through onCopy on a copy,
 * which replaces the workspace's base only when the command completes, so a cancelled run leaves
 * it intact. After each change syncCount keeps CaseCount and the planning panel's totals in step,
 * and the condition report is refilled. Each overload that takes an Answer and a PendingQuestion
 * has a plain twin that runs it through askPending on the Messages port.
 */
#include "shell/casebase_commands.h"

#include <fstream>
#include <limits>
#include <memory>

#include "casebase/competence.h"
#include "casebase/footprint.h"
#include "casebase/min_injury.h"
#include "casebase/retrieval.h"
#include "ports/text.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"

namespace quorvel {

namespace {

// A browsed file is cut at this many lines; the rest is not read.
constexpr std::size_t kMaxBrowsedLines = 3000;

// The count everything else shows follows the case base.
// CaseCount after the case base changed, and the planning panel's "Total: " with it;
// "Cases to consider in Searching" follows when it held the whole old count.
void syncCount(Workspace& ws) {
  const int old = ws.caseBase.CaseCount;
  ws.caseBase.CaseCount = ws.caseBase.base ? ws.caseBase.base->count() : 0;
  PlanningExecution& ex = ws.settings.execution;
  // When the count did not change, the panel texts are left alone, including a "Cases to consider"
  // the user typed.
  if (old == ws.caseBase.CaseCount) return;
  ex.casesTotal = "Total: " + std::to_string(ws.caseBase.CaseCount);
  // "Cases to consider" follows only when it held the old full count as text: with old 40 and new
  // 25, "40" becomes "25", while "10" stays "10".
  if (ex.casesToConsider == std::to_string(old)) ex.casesToConsider = std::to_string(ws.caseBase.CaseCount);
}

void fillConditionReport(Workspace& ws) {
  ws.caseBase.conditionReport =
      ws.caseBase.base ? ConditionReport(*ws.caseBase.base) : std::vector<std::string>{};
}

std::vector<std::string> factNames(const GroundModel& g, const std::vector<int>& codes) {
  std::vector<std::string> names;
  names.reserve(codes.size());
  for (int f : codes)
    if (f >= 1 && f <= g.factCount()) names.push_back(g.factText[static_cast<std::size_t>(f)]);
  return names;
}

std::vector<std::string> splitDropEmpty(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The loop goes on while start is at most the size, and empty pieces are dropped: "a;;b;" gives
  // a and b, and an empty text gives nothing.
  while (start <= text.size()) {
    std::size_t end = text.find(sep, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Runs a command on a copy of the case base and puts the copy in place when it
// completed.
template <class Command>
bool onCopy(Workspace& ws, Command command) {
  if (!ws.caseBase.base) return false;
  auto copy = std::make_unique<CaseBase>(*ws.caseBase.base);
  // On failure the copy is discarded and the workspace's case base and count stay untouched.
  if (!command(*copy)) return false;
  ws.caseBase.base = std::move(copy);
  syncCount(ws);
  return true;
}

}  // namespace

int caseCapacity(const Workspace& ws) {
  return ws.settings.setup.noCapacityLimits ? std::numeric_limits<int>::max() : kMaxCases;
}

CaseBasePreview previewCaseBase(Workspace& ws, const std::filesystem::path& file,
                                std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending) {
  return previewCaseBaseFile(file, ws.domain.name, ws.ports.messages, otherDomain, pending, caseCapacity(ws));
}

CaseBasePreview previewCaseBase(Workspace& ws, const std::filesystem::path& file) {
  return askPending(ws.ports.messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return previewCaseBase(ws, file, a, q);
  });
}

CaseBaseLoadResult computeCaseBaseLoad(const Workspace& ws, const std::filesystem::path& file,
                                       Progress* progress, bool casesOnly) {
  // Every port except progress is the workspace's own, so a caller's Progress can show the load's
  // gauge or cancel it.
  Ports ports{ws.ports.messages, ws.ports.trace, progress ? *progress : ws.ports.progress, ws.ports.clock,
              ws.ports.random};
  const auto text = readTextFile(file);
  if (!text) {
    ports.messages.show("The file " + file.string() + " cannot be read");
    // An unreadable file yields a default result, which applyCaseBaseLoad treats as nothing
    // loaded.
    return {};
  }
  CaseBaseLoadOptions options;
  options.domainCaption = statusPanel(ws).domainRow.caption;
  options.maxCases = caseCapacity(ws);
  options.capacityLimits = !ws.settings.setup.noCapacityLimits;
  options.competence.threads = ws.caseBase.competenceThreads;
  options.casesOnly = casesOnly;
  CaseBaseLoadResult loaded =
      loadCaseBaseText(*text, ws.grounding.tables, ws.grounding.ground, ports, options);
  // A case base larger than any shortlist gets its facts packed for the SNN shortlist
  // now, while it is read, rather than in the first retrieval.
  if (loaded.caseBase && loaded.caseBase->count() > kMaxRetrieved) loaded.caseBase->snnIndex();
  return loaded;
}

bool applyCaseBaseLoad(Workspace& ws, const std::filesystem::path& file, CaseBaseLoadResult&& result) {
  // Applies only a successful result that carries a case base; anything else leaves the slot
  // unchanged.
  if (!result.ok() || !result.caseBase) return false;
  CaseBaseSlot& slot = ws.caseBase;
  slot.base = std::move(result.caseBase);
  slot.state = CaseBaseState::Loaded;
  slot.caption = file.filename().string();
  slot.footprintEnabled = true;
  syncCount(ws);
  PlanningExecution& ex = ws.settings.execution;
  // These are set even though syncCount ran, because syncCount skips the panel when the new count
  // equals the old one.
  ex.casesTotal = "Total: " + std::to_string(slot.CaseCount);
  ex.casesToConsider = std::to_string(slot.CaseCount);
  ex.offerTypes(slot.CaseCount);
  // The file is written back in extensible form, and CurrentFilePath is cleared after that write.
  if (result.mustRewrite) {
    // The values just computed are kept in the file, extensible as it was.
    SaveCaseBase(*slot.base, ws.grounding.ground, file, statusPanel(ws).domainRow.caption, true,
                 ws.ports.messages);
    ws.CurrentFilePath.clear();
  }
  return true;
}

bool loadCaseBase(Workspace& ws, const std::filesystem::path& file) {
  return applyCaseBaseLoad(ws, file, computeCaseBaseLoad(ws, file));
}

void prepareCaseBaseSave(Workspace& ws, const std::string& folder) {
  SavePanel& panel = ws.savePanel;
  panel = SavePanel{};
  panel.visible = true;
  panel.mode = SaveMode::CaseBase;
  panel.folder = folder;
  const std::string caption = statusPanel(ws).caseBaseRow.caption;
  // A case base made in the workspace (seeded or built) has no name of its own yet.
  const bool unnamed = caption.find("Seeded (No Name)") != std::string::npos ||
                       caption.find("Built (No Name)") != std::string::npos;
  panel.fileName = unnamed ? ws.domain.name : caption;
  const bool extensible = ws.caseBase.base && ws.caseBase.base->extensible();
  panel.extensibleVisible = true;
  // The extensible box is always shown, but it is enabled and ticked only when the current base is
  // extensible.
  panel.extensibleEnabled = extensible;
  panel.extensibleChecked = extensible;
}

CaseBaseSaveOutcome saveCaseBase(Workspace& ws, std::optional<Answer> overwrite,
                                 std::optional<PendingQuestion>& pending) {
  SavePanel& panel = ws.savePanel;
  Messages& messages = ws.ports.messages;
  // CurrentFilePath takes the raw name even when the name turns out empty.
  ws.CurrentFilePath = panel.fileName;
  if (trim(panel.fileName).empty()) {
    messages.show("There is no file name");
    return CaseBaseSaveOutcome::NoName;
  }
  std::string name = panel.fileName;
  // ".ccb" is added only when the name has no dot anywhere: "cases" becomes "cases.ccb", while
  // "my.cases" is kept as it is.
  if (name.find('.') == std::string::npos) name += ".ccb";
  // The caption changes (blue) before the question, as the panel does.
  ws.caseBase.caption = name;
  // The state and caption change before the overwrite question, so they stay changed even when the
  // save is declined or fails.
  if (ws.caseBase.state == CaseBaseState::Unsaved) ws.caseBase.state = CaseBaseState::Loaded;
  const std::filesystem::path path = std::filesystem::path(panel.folder) / name;
  ws.CurrentFilePath = path.string();
  if (!mayReplace(path, overwrite, pending)) return CaseBaseSaveOutcome::Declined;
  // Without a case base nothing is written, although the caption and path were already updated.
  if (!ws.caseBase.base) return CaseBaseSaveOutcome::NotWritten;
  const SaveStatus status =
      SaveCaseBase(*ws.caseBase.base, ws.grounding.ground, path, statusPanel(ws).domainRow.caption,
                   panel.extensibleChecked, messages);
  if (status != SaveStatus::Written) return CaseBaseSaveOutcome::NotWritten;
  messages.show("The case base was saved");
  // The panel closes only after a successful write.
  panel.visible = false;
  return CaseBaseSaveOutcome::Saved;
}

CaseBaseSaveOutcome saveCaseBase(Workspace& ws) {
  return askPending(ws.ports.messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return saveCaseBase(ws, a, q);
  });
}

void showCompetencePanel(Workspace& ws) { fillConditionReport(ws); }

bool recalcCompetence(Workspace& ws, int limit, bool adgPresent) {
  // The time reported is measured over the whole copy, recomputation and swap.
  const std::int64_t t0 = ws.ports.clock.tickMs();
  const bool done = onCopy(ws, [&](CaseBase& cb) {
    cb.CompetenceLimit = limit;
    CompetenceOptions options;
    options.threads = ws.caseBase.competenceThreads;
    return RecomputeCompetence(cb, ws.grounding.ground, limit, true, adgPresent, ws.ports, options).status ==
           CaseBaseStatus::Done;
  });
  // The gauge is reset whether or not the recomputation completed.
  ws.ports.progress.setGauge(0, 100);
  if (!done) return false;
  fillConditionReport(ws);
  ws.caseBase.conditionReport.push_back(" ");
  ws.caseBase.conditionReport.push_back("Time to compute: " + std::to_string(ws.ports.clock.tickMs() - t0) +
                                        " milisenconds");
  return true;
}

bool recalcCompetence(Workspace& ws) {
  // The limit is parsed from the panel text; a text that does not parse shows a message and
  // changes nothing.
  const std::optional<int> limit = parseInt(ws.caseBase.similarityLimit);
  if (!limit) {
    ws.ports.messages.show("\"" + ws.caseBase.similarityLimit +
                           "\" is not a valid number for \"Similarity Limit\"");
    return false;
  }
  return recalcCompetence(ws, *limit, true);
}

bool applyFootprint(Workspace& ws) {
  const bool done = onCopy(ws, [&](CaseBase& cb) {
    // Any status other than Cancelled counts as completed and puts the copy in place.
    return ComputeFootprintSet(cb, ws.ports).status != CaseBaseStatus::Cancelled;
  });
  ws.ports.progress.setGauge(0, 100);
  if (done) fillConditionReport(ws);
  return done;
}

bool applyMinInjury(Workspace& ws, int target, bool compact) {
  const bool done = onCopy(ws, [&](CaseBase& cb) {
    return MinInjuryReduce(cb, target, compact, ws.ports) != CaseBaseStatus::Cancelled;
  });
  ws.ports.progress.setGauge(0, 100);
  if (!done) return false;
  fillConditionReport(ws);
  // After deletion without compaction the footprint command is disabled.
  if (!compact) ws.caseBase.footprintEnabled = false;
  return true;
}

bool applyMinInjury(Workspace& ws) {
  const std::optional<int> target = parseInt(ws.caseBase.maxCases);
  if (!target) {
    ws.ports.messages.show("\"" + ws.caseBase.maxCases + "\" is not a valid number for \"Max No. Cases\"");
    return false;
  }
  return applyMinInjury(ws, *target, false);
}

void createNewCaseBase(Workspace& ws) {
  if (!ws.caseBase.base) return;
  // Compaction runs in place rather than on a copy, so it cannot be rolled back.
  CompactCaseBase(*ws.caseBase.base, ws.ports);
  syncCount(ws);
  fillConditionReport(ws);
  ws.caseBase.footprintEnabled = true;
}

std::optional<CaseView> workspaceCase(const Workspace& ws, int n) {
  const CaseBase* cb = ws.caseBase.base.get();
  // Cases are numbered from 1; 0 or anything above the count gives no view.
  if (cb == nullptr || n < 1 || n > cb->count()) return std::nullopt;
  const GroundModel& g = ws.grounding.ground;
  const Case& c = cb->at(n);
  CaseView v;
  v.wi = factNames(g, c.Wi.codes);
  v.wid = factNames(g, c.Wid.codes);
  v.wf = factNames(g, c.Wf.codes);
  // Action codes outside 1..actionCount are skipped, just as fact codes are.
  for (int a : c.plan.actions)
    if (a >= 1 && a <= g.actionCount()) v.plan.emplace_back(g.actionText[static_cast<std::size_t>(a)]);
  return v;
}

std::optional<CaseView> fileCase(const std::vector<std::string>& lines, int n) {
  // Lines are numbered from 1. Fields are split on '%' and items on ';'; the first three fields
  // fill wi, plan and wf, wid stays empty, and any further fields are ignored.
  if (n < 1 || n > static_cast<int>(lines.size())) return std::nullopt;
  // A line that is no case line (the domain line, a section marker, a problem or
  // ADG line) shows what its parts give, never more than three.
  const std::vector<std::string> parts = splitDropEmpty(lines[static_cast<std::size_t>(n - 1)], '%');
  CaseView v;
  if (parts.size() > 0) v.wi = splitDropEmpty(parts[0], ';');
  if (parts.size() > 1) v.plan = splitDropEmpty(parts[1], ';');
  if (parts.size() > 2) v.wf = splitDropEmpty(parts[2], ';');
  return v;
}

bool browseCaseBaseFile(Workspace& ws, const std::filesystem::path& file) {
  const auto text = readTextFile(file);
  if (!text) {
    ws.ports.messages.show("The file " + file.string() + " cannot be read");
    return false;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final newline adds no empty line, because reading stops once start reaches the end; a
  // trailing '\r' is removed from each line.
  while (start < text->size() && lines.size() < kMaxBrowsedLines) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string line = text->substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  ws.caseBase.browsedLines = std::move(lines);
  return true;
}

std::vector<std::string> actionDetails(const Workspace& ws, int n) {
  std::vector<std::string> texts;
  const std::optional<CaseView> v = workspaceCase(ws, n);
  if (!v) return texts;
  // Actions are numbered from 1 in plan order; an invalid case number gives an empty list.
  for (std::size_t i = 0; i < v->plan.size(); ++i)
    texts.push_back("action " + std::to_string(i + 1) + ": " + v->plan[i]);
  return texts;
}

}  // namespace quorvel
