#pragma once
// The batch test window's commands over the workspace: "START" runs a list of
// problems, each paired with a case base, through the planning run under one
// configuration and writes a solution file per test and the result file; "THESIS
// TESTS" runs every pair generatively, then from its case base looking at all cases
// and at the footprint cases, and writes one report file.
//
// The commands drive the workspace as the window drives the main window: they load
// each test's problem (and case base) through the loaders and write the planning
// panel's settings, which stay in force afterwards, as does the batch mode (a Run of
// the main window keeps its results quiet until the planning panel is opened again).
// Each test's planning runs with the options read from those settings, quietly.
// They compute, then the front door presents: the texts of the progress panel
// (Panel1) and the list selections go to BatchHooks::panel as they change, the gauge
// and the label to the Progress port, and the closing message comes back in the
// outcome for presentMessages. Messages of the loaders and of the run go through the
// Messages port as they arise.
//
// Cancel (the Progress port's token) stops a batch after the test that is running:
// the token is read between tests, and the loaders and the run of a test are given
// none, so that the test goes to its end. Every file is written whole through a temporary file, so that a
// batch killed half-way leaves complete files: each test's solution file when the test
// ends, the result file, the CSV, the JSON and the manifest after each test (once they
// are so large that rewriting them costs more than a millisecond, no more often than
// keeps the writing within a twentieth of the batch's time) and when the batch ends.
// When the user stops a batch, its result file says after which test.
//
// Beyond the window's own files, START writes results.csv and results.json (one
// record per test, batch_record.h) and the manifest batch.txt, and a batch can be
// split into shards (tests whose index from 0 is I modulo N) whose folders
// batch_merge.h joins again.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "experiments/batch_record.h"
#include "shell/workspace.h"

namespace quorvel {

inline constexpr const char* kListsDiffer =
    "You must match the number of problems and the number of case-bases !";
inline constexpr const char* kBatchDone = "Batch tests done ! See the solution files !";
inline constexpr const char* kThesisDone = "The BATCH TESTS WERE COMPLETELY DONE !!";
inline constexpr const char* kPreprocessingLabel = "PREPROCESSING IS BEING EXECUTED...";
inline constexpr const char* kPlanningLabel = "Planning ....   Configured as:";
inline constexpr const char* kTestNumberPrefix = "Executing test number ";

// The batch test window (TTestResult): its lists and settings, with its defaults.
struct BatchSettings {
  // The folders of the two directory lists and the pairing lists ListBox1
  // ("Problems") and ListBox2 ("Case-Bases"). An entry is a file name in its folder
  // (or a path, taken from the folder when relative).
  std::filesystem::path problemFolder;
  std::filesystem::path caseBaseFolder;
  std::vector<std::string> problems;
  std::vector<std::string> caseBases;
  std::string problemMask = "*.pddl";  // Edit2, the mask of FileListBox1
  std::string caseBaseMask = "*.ccb";  // Edit5, the mask of FileListBox2

  PlanningType type = PlanningType::Generative;     // RadioGroup1 "Type of Planning Process"
  SimilarityRule similarity = SimilarityRule::Adg;  // RadioGroup2 "Similarity Metric"
  std::string retrievedCases = "5";                 // Edit1 "Number of Retrieved Cases"
  bool footprintCases = false;                      // RadioButton2 "Footprint cases" (else "All cases")
  bool applySquire = false;                         // CheckBox2 "Apply SQUIRE"
  std::string maxProfund = "15";                    // Edit4 "Max Profund"
  std::filesystem::path outputFolder;               // DirectoryListBox3 (shown in Label8)
  std::string resultName;                           // Edit3 "Name of the solution file"

  // Beyond the window.
  int shardIndex = 0;  // this process runs the tests whose index from 0 is shardIndex modulo shardCount
  int shardCount = 1;
  // A problem or case base that names another domain is refused (the test's row says
  // so) unless this is set; an unattended batch cannot ask.
  bool acceptOtherDomain = false;

  // Leaving Edit1: a number above 100 becomes "100".
  void leaveRetrievedCases();
};

// The progress panel Panel1 and the selections of the pairing lists.
struct BatchPanel {
  bool visible = false;
  std::string testNumber;                  // "Executing test number " + n
  std::string label;                       // kPreprocessingLabel or kPlanningLabel
  std::vector<std::string> configuration;  // Memo1
  int selectedProblem = -1;                // row of ListBox1 from 0, -1 for none
  int selectedCaseBase = -1;               // row of ListBox2
};

struct BatchHooks {
  // Panel1 or a list selection changed (called on the thread that runs the command).
  std::function<void(const BatchPanel&)> panel;
  // The date and time written at the start of the thesis report.
  std::function<std::string()> dateTime;
  // Test seam: called after each test's files are written, with the test's number.
  std::function<void(int)> afterTest;
};

struct BatchOutcome {
  bool ran = false;      // the batch started (its result or report file was made)
  bool stopped = false;  // the user stopped it; stoppedAfter names the last test done
  int stoppedAfter = 0;
  std::string resultName;                // the result file's final name, for Edit3
  std::filesystem::path resultFile;      // START: the result file; THESIS TESTS: the report file
  std::vector<BatchRecord> records;      // START: one per test this process ran
  std::vector<std::string> messages;     // to present, in order
  std::vector<std::string> writeErrors;  // files that could not be written
};

// "START" (Button7).
BatchOutcome runBatchStart(Workspace& ws, const BatchSettings& settings, const BatchHooks& hooks = {});
// "THESIS TESTS" (Button11).
BatchOutcome runThesisTests(Workspace& ws, const BatchSettings& settings, const BatchHooks& hooks = {});
// Shows the outcome's messages through the workspace's Messages port.
void presentMessages(Workspace& ws, const std::vector<std::string>& messages);

// --- Pieces, shared with the comparison tables and exposed for the tests ---

// The result file's name from Edit3: "Results.txt" when empty; "txt" appended when the
// first "." is the last character; ".txt" appended when there is no ".".
std::string resultFileName(const std::string& edit);
// "solutfile" + the test number with at least three digits + ".txt".
std::string solutionFileName(int test);
// The report of THESIS TESTS: "SolutionTestADG", then "I" appended while that name +
// ".txt" exists in the folder, then ".txt".
std::filesystem::path thesisReportPath(const std::filesystem::path& folder);
// The conditions text of the solution files.
std::string conditionsText(const BatchSettings& s);
// Memo1 as "Show configuration" fills it from the planning panel's settings.
std::vector<std::string> configurationLines(const PlanningExecution& ex);

// The lines of solution file i for the test the workspace just ran.
struct SolutionFileInput {
  std::string conditions;
  BatchResult batch;
  bool caseBased = false;  // the type is not "Generative FF planner"
  bool onlyCbp = false;
  std::vector<std::string> foundPlan;  // action texts, in order
  bool squire = false;
  std::int64_t squireTimeMs = 0;
  int squireSteps = 0;
  std::vector<std::string> squirePlan;
};
std::vector<std::string> solutionFileLines(const SolutionFileInput& in);
// The solution file of a test that did not run.
std::vector<std::string> notRunSolutionFileLines(const std::string& conditions, const BatchResult& batch,
                                                 bool caseBased, const std::string& reason);

// Loading a test's problem (then object propagation and preprocessing, with the
// preprocessing label on Panel1) or case base. A refusal leaves the reason.
struct TestLoad {
  bool ok = false;
  std::string reason;
};
TestLoad loadTestProblem(Workspace& ws, const std::filesystem::path& file, int testNumber,
                         bool acceptOtherDomain, const std::function<void(const BatchPanel&)>& panel,
                         BatchPanel& state);
TestLoad loadTestCaseBase(Workspace& ws, const std::filesystem::path& file, bool acceptOtherDomain);

// A test's planning with the planning panels' settings as the batch wrote them: its
// results kept quietly (the figures in the workspace's BatchResult), and run to its
// end, the request to stop being read between tests. False when it was abandoned.
bool runTestPlanning(Workspace& ws);

}  // namespace quorvel
