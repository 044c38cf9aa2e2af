// The experiment script end to end: bench/experiment/run.sh on one domain with a
// tiny case base and a few problems, then the report it writes, table by table.
// It needs bash, python3 and the public benchmarks beside the repository.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace {

namespace fs = std::filesystem;
using quorvel::testing::readWholeFile;

const fs::path kScript = fs::path(QUORVEL_SOURCE_DIR) / "bench" / "experiment" / "run.sh";
const fs::path kBenchmarks = fs::path(QUORVEL_SOURCE_DIR) / ".." / "shared" / "benchmarks";

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      const auto b = cell.find_first_not_of(' ');
      const auto e = cell.find_last_not_of(' ');
      out.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return out;
}

// The first table after each "## " or "### " heading, keyed by the heading.
std::map<std::string, Table> tablesOf(const std::string& report) {
  std::map<std::string, Table> tables;
  std::istringstream in(report);
  std::string line, heading;
  bool taken = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0) {
      heading = line.substr(line.find(' ') + 1);
      taken = false;
    } else if (!line.empty() && line[0] == '|' && !heading.empty()) {
      Table& t = tables[heading];
      if (t.header.empty() && !taken) {
        t.header = cells(line);
        taken = true;
      } else if (line.rfind("|---", 0) != 0 && taken) {
        t.rows.push_back(cells(line));
      }
    }
  }
  return tables;
}

int runShell(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ExperimentScriptTest : public quorvel::testing::CliTest {
 protected:
  ExperimentScriptTest() : CliTest("quorvel_experiment_") {}
};

// The public benchmarks where they lie beside the repository; elsewhere a stand-in
// with the blocks domain and an eight-block problem of the examples, which is all a
// blocks-only run reads.
fs::path blocksBenchmarks(const fs::path& scratch) {
  if (fs::is_directory(kBenchmarks / "blocks")) return kBenchmarks;
  const fs::path examples = fs::path(QUORVEL_SOURCE_DIR) / "examples" / "blocksworld";
  const fs::path stand = scratch / "benchmarks";
  fs::create_directories(stand / "blocks");
  fs::copy_file(examples / "domain.pddl", stand / "blocks" / "domain.pddl");
  fs::copy_file(examples / "blocks-08.pddl", stand / "blocks" / "probBLOCKS-8-0.pddl");
  return stand;
}

TEST_F(ExperimentScriptTest, OneDomainGivesEveryTableComplete) {
  if (runShell("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const std::string run = "bash '" + kScript.string() + "' --quorvel '" QUORVEL_CLI "' --benchmarks '" +
                          blocksBenchmarks(dir).string() +
                          "' --domains blocks --cases 5 --problems 3 --jobs 2 --out '" +
                          (dir / "run").string() + "'";
  ASSERT_EQ(runShell(run + " >'" + (dir / "log.txt").string() + "' 2>&1"), 0)
      << readWholeFile(dir / "log.txt");

  const std::string report = readWholeFile(dir / "run" / "report.md");
  ASSERT_FALSE(report.empty());
  const std::map<std::string, Table> tables = tablesOf(report);
  // One domain: 1 generative batch and 2 case bases x 2 types x 3 rules x 2 retrievals.
  const std::map<std::string, std::size_t> expectedRows{
      {"How to reproduce", 14},
      {"The case bases", 1},
      {"What we hoped to see, against what came out", 9},  // 3 hopes x 3 rules
      {"blocks", 25},
      {"Case-based against generative planning", 12},
      {"Retrieval: all cases against footprint cases and related sets", 6},
      {"Competence kept by each reduction", 9},
      {"Plan length: case-based against generative", 24},
      {"Where the time of case-based planning goes", 12},
  };
  for (const auto& [heading, rows] : expectedRows) {
    SCOPED_TRACE(heading);
    const auto it = tables.find(heading);
    ASSERT_NE(it, tables.end()) << report;
    const Table& t = it->second;
    ASSERT_EQ(t.rows.size(), rows) << report;
    for (const auto& row : t.rows) {
      ASSERT_EQ(row.size(), t.header.size()) << report;
      for (const auto& c : row) EXPECT_FALSE(c.empty() || c == "?") << report;
    }
  }
  // Every batch ran all three problems: the solved column reads n/3.
  for (const auto& row : tables.at("blocks").rows) EXPECT_NE(row[5].find("/3"), std::string::npos) << row[5];
  // The case base has the five cases asked for, and two after minimal injury (40 %).
  const auto& cb = tables.at("The case bases").rows.at(0);
  EXPECT_EQ(cb[0], "blocks");
  EXPECT_EQ(cb[3], "1101");
  EXPECT_EQ(cb[4], "5");
  EXPECT_EQ(cb[6], "2");
  // The seeds of the test problems are named.
  EXPECT_NE(report.find("N = 1 to 3"), std::string::npos) << report;
  EXPECT_NE(readWholeFile(dir / "run" / "seeds.tsv").find("blocks\ttest_problem test-003.pddl\t3"),
            std::string::npos);

  // Rerunning into the same folder is refused before anything runs.
  EXPECT_EQ(runShell(run + " >/dev/null 2>&1"), 2);
}

TEST_F(ExperimentScriptTest, BadArgumentsAreRefused) {
  const std::string script = "bash '" + kScript.string() + "' --quorvel '" QUORVEL_CLI "' ";
  const std::string out = " --out '" + (dir / "o").string() + "' >/dev/null 2>&1";
  EXPECT_EQ(runShell(script + "--domains chess" + out), 2);
  EXPECT_EQ(runShell(script + "--cases 0" + out), 2);
  EXPECT_EQ(runShell(script + "--problems x" + out), 2);
  EXPECT_EQ(runShell(script + "--frobnicate" + out), 2);
  EXPECT_FALSE(fs::exists(dir / "o"));
}

}  // namespace
