#include "seeding/relation_file.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>

#include "ports/file_write.h"

namespace quorvel {

namespace {

// The domain name line followed by the eight section lines.
constexpr int kFileLines = 9;
// Files of seven or eight lines are the older layout: their missing sections read as
// empty without a word. A file shorter than that is read the same way, and a note
// names the lines it lacks.
constexpr int kOlderLayoutLines = 7;

const char* sectionName(int section) {
  static constexpr const char* names[kRelationSectionCount] = {
      "mustBeOnInsert", "mustNotBeOnInsert", "mustBeOnDelete", "mustNotBeOnDelete",
      "occurrence",     "variablesRelation", "restricted",     "relevant"};
  return names[section];
}

// Lines ended by LF or CR LF; a last line without an end counts, an empty rest does not.
std::vector<std::string_view> fileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Example: "a\r\nb\n" gives "a" and "b", because start reaches the end right after the last LF
  // and no empty line is added; "a\n\nb" keeps the empty middle line.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Only one trailing CR is dropped, so CR LF and LF files give the same lines; the views point
    // into text, which must outlive them.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

// One signature:value pair as split from a section line, before any check against the domain.
struct Entry {
  std::string signature;
  std::string value;
};

// The entries of a section line; false when the line is no run of ";signature:value;".
bool splitEntries(std::string_view line, std::vector<Entry>& entries, std::string& fault) {
  // Each step consumes one ";sig:value;" and leaves pos just past its closing ";". So ";a:1;;b:2;"
  // is two entries, while ";a:1;b:2;" is refused at "b". An empty line gives no entries and
  // passes.
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] != ';') {
      fault = "an entry must begin with \";\" (character " + std::to_string(pos + 1) + ")";
      return false;
    }
    const std::size_t colon = line.find(':', pos + 1);
    const std::size_t semicolon = line.find(';', pos + 1);
    // A ";" before the ":" or a ":" right after the opening ";" (an empty signature) is refused.
    // An empty value is accepted: ";a:;" gives value "".
    if (colon == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < colon) ||
        colon == pos + 1) {
      fault = "the entry at character " + std::to_string(pos + 1) + " has no \"signature:\"";
      return false;
    }
    // The value runs to the next ";", so it may hold ":" (";a:x:y;" gives "x:y").
    const std::size_t close = line.find(';', colon + 1);
    if (close == std::string_view::npos) {
      fault = "the entry at character " + std::to_string(pos + 1) + " is not closed by \";\"";
      return false;
    }
    entries.push_back({std::string(line.substr(pos + 1, colon - pos - 1)),
                       std::string(line.substr(colon + 1, close - colon - 1))});
    pos = close + 1;
  }
  return true;
}

// Prefix for messages: the file line n and the section name of n - 2, so n must be 2 to 9.
std::string lineText(const std::string& fileName, int line) {
  return fileName + ", line " + std::to_string(line) + " (" + sectionName(line - 2) + "): ";
}

RelationFileResult parse(std::string_view text, const DomainModel* domain, const std::string& fileName) {
  RelationFileResult r;
  const std::vector<std::string_view> lines = fileLines(text);
  r.lineCount = static_cast<int>(lines.size());
  // fileLines returns no line only for empty text.
  if (r.lineCount == 0) {
    r.refusal =
        fileName +
        " is not a relation file: it has 0 lines, and line 1 (the domain name) is missing. A relation "
        "file has nine lines: the domain name and eight sections.";
    return r;
  }
  if (r.lineCount < kOlderLayoutLines) {
    const int first = r.lineCount + 1;
    std::string missing =
        first == kOlderLayoutLines ? "line 7 (" : "lines " + std::to_string(first) + " to 7 (";
    for (int n = first; n <= kOlderLayoutLines; ++n)
      missing += std::string(n > first ? ", " : "") + sectionName(n - 2);
    r.notes.push_back(fileName + " has " + std::to_string(r.lineCount) + " line" +
                      (r.lineCount == 1 ? "" : "s") + ": " + missing +
                      ") and the sections after them read as empty.");
  }

  std::unordered_set<std::string> signatures;
  if (domain != nullptr)
    for (const auto& p : domain->predicates) signatures.insert(predicateSignature(p));
  // Without a domain, or with one that has no predicates, unknown signatures are not warned about.
  const bool checkSignatures = domain != nullptr && !domain->predicates.empty();

  PredicateRelation relation;
  // Sections past the file's last line stay empty strings.
  for (int n = 2; n <= kFileLines && n <= r.lineCount; ++n) {
    const std::string_view line = lines[static_cast<std::size_t>(n - 1)];
    std::vector<Entry> entries;
    std::string fault;
    if (!splitEntries(line, entries, fault)) {
      r.refusal = lineText(fileName, n) + "this is not a section of a relation file: " + fault + ".";
      return r;
    }
    const int section = n - 2;
    std::set<std::string> seen;
    for (const Entry& e : entries) {
      const std::string head = lineText(fileName, n);
      if (!seen.insert(e.signature).second) {
        r.warnings.push_back(head + "a second entry for " + e.signature + " is never read.");
        continue;
      }
      if (checkSignatures && !signatures.count(e.signature))
        r.warnings.push_back(head + "the loaded domain has no predicate " + e.signature +
                             "; the entry is kept but never used.");
      // Only a single digit 0 to 7 passes; "07" or "8" is warned about but kept.
      if (section == static_cast<int>(RelationSection::occurrence) &&
          !(e.value.size() == 1 && e.value[0] >= '0' && e.value[0] <= '7'))
        r.warnings.push_back(head + "the occurrence of " + e.signature + " is \"" + e.value +
                             "\", not a code from 0 to 7.");
      if (section == static_cast<int>(RelationSection::relevant) && e.value != "0" && e.value != "1")
        r.warnings.push_back(head + "the relevant value of " + e.signature + " is \"" + e.value +
                             "\", neither 1 nor 0; it counts as not relevant.");
    }
    // The raw line is stored as read: duplicates and unknown signatures stay in the text, and the
    // warnings change nothing.
    relation.sections[static_cast<std::size_t>(section)] = std::string(line);
  }

  if (r.lineCount > kFileLines) {
    int last = r.lineCount;
    while (last > kFileLines && lines[static_cast<std::size_t>(last - 1)].empty()) --last;
    if (last > kFileLines)
      r.warnings.push_back(fileName + ": line" +
                           (last == kFileLines + 1 ? " 10" : "s 10 to " + std::to_string(last)) +
                           " follow the nine lines of a relation file and were not read.");
  }

  // This is reached only after every section line split cleanly.
  r.domainLine = std::string(lines[0]);
  r.relation = std::move(relation);
  r.read = true;
  return r;
}

std::optional<std::string> fileText(const std::filesystem::path& path) {
  std::error_code ec;
  // Missing paths and folders give nothing; the error_code form keeps is_regular_file from
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  // Binary mode keeps CR bytes, so fileLines sees them and strips them itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

}  // namespace

RelationFileResult parseRelationText(std::string_view text, const DomainModel* domain) {
  return parse(text, domain, "The relation file");
}

RelationFileResult readRelationFile(const std::filesystem::path& path, const DomainModel* domain) {
  const std::optional<std::string> text = fileText(path);
  if (!text) {
    RelationFileResult r;
    r.refusal = "The file " + path.string() + " cannot be read";
    return r;
  }
  return parse(*text, domain, "The relation file " + path.filename().string());
}

std::optional<std::string> relationFileDomainLine(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  // An empty file sets only failbit, so it gives "" rather than nothing; only a bad stream gives
  // nothing.
  std::getline(in, line);
  if (in.bad()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string relationFileText(const PredicateRelation& relation, const std::string& domainName) {
  // Always nine lines ended by CR LF, empty sections included, so the file keeps its layout
  // whatever the sections hold.
  std::string text = domainName + "\r\n";
  for (const auto& section : relation.sections) text += section + "\r\n";
  return text;
}

RelationWriteStatus writeRelationFile(const std::filesystem::path& path, const PredicateRelation& relation,
                                      const std::string& domainName, Messages& messages) {
  // A path ending in a separator has no filename and is refused before any writing.
  if (path.empty() || !path.has_filename()) {
    messages.show("There is no file name");
    return RelationWriteStatus::BadPath;
  }
  const std::string text = relationFileText(relation, domainName);
  if (!writeFileAtomically(path, text)) {
    messages.show("ERROR ! The relation file " + path.string() + " cannot be written");
    return RelationWriteStatus::WriteFailed;
  }
  return RelationWriteStatus::Written;
}

}  // namespace quorvel
