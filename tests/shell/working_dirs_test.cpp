/*
 * Tests how a working-folder name and the domain's caption map to a path below the program folder.
 * resolveWorkingDir returns that path with found set when it is an existing directory. Otherwise
 * it returns the given fallback with found cleared.
 */
#include "shell/working_dirs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The domains folder ignores the caption. Problems and case bases add a subfolder for the caption,
// with each blank turned into "_" (so two blanks give two underscores) and all letters
// upper-cased.
TEST(WorkingDirName, MapsEachNameBelowTheProgramFolder) {
  struct Case {
    const char* name;
    const char* domainCaption;
    const char* expected;
  };
  const Case cases[] = {
      {"domains", "BLOCKS", "DOMAINS"},
      {"problems", "BLOCKS", "PROBLEMS/BLOCKS"},
      {"casebases", "BLOCKS", "CASEBASES/BLOCKS"},
      // Blanks in the domain's name become "_", and the whole is upper-cased.
      {"problems", "My Logistics  World", "PROBLEMS/MY_LOGISTICS__WORLD"},
      {"casebases", "depot world", "CASEBASES/DEPOT_WORLD"},
      // Before any domain is loaded the caption names no domain.
      {"problems", "No Domain Loaded", "PROBLEMS/NO_DOMAIN_LOADED"},
      // The domain does not matter for the domains folder.
      {"domains", "Some Domain", "DOMAINS"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(workingDirName(c.name, c.domainCaption), fs::path(c.expected))
        << c.name << " / " << c.domainCaption;
  }
}

class WorkingDirTest : public ::testing::Test {
 protected:
  // The random seed and test name keep runs apart. Only DOMAINS and PROBLEMS/MY_WORLD exist, so
  // the other names can be tested as missing.
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("quorvel_wd_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "DOMAINS");
    fs::create_directories(root / "PROBLEMS" / "MY_WORLD");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(WorkingDirTest, ExistingFolderIsFound) {
  const fs::path fallback = "/somewhere/else";
  WorkingDir d = resolveWorkingDir(root, "domains", "No Domain Loaded", fallback);
  EXPECT_TRUE(d.found);
  EXPECT_EQ(d.folder, root / "DOMAINS");

  // "MY WORLD" maps to the MY_WORLD subfolder created in SetUp.
  d = resolveWorkingDir(root, "problems", "MY WORLD", fallback);
  EXPECT_TRUE(d.found);
  EXPECT_EQ(d.folder, root / "PROBLEMS" / "MY_WORLD");
}

TEST_F(WorkingDirTest, MissingFolderLeavesTheDialogWhereItWas) {
  const fs::path fallback = root / "DOMAINS";
  // No CASEBASES folder at all, and no problems folder for this domain.
  WorkingDir d = resolveWorkingDir(root, "casebases", "MY WORLD", fallback);
  EXPECT_FALSE(d.found);
  EXPECT_EQ(d.folder, fallback);
  // PROBLEMS exists, but it has no OTHER subfolder, so the fallback is returned as given.
  d = resolveWorkingDir(root, "problems", "OTHER", fallback);
  EXPECT_FALSE(d.found);
  EXPECT_EQ(d.folder, fallback);
}

TEST_F(WorkingDirTest, AFileWithTheFolderNameIsNoFolder) {
  { std::ofstream(root / "CASEBASES") << "not a folder"; }
  WorkingDir d = resolveWorkingDir(root, "casebases", "MY WORLD", root);
  EXPECT_FALSE(d.found);
}

TEST(WorkingDir, UnusableProgramFolderGivesTheFallback) {
  // Both an empty program path and the root "/" give the fallback with found cleared.
  for (const fs::path& program : {fs::path(), fs::path("/")}) {
    WorkingDir d = resolveWorkingDir(program, "domains", "X", "/tmp");
    EXPECT_FALSE(d.found) << program;
    EXPECT_EQ(d.folder, fs::path("/tmp"));
  }
}

}  // namespace
}  // namespace quorvel
