#pragma once
// The working directories the file dialogs open: folders below the program's own
// folder, chosen by a name.
//
//   "domains"   -> DOMAINS
//   "problems"  -> PROBLEMS/<DOMAIN>
//   "casebases" -> CASEBASES/<DOMAIN>
//
// where <DOMAIN> is the caption of the domain row of the status panel (the loaded
// domain's name, or "No Domain Loaded") with every blank replaced by "_", upper-cased.
#include <filesystem>
#include <string>

namespace quorvel {

// The folder below the program's folder, as a relative path ("PROBLEMS/BLOCKS").
// Names other than the three above are used upper-cased as they are.
std::filesystem::path workingDirName(const std::string& name, const std::string& domainCaption);

struct WorkingDir {
  std::filesystem::path folder;  // where a dialog's folder list should stand
  bool found = false;            // false: the working directory does not exist
};

// Resolves a working directory below programFolder. When the folder does not exist
// (or the program folder is unusable) the dialog stays where it was: `fallback`
// is returned with found == false.
WorkingDir resolveWorkingDir(const std::filesystem::path& programFolder, const std::string& name,
                             const std::string& domainCaption, const std::filesystem::path& fallback);

}  // namespace quorvel
