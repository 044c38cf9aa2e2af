// The atomic writer replaces a plain file by a rename, but writes into a target that
// is no plain file: renaming over a pipe or a device (/dev/null) would put a plain
// file in its place for every other program.
#include "ports/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvel_file_write_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(FileWriteTest, PlainFileIsReplacedWhole) {
  const fs::path file = dir_ / "plan.txt";
  ASSERT_TRUE(writeFileAtomically(file, "a much longer old text\n"));
  std::string error;
  ASSERT_TRUE(writeFileAtomically(file, "new\n", error)) << error;
  EXPECT_EQ(readWholeFile(file).value_or(""), "new\n");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FileWriteTest, PipeIsWrittenIntoAndStaysAPipe) {
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader that is open before the write, so the writer's open does not wait.
  const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::string error;
  EXPECT_TRUE(writeFileAtomically(pipe, "plan\n", error)) << error;
  char buffer[16] = {};
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "plan\n");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
}

TEST_F(FileWriteTest, FolderIsRefused) {
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir_, "x", error));
  EXPECT_EQ(error, "it is a folder");
  EXPECT_TRUE(fs::is_directory(dir_));
}

}  // namespace
}  // namespace quorvel
