#pragma once
// The save panel (Panel18) as data. One panel saves relations, case bases and
// solutions; its title names the mode and "OK" acts by it. The window shows these
// values and writes back the name and folder the user chose.
#include <string>

namespace quorvel {

inline constexpr const char* kSaveRelationTitle = "Save Relation as";
inline constexpr const char* kSaveCaseBaseTitle = "Save Case Base as";
inline constexpr const char* kSaveSolutionTitle = "Save Solution as";

struct SavePanel {
  bool visible = false;            // Panel18
  std::string title;               // Label58
  std::string fileName;            // Edit20
  std::string folder;              // DirectoryListBox1; empty means the current folder
  bool extensibleVisible = false;  // CheckBox12 "Save as Extensible Case-Base"
  bool extensibleEnabled = false;
  bool extensibleChecked = false;
  bool okVisible = true;  // Button42

  // "Cancel" (Button36).
  void cancel() { visible = false; }
};

}  // namespace quorvel
