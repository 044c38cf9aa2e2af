/*
 * Turns the records of a batch into rows of text in the fixed order of batchColumns, then writes
 * and reads a batch folder's files from those rows. recordRow builds a row, and rowCell finds a
 * cell by the position of its column name. resultLine and resultFileLines, csvText and jsonText
 * each render the rows, and manifestText writes the batch.txt text. parseManifest reads back what
 * manifestText writes, and parseCsv reads back what csvText writes. A merge depends on both round
 * trips, so any change to the column list, to a row's cell order or to a manifest key must be made
 * on both sides.
 */
#include "experiments/batch_record.h"

#include "ports/text.h"

namespace quorvel {

namespace {

// parseManifest refuses a text whose first line is not exactly this title.
constexpr const char* kManifestTitle = "Quorvel batch";

std::string number(std::int64_t v) { return std::to_string(v); }
std::string flag(bool v) { return v ? "true" : "false"; }
// Milliseconds become seconds before formatting; for example, 1500 becomes 1.5.
std::string seconds(std::int64_t ms) { return formatDecimal(static_cast<double>(ms) / 1000.0); }

// The default branch covers every other type, Generative included.
const char* typeWord(PlanningType t) {
  switch (t) {
    case PlanningType::Quorvel:
      return "quorvel";
    case PlanningType::OnlyCbp:
      return "cbp";
    default:
      return "generative";
  }
}

// A JSON string: quotes, backslashes and control characters escaped; a byte that is
// no part of valid UTF-8 becomes U+FFFD, so that the file stays valid JSON whatever
// the file names hold.
std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // A quote or backslash gets a backslash in front, so a"b becomes a\"b.
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      static const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // A lead byte from 0xC2 to 0xDF starts two bytes, 0xF0 to 0xF4 starts four, and any other
      // byte from 0xE0 up starts three; 0x80 to 0xC1 give length 0 and are always replaced.
      const std::size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
      // A sequence cut short by the end of the text counts as invalid, and each following byte
      // must have the form 10xxxxxx.
      bool valid = len > 0 && i + len <= s.size();
      for (std::size_t k = 1; valid && k < len; ++k)
        valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
      if (valid) {
        out.append(s.substr(i, len));
        i += len;
      } else {
        out += "\\ufffd";
        ++i;
      }
    }
  }
  out += '"';
  return out;
}

// A field is quoted only when it holds a comma, a quote, CR or LF, and inner quotes are doubled;
// for example, say "hi" becomes "say ""hi""".
std::string csvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

// The default branch gives "refused" for TestStatus::Refused.
const char* testStatusText(TestStatus s) {
  switch (s) {
    case TestStatus::Solved:
      return "solved";
    case TestStatus::NoPlan:
      return "no-plan";
    case TestStatus::Failed:
      return "failed";
    default:
      return "refused";
  }
}

// This order is the contract for the CSV header, recordRow's cell order, rowCell and parseCsv's
// field count. recordRow must push exactly one cell per column, 33 here, or the CSV it leads to is
// refused when read back. The list is built once, on first call.
const std::vector<BatchColumn>& batchColumns() {
  using K = ColumnKind;
  static const std::vector<BatchColumn> columns = {
      {"test", K::Number, false},
      {"problem", K::Text, false},
      {"casebase", K::Text, false},
      {"status", K::Text, false},
      {"reason", K::Text, false},
      {"type", K::Text, false},
      {"rule", K::Text, false},
      {"retrieved_cases", K::Number, false},
      {"cases", K::Text, false},
      {"squire", K::Flag, false},
      {"max_depth", K::Number, false},
      // BatchResult, fields 1 to 7.
      {"gen_time_s", K::Number, true},
      {"gen_steps", K::Number, false},
      {"cbp_time_s", K::Number, true},
      {"cbp_steps", K::Number, false},
      {"retrieval_time_s", K::Number, true},
      {"case_used", K::Number, false},
      {"case_position", K::Number, false},
      // CBP result of the last run.
      {"cbp_retrieval_ms", K::Number, true},
      {"cbp_adaptation_ms", K::Number, true},
      {"cbp_position", K::Number, false},
      {"cbp_case", K::Number, false},
      {"cbp_visited", K::Number, false},
      // The run.
      {"cases_visited", K::Number, false},
      {"planning_time_ms", K::Number, true},
      {"repetitions", K::Number, true},
      {"repetitions_ms", K::Number, true},
      {"last_time_ms", K::Number, true},
      {"found_steps", K::Number, false},
      {"last_steps", K::Number, false},
      {"plan_check", K::Flag, false},
      // SQUIRE.
      {"squire_time_ms", K::Number, true},
      {"squire_steps", K::Number, false},
  };
  return columns;
}

BatchRow recordRow(const BatchRecord& r) {
  // Cells 1 to 7 of BatchResult's texts fill the seven BatchResult columns; cell 0 is not used,
  // because problem and case base come from the record's own fields.
  const std::array<std::string, 10> b = r.batch.texts();
  const RecordSettings& s = r.settings;
  // The settings texts are parsed again, so a text that parseInt rejects becomes an empty cell
  // instead of being copied.
  const std::optional<int> k = parseInt(s.retrievedCases);
  const std::optional<int> depth = parseInt(s.maxProfund);
  BatchRow row = {
      number(r.test),
      r.batch.problemFile,
      r.batch.caseBaseFile,
      testStatusText(r.status),
      r.reason,
      typeWord(s.type),
      similarityRuleName(s.rule),
      k ? number(*k) : std::string(),
      s.footprintCases ? "footprint" : "all",
      flag(s.squire),
      depth ? number(*depth) : std::string(),
      b[1],
      b[2],
      b[3],
      b[4],
      b[5],
      b[6],
      b[7],
  };
  auto add = [&](std::string cell) { row.push_back(std::move(cell)); };
  // CBP cells are filled only when the planning ran and was case based; otherwise they stay empty,
  // which jsonText writes as null.
  const bool cbp = r.ran && r.caseBased;
  add(cbp ? number(r.cbp.retrievalMs) : "");
  add(cbp ? number(r.cbp.adaptationMs) : "");
  add(cbp ? number(r.cbp.position) : "");
  add(cbp ? number(r.cbp.caseNumber) : "");
  add(cbp ? number(r.cbp.visited) : "");
  add(r.ran ? number(r.casesVisited) : "");
  add(r.ran ? number(r.planningTimeMs) : "");
  add(r.ran ? number(r.repetitions) : "");
  add(r.ran ? number(r.repetitionsMs) : "");
  add(r.ran ? number(r.lastTimeMs) : "");
  add(r.ran ? number(r.foundSteps) : "");
  add(r.ran ? number(r.lastSteps) : "");
  add(r.ran ? flag(r.planOk) : "");
  // The SQUIRE cells likewise stay empty unless SQUIRE was applied in a run that took place.
  const bool squire = r.ran && r.squireApplied;
  add(squire ? number(r.squireTimeMs) : "");
  add(squire ? number(r.squireSteps) : "");
  return row;
}

// A linear search over the column names that also stops at the end of the row, so a short row
// gives an empty cell for its missing columns, as it does for an unknown name.
std::string rowCell(const BatchRow& row, std::string_view column) {
  const auto& columns = batchColumns();
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i)
    if (column == columns[i].name) return row[i];
  return {};
}

// A test counts as not run when its status is "refused" or it has no last time. Otherwise, for
// example, last_time_ms "1500" and last_steps "12" give "p1  1.5  12", with the seconds formatted
// by formatDecimal. A time that does not parse is shown as it stands.
std::string resultLine(const BatchRow& row) {
  const std::string problem = rowCell(row, "problem");
  const std::string lastTime = rowCell(row, "last_time_ms");
  if (rowCell(row, "status") == testStatusText(TestStatus::Refused) || lastTime.empty())
    return problem + "  NOT RUN: " + rowCell(row, "reason");
  const std::optional<int> ms = parseInt(lastTime);
  return problem + "  " + (ms ? seconds(*ms) : lastTime) + "  " + rowCell(row, "last_steps");
}

std::string stoppedLine(int afterTest, int tests) {
  // Any afterTest of 0 or less is reported as a stop before the first test.
  if (afterTest <= 0) return "Batch stopped by the user before its first test";
  return "Batch stopped by the user after test " + std::to_string(afterTest) + " of " + std::to_string(tests);
}

std::vector<std::string> resultFileLines(const BatchManifest& m, const std::vector<BatchRow>& rows) {
  std::vector<std::string> lines{"Result File ---> " + m.domain};
  for (const BatchRow& row : rows) lines.push_back(resultLine(row));
  // The stop line is added only for a stopped batch, after all result lines.
  if (m.stoppedAfter >= 0) lines.push_back(stoppedLine(m.stoppedAfter, m.tests));
  return lines;
}

// One "key: value" line per field after the title; -1 for stoppedAfter is written as "none", and
// parseManifest reads these same keys back.
std::string manifestText(const BatchManifest& m) {
  return std::string(kManifestTitle) + "\n" + "domain: " + m.domain + "\n" + "tests: " + number(m.tests) +
         "\n" + "shard: " + number(m.shardIndex) + "/" + number(m.shardCount) + "\n" +
         "result file: " + m.resultName + "\n" + "conditions: " + m.conditions + "\n" +
         "stopped after: " + (m.stoppedAfter >= 0 ? number(m.stoppedAfter) : std::string("none")) + "\n";
}

std::optional<BatchManifest> parseManifest(std::string_view text, std::string& error) {
  // Scans the lines after the title and stores the value of each known key. Lines without ": " and
  // unknown keys are skipped. A repeated key overwrites the earlier value. A bad value ends the
  // scan, so its key and any later keys stay unseen and the manifest is reported incomplete.
  std::vector<std::string> lines = splitLines(text);
  if (lines.empty() || lines[0] != kManifestTitle) {
    error = "it is not a batch manifest";
    return std::nullopt;
  }
  BatchManifest m;
  bool seen[6] = {};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first ": " splits the line, so a value may itself contain ": ".
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    const std::string value = line.substr(colon + 2);
    if (key == "domain") {
      m.domain = value;
      seen[0] = true;
    } else if (key == "tests") {
      const std::optional<int> n = parseInt(value);
      if (!n || *n < 0) break;
      m.tests = *n;
      seen[1] = true;
    } else if (key == "shard") {
      // For example, "2/3" gives index 2 of 3, while "3/3" and "1" (with no slash) end the scan.
      const std::size_t slash = value.find('/');
      const std::optional<int> index = parseInt(value.substr(0, slash));
      const std::optional<int> count =
          slash == std::string::npos ? std::nullopt : parseInt(value.substr(slash + 1));
      if (!index || !count || *count < 1 || *index < 0 || *index >= *count) break;
      m.shardIndex = *index;
      m.shardCount = *count;
      seen[2] = true;
    } else if (key == "result file") {
      m.resultName = value;
      seen[3] = true;
    } else if (key == "conditions") {
      m.conditions = value;
      seen[4] = true;
    } else if (key == "stopped after") {
      // "none" stands for -1, as manifestText writes it; any number below -1 ends the scan.
      const std::optional<int> n = value == "none" ? std::optional<int>(-1) : parseInt(value);
      if (!n || *n < -1) break;
      m.stoppedAfter = *n;
      seen[5] = true;
    }
  }
  // Each of the six keys must have been stored once at least.
  for (bool s : seen)
    if (!s) {
      error = "the batch manifest is incomplete or damaged";
      return std::nullopt;
    }
  return m;
}

// The header is written even when there are no rows; each row writes as many cells as it holds.
std::string csvText(const std::vector<BatchRow>& rows) {
  std::string out;
  const auto& columns = batchColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) out += ',';
    out += columns[i].name;
  }
  out += '\n';
  for (const BatchRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ',';
      out += csvField(row[i]);
    }
    out += '\n';
  }
  return out;
}

// Writes the manifest fields, then one object per row keyed by column name. Text cells become JSON
// strings; number and flag cells are copied as they stand, and empty ones become null. With no
// rows the text ends "records": [] instead of a list over several lines.
std::string jsonText(const BatchManifest& m, const std::vector<BatchRow>& rows) {
  const auto& columns = batchColumns();
  std::string out = "{\n";
  out += "  \"domain\": " + jsonString(m.domain) + ",\n";
  out += "  \"tests\": " + number(m.tests) + ",\n";
  out += "  \"result_file\": " + jsonString(m.resultName) + ",\n";
  out += "  \"conditions\": " + jsonString(m.conditions) + ",\n";
  out +=
      "  \"stopped_after\": " + (m.stoppedAfter >= 0 ? number(m.stoppedAfter) : std::string("null")) + ",\n";
  out += "  \"records\": [";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += r == 0 ? "\n    {" : ",\n    {";
    for (std::size_t i = 0; i < columns.size() && i < rows[r].size(); ++i) {
      if (i > 0) out += ", ";
      out += jsonString(columns[i].name) + ": ";
      const std::string& cell = rows[r][i];
      if (columns[i].kind == ColumnKind::Text)
        out += jsonString(cell);
      else if (cell.empty())
        out += "null";
      else
        out += cell;  // numbers and flags are written in their JSON form already
    }
    out += "}";
  }
  out += rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

std::optional<std::vector<BatchRow>> parseCsv(std::string_view text, std::string& error) {
  std::vector<BatchRow> records;
  BatchRow current;
  std::string field;
  bool quoted = false, fieldStarted = false;
  // endField moves the field into the current record and resets the field state; endRecord also
  // closes the record, so every line break adds a record.
  auto endField = [&] {
    current.push_back(std::move(field));
    field.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    endField();
    records.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes, a doubled quote stands for one quote, and a single quote closes the
        // quoting.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == '"' && !fieldStarted && field.empty()) {
      quoted = true;
      fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      // CR, LF and CRLF each end one record; a blank line yields a one-field record, which the
      // field count check below refuses.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  if (quoted) {
    error = "a quoted field is not closed";
    return std::nullopt;
  }
  // The last record is added only if something is pending, so a final line break does not add an
  // empty record.
  if (fieldStarted || !field.empty() || !current.empty()) endRecord();
  const auto& columns = batchColumns();
  // The header must list exactly the names of batchColumns, in order.
  if (records.empty() || records[0].size() != columns.size()) {
    error = "its header is not that of a batch's results";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (records[0][i] != columns[i].name) {
      error = "its header is not that of a batch's results";
      return std::nullopt;
    }
  // With the header removed, data rows are counted from 1 in the error text.
  records.erase(records.begin());
  for (std::size_t r = 0; r < records.size(); ++r)
    if (records[r].size() != columns.size()) {
      error = "row " + std::to_string(r + 1) + " has " + std::to_string(records[r].size()) + " fields, not " +
              std::to_string(columns.size());
      return std::nullopt;
    }
  return records;
}

}  // namespace quorvel
