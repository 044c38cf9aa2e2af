// Feeds arbitrary bytes to the relation reader as the text of a .rsd file, against a
// blocks domain. A relation that reads is written out and must read back the same;
// it then drives the random state generator over a grounding of three blocks, so that
// any restriction line or must-not-be pattern a file can hold is exercised.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/quiet_messages.h"
#include "pddl/grounding.h"
#include "seeding/random_state.h"
#include "seeding/relation_file.h"

namespace {

using namespace quorvel;

// The first parameter is named X and every later one Y. The predicates and actions here take at
// most two parameters.
Predicate pred(const std::string& name, std::vector<int> types) {
  Predicate p;
  p.name = name;
  p.paramTypes = std::move(types);
  for (std::size_t i = 0; i < p.paramTypes.size(); ++i) p.paramNames.push_back(i == 0 ? "X" : "Y");
  return p;
}

ActionSchema action(const std::string& name, std::vector<int> types, std::vector<Literal> pre,
                    std::vector<Literal> del, std::vector<Literal> ins) {
  ActionSchema a;
  a.head = pred(name, std::move(types));
  a.precond = std::move(pre);
  a.del = std::move(del);
  a.ins = std::move(ins);
  return a;
}

// The same blocks domain over a, b and c, plus a loaded initial state in which b sits on a and c
// stands alone.
struct Grounding {
  DomainModel d;
  GroundModel g;
  // The loaded initial state handed to the generator through GenerationSource.
  std::vector<std::string> loadedInitial{"ontable(a)", "on(b,a)",  "clear(b)",
                                         "ontable(c)", "clear(c)", "handempty"};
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
    if (!instantiateActions(d, g, m).ok()) std::abort();
  }
};

// The function-local static builds and grounds the domain once and shares it across all inputs.
const Grounding& grounding() {
  static const Grounding g;
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Grounding& gr = grounding();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Parsing against the domain lets the reader check the relation's names against its predicates.
  RelationFileResult r = parseRelationText(text, &gr.d);
  if (!r.read) return 0;
  // Writing the relation and reading it back must give the same relation and the same domain line.
  // Any difference aborts.
  const RelationFileResult back = parseRelationText(relationFileText(r.relation, r.domainLine), &gr.d);
  if (!back.read || !(back.relation == r.relation) || back.domainLine != r.domainLine) std::abort();

  fuzz::QuietMessages messages;
  NullTrace trace;
  NullProgress progress;
  FakeClock clock;
  // Seeding with the input's size means the same input always replays the same generation, while
  // inputs of other sizes take other random paths.
  MersenneRandom random{static_cast<std::uint64_t>(size)};
  Ports ports{messages, trace, progress, clock, random};
  const GenerationSource source{gr.d, gr.g, r.relation, gr.loadedInitial};
  StateGenerator generator(source, messages);
  Planner planner(gr.d, gr.g, ports);
  // The parity of the input's size picks the boolean argument, so both values are reached across
  // inputs.
  const CorrectStates s =
      createCorrectStates(generator, planner, size % 2 == 0, random, messages, progress, 3);
  // The abort fires only when an accepted result has an empty initial state and the grounding has
  // no facts at all.
  if (s.status == CorrectStatesStatus::Accepted && s.initial.empty() && gr.g.factCount() == 0) std::abort();
  return 0;
}
