#pragma once
// Grounding: object propagation through the type hierarchy, instantiation of the
// predicate and action schemas into numbered facts and ground actions, and the
// lookups that turn fact texts into codes.
//
// instantiateActions rebuilds the whole GroundModel from empty (it instantiates the
// predicates first). It never shows a capacity message itself: it returns the status
// and the message, and the preprocessing driver (shell/preprocess.h) shows it and
// abandons the run. The other messages of grounding (a missing predicate, a literal
// whose fact is missing, an action without parameters) are shown through Messages as
// they occur, and grounding goes on.
//
// Choices made here:
// - A literal with a constant argument whose fact text has two equal arguments can be
//   neither found nor registered; it is left out of the ground action's list (unless
//   equal arguments are allowed: then it is found or registered like any other).
// - A literal that names a constant beyond the constant table (an undeclared constant
//   the domain reader reported) is treated like a fact missing from its schema's
//   range: reported and left out, never registered as a fact.
// - More than 4250 actions in one fact's precondOf/delOf/insOf, more than 1500 facts in
//   one action's precond/del/ins, or more than 500 objects in one type after
//   propagation are refused like the fact and action capacities.
// - Candidate counts larger than the int range are kept at the largest int.
#include <string>
#include <vector>

#include "pddl/model.h"
#include "ports/messages.h"

namespace quorvel {

// Completes every supertype's object list with the objects of the types named in its
// subtype text (typed domains only; an untyped domain is left as it is). Appends, so it
// must run once per loaded problem; the caller clears PropagationPending.
void propagateObjects(DomainModel& d, Messages& m);

enum class GroundingStatus { Ok, FactCapacity, ActionCapacity, ListCapacity, ObjectCapacity };

struct GroundingResult {
  GroundingStatus status = GroundingStatus::Ok;
  std::string message;  // the capacity message, empty when Ok
  bool ok() const { return status == GroundingStatus::Ok; }
};

inline constexpr const char* kFactCapacityMessage = "The predicates capacity ran out with ";
inline constexpr const char* kActionCapacityMessage = "The actions capacity ran out with ";
inline constexpr const char* kFactListCapacityMessage = "The fact lists capacity ran out with ";
inline constexpr const char* kActionListCapacityMessage = "The action lists capacity ran out with ";

// How grounding treats what the workbench leaves out by default.
struct GroundingOptions {
  // Ground facts and actions whose arguments repeat an object, as PDDL defines,
  // instead of skipping them.
  bool equalArguments = false;
  // Refuse more than 3000 facts, 8500 ground actions, 500 objects a type and the list
  // capacities. Off, only memory bounds the tables (the messages never come).
  bool capacityLimits = true;
};

// Instantiates the predicate schemas (facts, fact ranges, candidate fact count) into
// g. Part of instantiateActions; exposed for tests and tools.
GroundingResult instantiatePredicates(const DomainModel& d, GroundModel& g,
                                      const GroundingOptions& options = {});

// Rebuilds g from empty: facts, ground actions, the six cross-reference lists and the
// candidate counts. No usable-actions mask is stored: every fact has the one grounding
// implies (all actions but its delOf). On a capacity error g keeps what was registered
// so far, with consistent lists.
GroundingResult instantiateActions(const DomainModel& d, GroundModel& g, Messages& m,
                                   const GroundingOptions& options = {});

// Grounds only the actions reachable from the initial facts (texts, as the problem
// gives them), ignoring deletes, numbered in the order of the whole grounding, with the
// candidate counts of the whole grounding.
// Where every fact is found by its predicate and objects alone (every literal of the
// domain names a fact of existing objects, no constant, no object listed twice in a
// type) and there are no capacity limits, nothing else is instantiated: bindings whose
// preconditions on facts that no action changes do not hold at the start are cut
// while they are enumerated, reachability runs over the bindings, and the facts are
// only those that the initial facts, the goal facts and the kept actions name, in the
// order of the whole grounding (so with other codes). Elsewhere the whole grounding
// is made and keepReachableActions keeps its facts and the reachable actions.
GroundingResult instantiateReachableActions(const DomainModel& d, GroundModel& g, Messages& m,
                                            const std::vector<std::string>& initialFacts,
                                            const std::vector<std::string>& goalFacts,
                                            const GroundingOptions& options = {});

// Keeps only the ground actions whose preconditions are all reachable from the facts
// given, ignoring deletes (so every action that needs a static fact the facts lack
// goes too). The facts and their codes stay; the actions kept are numbered again from
// 1 in their old order and the six cross-reference lists are made again; the
// candidate counts stay. An action no state reached from those facts can apply is
// thus left out, and a search from them sees the same actions, in the same order.
// Returns the number of actions left out.
int keepReachableActions(GroundModel& g, const std::vector<int>& initialFacts);

// Rebuilds g.factIndex and g.sameTextNext from g.factText (for ground models made by hand).
void indexFacts(GroundModel& g);

// Fact code of a text in the whole table, ignoring case; 0 when missing (with the
// error signal and "SYSTEM ERROR ! predicate <text>is not in Allpred!" when report).
int factCodeWhole(const GroundModel& g, const std::string& text, bool report, Messages& m);

// Fact code of a text searched only in the fact range of the schema named before the
// first "(" (the whole text when there is none). An unknown schema gives the error
// signal and "ERROR ! There is no predicate <name>"; a missing fact the message above
// when report. 0 when missing.
int factCodeBySchema(const DomainModel& d, const GroundModel& g, const std::string& text, bool report,
                     Messages& m);

// Schema number of a predicate name, ignoring case; 0 with the error signal and
// "ERROR ! There is no predicate <name>" when missing.
int predicateNumberReported(const DomainModel& d, const std::string& name, Messages& m);

// True when the type (by name, ignoring case) lists the object (ignoring case). An
// unknown type gives the error signal and "SYSTEM ERROR ! There is no type : <name>".
bool objectInType(const DomainModel& d, const std::string& object, const std::string& type, Messages& m);

// 1-based position of the first text equal (exactly) to text, or -1.
int textPosition(const std::string& text, const std::vector<std::string>& list);

// True when the text has no "(" or its arguments (between the first "(" and the first
// ")", split at ",") are pairwise different.
bool distinctArguments(const std::string& text);

}  // namespace quorvel
