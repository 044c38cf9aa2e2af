#pragma once
// Cases as PDDL for other tools: for every case a problem file over the objects of
// the grounding problem and a plan file, one "(name arg ...)" line a step. The problem
// of a case that carries its own (an extensible case base) is that problem's initial
// state and goal; otherwise Wi is the initial state and Wf the goal, which the case's
// plan reaches from Wi by the way Wi and Wf are made.
#include <string>
#include <vector>

#include "casebase/case_base.h"

namespace quorvel {

// One declaration of the objects section: objects of one type ("" for an untyped domain).
struct ObjectDeclaration {
  std::string type;
  std::vector<std::string> objects;
};

// The problem file of case i.
std::string caseProblemText(const CaseBase& cb, const GroundModel& g, int i, const std::string& domainName,
                            const std::vector<ObjectDeclaration>& objects);
// The plan file of case i.
std::string casePlanText(const CaseBase& cb, const GroundModel& g, int i);

}  // namespace quorvel
