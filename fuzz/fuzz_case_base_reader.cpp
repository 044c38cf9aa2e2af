// Feeds arbitrary bytes to the case-base reader (and its preview) as the text of a
// .ccb file, against a blocks grounding made once. A case base that loads is
// written out and must load again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "casebase/case_base_file.h"
#include "fuzz/quiet_messages.h"
#include "pddl/grounding.h"

namespace {

using namespace quorvel;

// Parameters are named X1, X2 and so on, in order. For example, two types give the names X1 and
// X2.
Predicate pred(const std::string& name, std::vector<int> types) {
  Predicate p;
  p.name = name;
  p.paramTypes = std::move(types);
  for (std::size_t i = 0; i < p.paramTypes.size(); ++i) p.paramNames.push_back("X" + std::to_string(i + 1));
  return p;
}

// The schema's head is built by pred, so its parameters get the same X1, X2 names.
ActionSchema action(const std::string& name, std::vector<int> types, std::vector<Literal> pre,
                    std::vector<Literal> del, std::vector<Literal> ins) {
  ActionSchema a;
  a.head = pred(name, std::move(types));
  a.precond = std::move(pre);
  a.del = std::move(del);
  a.ins = std::move(ins);
  return a;
}

// A fixed blocks domain with one type holding objects a, b and c, and four actions, grounded once
// in the constructor.
struct Grounding {
  DomainModel d;
  GroundModel g;
  Grounding() {
    d.name = "BLOCKS";
    d.types = {DomainType{"OBJECTS", "", {"a", "b", "c"}}};
    d.predicates = {pred("on", {1, 1}), pred("clear", {1}), pred("ontable", {1}), pred("handempty", {}),
                    pred("holding", {1})};
    using L = Literal;
    d.actions = {
        action("PICK-UP", {1}, {L{"clear", {1}}, L{"ontable", {1}}, L{"handempty", {}}},
               {L{"ontable", {1}}, L{"clear", {1}}, L{"handempty", {}}}, {L{"holding", {1}}}),
        action("PUT-DOWN", {1}, {L{"holding", {1}}}, {L{"holding", {1}}},
               {L{"clear", {1}}, L{"handempty", {}}, L{"ontable", {1}}}),
        action("STACK", {1, 1}, {L{"holding", {1}}, L{"clear", {2}}}, {L{"holding", {1}}, L{"clear", {2}}},
               {L{"clear", {1}}, L{"handempty", {}}, L{"on", {1, 2}}}),
        action("UNSTACK", {1, 1}, {L{"on", {1, 2}}, L{"clear", {1}}, L{"handempty", {}}},
               {L{"on", {1, 2}}, L{"clear", {1}}, L{"handempty", {}}}, {L{"holding", {1}}, L{"clear", {2}}}),
    };
    fuzz::QuietMessages m;
    // The fixed domain must ground. Otherwise every input would be meaningless, so the harness
    // stops at once.
    if (!instantiateActions(d, g, m).ok()) std::abort();
  }
};

// The function-local static is built on the first call and shared by every input after it, so
// grounding happens only once per process.
const Grounding& grounding() {
  static const Grounding g;
  return g;
}

}  // namespace

// Each input gets fresh ports, and the random generator is seeded with a constant, so an input
// replays the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Grounding& gr = grounding();
  fuzz::QuietMessages messages;
  NullTrace trace;
  NullProgress progress;
  FakeClock clock;
  MersenneRandom random{1};
  Ports ports{messages, trace, progress, clock, random};
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)previewCaseBaseText(text, "BLOCKS", messages);
  CaseBaseLoadResult r = loadCaseBaseText(text, gr.d, gr.g, ports);
  // Input the reader refuses is a normal outcome, not a failure.
  if (!r.ok()) return 0;
  const std::string again = caseBaseText(*r.caseBase, gr.g, "BLOCKS", true);
  CaseBaseLoadResult back = loadCaseBaseText(again, gr.d, gr.g, ports);
  // The round trip compares only the number of cases, not their contents.
  if (!back.ok() || back.caseBase->count() != r.caseBase->count()) std::abort();
  return 0;
}
