#include "seeding/relation.h"

namespace quorvel {

std::string predicateSignature(const Predicate& p) { return p.name; }
std::vector<std::string> lineListLines(std::string_view) { return {}; }
std::string lineListValue(const std::vector<std::string>&) { return "#"; }
std::vector<std::string> atomArguments(std::string_view) { return {}; }
std::string atomName(std::string_view text) { return std::string(text); }
std::optional<std::string> PredicateRelation::value(RelationSection, std::string_view) const { return {}; }
std::vector<std::string> PredicateRelation::lines(RelationSection, std::string_view) const { return {}; }
std::string PredicateRelation::occurrenceText(std::string_view) const { return {}; }
bool PredicateRelation::occurrenceFlag(std::string_view, int) const { return false; }
int PredicateRelation::occurrenceCode(std::string_view) const { return 0; }
bool PredicateRelation::isRelevant(std::string_view) const { return false; }
void PredicateRelation::setEntry(RelationSection, std::string_view, const std::string&) {}
void PredicateRelation::setLines(RelationSection, std::string_view, const std::vector<std::string>&) {}
void PredicateRelation::setOccurrence(std::string_view, int) {}
void PredicateRelation::setRelevant(std::string_view, bool) {}
void PredicateRelation::clear() { sections = {}; }
bool PredicateRelation::empty() const { return true; }
bool breaksRelationEntry(std::string_view) { return false; }

}  // namespace quorvel
