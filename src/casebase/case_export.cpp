/*
 * Builds two texts for case i: a PDDL problem listing its objects, initial facts and goal, and its
 * plan with one line per action. Both take their lines from the ground model's fact and action
 * texts through planLine, and codes outside those tables are left out.
 */
#include "casebase/case_export.h"

#include "pddl/plan_file.h"
#include "ports/text.h"

namespace quorvel {

namespace {

// A code outside 1..factCount gives an empty line, which appendFacts then drops, so a bad code
// never reaches the text.
std::string factLine(const GroundModel& g, int f) {
  if (f < 1 || f > g.factCount()) return {};
  return planLine(g.factText[static_cast<std::size_t>(f)]);
}

void appendFacts(std::string& text, const GroundModel& g, const std::vector<int>& codes, const char* indent) {
  for (int f : codes) {
    const std::string line = factLine(g, f);
    if (!line.empty()) text += indent + line + "\n";
  }
}

}  // namespace

std::string caseProblemText(const CaseBase& cb, const GroundModel& g, int i, const std::string& domainName,
                            const std::vector<ObjectDeclaration>& objects) {
  std::vector<int> init, goal;
  // An extensible case base takes the problem from the competence record (the true facts of its
  // state, and its goal); any other takes the case's Wi and Wf.
  if (cb.extensible()) {
    const CaseCompetence& r = cb.record(i);
    r.problemState.trueFacts.forEach([&](int f) { init.push_back(f); });
    goal = r.problemGoal.codes;
  } else {
    init = cb.at(i).Wi.codes;
    goal = cb.at(i).Wf.codes;
  }
  std::string text =
      "(define (problem case-" + std::to_string(i) + ")\n  (:domain " + toLower(domainName) + ")\n";
  text += "  (:objects";
  for (const ObjectDeclaration& d : objects) {
    // Declarations with no objects are skipped, and a group without a type gets no " - type"
    // suffix.
    if (d.objects.empty()) continue;
    text += "\n   ";
    for (const std::string& o : d.objects) text += " " + o;
    if (!d.type.empty()) text += " - " + toLower(d.type);
  }
  text += ")\n  (:init\n";
  appendFacts(text, g, init, "    ");
  text += "  )\n  (:goal (and\n";
  appendFacts(text, g, goal, "    ");
  text += "  ))\n)\n";
  return text;
}

std::string casePlanText(const CaseBase& cb, const GroundModel& g, int i) {
  std::string text;
  // Action codes outside 1..actionCount are skipped silently.
  for (int a : cb.at(i).plan.actions)
    if (a >= 1 && a <= g.actionCount()) text += planLine(g.actionText[static_cast<std::size_t>(a)]) + "\n";
  return text;
}

}  // namespace quorvel
