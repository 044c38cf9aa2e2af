#include "shell/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A prefix as an installation lays it out (P/bin, P/share/quorvel) and a home.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("quorvel_df_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    bin = root / "usr" / "bin";
    share = root / "usr" / "share" / "quorvel";
    user = root / "home" / ".local" / "share" / "quorvel";
    fs::create_directories(bin);
    write(share / "DOMAINS" / "blocksworld.pddl", "(define (domain blocks))");
    write(share / "PROBLEMS" / "BLOCKS" / "blocks-05.pddl", "(define (problem b5))");
    write(share / "HELP" / "General.rtf", "{\\rtf1 help}");
    fs::create_directories(share / "CASEBASES" / "BLOCKS");
  }
  void TearDown() override { fs::remove_all(root); }

  static void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root, bin, share, user;
};

TEST_F(DataFolderTest, InstalledExamplesAreFoundBesideTheProgramsFolder) {
  EXPECT_EQ(installedDataFolder(bin), share);
  EXPECT_EQ(installedDataFolder(fs::path("/usr/bin")), fs::path("/usr/share/quorvel"));
}

TEST_F(DataFolderTest, FoldersBesideTheProgramStayTheRule) {
  // One working folder is enough to mark a build folder or a portable copy.
  for (const char* name : {"DOMAINS", "PROBLEMS", "CASEBASES", "HELP"}) {
    fs::create_directories(bin / name);
    const DataFolder d = chooseDataFolder(bin, user);
    EXPECT_EQ(d.kind, DataFolderKind::BesideProgram) << name;
    EXPECT_EQ(d.folder, bin) << name;
    EXPECT_TRUE(d.error.empty()) << name;
    EXPECT_FALSE(fs::exists(user)) << name << ": the user's folder is left alone";
    fs::remove_all(bin / name);
  }
}

TEST_F(DataFolderTest, NoFoldersAnywhereKeepsTheProgramsFolder) {
  fs::remove_all(root / "usr" / "share");
  const DataFolder d = chooseDataFolder(bin, user);
  EXPECT_EQ(d.kind, DataFolderKind::None);
  EXPECT_EQ(d.folder, bin);
  EXPECT_TRUE(d.error.empty());
  EXPECT_FALSE(fs::exists(user));
}

TEST_F(DataFolderTest, FirstStartFillsTheUsersFolderFromTheInstalledExamples) {
  const DataFolder d = chooseDataFolder(bin, user);
  EXPECT_EQ(d.kind, DataFolderKind::UserData);
  EXPECT_EQ(d.folder, user);
  EXPECT_TRUE(d.error.empty()) << d.error;
  EXPECT_EQ(read(user / "DOMAINS" / "blocksworld.pddl"), "(define (domain blocks))");
  EXPECT_EQ(read(user / "PROBLEMS" / "BLOCKS" / "blocks-05.pddl"), "(define (problem b5))");
  EXPECT_EQ(read(user / "HELP" / "General.rtf"), "{\\rtf1 help}");
  // An empty folder comes along, so the case-base dialog has somewhere to open.
  EXPECT_TRUE(fs::is_directory(user / "CASEBASES" / "BLOCKS"));
  // No trace of the check that the folder can be written.
  EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 4);
}

TEST_F(DataFolderTest, LaterStartsAddWhatIsMissingAndKeepTheUsersFiles) {
  ASSERT_EQ(chooseDataFolder(bin, user).kind, DataFolderKind::UserData);
  write(user / "DOMAINS" / "blocksworld.pddl", "my own edit");
  write(user / "CASEBASES" / "BLOCKS" / "mine.ccb", "my case base");
  fs::remove(user / "HELP" / "General.rtf");
  // A newer installation brings a file the user has not got yet.
  write(share / "PROBLEMS" / "BLOCKS" / "blocks-06.pddl", "(define (problem b6))");

  const DataFolder d = chooseDataFolder(bin, user);
  EXPECT_EQ(d.kind, DataFolderKind::UserData);
  EXPECT_EQ(read(user / "DOMAINS" / "blocksworld.pddl"), "my own edit");
  EXPECT_EQ(read(user / "CASEBASES" / "BLOCKS" / "mine.ccb"), "my case base");
  EXPECT_EQ(read(user / "HELP" / "General.rtf"), "{\\rtf1 help}");
  EXPECT_EQ(read(user / "PROBLEMS" / "BLOCKS" / "blocks-06.pddl"), "(define (problem b6))");
}

TEST_F(DataFolderTest, AUsersFolderThatCannotBeMadeFallsBackToTheInstalledExamples) {
  // A regular file where a folder should be: nobody, root included, can make a
  // folder below it.
  write(root / "home" / ".local", "a file, not a folder");
  const DataFolder d = chooseDataFolder(bin, user);
  EXPECT_EQ(d.kind, DataFolderKind::InstalledReadOnly);
  EXPECT_EQ(d.folder, share);
  // The message names the folder and gives the system's reason.
  EXPECT_NE(d.error.find(user.string()), std::string::npos) << d.error;
  EXPECT_NE(d.error.find("Not a directory"), std::string::npos) << d.error;
  // The installed examples are left as they were.
  EXPECT_EQ(read(share / "DOMAINS" / "blocksworld.pddl"), "(define (domain blocks))");
}

TEST_F(DataFolderTest, AUsersFileInTheWayOfAnInstalledFolderIsReported) {
  // The folder itself can be made, but a file stands where PROBLEMS/ should go.
  write(user / "PROBLEMS", "a file named like the problems folder");
  const DataFolder d = chooseDataFolder(bin, user);
  EXPECT_EQ(d.kind, DataFolderKind::InstalledReadOnly);
  EXPECT_EQ(d.folder, share);
  EXPECT_NE(d.error.find((user / "PROBLEMS").string()), std::string::npos) << d.error;
  EXPECT_EQ(read(user / "PROBLEMS"), "a file named like the problems folder");
}

TEST_F(DataFolderTest, AUsersFolderThatCannotBeWrittenFallsBackToTheInstalledExamples) {
  // A read-only home: the folder is there and complete, but nothing can be saved.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ASSERT_EQ(chooseDataFolder(bin, user).kind, DataFolderKind::UserData);
  fs::permissions(user, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const DataFolder d = chooseDataFolder(bin, user);
  fs::permissions(user, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(d.kind, DataFolderKind::InstalledReadOnly);
  EXPECT_EQ(d.folder, share);
  EXPECT_NE(d.error.find(user.string()), std::string::npos) << d.error;
  EXPECT_NE(d.error.find("Permission denied"), std::string::npos) << d.error;
}

TEST_F(DataFolderTest, NoUsersFolderUsesTheInstalledExamples) {
  const DataFolder d = chooseDataFolder(bin, fs::path());
  EXPECT_EQ(d.kind, DataFolderKind::InstalledReadOnly);
  EXPECT_EQ(d.folder, share);
  EXPECT_FALSE(d.error.empty());
}

}  // namespace
}  // namespace quorvel
