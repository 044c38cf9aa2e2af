/*
 * Stores a predicate relation as text: each section is a string of entries ";SIGNATURE:VALUE;",
 * and a value that holds several lines is a "#"-separated list. Readers find an entry by its
 * ";SIGNATURE:" key and read the value up to the next ";". Writers replace or append whole entries
 * through setEntry.
 */
#include "seeding/relation.h"

namespace quorvel {

namespace {

// The leading ";" and trailing ":" keep one signature from matching inside another, so ";at:" does
// not find ";attach:".
std::string entryKey(std::string_view signature) {
  std::string key;
  key.reserve(signature.size() + 2);
  key += ';';
  key += signature;
  key += ':';
  return key;
}

}  // namespace

// Gives name(p1,p2) with comma-separated parameter names and no spaces, or the bare name when
// there are no parameters; the relation stores the predicate under this key.
std::string predicateSignature(const Predicate& p) {
  std::string s = p.name;
  if (p.paramNames.empty()) return s;
  s += '(';
  for (std::size_t i = 0; i < p.paramNames.size(); ++i) {
    if (i > 0) s += ',';
    s += p.paramNames[i];
  }
  s += ')';
  return s;
}

// Splits on '#' and drops empty pieces, so "#a#b#" and "a##b" both give a and b, and an empty
// value gives no lines.
std::vector<std::string> lineListLines(std::string_view value) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = value.find('#', start);
    if (end == std::string_view::npos) end = value.size();
    if (end > start) lines.emplace_back(value.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string lineListValue(const std::vector<std::string>& lines) {
  std::string v = "#";
  for (const auto& line : lines) {
    v += line;
    v += '#';
  }
  return v;
}

// Uses the first occurrence of the key; the value ends at the next ";" or at the end of the text.
// An absent entry gives nullopt, which is distinct from an empty value.
std::optional<std::string> PredicateRelation::value(RelationSection s, std::string_view signature) const {
  const std::string& text = section(s);
  const std::string key = entryKey(signature);
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + key.size();
  std::size_t end = text.find(';', from);
  if (end == std::string::npos) end = text.size();
  return text.substr(from, end - from);
}

std::vector<std::string> PredicateRelation::lines(RelationSection s, std::string_view signature) const {
  const std::optional<std::string> v = value(s, signature);
  return v ? lineListLines(*v) : std::vector<std::string>{};
}

std::string PredicateRelation::occurrenceText(std::string_view signature) const {
  return value(RelationSection::occurrence, signature).value_or(std::string());
}

bool PredicateRelation::occurrenceFlag(std::string_view signature, int flag) const {
  const char* codes = flag == kAtMostOne        ? "1357"
                      : flag == kAtLeastOne     ? "2367"
                      : flag == kFixedPredicate ? "4567"
                                                : nullptr;
  if (codes == nullptr) return false;
  const std::string text = occurrenceText(signature);
  // The code is tested as text, as it is stored: "5" has flags 1 and 4.
  return !text.empty() && std::string_view(codes).find(text) != std::string_view::npos;
}

// Rebuilds the code from the three flag tests; a stored "6" lies in "2367" and "4567", giving
// kAtLeastOne + kFixedPredicate.
int PredicateRelation::occurrenceCode(std::string_view signature) const {
  int code = 0;
  for (int flag : {kAtMostOne, kAtLeastOne, kFixedPredicate})
    if (occurrenceFlag(signature, flag)) code += flag;
  return code;
}

// Only a stored "1" counts; an absent entry or "0" is false.
bool PredicateRelation::isRelevant(std::string_view signature) const {
  return value(RelationSection::relevant, signature) == std::optional<std::string>("1");
}

// An absent entry gets entryText appended. A present one is replaced in place from its key through
// its closing ";", so an empty entryText deletes it.
void PredicateRelation::setEntry(RelationSection s, std::string_view signature,
                                 const std::string& entryText) {
  std::string& text = section(s);
  const std::string key = entryKey(signature);
  const std::size_t at = text.find(key);
  if (at == std::string::npos) {
    text += entryText;
    return;
  }
  // The old entry runs from its ";" to the ";" that closes its value.
  std::size_t close = text.find(';', at + key.size());
  close = close == std::string::npos ? text.size() : close + 1;
  text.replace(at, close - at, entryText);
}

void PredicateRelation::setLines(RelationSection s, std::string_view signature,
                                 const std::vector<std::string>& lines) {
  // An empty line list deletes the entry rather than storing "#".
  setEntry(s, signature, lines.empty() ? std::string() : entryKey(signature) + lineListValue(lines) + ";");
}

void PredicateRelation::setOccurrence(std::string_view signature, int code) {
  setEntry(RelationSection::occurrence, signature, entryKey(signature) + std::to_string(code) + ";");
}

void PredicateRelation::setRelevant(std::string_view signature, bool relevant) {
  setEntry(RelationSection::relevant, signature, entryKey(signature) + (relevant ? "1;" : "0;"));
}

void PredicateRelation::clear() {
  for (auto& s : sections) s.clear();
}

bool PredicateRelation::empty() const {
  for (const auto& s : sections)
    if (!s.empty()) return false;
  return true;
}

// Stored in an entry, a ';' would end the entry early and a '#' would split the line in two.
bool breaksRelationEntry(std::string_view line) {
  return line.find(';') != std::string_view::npos || line.find('#') != std::string_view::npos;
}

}  // namespace quorvel
