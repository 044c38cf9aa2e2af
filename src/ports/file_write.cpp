#include "ports/file_write.h"

#include <fstream>
#include <sstream>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// A temporary name beside the target that no other file has.
std::optional<fs::path> freeTemporaryName(const fs::path& target) {
  std::error_code ec;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string stem = ".";
  stem += target.filename().string();
  stem += ".part";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    fs::path temp = folder / (stem + std::to_string(attempt));
    if (!fs::exists(temp, ec)) return temp;
  }
  return std::nullopt;
}

// Writes text to a new temporary file beside the target.
std::optional<fs::path> writeTemporary(const fs::path& target, std::string_view text, std::string& error) {
  std::optional<fs::path> temp = freeTemporaryName(target);
  if (!temp) {
    error = "no temporary file could be made beside it";
    return std::nullopt;
  }
  std::ofstream out(*temp, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "the folder cannot be written";
    return std::nullopt;
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) {
    out.close();
    std::error_code ec;
    fs::remove(*temp, ec);
    error = "the file could not be written completely";
    return std::nullopt;
  }
  return temp;
}

}  // namespace

bool writeFileAtomically(const fs::path& target, std::string_view text, std::string& error) {
  error.clear();
  std::error_code ec;
  if (target.filename().empty()) {
    error = "no file name";
    return false;
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) {
    error = "it is a folder";
    return false;
  }
  // A device or a pipe (/dev/null, /dev/stdout) is written into: a rename would put a
  // plain file in its place.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    std::ofstream out(target, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) error = "the file could not be written completely";
    return static_cast<bool>(out);
  }
  std::optional<fs::path> temp = writeTemporary(target, text, error);
  if (!temp) return false;
  fs::rename(*temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(*temp, ignored);
    error = ec.message();
    return false;
  }
  return true;
}

bool writeFileAtomically(const fs::path& target, std::string_view text) {
  std::string ignored;
  return writeFileAtomically(target, text, ignored);
}

CreateOutcome createFileExclusively(const fs::path& target, std::string_view text, std::string& error) {
  error.clear();
  std::error_code ec;
  if (fs::exists(target, ec)) return CreateOutcome::Exists;
  std::optional<fs::path> temp = writeTemporary(target, text, error);
  if (!temp) return CreateOutcome::Failed;
  // A hard link fails when the name is taken: the check and the creation are one step.
  fs::create_hard_link(*temp, target, ec);
  CreateOutcome outcome = CreateOutcome::Created;
  if (ec) {
    std::error_code probe;
    if (fs::exists(target, probe)) {
      outcome = CreateOutcome::Exists;
    } else {
      // A file system without hard links: fall back on a check and a rename.
      ec.clear();
      fs::rename(*temp, target, ec);
      if (ec) {
        error = ec.message();
        outcome = CreateOutcome::Failed;
      }
    }
  }
  std::error_code ignored;
  fs::remove(*temp, ignored);
  return outcome;
}

std::optional<std::string> readWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace quorvel
