#include "shell/data_folder.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolders[] = {"DOMAINS", "PROBLEMS", "CASEBASES", "HELP"};

bool hasWorkingFolders(const fs::path& folder) {
  std::error_code ec;
  for (const char* name : kFolders)
    if (fs::is_directory(folder / name, ec)) return true;
  return false;
}

std::string failure(const fs::path& path, const std::error_code& ec) {
  return path.string() + ": " + ec.message();
}

// Copies every file of `from` that `to` lacks; never replaces one. Returns an empty
// text, or the first path that failed and the system's reason.
std::string copyMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return failure(to, ec);
  fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec);
  if (ec) return failure(from, ec);
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return failure(from, ec);
    const fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) return failure(it->path(), ec);
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
      if (ec) return failure(target, ec);
    } else if (it->is_regular_file(ec) && !fs::exists(fs::symlink_status(target, ec))) {
      // Through a temporary name: a copy cut short (a full disk) leaves no partial
      // file that a later start would take for the user's own.
      const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".quorvel-partial");
      fs::copy_file(it->path(), partial, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::rename(partial, target, ec);
      if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return failure(target, ec);
      }
    }
  }
  return {};
}

// Whether a file can be made in `folder` (a folder that exists but is read-only,
// or a full disk).
std::string probeWritable(const fs::path& folder) {
  const fs::path probe = folder / ".quorvel-write-check";
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "x";
    out.flush();
    if (!out) {
      const std::error_code ec(errno != 0 ? errno : EIO, std::generic_category());
      return failure(folder, ec);
    }
  }
  std::error_code ec;
  fs::remove(probe, ec);
  return {};
}

}  // namespace

fs::path installedDataFolder(const fs::path& programFolder) {
  return (programFolder / ".." / "share" / "quorvel").lexically_normal();
}

DataFolder chooseDataFolder(const fs::path& programFolder, const fs::path& userFolder) {
  if (hasWorkingFolders(programFolder)) return {programFolder, DataFolderKind::BesideProgram, {}};
  const fs::path installed = installedDataFolder(programFolder);
  std::error_code ec;
  if (!fs::is_directory(installed, ec)) return {programFolder, DataFolderKind::None, {}};
  if (userFolder.empty())
    return {installed, DataFolderKind::InstalledReadOnly, "no data folder is known for this user"};
  errno = 0;
  std::string error = copyMissing(installed, userFolder);
  if (error.empty()) error = probeWritable(userFolder);
  if (!error.empty()) return {installed, DataFolderKind::InstalledReadOnly, error};
  return {userFolder, DataFolderKind::UserData, {}};
}

}  // namespace quorvel
