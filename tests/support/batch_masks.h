#pragma once
// The files of a batch with their measured times blanked out, so that two runs of
// one batch (one process, shards, parallel jobs) compare equal; and the two-case
// blocks case base the batch tests run against.
#include <regex>
#include <string>

#include "experiments/batch_record.h"

namespace quorvel::testing {

inline const std::string kTwoStepCases =
    "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;holding(a);clear(b);%;stack(a,b);%;on(a,b);clear(a);handempty;%\r\n";

// A solution file's TIME lines and a result line's time column.
inline std::string maskSolutionOrResult(const std::string& text) {
  static const std::regex timeLine(R"((;; (SOLUTION|RETRIEVAL|SQUIRE) TIME: )[0-9.]*)");
  static const std::regex resultLine(R"(^(\S+  )[0-9.]+(  -?[0-9]+)$)", std::regex::multiline);
  return std::regex_replace(std::regex_replace(text, timeLine, "$1T"), resultLine, "$1T$2");
}

// The measured columns of results.csv.
inline std::string maskCsv(const std::string& text) {
  std::string error;
  auto rows = parseCsv(text, error);
  if (!rows) return "unreadable: " + error;
  const auto& columns = batchColumns();
  for (auto& row : *rows)
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i)
      if (columns[i].measured && !row[i].empty()) row[i] = "T";
  return csvText(*rows);
}

// The measured fields of results.json.
inline std::string maskJson(std::string text) {
  for (const auto& c : batchColumns())
    if (c.measured)
      text = std::regex_replace(text, std::regex("(\"" + std::string(c.name) + "\": )[0-9.]+"), "$1T");
  return text;
}

}  // namespace quorvel::testing
