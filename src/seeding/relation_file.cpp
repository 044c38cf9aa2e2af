#include "seeding/relation_file.h"

namespace quorvel {

RelationFileResult parseRelationText(std::string_view, const DomainModel*) { return {}; }
RelationFileResult readRelationFile(const std::filesystem::path&, const DomainModel*) { return {}; }
std::optional<std::string> relationFileDomainLine(const std::filesystem::path&) { return {}; }
std::string relationFileText(const PredicateRelation&, const std::string&) { return {}; }
RelationWriteStatus writeRelationFile(const std::filesystem::path&, const PredicateRelation&,
                                      const std::string&, Messages&) {
  return RelationWriteStatus::WriteFailed;
}

}  // namespace quorvel
