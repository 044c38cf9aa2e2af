// The core's layers, checked on the sources: a file of a folder includes only
// files of its own folder and of the folders below it, never Qt and never
// <iostream> (the core reaches the user through its ports only).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each folder with the folders it may include, itself included.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
  static const std::map<std::string, std::set<std::string>> allowed = {
      {"ports", {"ports"}},
      {"pddl", {"ports", "pddl"}},
      {"planner", {"ports", "pddl", "planner"}},
      {"casebase", {"ports", "pddl", "planner", "casebase"}},
      {"seeding", {"ports", "pddl", "planner", "casebase", "seeding"}},
      {"shell", {"ports", "pddl", "planner", "casebase", "seeding", "shell"}},
      {"experiments", {"ports", "pddl", "planner", "casebase", "seeding", "shell", "experiments"}},
  };
  return allowed;
}

struct Include {
  bool quoted = false;
  std::string target;
};

// The #include lines of a file.
std::vector<Include> includesOf(const fs::path& file) {
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 8, "#include") != 0) continue;
    const auto open = line.find_first_of("\"<", start + 8);
    if (open == std::string::npos) continue;
    const char close = line[open] == '"' ? '"' : '>';
    const auto end = line.find(close, open + 1);
    if (end == std::string::npos) continue;
    out.push_back({line[open] == '"', line.substr(open + 1, end - open - 1)});
  }
  return out;
}

// The problems of one core file; empty when it keeps to its layer.
std::vector<std::string> violations(const std::string& folder, const fs::path& file) {
  std::vector<std::string> found;
  const auto& allowed = allowedIncludes().at(folder);
  for (const Include& inc : includesOf(file)) {
    if (!inc.quoted) {
      if (inc.target.rfind("Q", 0) == 0 || inc.target.rfind("qt", 0) == 0)
        found.push_back("Qt header <" + inc.target + ">");
      if (inc.target == "iostream") found.push_back("<iostream>");
      continue;
    }
    const auto slash = inc.target.find('/');
    const std::string top = slash == std::string::npos ? std::string() : inc.target.substr(0, slash);
    if (allowedIncludes().count(top) != 0 && allowed.count(top) == 0)
      found.push_back("\"" + inc.target + "\" of a higher layer");
  }
  return found;
}

TEST(Layering, EveryCoreFileKeepsToItsLayer) {
  const fs::path src = fs::path(QUORVEL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& [folder, allowed] : allowedIncludes()) {
    if (!fs::exists(src / folder)) continue;
    for (const auto& entry : fs::directory_iterator(src / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      for (const auto& v : violations(folder, entry.path()))
        ADD_FAILURE() << entry.path().lexically_relative(src).string() << " includes " << v;
    }
  }
  EXPECT_GT(files, 0) << "no core sources found under " << src;
}

TEST(Layering, TheCheckSeesWhatItMustRefuse) {
  const fs::path dir = fs::temp_directory_path() / "quorvel_layering_test";
  fs::create_directories(dir);
  const fs::path file = dir / "bad.cpp";
  {
    std::ofstream out(file);
    out << "#include \"planner/planner.h\"\n#include <QString>\n  #include <iostream>\n"
           "#include \"ports/text.h\"\n#include <vector>\n";
  }
  const std::vector<std::string> v = violations("pddl", file);
  EXPECT_EQ(v, (std::vector<std::string>{"\"planner/planner.h\" of a higher layer", "Qt header <QString>",
                                         "<iostream>"}));
  EXPECT_TRUE(violations("shell", file).size() == 2u);  // the planner is below the shell
  fs::remove_all(dir);
}

}  // namespace
