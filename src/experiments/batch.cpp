/*
 * Runs two batch commands over paired lists of problem and case-base files. START writes the
 * planning panel from the batch settings. Then, for each test of its shard, it loads the problem
 * (and the case base for case-based types), plans once or twice, writes a solution file, and adds
 * a row to the CSV, JSON, result file and manifest of the output folder; WritePacer sets how often
 * those are rewritten whole. THESIS TESTS plans each problem generatively, then only from its case
 * base with all cases and then with footprint cases, and appends lines to one report created under
 * a free name. Both share runTests, which runs tests in order, reads the stop request between
 * tests and ends at the first failed save.
 */
#include "experiments/batch.h"

#include <algorithm>
#include <optional>

#include "planner/solution_text.h"
#include "ports/file_write.h"
#include "ports/forwarding_progress.h"
#include "ports/text.h"
#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/planning_run.h"
#include "shell/preprocess.h"
#include "shell/status_panel.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// This rule goes into the thesis report's file name, and runThesisTests also sets ADG on the
// panel.
constexpr const char* kThesisRule = "ADG";

// The planning panel as the batch window writes it before its tests.
void writeMainSettings(Workspace& ws, const BatchSettings& s) {
  PlanningExecution& ex = ws.settings.execution;
  ws.results.batchMode = true;
  // The second argument is true only when a case base is loaded and it holds footprint cases.
  ex.selectType(s.type, ws.caseBase.base && !ws.caseBase.base->FootprintCases.empty());
  ex.squireApply = s.applySquire;
  ex.squireMonitoring = false;
  ex.maxProfund = s.maxProfund;
  ex.similarity = s.similarity;
  // Ticking the box runs its click, as setting it on the panel does.
  if (ex.useFootprint != s.footprintCases) ex.setUseFootprint(s.footprintCases);
  ex.retrievedCases = s.retrievedCases;
}

// Each record keeps the conditions it ran under, so every row shows its own settings.
RecordSettings recordSettings(const BatchSettings& s) {
  RecordSettings r;
  r.type = s.type;
  r.rule = s.similarity;
  r.retrievedCases = s.retrievedCases;
  r.footprintCases = s.footprintCases;
  r.squire = s.applySquire;
  r.maxProfund = s.maxProfund;
  return r;
}

// What the last run left, as a record.
void takeRun(const Workspace& ws, BatchRecord& rec) {
  const PlanningResults& r = ws.results.planning;
  rec.batch = ws.results.batch;
  rec.ran = true;
  rec.caseBased = r.caseBased;
  rec.cbp = r.cbp;
  rec.casesVisited = r.casesVisited;
  rec.planningTimeMs = r.averageTime;
  rec.repetitions = r.repetitions;
  rec.repetitionsMs = r.totalTime;
  rec.lastTimeMs = r.lastTime;
  rec.foundSteps = r.foundPlan.count();
  rec.lastSteps = r.lastPlan.count();
  rec.planOk = r.planOk;
  rec.squireApplied = r.squireApplied;
  rec.squireTimeMs = r.squireTime;
  rec.squireSteps = r.squirePlan.count();
  // A negative step count for the last plan means no plan was found. That is checked first; a plan
  // that fails its check comes next, and any other plan counts as solved.
  if (rec.lastSteps < 0) {
    rec.status = TestStatus::NoPlan;
  } else if (!r.planOk) {
    rec.status = TestStatus::Failed;
    rec.reason = "the plan does not reach the goal: solution is false !";
  } else {
    rec.status = TestStatus::Solved;
  }
}

// Any folder part of the list entry is dropped.
std::string fileNameOf(const std::string& entry) { return fs::path(entry).filename().string(); }

// A name for the result file may not lead into another folder, nor take the name of
// another file of the batch.
bool isResultFileName(const std::string& name) {
  // Separators and dot names are refused so that the result file stays inside the output folder.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..")
    return false;
  // These names are taken by the CSV, the JSON and the manifest written into the same folder.
  if (name == kResultsCsv || name == kResultsJson || name == kBatchManifest) return false;
  // Solution file names are refused. For example, "solutfile007.txt" and "solutfile1234.txt" are
  // refused, but "solutfileA.txt" and "solutfile.txt" are accepted, because the middle must be
  // non-empty and all digits.
  const std::string prefix = "solutfile", suffix = ".txt";
  if (name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") == std::string::npos) return false;
  }
  return true;
}

// Refuses what cannot give a single result before anything is written.
bool checkSettings(Workspace& ws, const BatchSettings& s, bool caseBased, bool squire) {
  Messages& messages = ws.ports.messages;
  if (!ws.domain.loaded()) {
    messages.show("No domain is loaded: load the domain of the problems first");
    return false;
  }
  // With N shards, the index must be 0 .. N-1; a count below 1 is refused.
  if (s.shardCount < 1 || s.shardIndex < 0 || s.shardIndex >= s.shardCount) {
    messages.show("The shard " + std::to_string(s.shardIndex) + "/" + std::to_string(s.shardCount) +
                  " is not accepted: the shards of a batch are 0/N to (N-1)/N");
    return false;
  }
  if (caseBased) {
    // The number of retrieved cases matters only to case-based types, so generative batches skip
    // this check.
    const std::optional<int> k = parseInt(s.retrievedCases);
    if (!k || *k < 1) {
      messages.show(
          "\"" + s.retrievedCases +
          "\" is not a valid number for \"Number of Retrieved Cases\": a whole number from 1 is needed");
      return false;
    }
  }
  // Max Profund only has to parse as a whole number; no range is checked.
  if (squire && !parseInt(s.maxProfund)) {
    messages.show("\"" + s.maxProfund + "\" is not a valid number for \"Max Profund\"");
    return false;
  }
  return true;
}

bool makeFolder(Workspace& ws, const fs::path& folder) {
  // An empty folder means the current folder, so nothing has to be made.
  if (folder.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  // The folder is checked again because creation can report no error and still leave no folder,
  // for example when a file of that name exists; the message then says it is not a folder.
  if (ec || !fs::is_directory(folder)) {
    ws.ports.messages.show("The output folder " + folder.string() +
                           " cannot be made: " + (ec ? ec.message() : std::string("it is not a folder")));
    return false;
  }
  return true;
}

// Every line ends with a newline, the last one too; no lines give an empty text.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// The files of a START folder, rewritten whole after every test.
class StartFolder {
 public:
  StartFolder(const fs::path& folder, BatchManifest manifest)
      : folder_(folder), manifest_(std::move(manifest)) {}

  BatchManifest& manifest() { return manifest_; }
  const std::vector<BatchRow>& rows() const { return rows_; }
  void add(const BatchRecord& r) { rows_.push_back(recordRow(r)); }

  // The result file, the CSV, the JSON and the manifest. False with the first error.
  bool write(std::string& error) {
    // The files are written in this order. The first failure stops the write and leaves the later
    // files as they were, and the manifest comes last.
    const std::vector<std::pair<fs::path, std::string>> files = {
        {folder_ / kResultsCsv, csvText(rows_)},
        {folder_ / kResultsJson, jsonText(manifest_, rows_)},
        {folder_ / manifest_.resultName, joinLines(resultFileLines(manifest_, rows_))},
        {folder_ / kBatchManifest, manifestText(manifest_)},
    };
    for (const auto& [path, text] : files) {
      std::string why;
      if (!writeFileAtomically(path, text, why)) {
        error = "The file " + path.string() + " cannot be written: " + why;
        return false;
      }
    }
    return true;
  }

 private:
  fs::path folder_;
  BatchManifest manifest_;
  std::vector<BatchRow> rows_;
};

// The files of a batch are rewritten whole after a test, which costs more as they
// grow. A rewrite is put off while the time since the last one is below 20 times what
// that one took, so that writing stays within a twentieth of the batch's time; files
// that take less than a millisecond to write are rewritten after every test.
class WritePacer {
 public:
  explicit WritePacer(Clock& clock) : clock_(clock), lastEnd_(clock.tickMs()) {}
  // Example: a rewrite that took 3 ms is due again 60 ms after it ended. lastCost_ starts at 0, so
  // the first check is always due, and so is every check after a write measured as 0 ms.
  bool due() const { return clock_.tickMs() - lastEnd_ >= 20 * lastCost_; }
  template <class Write>
  bool write(Write write) {
    const std::int64_t start = clock_.tickMs();
    const bool ok = write();
    // The end time is read after the write, so the write's own time does not count toward the gap
    // before the next one.
    lastEnd_ = clock_.tickMs();
    lastCost_ = lastEnd_ - start;
    return ok;
  }

 private:
  Clock& clock_;
  std::int64_t lastEnd_;
  std::int64_t lastCost_ = 0;
};

}  // namespace

// The value goes through a PlanningExecution, so it gets the same rewrite the panel applies to its
// own field.
void BatchSettings::leaveRetrievedCases() {
  PlanningExecution ex;
  ex.retrievedCases = retrievedCases;
  ex.leaveRetrievedCases();
  retrievedCases = ex.retrievedCases;
}

bool runTestPlanning(Workspace& ws) {
  PanelOptions read = readPanelOptions(ws);
  // The run is quiet and has no cancel token, so a test cannot be stopped partway; the batch reads
  // the stop request only between tests.
  read.options.quiet = true;
  read.options.cancel = nullptr;
  // The result says whether the run completed, not whether it found a plan.
  return runPlanning(ws, read).completed;
}

void presentMessages(Workspace& ws, const std::vector<std::string>& messages) {
  for (const auto& m : messages) ws.ports.messages.show(m);
}

std::string resultFileName(const std::string& edit) {
  // Examples: "" gives "Results.txt", "out" gives "out.txt", "out." gives "out.txt", and "my.res"
  // stays as it is, since only the first dot is looked at.
  std::string name = edit.empty() ? std::string("Results.txt") : edit;
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos)
    name += ".txt";
  else if (dot + 1 == name.size())
    name += "txt";
  return name;
}

std::string solutionFileName(int test) {
  std::string digits = std::to_string(test);
  // Numbers are padded to at least three digits: test 7 gives "solutfile007.txt" and test 1234
  // gives "solutfile1234.txt".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "solutfile" + digits + ".txt";
}

fs::path thesisReportPath(const fs::path& folder) {
  std::string name = std::string("SolutionTest") + kThesisRule;
  std::error_code ec;
  // The sequence ends: there are only so many names to try.
  for (int i = 0; i < 100000 && fs::exists(folder / (name + ".txt"), ec); ++i) name += "I";
  return folder / (name + ".txt");
}

std::string conditionsText(const BatchSettings& s) {
  std::string t;
  // The generative text stops here, with no rule, case count or case choice.
  switch (s.type) {
    case PlanningType::Generative:
      return "Generative ";
    case PlanningType::Quorvel:
      t = "Quorvel ";
      break;
    case PlanningType::OnlyCbp:
      t = "Only CBP ";
      break;
    case PlanningType::Adaptive:
      t = "Adaptive ";
      break;
  }
  switch (s.similarity) {
    case SimilarityRule::Adg:
      t += "- ADG Similarity ";
      break;
    case SimilarityRule::Snn:
      t += "- SNN Similarity ";
      break;
    case SimilarityRule::FootprintProdigy:
      t += "- Prodigy Footprint ";
      break;
  }
  // The rule texts end in a space, so a double space comes before this dash.
  t += " - Number of ret cases:" + s.retrievedCases;
  t += s.footprintCases ? " - Using Footprint cases" : " - Using All cases";
  return t;
}

std::vector<std::string> configurationLines(const PlanningExecution& ex) {
  std::vector<std::string> lines{std::string("Planning Type: ") + planningTypeText(ex.type)};
  // A generative run shows only its type and, if set, SQUIRE.
  if (ex.type != PlanningType::Generative) {
    lines.push_back(ex.useFootprint ? std::string("Using Footprint cases")
                                    : "Looking cases: " + ex.casesToConsider);
    lines.push_back("Number of Ret cases: " + ex.retrievedCases);
    lines.push_back(std::string("Similarity Rule: ") + similarityRuleText(ex.similarity));
  }
  if (ex.squireApply) lines.push_back("Apply SQUIRE");
  return lines;
}

namespace {

std::vector<std::string> solutionFileHead(const std::string& conditions, const std::array<std::string, 10>& f,
                                          bool caseBased) {
  // f holds the batch result's texts; here index 0 is the problem and index 8 the case base.
  std::vector<std::string> lines{";; BATCH_TEST Quorvel system", ";;", ";; CONDITIONS: " + conditions,
                                 ";; PROBLEM: " + f[0]};
  if (caseBased) lines.push_back(";; CASEBASE: " + f[8]);
  return lines;
}

}  // namespace

std::vector<std::string> solutionFileLines(const SolutionFileInput& in) {
  const std::array<std::string, 10> f = in.batch.texts();
  std::vector<std::string> lines = solutionFileHead(in.conditions, f, in.caseBased);
  // A non-empty f[3] marks a case-based solution, and only then are the solution case and its
  // position written.
  if (!f[3].empty()) {
    lines.push_back(";; SOLUTION CASE: " + f[6]);
    lines.push_back(";; POSITION CASE IN RETRIEVED ORDER: " + f[7]);
    if (in.onlyCbp) lines.push_back(";; RETRIEVAL TIME: " + f[5]);
  }
  lines.push_back(";;");
  // A non-empty f[1] means the generative planner solved it; time and steps then come from f[1]
  // and f[2], otherwise from f[3] and f[4].
  const bool generative = !f[1].empty();
  lines.push_back(generative ? ";; Solved by GENERATIVE Planner" : ";; Solved by CBP");
  lines.push_back(";; SOLUTION TIME: " + (generative ? f[1] : f[3]));
  lines.push_back(";; SOLUTION STEPS: " + (generative ? f[2] : f[4]));
  lines.push_back(";; SOLUTION PLAN:");
  for (const auto& a : in.foundPlan) lines.push_back(fileFormActionText(a));
  if (in.squire) {
    lines.push_back(";;");
    // The SQUIRE time is kept in milliseconds and written in seconds.
    lines.push_back(";; SQUIRE TIME: " + formatDecimal(static_cast<double>(in.squireTimeMs) / 1000.0));
    lines.push_back(";; SQUIRE STEPS: " + std::to_string(in.squireSteps));
    lines.push_back(";; SQUIRE PLAN:");
    for (const auto& a : in.squirePlan) lines.push_back(fileFormActionText(a));
  }
  lines.push_back(";;");
  lines.push_back(";; end-------");
  return lines;
}

std::vector<std::string> notRunSolutionFileLines(const std::string& conditions, const BatchResult& batch,
                                                 bool caseBased, const std::string& reason) {
  // These lines share the head of a solved test, then give the reason in place of a plan.
  std::vector<std::string> lines = solutionFileHead(conditions, batch.texts(), caseBased);
  lines.push_back(";;");
  lines.push_back(";; NOT RUN: " + reason);
  lines.push_back(";;");
  lines.push_back(";; end-------");
  return lines;
}

TestLoad loadTestProblem(Workspace& ws, const fs::path& file, int testNumber, bool acceptOtherDomain,
                         const std::function<void(const BatchPanel&)>& panel, BatchPanel& state) {
  std::optional<PendingQuestion> pending;
  // The first call gives no answer. If it asks a question, which happens for a problem of another
  // domain, the test is refused unless other domains are accepted; if they are, the call is
  // repeated with Yes.
  StagedProblem staged = chooseProblemFile(ws, file, std::nullopt, pending);
  if (pending) {
    if (!acceptOtherDomain)
      return {false, "the problem " + file.filename().string() + " names another domain (" +
                         staged.domainName + ")"};
    pending.reset();
    staged = chooseProblemFile(ws, file, Answer::Yes, pending);
  }
  if (!staged.accepted)
    return {false, staged.refusal.empty() ? "the problem file " + file.string() + " was not accepted"
                                          : staged.refusal};
  // The problem is committed before the panel shows preprocessing; a commit that leaves no problem
  // loaded is refused.
  commitProblem(ws, staged, staged.initLines, staged.goalLines);
  if (!ws.problem.loaded()) return {false, "the problem " + file.filename().string() + " was not loaded"};
  state.visible = true;
  state.testNumber = kTestNumberPrefix + std::to_string(testNumber);
  state.label = kPreprocessingLabel;
  state.configuration.clear();
  if (panel) panel(state);
  runObjectPropagation(ws);
  // A test's steps run to their end: the batch reads the request to stop between tests.
  ForwardingProgress toTheEnd(ws.ports.progress, nullptr);
  // The null cancel token means preprocessing cannot be cut short by the stop request.
  const bool preprocessed = runPreprocessing(ws, nullptr, &toTheEnd);
  // The panel is hidden before the result is checked, so it is hidden on failure as well.
  state.visible = false;
  if (panel) panel(state);
  if (!preprocessed || !ws.problem.loaded())
    return {false, "the problem " + file.filename().string() + " could not be preprocessed"};
  return {true, {}};
}

TestLoad loadTestCaseBase(Workspace& ws, const fs::path& file, bool acceptOtherDomain) {
  std::optional<PendingQuestion> pending;
  // This is the same two-step question as for the problem: refuse, or ask again with Yes.
  CaseBasePreview preview = previewCaseBase(ws, file, std::nullopt, pending);
  if (pending) {
    if (!acceptOtherDomain)
      return {false,
              "the case base " + file.filename().string() + " is of another domain (" + preview.domain + ")"};
    pending.reset();
    preview = previewCaseBase(ws, file, Answer::Yes, pending);
  }
  if (preview.unreadable) return {false, "the case-base file " + file.string() + " cannot be read"};
  if (!preview.loadEnabled) return {false, "the case base " + file.filename().string() + " was not accepted"};
  ForwardingProgress toTheEnd(ws.ports.progress, nullptr);
  if (!applyCaseBaseLoad(ws, file, computeCaseBaseLoad(ws, file, &toTheEnd)))
    return {false, "the case base " + file.filename().string() + " was not loaded"};
  // A case base that loads but holds no case cannot give a case-based run, so it is refused.
  if (ws.caseBase.CaseCount <= 0)
    return {false, "the case base " + file.filename().string() + " holds no case"};
  return {true, {}};
}

namespace {

// How the tests of a batch went.
struct LoopEnd {
  // lastDone is the number of the last test run, not a count; shards skip tests in between.
  int lastDone = 0;
  bool stopped = false;
  bool writeFailed = false;
};

// What both batch commands share around their tests: the tests of the shard in order,
// the gauge and the label, the request to stop read between tests, and the files
// written after each test (saveAfterTest: false when they could not be).
LoopEnd runTests(Workspace& ws, const BatchSettings& s, int tests, const BatchHooks& hooks,
                 const std::function<void(int)>& runTest, const std::function<bool()>& saveAfterTest) {
  Progress& progress = ws.ports.progress;
  const CancelToken* stop = progress.cancelToken();
  LoopEnd end;
  for (int i = 1; i <= tests; ++i) {
    // Tests go to shards in turn. With 3 shards, index 1 runs tests 2, 5, 8 and so on.
    if ((i - 1) % s.shardCount != s.shardIndex) continue;
    // The request is read before each test, so a test already running always finishes.
    if (stop != nullptr && stop->requested()) {
      end.stopped = true;
      break;
    }
    progress.setGauge(i - 1, tests);
    progress.setLabel(kTestNumberPrefix + std::to_string(i));
    runTest(i);
    end.lastDone = i;
    // The afterTest hook still runs after a failed save; the loop ends only after it.
    if (!saveAfterTest()) end.writeFailed = true;
    if (hooks.afterTest) hooks.afterTest(i);
    if (end.writeFailed) break;
  }
  // The gauge is reset however the loop ended.
  progress.setGauge(0, 100);
  return end;
}

// The progress panel while a test plans, with the configuration in force.
void showPlanning(BatchPanel& panel, const BatchHooks& hooks, int test, const PlanningExecution& ex) {
  panel.visible = true;
  panel.testNumber = kTestNumberPrefix + std::to_string(test);
  panel.label = kPlanningLabel;
  panel.configuration = configurationLines(ex);
  if (hooks.panel) hooks.panel(panel);
}

void hidePlanning(BatchPanel& panel, const BatchHooks& hooks) {
  panel.visible = false;
  if (hooks.panel) hooks.panel(panel);
}

// One START test: its problem (and case base) loaded, planned, and its record and
// solution file lines.
struct StartTest {
  BatchRecord record;
  std::vector<std::string> solution;
};

StartTest runStartTest(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks, BatchPanel& panel,
                       int i, const std::string& conditions) {
  const bool caseBased = s.type != PlanningType::Generative;
  StartTest t;
  BatchRecord& rec = t.record;
  rec.test = i;
  rec.settings = recordSettings(s);
  BatchResult& b = ws.results.batch;
  // The batch result is cleared so that a refused test does not carry the previous test's file
  // names into its record.
  b.clear();
  const int problems = static_cast<int>(s.problems.size());
  const int caseBases = static_cast<int>(s.caseBases.size());
  // The lists can differ in length, and a test number past the end of a list has no partner there.
  const bool hasProblem = i <= problems;
  const bool hasCaseBase = i <= caseBases;
  if (hasProblem) b.problemFile = fileNameOf(s.problems[static_cast<std::size_t>(i - 1)]);
  // -1 means no entry is selected in that list on the panel.
  panel.selectedProblem = hasProblem ? i - 1 : -1;
  if (caseBased) {
    if (hasCaseBase) b.caseBaseFile = fileNameOf(s.caseBases[static_cast<std::size_t>(i - 1)]);
    panel.selectedCaseBase = hasCaseBase ? i - 1 : -1;
  }
  if (hooks.panel) hooks.panel(panel);

  TestLoad load{true, {}};
  if (!hasProblem)
    load = {false, "no problem is paired with this case base"};
  else if (caseBased && !hasCaseBase)
    load = {false, "no case base is paired with this problem"};
  if (load.ok)
    load = loadTestProblem(ws, s.problemFolder / s.problems[static_cast<std::size_t>(i - 1)], i,
                           s.acceptOtherDomain, hooks.panel, panel);
  PlanningExecution& ex = ws.settings.execution;
  if (load.ok && caseBased) {
    load = loadTestCaseBase(ws, s.caseBaseFolder / s.caseBases[static_cast<std::size_t>(i - 1)],
                            s.acceptOtherDomain);
    // Setting the cases to consider to the case count makes the run look at every case of the
    // newly loaded base.
    if (load.ok) ex.casesToConsider = std::to_string(ws.caseBase.CaseCount);
  }
  // A refused test still gets a record and a solution file that give the reason.
  if (!load.ok) {
    rec.batch = ws.results.batch;
    rec.status = TestStatus::Refused;
    rec.reason = load.reason;
    t.solution = notRunSolutionFileLines(conditions, rec.batch, caseBased, rec.reason);
    return t;
  }

  // "only CBP" plans a second time to time the retrieval on its own.
  ex.setShowRetrievalTime(false);
  // Results are read after the last run, so for only CBP the record and solution file come from
  // the second run, the one that shows the retrieval time.
  ex.setRepeatAutomatically(true);
  showPlanning(panel, hooks, i, ex);
  bool completed = runTestPlanning(ws);
  if (completed && ex.type == PlanningType::OnlyCbp) {
    ex.setShowRetrievalTime(true);
    ex.setRepeatAutomatically(false);
    showPlanning(panel, hooks, i, ex);
    completed = runTestPlanning(ws);
  }
  hidePlanning(panel, hooks);
  if (!completed) {
    rec.batch = ws.results.batch;
    rec.status = TestStatus::Failed;
    rec.reason = "the run was abandoned";
    t.solution = notRunSolutionFileLines(conditions, rec.batch, caseBased, rec.reason);
    return t;
  }
  // The record takes the planning results first; the solution file input is built from the same
  // results.
  takeRun(ws, rec);
  const PlanningResults& r = ws.results.planning;
  SolutionFileInput in;
  in.conditions = conditions;
  in.batch = ws.results.batch;
  in.caseBased = caseBased;
  in.onlyCbp = s.type == PlanningType::OnlyCbp;
  in.foundPlan = planActionTexts(ws.grounding.ground, r.foundPlan);
  in.squire = s.applySquire;
  in.squireTimeMs = r.squireTime;
  in.squireSteps = r.squirePlan.count();
  in.squirePlan = planActionTexts(ws.grounding.ground, r.squirePlan);
  t.solution = solutionFileLines(in);
  return t;
}

// START's checks and its folder's first files; nothing when the batch cannot start.
std::optional<StartFolder> startFolder(Workspace& ws, const BatchSettings& s, BatchOutcome& out, int& tests) {
  Messages& messages = ws.ports.messages;
  const bool caseBased = s.type != PlanningType::Generative;
  // Every check runs before any file is written.
  if (!checkSettings(ws, s, caseBased, s.applySquire)) return std::nullopt;
  out.resultName = resultFileName(s.resultName);
  if (!isResultFileName(out.resultName)) {
    messages.show(
        "The result file name \"" + out.resultName +
        "\" is not accepted: give a file name, without folders, that no other file of the batch has");
    return std::nullopt;
  }
  if (!makeFolder(ws, s.outputFolder)) return std::nullopt;
  out.resultFile = s.outputFolder / out.resultName;
  const int problems = static_cast<int>(s.problems.size());
  const int caseBases = static_cast<int>(s.caseBases.size());
  // Case-based batches run as many tests as the longer list has; generative batches follow the
  // problem list only.
  tests = caseBased ? std::max(problems, caseBases) : problems;
  BatchManifest manifest;
  manifest.domain = statusPanel(ws).domainRow.caption;
  manifest.tests = tests;
  manifest.shardIndex = s.shardIndex;
  manifest.shardCount = s.shardCount;
  manifest.resultName = out.resultName;
  manifest.conditions = conditionsText(s);
  StartFolder folder(s.outputFolder, manifest);
  std::string error;
  // The first write makes the files with no rows and shows that the folder can be written before
  // any test runs.
  if (!folder.write(error)) {
    messages.show(error);
    return std::nullopt;
  }
  // ran is set only once the folder's first files exist.
  out.ran = true;
  // Lists of different length: the pairs that exist run; each entry without a partner
  // gets a row saying so.
  if (caseBased && problems != caseBases) messages.show(kListsDiffer);
  return folder;
}

}  // namespace

BatchOutcome runBatchStart(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks) {
  BatchOutcome out;
  Messages& messages = ws.ports.messages;
  BatchPanel panel;
  if (hooks.panel) hooks.panel(panel);
  int tests = 0;
  std::optional<StartFolder> folder = startFolder(ws, s, out, tests);
  if (!folder) return out;
  const std::string conditions = folder->manifest().conditions;
  // The panel settings are written only after the folder is ready, so a batch that cannot start
  // leaves the panel as it was.
  writeMainSettings(ws, s);

  WritePacer pacer(ws.ports.clock);
  bool unwritten = false;
  std::string error;
  auto runTest = [&](int i) {
    StartTest t = runStartTest(ws, s, hooks, panel, i, conditions);
    const fs::path solutionPath = s.outputFolder / solutionFileName(i);
    // A failed solution file is reported but does not stop the batch, and the test's record is
    // still added.
    if (!writeLinesSafely(solutionPath, t.solution, error)) {
      const std::string text = "The solution file " + solutionPath.string() + " cannot be written: " + error;
      out.writeErrors.push_back(text);
      messages.show(text);
    }
    folder->add(t.record);
    out.records.push_back(std::move(t.record));
  };
  auto save = [&] {
    // unwritten marks rows added since the last folder write. Only a failed folder write returns
    // false and ends the loop.
    unwritten = true;
    if (!pacer.due()) return true;
    unwritten = false;
    if (pacer.write([&] { return folder->write(error); })) return true;
    out.writeErrors.push_back(error);
    messages.show(error);
    return false;
  };
  const LoopEnd end = runTests(ws, s, tests, hooks, runTest, save);
  out.stopped = end.stopped;
  bool writeFailed = end.writeFailed;
  if (out.stopped) {
    out.stoppedAfter = end.lastDone;
    folder->manifest().stoppedAfter = end.lastDone;
  }
  // A final write is needed when rows are pending or the batch was stopped, since the manifest now
  // holds stoppedAfter. It is skipped after a failed write, which has already been reported.
  if ((unwritten || out.stopped) && !writeFailed && !folder->write(error)) {
    out.writeErrors.push_back(error);
    messages.show(error);
    writeFailed = true;
  }

  // The closing message goes, in order of precedence, to stopped, then to write failed, then to
  // done.
  if (out.stopped) {
    out.messages.push_back(stoppedLine(end.lastDone, tests) + ". See the solution files !");
  } else if (writeFailed) {
    out.messages.push_back("The batch stopped after test " + std::to_string(end.lastDone) +
                           ": its results could not be written");
  } else {
    out.messages.push_back(kBatchDone);
  }
  // The panel is cleared once the batch is over.
  panel = BatchPanel{};
  if (hooks.panel) hooks.panel(panel);
  return out;
}

namespace {

std::string timeLine(const char* head, std::int64_t ms, const std::string& tail) {
  return std::string(head) + std::to_string(ms) + tail;
}

// The planning panel's settings for the whole series of THESIS TESTS; they stay in
// force afterwards, as do the batch mode and the rule ADG.
void writeThesisSettings(Workspace& ws) {
  PlanningExecution& ex = ws.settings.execution;
  ws.results.batchMode = true;
  // These settings stay in force after the series.
  ex.setRepeatAutomatically(true);
  ex.setShowRetrievalTime(false);
  ex.showExecutionStatistic = false;
  ex.squireApply = true;
  ex.squireMonitoring = false;
  ex.monitor = MonitorLevel::None;
  ex.maxProfund = "15";
  ex.retrievedCases = "5";
}

// The case-based half of a thesis test: looking at all cases, then at the footprint cases.
void thesisCaseBasedLines(Workspace& ws, const BatchHooks& hooks, BatchPanel& panel, int i,
                          std::vector<std::string>& report) {
  PlanningExecution& ex = ws.settings.execution;
  const CaseBase& cb = *ws.caseBase.base;
  // The case-based half is always only CBP, whatever type the batch settings name.
  ex.selectType(PlanningType::OnlyCbp, !cb.FootprintCases.empty());
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0) {
      // The first pass looks at all cases. The second pass turns on footprint cases and the
      // related set and leaves the cases to consider as the first pass set them.
      ex.setUseFootprint(false);
      ex.useRelatedSet = false;
      ex.casesToConsider = std::to_string(cb.count());
      report.push_back("Looking all cases  ------------------------------");
    } else {
      ex.setUseFootprint(true);
      ex.useRelatedSet = true;
      report.push_back(" ");
      report.push_back("Using Footprint cases ------------------------------");
    }
    showPlanning(panel, hooks, i, ex);
    if (runTestPlanning(ws)) {
      const PlanningResults& c = ws.results.planning;
      // The lines are written only for a completed run; an abandoned one gets a single NOT RUN
      // line.
      report.push_back(timeLine("Retrieval       Time: ", c.cbp.retrievalMs,
                                "   Number of visited cases: " + std::to_string(c.casesVisited)));
      report.push_back(timeLine("Adaptation      Time: ", c.cbp.adaptationMs,
                                "   Chosen case: " + std::to_string(c.cbp.caseNumber) +
                                    " - rank: " + std::to_string(c.cbp.position)));
      report.push_back(timeLine("Solution        Time: ", c.averageTime,
                                "   #STEPS: " + std::to_string(c.foundPlan.count())));
      report.push_back(timeLine("SQUIRE          Time: ", c.squireTime,
                                "   #STEPS: " + std::to_string(c.squirePlan.count())));
    } else {
      report.push_back("NOT RUN: the case-based run was abandoned");
    }
    hidePlanning(panel, hooks);
  }
}

// One thesis test: the problem planned generatively, then from its case base.
void runThesisTest(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks, BatchPanel& panel, int i,
                   std::vector<std::string>& report) {
  const int problems = static_cast<int>(s.problems.size());
  const int caseBases = static_cast<int>(s.caseBases.size());
  const bool hasProblem = i <= problems;
  const bool hasCaseBase = i <= caseBases;
  // A missing problem gives an empty name line, so each test keeps the same block layout.
  const std::string problemName = hasProblem ? fileNameOf(s.problems[static_cast<std::size_t>(i - 1)]) : "";
  report.push_back("=============================================================");
  report.push_back(problemName);
  report.push_back("-------------------------------------------------------------");
  panel.selectedProblem = hasProblem ? i - 1 : -1;
  panel.selectedCaseBase = hasCaseBase ? i - 1 : -1;
  if (hooks.panel) hooks.panel(panel);

  TestLoad load{true, {}};
  if (!hasProblem)
    load = {false, "no problem is paired with this case base"};
  else if (!hasCaseBase)
    load = {false, "no case base is paired with this problem"};
  if (load.ok)
    load = loadTestProblem(ws, s.problemFolder / s.problems[static_cast<std::size_t>(i - 1)], i,
                           s.acceptOtherDomain, hooks.panel, panel);
  if (!load.ok) {
    report.push_back("NOT RUN: " + load.reason);
    return;
  }
  PlanningExecution& ex = ws.settings.execution;
  // The generative run comes first and needs no case base, so false is passed for footprint cases.
  ex.selectType(PlanningType::Generative, false);
  showPlanning(panel, hooks, i, ex);
  if (runTestPlanning(ws)) {
    const PlanningResults& r = ws.results.planning;
    report.push_back(timeLine("FF Generative   Time: ", r.averageTime,
                              "   #STEPS: " + std::to_string(r.foundPlan.count())));
    report.push_back(timeLine("SQUIRE          Time: ", r.squireTime,
                              "   #STEPS: " + std::to_string(r.squirePlan.count())));
  } else {
    report.push_back("NOT RUN: the generative run was abandoned");
  }
  hidePlanning(panel, hooks);
  // Both list entries exist here, since the test returned earlier when either partner was missing.
  load = loadTestCaseBase(ws, s.caseBaseFolder / s.caseBases[static_cast<std::size_t>(i - 1)],
                          s.acceptOtherDomain);
  report.push_back("  ");
  if (!load.ok) {
    report.push_back("NOT RUN: " + load.reason);
    return;
  }
  const CaseBase& cb = *ws.caseBase.base;
  // The header gives the case base's footprint case count, its total case count and its competence
  // limit.
  report.push_back("##" + fileNameOf(s.caseBases[static_cast<std::size_t>(i - 1)]) +
                   "  - FP: " + std::to_string(cb.FootprintCases.size()) + " - Total Cases: " +
                   std::to_string(cb.count()) + "  - Sim: " + std::to_string(cb.CompetenceLimit));
  thesisCaseBasedLines(ws, hooks, panel, i, report);
}

}  // namespace

BatchOutcome runThesisTests(Workspace& ws, const BatchSettings& s, const BatchHooks& hooks) {
  BatchOutcome out;
  Messages& messages = ws.ports.messages;
  BatchPanel panel;
  if (hooks.panel) hooks.panel(panel);
  // Retrieved cases and Max Profund are not checked, because writeThesisSettings sets them to 5
  // and 15.
  if (!checkSettings(ws, s, false, false)) return out;
  if (s.shardCount != 1) {
    messages.show("THESIS TESTS run as one batch: shards are for START");
    return out;
  }
  const int problems = static_cast<int>(s.problems.size());
  const int caseBases = static_cast<int>(s.caseBases.size());
  const int tests = std::max(problems, caseBases);
  if (problems != caseBases) messages.show(kListsDiffer);

  // The report file.
  ws.settings.execution.similarity = SimilarityRule::Adg;
  if (!makeFolder(ws, s.outputFolder)) return out;
  out.resultFile = thesisReportPath(s.outputFolder);
  out.resultName = out.resultFile.filename().string();
  std::vector<std::string> report{
      "Solution of Batch test  - start:" + (hooks.dateTime ? hooks.dateTime() : ""), "  "};
  std::string error;
  // The report's name is taken only when it is free, so that no report is replaced.
  if (createFileExclusively(out.resultFile, joinLines(report), error) != CreateOutcome::Created) {
    messages.show("The report file " + out.resultFile.string() + " cannot be written" +
                  (error.empty() ? std::string() : ": " + error));
    return out;
  }
  // ran is set only once the report file exists.
  out.ran = true;
  writeThesisSettings(ws);

  WritePacer pacer(ws.ports.clock);
  auto runTest = [&](int i) { runThesisTest(ws, s, hooks, panel, i, report); };
  auto save = [&] {
    // A save that is not due returns true without writing. No pending flag is kept, because the
    // final write below always runs unless a write has already failed.
    if (!pacer.due() ||
        pacer.write([&] { return writeFileAtomically(out.resultFile, joinLines(report), error); }))
      return true;
    out.writeErrors.push_back("The report file " + out.resultFile.string() + " cannot be written: " + error);
    messages.show(out.writeErrors.back());
    return false;
  };
  const LoopEnd end = runTests(ws, s, tests, hooks, runTest, save);
  out.stopped = end.stopped;
  bool writeFailed = end.writeFailed;

  if (out.stopped) {
    out.stoppedAfter = end.lastDone;
    report.push_back(" ");
    report.push_back(stoppedLine(end.lastDone, tests));
  }
  report.push_back(" ");
  report.push_back("------ ENDFILE ------------");
  // The final write adds the closing lines, and the stop line when the batch was stopped.
  if (!writeFailed && !writeFileAtomically(out.resultFile, joinLines(report), error)) {
    out.writeErrors.push_back("The report file " + out.resultFile.string() + " cannot be written: " + error);
    writeFailed = true;
  }
  // In these messages "\r" separates the two lines shown.
  if (writeFailed)
    out.messages.push_back(out.writeErrors.back());
  else if (out.stopped)
    out.messages.push_back(stoppedLine(end.lastDone, tests) + "\rThe results were saved in " +
                           out.resultFile.string());
  else
    out.messages.push_back(std::string(kThesisDone) + "\rThe results were saved in " +
                           out.resultFile.string());
  panel = BatchPanel{};
  if (hooks.panel) hooks.panel(panel);
  return out;
}

}  // namespace quorvel
