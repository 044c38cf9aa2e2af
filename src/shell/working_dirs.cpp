/*
 * Maps a dialog's working-directory name to a folder below the program's folder. For problems and
 * case bases it adds the upper-cased domain caption with blanks turned to "_". It falls back to
 * the caller's folder when that folder does not exist or cannot be checked.
 */
#include "shell/working_dirs.h"

#include <system_error>

#include "ports/text.h"

namespace quorvel {

std::filesystem::path workingDirName(const std::string& name, const std::string& domainCaption) {
  const std::string upper = toUpper(name);
  if (upper == "PROBLEMS" || upper == "CASEBASES") {
    std::string domain = toUpper(domainCaption);
    for (char& c : domain)
      if (c == ' ') c = '_';
    return std::filesystem::path(upper) / domain;
  }
  return std::filesystem::path(upper);
}

WorkingDir resolveWorkingDir(const std::filesystem::path& programFolder, const std::string& name,
                             const std::string& domainCaption, const std::filesystem::path& fallback) {
  // A program folder that is empty or a bare root gives nothing sensible to stand below.
  if (programFolder.empty() || programFolder == programFolder.root_path()) return {fallback, false};
  const std::filesystem::path relative = workingDirName(name, domainCaption);
  if (relative.empty()) return {fallback, false};
  std::error_code ec;
  const std::filesystem::path folder = programFolder / relative;
  // The error_code overload keeps a permission or I/O failure from throwing; such a failure counts
  // as not found.
  if (std::filesystem::is_directory(folder, ec) && !ec) return {folder, true};
  return {fallback, false};
}

}  // namespace quorvel
