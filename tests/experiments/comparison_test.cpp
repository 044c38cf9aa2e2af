// The comparison tables (Generative X CBP, ADG x SNN x FP), their report and its
// rich text.
#include "experiments/comparison.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "experiments/batch_fixture.h"
#include "experiments/rtf_writer.h"
#include "shell/rtf_reader.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::BatchFixture;

// Builds the runs of blanks that pad the expected table text.
std::string spaces(std::size_t n) { return std::string(n, ' '); }

// The width is the column the whole row must reach, not the width of the cell. "| abc" is padded
// to column 8. The next cell gets only the 4 columns up to 12, so "| 0123456789" is cut to "| 01".
TEST(ComparisonTables, CellRuleCutsAndPads) {
  std::string row;
  appendCell(row, "| abc", 8);
  EXPECT_EQ(row, "| abc   ");
  appendCell(row, "| 0123456789", 12);
  EXPECT_EQ(row, "| abc   | 01");
}

// The problem cell ends at column 30. "| " plus the first 28 characters of the 41-character name
// fill it. Times are printed in seconds: 15 ms gives "0.015", 0 gives "0", 3 gives "0.003".
TEST(ComparisonTables, TableAHeadersAndARowCutAtColumn30) {
  EXPECT_EQ(tableATitle("5", false), "Searching ALL CASES - 5 Case(s) retrieved");
  EXPECT_EQ(tableATitle("7", true), "Searching Footprint cases - 7 Case(s) retrieved");
  EXPECT_EQ(tableAHeader1(), "| problems" + spaces(20) + "|  FF " + spaces(14) + "|  Quorvel " + spaces(9) +
                                 "|  Retrieval" + spaces(8) + "|  CB " + spaces(22) + "|");
  EXPECT_EQ(tableAHeader2(), "|" + spaces(29) + "| Time" + spaces(4) + "| Steps" + spaces(3) + "|  Time " +
                                 spaces(2) + "| Steps" + spaces(3) + "|  Time" + spaces(3) + "| Num" +
                                 spaces(1) + "| #p" + "|" + spaces(27) + "|");
  BatchResult b;
  b.problemFile = "abcdefghijklmnopqrstuvwxyz0123456789.pddl";  // 41 characters
  b.generativeMs = 15;
  b.generativeSteps = 2;
  b.caseBasedMs = 0;
  b.caseBasedSteps = 2;
  b.retrievalMs = 3;
  b.caseUsed = 2;
  b.casePosition = 1;
  b.caseBaseFile = "cases.ccb";
  const std::string row = tableARow(b);
  EXPECT_EQ(row, "| abcdefghijklmnopqrstuvwxyz01| 0.015" + spaces(3) + "| 2" + spaces(7) + "| 0" + spaces(7) +
                     "| 2" + spaces(7) + "| 0.003" + spaces(3) + "| 2" + spaces(3) + "| 1 " + "| cases.ccb" +
                     spaces(17) + "|");
  // Each Table A row reaches exactly column 119, whatever its figures.
  EXPECT_EQ(row.size(), 119u);
}

TEST(ComparisonTables, TableBHoldsTwelveCellsInRuleOrder) {
  EXPECT_EQ(tableBTitle("5", false), "ALL CASES HAS BEEN CONSIDERING - 5 Case(s) retrieved");
  EXPECT_EQ(tableBTitle("5", true), "USING FOOTPRINT CASES AND RELATED SETS - 5 Case(s) retrieved");
  EXPECT_EQ(tableBHeader1(), "| problems" + spaces(15) + "|  ADG " + spaces(15) + "|  SNN " + spaces(15) +
                                 "|  Foot-Prody" + spaces(9) + "|  CB " + spaces(21) + "|");
  // "|Steps" does not fit in its four columns: the cell rule cuts it.
  const std::string rule = "|Time  |Ste|Retime|Num";
  EXPECT_EQ(tableBHeader2(), "|" + spaces(24) + rule + rule + rule + "|" + spaces(26) + "|");
  RuleComparisonResult r;
  r.problemFile = "p.pddl";
  r.caseBaseFile = "cb.ccb";
  r.rules[0] = {1000, 3, 20, 1};
  r.rules[1] = {2000, 4, 30, 2};
  // Cells start at index 1, four per rule: time in seconds, steps, retrieval time, Num. Index 13
  // holds the case base. So 1000 ms gives "1" at index 1 and 20 ms gives "0.02" at index 3. The
  // unset rule 2 leaves index 9 empty.
  const auto t = r.texts();
  EXPECT_EQ(t[1], "1");
  EXPECT_EQ(t[3], "0.02");
  EXPECT_EQ(t[8], "2");
  EXPECT_EQ(t[9], "");
  EXPECT_EQ(t[13], "cb.ccb");
  // The problem cell is 25 columns wide. Time and retrieval cells are 7 wide and steps and Num
  // cells are 4 wide, blanks included. Rule 2's cells stay as blanks only, and the case-base cell
  // is 27 wide before the closing bar.
  EXPECT_EQ(tableBRow(r), "| p.pddl" + spaces(17) + "|1" + spaces(5) + "|3" + spaces(2) + "|0.02" +
                              spaces(2) + "|1" + spaces(2) + "|2" + spaces(5) + "|4" + spaces(2) + "|0.03" +
                              spaces(2) + "|2" + spaces(2) + "|" + spaces(6) + "|" + spaces(3) + "|" +
                              spaces(6) + "|" + spaces(3) + "|cb.ccb" + spaces(20) + "|");
}

// The first pair loads and runs. "missing.pddl" cannot load, yet it still gets a row. The report
// has five lines: the title, two headers and one row per pair. In ReportLine the second field is
// bold and the third is underline, as the rich-text test reads back.
TEST_F(BatchFixture, GenerativeAgainstCbpTakesTheRetrievalCellFromTheThirdRun) {
  settings.problems = {"two.pddl", "missing.pddl"};
  settings.caseBases = {"stack.ccb", "stack.ccb"};
  const ComparisonOutcome o = runGenerativeVsCbp(ws, settings);
  ASSERT_TRUE(o.ran);
  ASSERT_EQ(o.pairs.size(), 2u);
  const BatchResult& b = o.pairs[0];
  EXPECT_EQ(b.generativeSteps, 2);
  EXPECT_EQ(b.caseBasedSteps, 2);
  EXPECT_EQ(b.caseUsed, 1);
  EXPECT_EQ(b.casePosition, 1);
  EXPECT_TRUE(b.retrievalMs.has_value());  // written only by the run with "Show Retrieval Time"
  const auto& lines = o.report.lines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (ReportLine{tableATitle("5", false), true, false}));
  EXPECT_EQ(lines[1], (ReportLine{tableAHeader1(), true, false}));
  EXPECT_EQ(lines[2], (ReportLine{tableAHeader2(), false, true}));
  EXPECT_EQ(lines[3], (ReportLine{tableARow(b), false, true}));
  // A pair that cannot load keeps its names and empty cells.
  BatchResult empty;
  empty.problemFile = "missing.pddl";
  empty.caseBaseFile = "stack.ccb";
  EXPECT_EQ(lines[4].text, tableARow(empty));
  // The comparison leaves batch mode off once it ends.
  EXPECT_FALSE(ws.results.batchMode);
}

TEST_F(BatchFixture, RuleComparisonRunsTheThreeRulesInOrder) {
  settings.problems = {"two.pddl"};
  settings.caseBases = {"cases.ccb"};
  const ComparisonOutcome o = runRuleComparison(ws, settings);
  ASSERT_TRUE(o.ran);
  ASSERT_EQ(o.rules.size(), 1u);
  const auto t = o.rules[0].texts();
  // ADG: both cases are 1 away and the first keeps its place; SNN (75 > 50) and
  // Prodigy (2 > 0) put case 2 first. Every case completes in two steps.
  const std::array<std::string, 12> cells = {"0", "2", "0", "1", "0", "2", "0", "2", "0", "2", "0", "2"};
  // Cell k of the expected list sits at index k + 1 of texts().
  for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(t[k + 1], cells[k]) << k + 1;
  EXPECT_EQ(o.report.lines[0].text, "ALL CASES HAS BEEN CONSIDERING - 5 Case(s) retrieved");
  // The run leaves the workspace set to Only CBP without footprint cases.
  EXPECT_EQ(ws.settings.execution.type, PlanningType::OnlyCbp);
  EXPECT_FALSE(ws.settings.execution.useFootprint);
}

// Both commands refuse before running. Each shows kListsDiffer once, so two messages are recorded.
TEST_F(BatchFixture, ComparisonsRefuseListsOfDifferentLength) {
  settings.problems = {"two.pddl", "two.pddl"};
  settings.caseBases = {"cases.ccb"};
  EXPECT_FALSE(runGenerativeVsCbp(ws, settings).ran);
  EXPECT_FALSE(runRuleComparison(ws, settings).ran);
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{kListsDiffer, kListsDiffer}));
}

// The hook requests a stop after the first test. The comparison finishes that pair and stops
// before the second, so one pair is kept and the report closes with the stop line naming test 1 of
// 3.
TEST_F(BatchFixture, ComparisonStopsAfterTheRunningPair) {
  CancelToken token;
  ports.progress.setCancelToken(&token);
  settings.problems = {"two.pddl", "two.pddl", "two.pddl"};
  settings.caseBases = {"stack.ccb", "stack.ccb", "stack.ccb"};
  BatchHooks hooks;
  hooks.afterTest = [&](int) { token.request(); };
  const ComparisonOutcome o = runGenerativeVsCbp(ws, settings, hooks);
  EXPECT_TRUE(o.stopped);
  ASSERT_EQ(o.pairs.size(), 1u);
  EXPECT_EQ(o.report.lines.back().text, "Batch stopped by the user after test 1 of 3");
}

// Saving picks the first free number after the existing CompResults files and leaves the older
// files untouched.
TEST_F(BatchFixture, SavingNeverReplacesAReport) {
  std::filesystem::create_directories(settings.outputFolder);
  write("out/CompResults_1.rtf", "one");
  write("out/CompResults_2.rtf", "two");
  ComparisonReport report;
  report.lines = {{"title", true, false}, {"row", false, true}};
  const ReportSave save = saveComparisonReport(report, settings.outputFolder);
  ASSERT_TRUE(save.saved);
  EXPECT_EQ(save.path, settings.outputFolder / "CompResults_3.rtf");
  // The message joins its text and the path with a bare "\r".
  EXPECT_EQ(save.message, "The results were saved in:\r" + save.path.string());
  EXPECT_EQ(testing::fileText(settings.outputFolder / "CompResults_1.rtf"), "one");
  EXPECT_EQ(testing::fileText(settings.outputFolder / "CompResults_2.rtf"), "two");
  EXPECT_EQ(testing::fileText(save.path), report.richText());
  // The third file now exists, so the next save goes to number 4.
  EXPECT_EQ(saveComparisonReport(report, settings.outputFolder).path,
            settings.outputFolder / "CompResults_4.rtf");
}

// Braces, the backslash and a UTF-8 "é" must survive the rich text. The first two lines read back
// bold and the third underlined, as the flags of each line say.
TEST(RtfWriter, ReadsBackWithItsStylesAndBlanks) {
  ComparisonReport report;
  report.lines = {
      {"Title {a} \\ b", true, false}, {"|  FF      | x", true, false}, {"| caf\xc3\xa9  |", false, true}};
  const std::string rtf = report.richText();
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("Courier New"), std::string::npos);
  const RtfResult read = readRtf(rtf);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_GE(read.document.paragraphs.size(), 3u);
  const auto& p = read.document.paragraphs;
  EXPECT_EQ(p[0].text(), "Title {a} \\ b");
  EXPECT_EQ(p[1].text(), "|  FF      | x");
  EXPECT_EQ(p[2].text(), "| caf\xc3\xa9  |");
  EXPECT_TRUE(p[0].runs.at(0).style.bold);
  EXPECT_FALSE(p[0].runs.at(0).style.underline);
  EXPECT_TRUE(p[2].runs.at(0).style.underline);
  EXPECT_FALSE(p[2].runs.at(0).style.bold);
}

TEST(RtfWriter, EscapesOutsideAscii) {
  EXPECT_EQ(rtfEscape("a{b}\\"), "a\\{b\\}\\\\");
  EXPECT_EQ(rtfEscape("\xc3\xa9"), "\\u233?");
  EXPECT_EQ(rtfEscape("\xe2\x82\xac"), "\\u8364?");
  // U+1F600 becomes the surrogates 0xD83D and 0xDE00, written as signed 16-bit numbers: 55357 -
  // 65536 = -10179 and 56832 - 65536 = -8704.
  EXPECT_EQ(rtfEscape("\xf0\x9f\x98\x80"), "\\u-10179?\\u-8704?");  // a pair of surrogates
  // A byte that is not valid UTF-8 is written as a hex escape.
  EXPECT_EQ(rtfEscape("\xff"), "\\'ff");
}

TEST_F(BatchFixture, TheSavedReportOpensInAWordProcessorConverter) {
  // The test needs the external unrtf converter and is skipped where it is not installed.
  if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
  ComparisonReport report;
  report.lines = {
      {tableATitle("5", false), true, false}, {tableAHeader1(), true, false}, {tableAHeader2(), false, true}};
  std::filesystem::create_directories(settings.outputFolder);
  const ReportSave save = saveComparisonReport(report, settings.outputFolder);
  ASSERT_TRUE(save.saved);
  const fs::path text = dir / "converted.txt";
  const std::string cmd = "unrtf --text '" + save.path.string() + "' > '" + text.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // unrtf's plain text squeezes runs of blanks; the words and their order are what it shows.
  auto squeeze = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
  };
  const std::string converted = squeeze(testing::fileText(text));
  EXPECT_NE(converted.find(squeeze(tableATitle("5", false))), std::string::npos) << converted;
  EXPECT_NE(converted.find(squeeze(tableAHeader1())), std::string::npos) << converted;
}

}  // namespace
}  // namespace quorvel
