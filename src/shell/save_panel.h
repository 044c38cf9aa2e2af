#pragma once
// The save panel (Panel18) as data. One panel saves relations, case bases and
// solutions; its mode decides what "OK" does, and its title names the mode. The
// window shows these values and writes back the name and folder the user chose.
#include <filesystem>
#include <optional>
#include <string>

#include "ports/messages.h"

namespace quorvel {

inline constexpr const char* kSaveRelationTitle = "Save Relation as";
inline constexpr const char* kSaveCaseBaseTitle = "Save Case Base as";
inline constexpr const char* kSaveSolutionTitle = "Save Solution as";

enum class SaveMode { Relation, CaseBase, Solution };

inline const char* saveModeTitle(SaveMode m) {
  switch (m) {
    case SaveMode::Relation:
      return kSaveRelationTitle;
    case SaveMode::CaseBase:
      return kSaveCaseBaseTitle;
    case SaveMode::Solution:
      break;
  }
  return kSaveSolutionTitle;
}

struct SavePanel {
  bool visible = false;  // Panel18
  SaveMode mode = SaveMode::Solution;
  std::string fileName;            // Edit20
  std::string folder;              // DirectoryListBox1; empty means the current folder
  bool extensibleVisible = false;  // CheckBox12 "Save as Extensible Case-Base"
  bool extensibleEnabled = false;
  bool extensibleChecked = false;
  bool okVisible = true;  // Button42

  // Label58.
  std::string title() const { return saveModeTitle(mode); }
  // "Cancel" (Button36).
  void cancel() { visible = false; }
};

// Whether the panel may write `path`: yes when no file is there or the overwrite
// question was answered Yes. For an existing file without an answer the question
// "The file ... already exists. Overwrite it ?" is left pending.
inline bool mayReplace(const std::filesystem::path& path, std::optional<Answer> overwrite,
                       std::optional<PendingQuestion>& pending) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  if (!overwrite) {
    pending = PendingQuestion{"The file " + path.string() + " already exists. Overwrite it ?",
                              Question::YesNoCancel};
    return false;
  }
  return *overwrite == Answer::Yes;
}

}  // namespace quorvel
