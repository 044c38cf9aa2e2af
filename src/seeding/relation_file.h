#pragma once
// The relation file (*.rsd): nine text lines ended by CR LF. Line 1 is the name of
// the domain loaded when the file was written (only shown by the load dialog), lines
// 2 to 9 the eight sections in their order, each exactly as held in memory.
//
// Reading is complete before anything is used: the caller gets a whole relation or
// a refusal, so a relation in use is never half replaced. Accepted besides the
// nine-line layout: a shorter file (every missing line reads as empty, so its
// sections are empty; below seven lines a note names the missing ones), LF line
// ends, and lines after the ninth (named in a warning, not read). Refused, with a
// message: an empty file (it has not even the domain line), and a section line that
// is not a run of ";signature:value;" entries, naming the line. Warnings (the file is still
// read), each naming its line: an entry whose signature the loaded domain does not
// have (kept, never matched), a second entry for a signature (never read), an
// occurrence that is no code from 0 to 7, a relevant value other than "1" or "0".
//
// Writing goes to a temporary file in the same folder that then replaces the
// target, so a failed write never leaves half a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pddl/model.h"
#include "ports/messages.h"
#include "seeding/relation.h"

namespace quorvel {

inline constexpr const char* kRelationFileMask = "*.rsd";
inline constexpr const char* kRelationSaved = "The predicates relation was saved";

struct RelationFileResult {
  bool read = false;       // the file was read completely: relation and domainLine hold it
  std::string domainLine;  // line 1
  PredicateRelation relation;
  int lineCount = 0;                  // lines in the file
  std::string refusal;                // why it was not read (empty when read)
  std::vector<std::string> warnings;  // each names its line
  std::vector<std::string> notes;     // no fault: the lines a short file lacks (for the history)
};

// Reads a relation from the text of a file. `domain` (may be null) is the loaded
// domain whose signatures the entries are checked against.
RelationFileResult parseRelationText(std::string_view text, const DomainModel* domain);
// The same from a file; an unreadable file is refused with a message naming it.
RelationFileResult readRelationFile(const std::filesystem::path& path, const DomainModel* domain);
// Line 1 of a file for the load dialog's "Domain" edit; nothing when it cannot be read.
std::optional<std::string> relationFileDomainLine(const std::filesystem::path& path);

// The nine CR LF lines of a relation file.
std::string relationFileText(const PredicateRelation& relation, const std::string& domainName);

enum class RelationWriteStatus { Written, BadPath, WriteFailed };
// Writes the file, replacing an existing one without asking; a failure is reported
// through messages and leaves any existing file as it was.
RelationWriteStatus writeRelationFile(const std::filesystem::path& path, const PredicateRelation& relation,
                                      const std::string& domainName, Messages& messages);

}  // namespace quorvel
