#pragma once
// The problem reader: a PDDL problem file read into what the problem dialog
// shows. The commit into the workspace is shell/load_commands.h.
//
// Accepted: objects (typed or not), an initial state and a goal that are flat
// lists of atoms (the goal optionally inside one "and"). Missing sections read as
// empty; ";" comments are removed. Nested constructs (not, or, =, forall, ...) and
// counts beyond the capacities refuse the file with a message.
#include <optional>
#include <string>
#include <vector>

#include "ports/messages.h"

namespace quorvel {

struct ObjGroup {
  std::string typeName;              // upper case, at most 15 characters; "OBJECTS" for group 0
  std::vector<std::string> objects;  // lower case, each at most 25 characters
};

struct StagedProblem {
  std::string fileName;  // without folder
  std::string problemName, domainName, requirements;
  std::vector<std::string> objLines, initLines, goalLines;  // obj, init, goal memos
  std::vector<ObjGroup>
      groups;             // groups[0] = objects without a type ("OBJECTS"), then typed groups in file order
  bool accepted = false;  // "Load" enabled
  std::string refusal;
};

inline constexpr const char* kNotAProblemFile = "It is not a valid problem in .pddl language";
inline constexpr const char* kOtherDomainQuestion =
    "The problem domain has a different specification of the loaded domain. Do you want to continue ?";

// loadedDomainCaption: the caption of the main window's domain label. When the
// problem names another domain and `otherDomain` holds no answer, reading stops
// there with the question in `pending` (and nothing accepted); with the answer No
// the file is refused. Without capacity limits the objects of a group, the typed
// groups and the lines of the initial state and the goal are bounded by memory only.
StagedProblem parseProblemText(const std::string& fileText, const std::string& fileName,
                               const std::string& loadedDomainCaption, Messages& messages,
                               std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending,
                               bool capacityLimits = true);
// The same, asking the domain question through messages.
StagedProblem parseProblemText(const std::string& fileText, const std::string& fileName,
                               const std::string& loadedDomainCaption, Messages& messages,
                               bool capacityLimits = true);

// The atom text of a parenthesised atom's content: name(arg1,arg2) in lower case,
// or the bare name. Blanks around the words do not matter.
std::string atomText(const std::string& atom);

}  // namespace quorvel
