#pragma once
// The predicate relation: per-predicate constraints that the user attaches to the
// loaded domain so that random problems make sense in it (which facts may occur
// together, which predicates must occur, which facts the loaded problem fixes,
// which predicates goals may be drawn from).
//
// Representation. The relation is eight sections, each one text of entries
// ";signature:value;" one after another, exactly as the relation file holds them.
// Entries are keyed by a predicate signature: the name, then for a predicate with
// parameters "(" + the parameter names (stored form, Obj for ?obj) joined by "," +
// ")". A section holds at most one entry per signature, in first-written order.
// Entries whose signature no loaded predicate has are kept and never matched.
//
// The texts are the single source of truth: lookups scan them. Generation reads
// them once per command into its own tables (seeding/random_state.h), so the scans
// never sit in a hot loop.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/model.h"
#include "pddl/pddl_text.h"  // atomArguments, atomName

namespace quorvel {

// The eight sections, in the order of the lines of a relation file (lines 2 to 9).
enum class RelationSection {
  mustBeOnInsert = 0,     // PPMemo, shown only
  mustNotBeOnInsert = 1,  // PMMemo, read by generation
  mustBeOnDelete = 2,     // MPMemo, shown only
  mustNotBeOnDelete = 3,  // MMMemo, shown only
  occurrence = 4,         // onecheck, occurrence code in decimal
  variablesRelation = 5,  // Rvar, shown only
  restricted = 6,         // RestMemo, restriction patterns
  relevant = 7,           // RlvPCheck, "1" or "0"
};
inline constexpr int kRelationSectionCount = 8;

// Flags of the occurrence code.
inline constexpr int kAtMostOne = 1;       // "At most one"
inline constexpr int kAtLeastOne = 2;      // "At least one"
inline constexpr int kFixedPredicate = 4;  // "Fixed Predicate"

// The keyword of a restriction argument that binds the fact to the loaded problem's
// initial state ("InSt => Initial State").
inline constexpr const char* kInitialStateKeyword = "InSt";

// name, or name(P1,...,Pn) with the stored parameter names.
std::string predicateSignature(const Predicate& p);

// The pieces of a line-list value "#l1#l2#...#": split at every "#", empty pieces dropped.
std::vector<std::string> lineListLines(std::string_view value);
// "#l1#l2#...#ln#" for the lines (every line followed by "#"); "#" for no line.
std::string lineListValue(const std::vector<std::string>& lines);

class PredicateRelation {
 public:
  std::array<std::string, kRelationSectionCount> sections;

  std::string& section(RelationSection s) { return sections[static_cast<std::size_t>(s)]; }
  const std::string& section(RelationSection s) const { return sections[static_cast<std::size_t>(s)]; }

  // Entry lookup: the value after the first ";" + signature + ":" up to the next ";".
  // Nothing when the section has no entry for the signature.
  std::optional<std::string> value(RelationSection s, std::string_view signature) const;
  // The lines of a line-list entry (none without an entry).
  std::vector<std::string> lines(RelationSection s, std::string_view signature) const;
  // The occurrence code's text ("" without an entry) and its flags: flag 1 is set when
  // the text occurs in "1357", flag 2 in "2367", flag 4 in "4567".
  std::string occurrenceText(std::string_view signature) const;
  bool occurrenceFlag(std::string_view signature, int flag) const;
  // The code as a number 0..7 from the three flags (0 without an entry).
  int occurrenceCode(std::string_view signature) const;
  // The relevant value is "1".
  bool isRelevant(std::string_view signature) const;

  // Entry update: replaces the signature's entry in place, or appends one at the end
  // of the section; an empty entry text removes the entry.
  void setEntry(RelationSection s, std::string_view signature, const std::string& entryText);
  // A memo left: ";S:#l1#...#ln#;" for at least one line, else the entry is removed.
  void setLines(RelationSection s, std::string_view signature, const std::vector<std::string>& lines);
  // ";S:N;" (also for N = 0: the entry stays).
  void setOccurrence(std::string_view signature, int code);
  // ";S:1;" or ";S:0;".
  void setRelevant(std::string_view signature, bool relevant);

  // "Clear Relation".
  void clear();
  bool empty() const;

  bool operator==(const PredicateRelation&) const = default;
};

// A memo line that would break the entry structure (it holds ";" or "#").
bool breaksRelationEntry(std::string_view line);

}  // namespace quorvel
