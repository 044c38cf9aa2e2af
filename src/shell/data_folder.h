#pragma once
// Where the workbench keeps DOMAINS/, PROBLEMS/, CASEBASES/ and HELP/.
//
// - Beside the program, when they are there (a build folder, a portable copy).
// - Installed (the program in P/bin, the examples in P/share/quorvel), in the
//   user's own data folder, which gets every installed file it is missing on each
//   start: a user's file is never replaced, and saving needs no write access to P.
// - When the user's data folder cannot be made or written to, in P/share/quorvel
//   itself, read-only, with a message naming the folder and the system's reason.
// - Otherwise the program's folder still: the dialogs then stay where they are.
#include <filesystem>
#include <string>

namespace quorvel {

enum class DataFolderKind {
  BesideProgram,      // the folders beside the program
  UserData,           // the user's data folder, filled from the installed examples
  InstalledReadOnly,  // the installed examples themselves (the user's folder failed)
  None,               // no folders anywhere: the program's folder
};

struct DataFolder {
  std::filesystem::path folder;  // below which DOMAINS, PROBLEMS, CASEBASES and HELP stand
  DataFolderKind kind = DataFolderKind::None;
  std::string error;  // why the user's data folder could not be used; empty when it could
};

// The installed examples for a program in `programFolder`: ../share/quorvel.
std::filesystem::path installedDataFolder(const std::filesystem::path& programFolder);

// Chooses the folder, as above, and fills the user's data folder (`userFolder`,
// empty when the platform names none) from the installed examples.
DataFolder chooseDataFolder(const std::filesystem::path& programFolder,
                            const std::filesystem::path& userFolder);

}  // namespace quorvel
