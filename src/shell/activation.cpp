#include "shell/activation.h"

#include <cstdint>

#include "shell/preprocess.h"

namespace quorvel {

std::vector<std::string> actionListItems(const DomainModel& domain) {
  std::vector<std::string> items;
  items.reserve(domain.actions.size());
  for (const auto& a : domain.actions) items.push_back(a.head.name);
  return items;
}

std::vector<std::string> groupListItems(const DomainModel& domain) {
  std::vector<std::string> items;
  items.reserve(domain.types.size() + 1);
  items.push_back(domain.typed ? "[none]" : "untyped");
  for (std::size_t n = 1; n <= domain.types.size(); ++n)
    items.push_back("G" + std::to_string(n) + ": " + domain.types[n - 1].name);
  return items;
}

std::vector<std::string> predicateListItems(const DomainModel& domain) {
  std::vector<std::string> items;
  items.reserve(domain.predicates.size());
  for (const auto& p : domain.predicates) items.push_back(p.name + "/" + std::to_string(p.arity()));
  return items;
}

ObjectGroupView objectGroup(const DomainModel& domain, int typeNumber) {
  ObjectGroupView view;
  // No type 0 exists: the "untyped" item shows an empty group.
  if (typeNumber < 1 || typeNumber > static_cast<int>(domain.types.size())) return view;
  const DomainType& t = domain.types[static_cast<std::size_t>(typeNumber - 1)];
  view.title = t.name;
  if (!t.objects.empty()) {
    view.lines = t.objects;
    return view;
  }
  view.colour = kSilver;
  std::size_t start = 0;
  while (start < t.subtypes.size()) {
    std::size_t end = t.subtypes.find(';', start);
    if (end == std::string::npos) end = t.subtypes.size();
    if (end > start) view.lines.push_back(t.subtypes.substr(start, end - start));
    start = end + 1;
  }
  return view;
}

void openPlanningExecution(Workspace& ws) {
  ws.seeding.history = false;
  ws.results.batchMode = false;
  PlanningExecution& ex = ws.settings.execution;
  ex.offerTypes(ws.caseBase.CaseCount);
  // The case base may have changed since the type was chosen (loaded, its footprint
  // set computed): the case-based groups follow it as on a click on the type.
  if (ex.type != PlanningType::Generative)
    ex.selectType(ex.type, ws.caseBase.base != nullptr && !ws.caseBase.base->FootprintCases.empty());
}

void decideAvailability(const Workspace& ws, ActivationView& view) {
  view.problemLoad = view.caseBaseLoad = view.caseBaseSave = view.relationSave = false;
  view.planning = view.seeding = view.batchTest = CommandPicture{};
  const CommandPicture available{true, kAvailableColour};
  if (ws.domain.loaded()) {
    view.problemLoad = true;
    view.batchTest = available;
  }
  if (ws.problem.loaded()) view.caseBaseLoad = true;
  if (ws.caseBase.loaded()) view.caseBaseSave = true;
  // A relation typed into the editor can be saved too, so that it is not lost for
  // want of a file to load first.
  if (ws.relation.loaded() || !ws.predicateRelation.empty()) view.relationSave = true;
  if (ws.domain.loaded() && ws.problem.loaded()) {
    view.planning = available;
    if (ws.relation.loaded()) view.seeding = available;
  }
  view.caseBaseView = ws.caseBase.CaseCount > 0;
}

void finishActivation(Workspace& ws, ActivationView& view, bool abandoned,
                      const std::function<MemoryStatus()>& memory) {
  view.preprocessingPending = false;
  view.preprocessed = true;
  view.abandoned = abandoned;
  view.memoryReport = memoryReportLines(memory ? memory() : MemoryStatus{});
  decideAvailability(ws, view);
}

ActivationView activationRefresh(Workspace& ws, const std::function<MemoryStatus()>& memory,
                                 bool deferPreprocessing) {
  ActivationView view;
  if (!ws.domain.name.empty()) {
    view.domainListsRefreshed = true;
    view.caption = "Seeding Program : " + ws.CurrentFilePath;
    view.actList = actionListItems(ws.domain.model);
    view.groupList = groupListItems(ws.domain.model);
    view.predList = predicateListItems(ws.domain.model);
  }
  if (ws.grounding.propagationPending) {
    runObjectPropagation(ws);
    view.propagated = true;
  }
  ws.ports.random.reseed(static_cast<std::uint64_t>(ws.ports.clock.msOfDay()));
  // The bindings of atom matching live in the generator of each command; the flags a
  // seeding command sets end here at the latest.
  ws.seeding.history = false;
  ws.seeding.seedingMode = false;
  if (!ws.grounding.preprocessDone && deferPreprocessing) {
    view.preprocessingPending = true;
    return view;
  }
  if (!ws.grounding.preprocessDone) {
    view.preprocessed = true;
    // A capacity error abandons the preprocessing run. The rest of the refresh still
    // runs, so that the window shows the problem row's reset at once and "Planning"
    // does not stay available for a problem that has no ground tables.
    view.abandoned = !runPreprocessing(ws);
  }
  view.memoryReport = memoryReportLines(memory ? memory() : MemoryStatus{});
  decideAvailability(ws, view);
  return view;
}

}  // namespace quorvel
