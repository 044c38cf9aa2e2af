#pragma once
// The domain reader: the whole PDDL domain file is read at once into staging
// tables that the domain dialog shows; nothing reaches the workspace until the
// dialog's "Load" commits them (shell/load_commands.h).
//
// Accepted subset: STRIPS with optional typing. Preconditions are conjunctions of
// positive atoms, effects conjunctions of atoms and negated atoms. Anything else
// the reader meets (negated preconditions, either-types, typed constants, forall,
// when, or, =, ...) refuses the file with a message that names the construct, so
// that a domain is never silently misread. Beyond the model's capacities (cap::)
// the file is refused as well.
#include <string>
#include <vector>

#include "pddl/model.h"
#include "ports/messages.h"

namespace quorvel {

// Everything the domain dialog shows after a file is chosen.
struct StagedDomain {
  std::string nameEdit;                                   // the domain's name ("NO DOMAIN" when absent)
  bool strips = false, adl = false, typedDomain = false;  // the requirement boxes
  std::vector<std::string> typeLines;                     // one typeLine per type
  std::vector<std::string> constantLines;
  std::vector<std::string> predicateLines;  // one predicateLine per predicate
  std::vector<std::string> actionNames;
  DomainModel model;         // staged tables (types, predicates, actions, typed flag)
  bool loadEnabled = false;  // the "Load" button
  std::string refusal;       // non-empty: the message that refused the file (capacity, unsupported construct)
};

inline constexpr const char* kNotADomainFile = "This is not a valid domain file in .pddl language";
inline constexpr const char* kTypeLoop = "Process aborted ! Looping in types detected !";
inline constexpr const char* kNoTypePrefix = "SYSTEM ERROR ! There is no type ";
inline constexpr const char* kEmptyParameter = "SYSTEM ERROR! There is a parameter = nothing";

// Parses the text of a domain file. Messages are shown as they arise; the reader
// goes on after each unless the file is refused (then `refusal` holds the reason,
// "Load" stays disabled and the rest of the file is not read).
// Without capacity limits the counts of types, constants, predicate and action schemas
// and literals are bounded by memory only, and a schema may have up to 100 parameters
// (the argument codes from 101 name constants).
StagedDomain parseDomainText(const std::string& fileText, Messages& messages, bool capacityLimits = true);

// The message shown for a click on a staged action (1-based; empty beyond the list).
std::string stagedActionText(const StagedDomain& d, int action);
// The message shown for a click on a loaded action in the main window (1-based).
std::string loadedActionText(const DomainModel& d, int action);

// Display helpers shared with the windows.
std::string typeLine(const DomainType& t);  // "NAME --> ;SUB;"
std::string predicateLine(const DomainModel& d, const Predicate& p);
std::string typeNameOf(const DomainModel& d, int typeNumber);  // "" for 0 or beyond

}  // namespace quorvel
