#pragma once
// Runs the built command-line program in a test's own temporary folder and reads
// back its exit code, stdout and stderr.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::testing {

struct CliResult {
  int code = -1;
  std::string out, err;
};

inline std::string readWholeFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fixture with a fresh folder named after the test; files are written there and
// the program runs there, so that relative paths in the arguments name them.
class CliTest : public ::testing::Test {
 protected:
  explicit CliTest(const char* prefix) : prefix_(prefix) {}
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  CliResult run(const std::string& args) {
    const std::string cmd = "cd '" + dir.string() + "' && '" QUORVEL_CLI "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    CliResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readWholeFile(dir / "out.txt");
    r.err = readWholeFile(dir / "err.txt");
    return r;
  }

  std::filesystem::path dir;

 private:
  std::string prefix_;
};

}  // namespace quorvel::testing
