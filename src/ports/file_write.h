#pragma once
// Whole files written so that a reader (or a batch killed half-way) only ever sees
// the old file or the complete new one: the text goes to a temporary file in the
// target's folder, which then replaces the target by a rename. A target that is no
// plain file (a device such as /dev/null, a pipe) is written into directly.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Replaces (or creates) target with text. False with a reason in error when it could
// not; the target is then as it was.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view text, std::string& error);
// The same, for a caller that words its own message.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view text);

// Creates target with text only when no file of that name exists, and never replaces
// one, even when another program creates it at the same moment.
enum class CreateOutcome { Created, Exists, Failed };
CreateOutcome createFileExclusively(const std::filesystem::path& target, std::string_view text,
                                    std::string& error);

// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace quorvel
