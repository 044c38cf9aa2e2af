#pragma once
// Writing a whole file so that it is never left half-written: the text goes to a
// temporary file beside the target, which then replaces the target in one rename.
#include <filesystem>
#include <string_view>

namespace quorvel {

// False (and no temporary file left behind) when the text could not be written or
// the target not replaced; the target is then as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view text);

}  // namespace quorvel
