#pragma once
// The comparison commands of the batch test window: "Generative X CBP" runs every
// problem/case-base pair generatively and as "only CBP" (timed, then with its
// retrieval time) and writes one row per pair of Table A; "ADG x SNN x FP" runs
// every pair as "only CBP" under the three similarity rules and writes Table B. The
// tables are fixed-width text rows in the report window's rich text, which can be
// printed or saved as CompResults_<n>.rtf.
//
// Like the batch commands (batch.h) they load and run through the workspace, write
// the planning panel's settings, report through BatchHooks and the Progress port, and
// stop after the current pair when the user cancels (the table then ends with a line
// saying where).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiments/batch.h"

namespace quorvel {

inline constexpr const char* kPrintDocumentTitle = "teste";  // the title "PRINT" gives the document

// One rule's four cells: BatchResult fields 3 to 6 after that rule's runs.
struct RuleFigures {
  std::optional<std::int64_t> caseBasedMs;
  std::optional<int> caseBasedSteps;
  std::optional<std::int64_t> retrievalMs;
  std::optional<int> caseUsed;
};

// RuleComparisonResult: the results of one pair under the three rules. Its twenty
// short texts (texts()): 0 problem file name; 1 to 4 ADG, 5 to 8 SNN, 9 to 12
// FootPrint Prodigy (time, steps, retrieval time, case used); 13 case-base file
// name; 14 to 19 not used.
struct RuleComparisonResult {
  std::string problemFile;
  std::array<RuleFigures, 3> rules;  // ADG, SNN, FootPrint Prodigy
  std::string caseBaseFile;

  void clear() { *this = RuleComparisonResult{}; }
  std::array<std::string, 20> texts() const;
};

// The report window's text: lines, each bold or underlined.
struct ReportLine {
  std::string text;
  bool bold = false;
  bool underline = false;
  bool operator==(const ReportLine&) const = default;
};

struct ComparisonReport {
  std::vector<ReportLine> lines;
  std::string plainText() const;  // one line a line, each ended by "\n"
  std::string richText() const;   // the RTF document, in "Courier New"
};

// The cell rule: the piece is appended, then the row is cut or padded with blanks to
// `column` characters.
void appendCell(std::string& row, std::string_view piece, std::size_t column);

// Table A (Generative X CBP) and Table B (ADG x SNN x FP): title, the two header
// lines and a row.
std::string tableATitle(const std::string& retrievedCases, bool footprintCases);
std::string tableAHeader1();
std::string tableAHeader2();
std::string tableARow(const BatchResult& b);
std::string tableBTitle(const std::string& retrievedCases, bool footprintCases);
std::string tableBHeader1();
std::string tableBHeader2();
std::string tableBRow(const RuleComparisonResult& r);

struct ComparisonOutcome {
  bool ran = false;  // false when the lists differ in length (the message was shown)
  bool stopped = false;
  int stoppedAfter = -1;  // the last pair done when stopped
  ComparisonReport report;
  std::vector<BatchResult> pairs;           // Table A: each pair's BatchResult
  std::vector<RuleComparisonResult> rules;  // Table B: each pair's results
};

// "Generative X CBP".
ComparisonOutcome runGenerativeVsCbp(Workspace& ws, const BatchSettings& settings,
                                     const BatchHooks& hooks = {});
// "ADG x SNN x FP".
ComparisonOutcome runRuleComparison(Workspace& ws, const BatchSettings& settings,
                                    const BatchHooks& hooks = {});

// "Save to File": the report as "CompResults_" + n + ".rtf" in the folder,
// n the smallest number from 1 whose file does not exist; an existing file is never
// replaced. The message to show: "The results were saved in:" and, on the next line,
// the path.
struct ReportSave {
  bool saved = false;
  std::filesystem::path path;
  std::string message;
};
ReportSave saveComparisonReport(const ComparisonReport& report, const std::filesystem::path& folder);

}  // namespace quorvel
