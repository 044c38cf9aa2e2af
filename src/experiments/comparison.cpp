/*
 * Runs two comparison batches over paired lists of problems and case bases and keeps the results
 * as lines of a fixed-width text report. Table A compares generative and case-based planning, and
 * table B compares three similarity rules in case-based planning. Both start with startComparison,
 * which turns batch mode on, and turn it off again when done. forEachPair loads each pair, calls a
 * per-pair function that runs planning through runTestPlanning, and reads the figures from the
 * workspace's shared ws.results.batch. The report can be rendered as plain text or RTF, and
 * saveComparisonReport writes it under the first free numbered file name.
 */
#include "experiments/comparison.h"

#include "experiments/rtf_writer.h"
#include "ports/file_write.h"
#include "shell/planning_run.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kProblemPiece = 42;  // "| " and the problem name together at most
// The right edge of every table line; with the closing "|" added, each header and row is 119
// characters long.
constexpr std::size_t kLastColumn = 118;

// The report shows only the file name part of a list entry, not its folder.
std::string fileNameOf(const std::string& entry) { return fs::path(entry).filename().string(); }

bool hasFootprintCases(const Workspace& ws) {
  // The case base may have no base object; that case counts as having no footprint cases.
  return ws.caseBase.base && !ws.caseBase.base->FootprintCases.empty();
}

// The loop both commands share: the pairs in list order, the progress panel, the
// request to stop read between pairs (a pair's runs go to their end).
template <class PerPair>
void forEachPair(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks, ComparisonOutcome& out,
                 PerPair perPair) {
  BatchPanel panel;
  auto showPanel = [&] {
    if (hooks.panel) hooks.panel(panel);
  };
  Progress& progress = ws.ports.progress;
  // The cancel token may be null, and then the loop cannot be stopped.
  const CancelToken* stop = progress.cancelToken();
  const int pairs = static_cast<int>(s.problems.size());
  // The last pair run to its end; stopping before pair 1 leaves it at 0, which stoppedLine reports
  // as a stop before the first test.
  int lastDone = 0;
  for (int i = 1; i <= pairs; ++i) {
    if (stop != nullptr && stop->requested()) {
      out.stopped = true;
      out.stoppedAfter = lastDone;
      break;
    }
    // The gauge shows the number of pairs already done, i - 1 of pairs.
    progress.setGauge(i - 1, pairs);
    progress.setLabel(kTestNumberPrefix + std::to_string(i));
    panel.selectedProblem = i - 1;
    panel.selectedCaseBase = i - 1;
    showPanel();
    const std::string& problem = s.problems[static_cast<std::size_t>(i - 1)];
    const std::string& caseBase = s.caseBases[static_cast<std::size_t>(i - 1)];
    TestLoad load =
        loadTestProblem(ws, s.problemFolder / problem, i, s.acceptOtherDomain, hooks.panel, panel);
    // The case base is loaded only when the problem loaded, and on success every case of the case
    // base is considered.
    if (load.ok) load = loadTestCaseBase(ws, s.caseBaseFolder / caseBase, s.acceptOtherDomain);
    if (load.ok) ws.settings.execution.casesToConsider = std::to_string(ws.caseBase.CaseCount);
    auto showConfiguration = [&] {
      panel.visible = true;
      panel.testNumber = kTestNumberPrefix + std::to_string(i);
      panel.label = kPlanningLabel;
      panel.configuration = configurationLines(ws.settings.execution);
      showPanel();
    };
    // perPair is called even when loading failed, with loaded false, so every pair gets a row in
    // the report.
    perPair(i, fileNameOf(problem), fileNameOf(caseBase), load.ok, showConfiguration);
    panel.visible = false;
    showPanel();
    lastDone = i;
    if (hooks.afterTest) hooks.afterTest(i);
  }
  progress.setGauge(0, 100);
  // The stop line follows every row already written.
  if (out.stopped) out.report.lines.push_back({stoppedLine(out.stoppedAfter, pairs), false, true});
  // The panel is reset to its defaults and shown once more so that it ends hidden.
  panel = BatchPanel{};
  showPanel();
}

// Both commands start alike; false when the lists differ.
bool startComparison(Workspace& ws, const BatchSettings& s) {
  // Pair i uses index i - 1 of both lists, so the two must have the same length.
  if (s.problems.size() != s.caseBases.size()) {
    ws.ports.messages.show(kListsDiffer);
    return false;
  }
  if (!ws.domain.loaded()) {
    ws.ports.messages.show("No domain is loaded: load the domain of the problems first");
    return false;
  }
  // Batch mode is switched on only after both checks pass; each run function switches it off after
  // its loop.
  ws.results.batchMode = true;
  ws.settings.execution.retrievedCases = s.retrievedCases;
  return true;
}

// Timing retrieval and repeating automatically are always set to opposite values.
void setRetrievalTiming(PlanningExecution& ex, bool on) {
  ex.setShowRetrievalTime(on);
  ex.setRepeatAutomatically(!on);
}

}  // namespace

// t[0] holds the problem, and rule r fills t[1 + 4r] to t[4 + 4r] with cells 3 to 6 of a
// BatchResult built from its figures; for example, rule 2 fills t[9] to t[12]. t[13] holds the
// case base, and the remaining cells stay empty.
std::array<std::string, 20> RuleComparisonResult::texts() const {
  std::array<std::string, 20> t{};
  t[0] = problemFile.substr(0, BatchResult::kFieldWidth);
  for (std::size_t r = 0; r < rules.size(); ++r) {
    BatchResult b;
    b.caseBasedMs = rules[r].caseBasedMs;
    b.caseBasedSteps = rules[r].caseBasedSteps;
    b.retrievalMs = rules[r].retrievalMs;
    b.caseUsed = rules[r].caseUsed;
    const auto f = b.texts();
    for (std::size_t k = 0; k < 4; ++k) t[1 + 4 * r + k] = f[3 + k];
  }
  t[13] = caseBaseFile.substr(0, BatchResult::kFieldWidth);
  return t;
}

std::string ComparisonReport::plainText() const {
  std::string text;
  for (const auto& line : lines) text += line.text + "\n";
  return text;
}

// Each report line becomes its own paragraph in Courier New at size 20, with that line's bold and
// underline style.
std::string ComparisonReport::richText() const {
  RtfWriter rtf("Courier New", 20);
  for (const auto& line : lines) {
    rtf.setStyle(line.bold, line.underline);
    rtf.write(line.text);
    rtf.endParagraph();
  }
  return rtf.document();
}

// Appends piece and then pads the row with blanks, or cuts it, to the absolute length column. For
// example, an empty row plus "| problems" is padded to 30, and then "|  FF " is added and the row
// is padded to 50.
void appendCell(std::string& row, std::string_view piece, std::size_t column) {
  row += piece;
  row.resize(column, ' ');
}

std::string tableATitle(const std::string& k, bool footprintCases) {
  return (footprintCases ? "Searching Footprint cases - " : "Searching ALL CASES - ") + k +
         " Case(s) retrieved";
}

std::string tableAHeader1() {
  std::string h;
  appendCell(h, "| problems", 30);
  appendCell(h, "|  FF ", 50);
  appendCell(h, "|  Quorvel ", 70);
  appendCell(h, "|  Retrieval", 90);
  appendCell(h, "|  CB ", kLastColumn);
  return h + "|";
}

std::string tableAHeader2() {
  std::string h;
  appendCell(h, "|", 30);
  appendCell(h, "| Time", 40);
  appendCell(h, "| Steps", 50);
  appendCell(h, "|  Time ", 60);
  appendCell(h, "| Steps", 70);
  appendCell(h, "|  Time", 80);
  appendCell(h, "| Num", 86);
  appendCell(h, "| #p", 90);
  appendCell(h, "|", kLastColumn);
  return h + "|";
}

// Cell 0 of the BatchResult texts is the problem; cells 1 to 8 fill the eight columns ending at 40
// to 118.
std::string tableARow(const BatchResult& b) {
  const auto f = b.texts();
  std::string row;
  appendCell(row, ("| " + f[0]).substr(0, kProblemPiece), 30);
  static constexpr std::size_t columns[] = {40, 50, 60, 70, 80, 86, 90, kLastColumn};
  for (std::size_t k = 0; k < 8; ++k) appendCell(row, "| " + f[k + 1], columns[k]);
  return row + "|";
}

std::string tableBTitle(const std::string& k, bool footprintCases) {
  return (footprintCases ? "USING FOOTPRINT CASES AND RELATED SETS - "
                         : "ALL CASES HAS BEEN CONSIDERING - ") +
         k + " Case(s) retrieved";
}

std::string tableBHeader1() {
  std::string h;
  appendCell(h, "| problems", 25);
  appendCell(h, "|  ADG ", 47);
  appendCell(h, "|  SNN ", 69);
  appendCell(h, "|  Foot-Prody", 91);
  appendCell(h, "|  CB ", kLastColumn);
  return h + "|";
}

namespace {
// Four column ends per rule; the fourth of each group (47, 69 and 91) matches where the ADG, SNN
// and Foot-Prody cells of the first header end.
constexpr std::size_t kRuleColumns[12] = {32, 36, 43, 47, 54, 58, 65, 69, 76, 80, 87, 91};
}

std::string tableBHeader2() {
  std::string h;
  appendCell(h, "|", 25);
  static constexpr const char* heads[4] = {"|Time", "|Steps", "|Retime", "|Num"};
  // The four headings repeat for each of the three rules, k % 4 picking the heading.
  for (std::size_t k = 0; k < 12; ++k) appendCell(h, heads[k % 4], kRuleColumns[k]);
  appendCell(h, "|", kLastColumn);
  return h + "|";
}

std::string tableBRow(const RuleComparisonResult& r) {
  const auto t = r.texts();
  std::string row;
  appendCell(row, ("| " + t[0]).substr(0, kProblemPiece), 25);
  for (std::size_t k = 0; k < 12; ++k) appendCell(row, "|" + t[k + 1], kRuleColumns[k]);
  appendCell(row, "|" + t[13], kLastColumn);
  return row + "|";
}

// For each loaded pair there are three runs into the shared BatchResult: generative, then CBP with
// automatic repetition, then CBP again timing retrieval. The BatchResult is cleared first, so a
// pair that failed to load reports only its file names.
ComparisonOutcome runGenerativeVsCbp(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks) {
  ComparisonOutcome out;
  if (!startComparison(ws, s)) return out;
  out.ran = true;
  PlanningExecution& ex = ws.settings.execution;
  auto& lines = out.report.lines;
  lines.push_back({tableATitle(s.retrievedCases, s.footprintCases), true, false});
  lines.push_back({tableAHeader1(), true, false});
  lines.push_back({tableAHeader2(), false, true});
  // The footprint setting is changed only when it differs from the one chosen for the batch.
  if (ex.useFootprint != s.footprintCases) ex.setUseFootprint(s.footprintCases);

  forEachPair(ws, s, hooks, out,
              [&](int, const std::string& problem, const std::string& caseBase, bool loaded,
                  const std::function<void()>& showConfiguration) {
                BatchResult& b = ws.results.batch;
                b.clear();
                b.problemFile = problem;
                b.caseBaseFile = caseBase;
                if (loaded) {
                  ex.selectType(PlanningType::Generative, hasFootprintCases(ws));
                  setRetrievalTiming(ex, false);
                  showConfiguration();
                  runTestPlanning(ws);
                  ex.selectType(PlanningType::OnlyCbp, hasFootprintCases(ws));
                  showConfiguration();
                  runTestPlanning(ws);
                  setRetrievalTiming(ex, true);
                  runTestPlanning(ws);
                }
                out.pairs.push_back(b);
                lines.push_back({tableARow(b), false, true});
              });
  ws.results.batchMode = false;
  return out;
}

// For each loaded pair, each of the ADG, SNN and Foot-Prody rules runs twice in CBP: once with
// automatic repetition, then once timing retrieval. After both runs, the case-based time and
// steps, the retrieval time and the case used are copied from the shared BatchResult into that
// rule's slot.
ComparisonOutcome runRuleComparison(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks) {
  ComparisonOutcome out;
  if (!startComparison(ws, s)) return out;
  out.ran = true;
  PlanningExecution& ex = ws.settings.execution;
  const bool footprintPass = s.footprintCases;
  auto& lines = out.report.lines;
  lines.push_back({tableBTitle(s.retrievedCases, footprintPass), true, false});
  lines.push_back({tableBHeader1(), true, false});
  lines.push_back({tableBHeader2(), false, true});

  forEachPair(ws, s, hooks, out,
              [&](int, const std::string& problem, const std::string& caseBase, bool loaded,
                  const std::function<void()>& showConfiguration) {
                RuleComparisonResult result;
                result.problemFile = problem;
                result.caseBaseFile = caseBase;
                BatchResult& b = ws.results.batch;
                b.clear();
                b.problemFile = problem;
                b.caseBaseFile = caseBase;
                if (loaded) {
                  // These are assigned after selectType, so the batch's footprint choice is the
                  // one in force for every rule of the pair.
                  ex.typeEnabled = true;
                  ex.selectType(PlanningType::OnlyCbp, hasFootprintCases(ws));
                  ex.useFootprint = footprintPass;
                  ex.useRelatedSet = footprintPass;
                  static constexpr SimilarityRule rules[3] = {SimilarityRule::Adg, SimilarityRule::Snn,
                                                              SimilarityRule::FootprintProdigy};
                  for (std::size_t r = 0; r < 3; ++r) {
                    ex.similarity = rules[r];
                    setRetrievalTiming(ex, false);
                    showConfiguration();
                    runTestPlanning(ws);
                    setRetrievalTiming(ex, true);
                    runTestPlanning(ws);
                    result.rules[r] = {b.caseBasedMs, b.caseBasedSteps, b.retrievalMs, b.caseUsed};
                  }
                }
                out.rules.push_back(result);
                lines.push_back({tableBRow(result), false, true});
              });
  ws.results.batchMode = false;
  return out;
}

// Tries CompResults_1.rtf, CompResults_2.rtf and so on, creating each only if it does not exist
// yet. A name that is taken moves on to the next number. Any other failure stops at once and
// reports that path, and if every number up to 999999 is taken, nothing is saved.
ReportSave saveComparisonReport(const ComparisonReport& report, const fs::path& folder) {
  ReportSave save;
  const std::string text = report.richText();
  for (int n = 1; n < 1000000; ++n) {
    const fs::path path = folder / ("CompResults_" + std::to_string(n) + ".rtf");
    std::string error;
    const CreateOutcome outcome = createFileExclusively(path, text, error);
    if (outcome == CreateOutcome::Exists) continue;
    save.path = path;
    if (outcome == CreateOutcome::Failed) {
      save.message = "The results could not be saved in " + path.string() + ": " + error;
      return save;
    }
    save.saved = true;
    save.message = "The results were saved in:\r" + path.string();
    return save;
  }
  save.message = "The results could not be saved in " + folder.string() + ": every report name is taken";
  return save;
}

}  // namespace quorvel
