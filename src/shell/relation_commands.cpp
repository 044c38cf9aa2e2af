#include "shell/relation_commands.h"

namespace quorvel {

std::optional<std::string> relationDomainLine(Workspace&, const std::filesystem::path&) { return {}; }
RelationFileResult computeRelationLoad(const Workspace&, const std::filesystem::path&) { return {}; }
bool applyRelationLoad(Workspace&, const std::filesystem::path&, RelationFileResult&&) { return false; }
bool loadRelationFile(Workspace&, const std::filesystem::path&) { return false; }
void clearRelation(Workspace&) {}
void prepareRelationSave(Workspace&, const std::string&) {}
RelationSaveOutcome saveRelation(Workspace&) { return RelationSaveOutcome::NotWritten; }
bool saveRelation(Workspace&, const std::filesystem::path&) { return false; }
RelationSection memoSection(RelationMemo) { return RelationSection::mustBeOnInsert; }
bool memoEditable(RelationMemo) { return false; }
std::optional<RelationEditorView> relationEditorView(const Workspace&, int) { return {}; }
bool leaveRelationMemo(Workspace&, int, RelationMemo, const std::vector<std::string>&) { return false; }
void setOccurrence(Workspace&, int, const std::array<bool, 3>&) {}
void setRelevant(Workspace&, int, bool) {}
std::vector<std::string> relationListing(const DomainModel&, const PredicateRelation&) { return {}; }

}  // namespace quorvel
