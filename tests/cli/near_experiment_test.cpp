// The near-problem experiment's quick mode end to end: bench/experiment/near/
// near_experiment.py --quick on the small size, then the report it writes. It needs
// python3 and the public benchmarks beside the repository.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::readWholeFile;

const fs::path kScript =
    fs::path(QUORVEL_SOURCE_DIR) / "bench" / "experiment" / "near" / "near_experiment.py";
const fs::path kBenchmarks = fs::path(QUORVEL_SOURCE_DIR) / ".." / "shared" / "benchmarks";

// Lines that start with prefix and hold every one of the pieces.
int countLines(const std::string& text, const std::string& prefix,
               const std::vector<std::string>& pieces = {}) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    bool all = line.rfind(prefix, 0) == 0;
    for (const std::string& p : pieces) all = all && line.find(p) != std::string::npos;
    n += all ? 1 : 0;
  }
  return n;
}

// The values of one column of a CSV without quoted fields.
std::vector<std::string> column(const std::string& csv, int index) {
  std::vector<std::string> values;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    for (int k = 0; k <= index && std::getline(fields, field, ','); ++k) {
    }
    values.push_back(field);
  }
  return values;
}

TEST(NearExperiment, QuickRunWritesEveryCellAndTheVerdicts) {
  if (!fs::exists(kBenchmarks / "logistics" / "domain.pddl") ||
      std::system("python3 --version >/dev/null 2>&1"))
    GTEST_SKIP() << "needs python3 and the benchmarks beside the repository";
  const fs::path out = fs::temp_directory_path() / "quorvel_near_experiment_quick";
  fs::remove_all(out);
  const std::string cmd = "python3 '" + kScript.string() +
                          "' --quick --quorvel '" QUORVEL_CLI "' --benchmarks '" + kBenchmarks.string() +
                          "' --out '" + out.string() + "' 2>'" +
                          (fs::temp_directory_path() / "quorvel_near_experiment.err").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  const std::string report = readWholeFile(out / "near-report.md");
  // Four aims; 6 distances x 4 methods on the one size; every planning a row of the CSV.
  EXPECT_EQ(countLines(report, "| adaptive, ") + countLines(report, "| shortlist") +
                countLines(report, "| competence"),
            4)
      << report;
  for (const char* method : {"| generative |", "| quorvel |", "| cbp |", "| adaptive |"})
    EXPECT_EQ(countLines(report, "| small | ", {method}), 6) << method << report;
  const std::string csv = readWholeFile(out / "results.csv");
  EXPECT_EQ(countLines(csv, "small,"), 2 * 6 * 4);
  // Every plan of every method passed the plan check (exit 32 is a false solution).
  for (const std::string& exit : column(csv, 4)) EXPECT_NE(exit, "32");
  EXPECT_TRUE(fs::exists(out / "speedup.svg"));
  fs::remove_all(out);
}

}  // namespace
