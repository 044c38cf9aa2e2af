#pragma once
// The commands of the relation row (Load, Save), the relation load dialog (TLoadRelat)
// and the relation editor (Panel5, "Predicates Relation").
//
// Loading reads the whole file first and replaces the workspace's relation only when
// it was read completely; the editor changes one entry at a time, for the predicate
// whose signature PredName shows. Predicates are addressed by their PredList item
// index (0-based, the domain's predicate table order).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "seeding/relation_file.h"
#include "shell/workspace.h"

namespace quorvel {

inline constexpr const char* kLoadRelationTitle = "Load Predicate Relation";
inline constexpr const char* kRelationEditorTitle = "Predicates Relation";
inline constexpr const char* kBadMemoLine = "A line of the relation may not contain \";\" or \"#\": ";

// --- The load dialog ---

// Clicking a file: its first line for the dialog's domain line, or nothing (with the
// message) when it cannot be read.
std::optional<std::string> relationDomainLine(Workspace& ws, const std::filesystem::path& file);

// "OK", computed: reads the file against the loaded domain. The
// workspace is not changed; warnings and a refusal are in the result.
RelationFileResult computeRelationLoad(const Workspace& ws, const std::filesystem::path& file);
// Puts a read relation in place: the eight sections, the caption (the file name
// without folder, blue) and the light (lime). Shows the warnings. False (and nothing
// changed, the refusal shown) when the file was not read completely.
bool applyRelationLoad(Workspace& ws, const std::filesystem::path& file, RelationFileResult&& result);
// Both.
bool loadRelationFile(Workspace& ws, const std::filesystem::path& file);

// "Clear Relation": empties the eight sections; "No Relation Loaded".
void clearRelation(Workspace& ws);

// --- Saving ---

// The save panel in relation mode ("Save" of the relation row): title
// "Save Relation as", the relation caption as name, or the domain's name while no
// relation is loaded.
void prepareRelationSave(Workspace& ws, const std::string& folder);
enum class RelationSaveOutcome { Saved, NoName, NotWritten };
// "OK" of the save panel in relation mode: ".rsd" appended to a name without ".",
// the caption set to the name, the file written in the panel's folder (replacing one
// there without asking, atomically), "The predicates relation was saved". The panel
// stays open.
RelationSaveOutcome saveRelation(Workspace& ws);
// Writes the relation to a path (the command line's -o); the caption becomes its file
// name. False (with a message) when it could not be written.
bool saveRelation(Workspace& ws, const std::filesystem::path& path);

// --- The relation editor ---

// The memos of the editor, named for the relation section each shows (the memos
// PPMemo, PMMemo, MPMemo, MMMemo, RestMemo and Rvar of the window, in this order).
enum class RelationMemo {
  mustBeOnInsert,
  mustNotBeOnInsert,
  mustBeOnDelete,
  mustNotBeOnDelete,
  restricted,
  variables
};
// The section a memo edits.
RelationSection memoSection(RelationMemo memo);
// The must-not-be-on-insert, restricted and variables memos can be edited; the other
// three are grey.
bool memoEditable(RelationMemo memo);

struct RelationEditorView {
  std::string signature;
  // The parameter lines ("Name: TYPE") followed by the stored variablesRelation lines.
  std::vector<std::string> variables;
  // The lines of each section for the predicate.
  std::vector<std::string> mustBeOnInsert, mustNotBeOnInsert, mustBeOnDelete, mustNotBeOnDelete, restricted;
  std::array<bool, 3> occurrence{};    // "At most one", "At least one", "Fixed Predicate"
  bool relevant = false;               // "Relevant predicate"
  std::vector<std::string> typeNames;  // the "All Types" combo box
};

// A click on item `predicateIndex` (0-based) of the predicate list: the editor's
// contents. Nothing when no domain is loaded or the index names no predicate.
std::optional<RelationEditorView> relationEditorView(const Workspace& ws, int predicateIndex);

// Leaving a memo: rewrites the predicate's entry of the memo's section from all its
// lines. The variables memo's leading parameter lines are not stored, so that
// editing does not repeat them. A line holding ";" or "#" would break the entry: the
// message names it and nothing changes (false). Leaving a grey memo changes nothing.
bool leaveRelationMemo(Workspace& ws, int predicateIndex, RelationMemo memo,
                       const std::vector<std::string>& lines);
// Ticking an item of the occurrence list: writes the occurrence code of the three items.
void setOccurrence(Workspace& ws, int predicateIndex, const std::array<bool, 3>& ticked);
// Ticking "Relevant predicate".
void setRelevant(Workspace& ws, int predicateIndex, bool relevant);

// The relation as `quorvel relation` prints it: for each domain predicate in table
// order its signature and every section's value for it, then the entries that no
// predicate of the domain has.
std::vector<std::string> relationListing(const DomainModel& domain, const PredicateRelation& relation);

}  // namespace quorvel
