/*
 * Writes each case of the workspace case base into a folder as case-i.pddl and case-i.plan, texts
 * built by caseProblemText and casePlanText over the ground model. One object list, taken from the
 * loaded problem, serves every file. A refusal is both returned in the outcome and shown through
 * the messages port.
 */
#include "shell/casebase_export.h"

#include <system_error>

#include "casebase/case_export.h"
#include "ports/file_write.h"

namespace quorvel {

CaseExportOutcome exportCases(Workspace& ws, const std::filesystem::path& folder) {
  CaseExportOutcome out;
  // Records the text, shows it and returns the outcome, whose case count keeps only the cases
  // finished before the failure.
  auto fail = [&](const std::string& text) {
    out.error = text;
    ws.ports.messages.show(text);
    return out;
  };
  if (!ws.caseBase.base || ws.caseBase.base->empty()) return fail("There is no case to export");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder))
    return fail("The folder " + folder.string() + " cannot be created");

  // The objects as the loaded problem declares them, type by type.
  const DomainModel& d = ws.domain.model;
  std::vector<ObjectDeclaration> objects;
  // One declaration per type slot of the problem; its type name is set only in a typed domain.
  for (std::size_t t = 0; t < ws.problem.objectsByType.size(); ++t) {
    ObjectDeclaration decl;
    if (d.typed && t < d.types.size()) decl.type = d.types[t].name;
    decl.objects = ws.problem.objectsByType[t];
    objects.push_back(std::move(decl));
  }

  const CaseBase& cb = *ws.caseBase.base;
  const GroundModel& g = ws.grounding.ground;
  for (int i = 1; i <= cb.count(); ++i) {
    const std::string stem = "case-" + std::to_string(i);
    std::string error;
    if (!writeFileAtomically(folder / (stem + ".pddl"), caseProblemText(cb, g, i, ws.domain.name, objects),
                             error) ||
        !writeFileAtomically(folder / (stem + ".plan"), casePlanText(cb, g, i), error))
      return fail("The case " + std::to_string(i) + " could not be written to " + folder.string() + ": " +
                  error);
    out.cases = i;
  }
  out.ok = true;
  return out;
}

}  // namespace quorvel
