#pragma once
// The planning model: the loaded domain as schemas, the problem as it was read,
// and the ground tables that grounding builds from both.
//
// Numbering: types, predicate schemas and action schemas are numbered from 1 in
// table order (vectors hold number n at index n - 1). Fact codes and action codes
// are 1-based as well; the ground tables keep an unused slot 0 so that
// factText[code] and actionText[code] read naturally. 0 means "none" everywhere.
//
// Capacities are checks made by the readers and the grounding, not array sizes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/text_table.h"
#include "ports/bit_set.h"

namespace quorvel {

namespace cap {
inline constexpr int kActionSchemas = 20;
inline constexpr int kPredicates = 30;
inline constexpr int kTypes = 100;
inline constexpr int kConstants = 500;
inline constexpr int kParams = 10;
inline constexpr int kLiteralsPerList = 30;
inline constexpr int kObjectsPerType = 500;
inline constexpr int kTypedGroups = 100;
inline constexpr int kProblemLines = 3001;
inline constexpr int kFacts = 3000;
inline constexpr int kActions = 8500;
inline constexpr int kActionsPerFactList = 4250;
inline constexpr int kFactsPerActionList = 1500;
inline constexpr int kTypeNameWidth = 25;
inline constexpr int kSchemaNameWidth = 30;
inline constexpr int kVariableWidth = 25;
inline constexpr int kObjectWidth = 25;
inline constexpr int kConstantWidth = 30;
inline constexpr int kGroupTypeWidth = 15;
}  // namespace cap

// Argument codes inside schemas: 1..10 a parameter, 101 + k the constant at
// position k (from 0) of the constant table.
inline constexpr int kFirstConstantCode = 101;

// A type of the domain with its subtypes and objects (once the record Tipo).
struct DomainType {
  std::string name;                  // upper case as read
  std::string subtypes;              // ;A;B; leaf types below this one, empty for a leaf
  std::vector<std::string> objects;  // lower case, in order of entry
};

// A predicate schema, or the head of an action schema.
struct Predicate {
  std::string name;
  std::vector<std::string> paramNames;  // stored form: Obj for ?obj
  std::vector<int> paramTypes;          // type numbers, 0 for an unknown type
  int arity() const { return static_cast<int>(paramNames.size()); }
};

struct Literal {
  std::string predicate;  // lower case
  std::vector<int> args;  // parameter numbers 1..10 or constant codes from 101
};

struct ActionSchema {
  Predicate head;  // the name is upper case as read
  std::vector<Literal> precond, del, ins;
};

struct DomainModel {
  std::string name;
  bool typed = false;
  std::vector<DomainType> types;
  std::vector<std::string> constants;  // constant at index k has code 101 + k
  std::vector<Predicate> predicates;
  std::vector<ActionSchema> actions;

  // 1-based type number by name, ignoring case; 0 when missing.
  int typeNumber(const std::string& name) const;
  // 1-based type number by exact name; 0 when missing.
  int typeNumberExact(const std::string& name) const;
  // 1-based predicate schema number by name, ignoring case; 0 when missing.
  int predicateNumber(const std::string& name) const;
};

// The problem as loaded: kept unchanged so that a run can refill D0 and MF.
struct ProblemData {
  std::string fileName;  // without folder; the problem's name in the workspace
  std::vector<std::string> initLines;
  std::vector<std::string> goalLines;
};

// A flat list of lists: the items of list i are items[offsets[i] .. offsets[i+1]).
// Built once per grounding; lookups touch one contiguous run.
struct CodeLists {
  std::vector<int> offsets{0};
  std::vector<int> items;

  int listCount() const { return static_cast<int>(offsets.size()) - 1; }
  const int* begin(int i) const { return items.data() + offsets[static_cast<std::size_t>(i)]; }
  const int* end(int i) const { return items.data() + offsets[static_cast<std::size_t>(i) + 1]; }
  int size(int i) const {
    return offsets[static_cast<std::size_t>(i) + 1] - offsets[static_cast<std::size_t>(i)];
  }
  int at(int i, int k) const {
    return items[static_cast<std::size_t>(offsets[static_cast<std::size_t>(i)] + k)];
  }
  struct Range {
    const int* b;
    const int* e;
    const int* begin() const { return b; }
    const int* end() const { return e; }
    int size() const { return static_cast<int>(e - b); }
    bool empty() const { return b == e; }
    int operator[](int k) const { return b[k]; }
  };
  Range operator[](int i) const { return {begin(i), end(i)}; }
  void clear() {
    offsets.assign(1, 0);
    items.clear();
  }
};

// Lower-cased fact text to the lowest fact code with that text. It keeps no texts of
// its own: a slot holds a code and the hash of its lower-cased text, and a lookup
// compares the key with the text of a code of equal hash, ignoring case. texts are the
// fact texts the codes name (GroundModel::factText).
class FactIndex {
 public:
  void clear() { *this = FactIndex{}; }
  void reserve(std::size_t n);
  // The code stored for lowerKey (a lower-case text), 0 when none.
  int find(std::string_view lowerKey, const std::vector<std::string>& texts) const;
  // Stores code for lowerKey unless one is stored: the code stored, and whether it was added.
  std::pair<int, bool> insert(std::string_view lowerKey, int code, const std::vector<std::string>& texts);
  std::size_t size() const { return count_; }

 private:
  std::size_t slotOf(std::uint64_t hash, std::string_view lowerKey,
                     const std::vector<std::string>& texts) const;
  std::vector<std::uint64_t> hashes_;
  std::vector<int> codes_;  // 0 marks an empty slot
  std::size_t count_ = 0;
};

struct FactRange {
  int first = 0;  // first fact code of the schema; first > last when it has none
  int last = -1;
};

// The usable-actions masks that differ from the ones grounding implies (see
// planner/usable_actions.h, which reads and refines them). Once fact f holds, the
// actions in f's mask may still be used; a fact with nothing stored here has the mask
// grounding implies, every action but those of delOf[f]. A stored mask is one of:
//  - refined: the grounding mask less the actions that need one of a few facts (the
//    facts of f's false set that cannot be brought back), kept as those fact codes;
//  - explicit: every action but a list of unusable actions, kept as that list.
// Memory grows with the facts whose masks differ and those short lists, not with
// facts x actions.
// After refineWhenRead(n), facts 1..n with nothing stored have their refined mask, made
// by the reader when asked (most facts are never asked for); storing or dropping a
// fact's mask settles it.
class UsableMasks {
 public:
  // The facts whose actions fact's refined mask leaves out, in the order found;
  // nullptr when fact has no refined mask.
  const std::vector<int>* refinedFalseFacts(int fact) const { return list(fact, 1); }
  // The unusable actions of fact's explicit mask, ascending without repeats; nullptr
  // when fact has no explicit mask.
  const std::vector<int>* explicitUnusable(int fact) const { return list(fact, -1); }

  // Store fact's mask (fact >= 1) in one form or the other, replacing what it had.
  void storeRefined(int fact, std::vector<int> falseFacts) { store(fact, 1, std::move(falseFacts)); }
  void storeExplicit(int fact, std::vector<int> unusable) { store(fact, -1, std::move(unusable)); }
  // Gives fact back the mask grounding implies.
  void drop(int fact);
  // The number of facts with a stored mask.
  int storedCount() const { return stored_; }
  void clear() { *this = UsableMasks{}; }

  // Forgets every stored mask and gives facts 1..facts their refined mask, made when read.
  void refineWhenRead(int facts) {
    clear();
    settled_.assign(static_cast<std::size_t>(std::max(facts, 0)) + 1, 0);
  }
  // Whether fact's mask is its refined mask and still to be made.
  bool refinedWhenRead(int fact) const {
    return fact >= 1 && fact < static_cast<int>(settled_.size()) &&
           settled_[static_cast<std::size_t>(fact)] == 0;
  }

 private:
  const std::vector<int>* list(int fact, int sign) const {
    if (fact < 1 || fact >= static_cast<int>(slot_.size())) return nullptr;
    const int s = slot_[static_cast<std::size_t>(fact)] * sign;
    return s <= 0 ? nullptr : &lists_[static_cast<std::size_t>(s) - 1];
  }
  void store(int fact, int sign, std::vector<int> codes);

  // Per fact code: 0, or 1 + the index of its list in lists_, negative for an
  // explicit mask.
  std::vector<int> slot_;
  std::vector<std::vector<int>> lists_;
  std::vector<int> freeLists_;  // indexes of lists_ given up by drop
  int stored_ = 0;
  // Per fact code after refineWhenRead: 1 once a mask was stored or dropped.
  std::vector<char> settled_;
  void settle(int fact) {
    if (fact >= 1 && fact < static_cast<int>(settled_.size())) settled_[static_cast<std::size_t>(fact)] = 1;
  }
};

struct GroundModel {
  // Index 0 is unused in all per-code tables.
  std::vector<std::string> factText{""};
  TextTable actionText{""};          // read as string_view
  std::vector<FactRange> factRange;  // per predicate schema, index = schema number - 1

  // Per action code (list 0 empty): facts of the precondition, delete and insert lists
  // in the order of the schema's literals, repeats kept.
  CodeLists precond, del, ins;
  // Per fact code (list 0 empty): actions in ascending code.
  CodeLists precondOf, delOf, insOf;

  // Per fact code: the actions that may still be used once the fact holds, where they
  // differ from the mask grounding implies. Read them with usableMaskOf
  // (planner/usable_actions.h).
  UsableMasks usableMasks;

  int candidateFacts = 0;
  int candidateActions = 0;

  // Grounded with the combinations that repeat an object (standard PDDL grounding).
  bool equalArguments = false;
  // Only the actions reachable from these initial facts (texts, as the problem gives
  // them) were kept, and perhaps only the facts they and these goal facts name
  // (instantiateReachableActions); empty and false for a whole grounding.
  bool reachableOnly = false;
  std::vector<std::string> reachableFrom, reachableGoal;

  // Fact lookup by text, built by grounding (pddl/grounding.h): factIndex gives the
  // lowest code of a lower-cased text, sameTextNext[code] the next higher code with the
  // same text (0 at the end). Lookups fall back to a scan when it does not cover factText.
  FactIndex factIndex;
  std::vector<int> sameTextNext{0};

  int factCount() const { return static_cast<int>(factText.size()) - 1; }
  int actionCount() const { return static_cast<int>(actionText.size()) - 1; }
  void clear() { *this = GroundModel{}; }
};

}  // namespace quorvel
