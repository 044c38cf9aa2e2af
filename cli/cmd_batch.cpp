// quorvel batch DOMAIN --problems P... [--casebases C...] --out DIR [options]: "START"
// of the batch test window without the window: the same solution files and result
// file, byte for byte, plus results.csv, results.json and batch.txt; --thesis runs
// "THESIS TESTS"; --shard I/N runs one shard of the batch; --jobs N runs N shards side
// by side and merges them (cli/batch_jobs.h).
// quorvel batch merge --out DIR SHARD_DIR...: joins shard folders into one.
// quorvel compare DOMAIN --problems ... --casebases ... --table gen-cbp|rules: the
// comparison table as text on stdout, and as rich text with -o; --plot FILE.svg|.png
// draws its time and steps as grouped bars.
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch_jobs.h"
#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/plot_tool.h"
#include "cli/session.h"
#include "experiments/batch.h"
#include "experiments/batch_merge.h"
#include "experiments/comparison.h"
#include "ports/file_write.h"
#include "ports/text.h"
#include "shell/load_commands.h"

namespace quorvel::cli {

namespace {

namespace fs = std::filesystem;

// Shared by `batch` and `compare`. k and maxDepth are kept as the typed text and trimmed when the
// settings are built, and jobs 1 runs the batch in this process.
struct BatchOptions {
  std::string domain;
  std::vector<std::string> problems, caseBases;
  std::string problemsFile, caseBasesFile;
  std::string out;
  std::string type = "generative";
  std::string rule = "ADG";
  std::string k = "5";
  bool footprint = false;
  bool squire = false;
  std::string maxDepth = "15";
  std::string result;
  bool thesis = false;
  std::string shard;
  int jobs = 1;
  bool otherDomain = false;
  // compare
  std::string table;
  std::string rtf;
  std::string plot;
};

struct MergeOptions {
  std::string out;
  std::vector<std::string> shards;
};

// Any word other than quorvel or cbp gives Generative; the option's check limits the accepted
// words to the three.
PlanningType planningType(const std::string& word) {
  if (word == "quorvel") return PlanningType::Quorvel;
  if (word == "cbp") return PlanningType::OnlyCbp;
  return PlanningType::Generative;
}

// Case-insensitive matching; any other word gives Adg.
SimilarityRule similarityRule(const std::string& word) {
  if (equalsIgnoreCase(word, "SNN")) return SimilarityRule::Snn;
  if (equalsIgnoreCase(word, "Prody")) return SimilarityRule::FootprintProdigy;
  return SimilarityRule::Adg;
}

// One entry a line; blank lines and lines beginning with "#" are skipped.
bool readList(const std::string& file, std::vector<std::string>& entries) {
  // Entries are appended, so list-file entries follow those given directly with --problems or
  // --casebases.
  const auto text = readWholeFile(file);
  if (!text) {
    std::cerr << "The list " << file << " cannot be read\n";
    return false;
  }
  for (const std::string& line : splitLines(*text)) {
    const std::string entry = trim(line);
    if (!entry.empty() && entry[0] != '#') entries.push_back(entry);
  }
  return true;
}

// "I/N" with 0 <= I < N.
bool parseShard(const std::string& text, int& index, int& count) {
  // "2/3" gives index 2 and count 3; "3/3", "0/0", "-1/2" and a text without a slash are refused.
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const std::optional<int> i = parseInt(text.substr(0, slash));
  const std::optional<int> n = parseInt(text.substr(slash + 1));
  if (!i || !n || *n < 1 || *i < 0 || *i >= *n) return false;
  index = *i;
  count = *n;
  return true;
}

// localtime_r fills a local tm rather than shared static storage. The formatted text is 19
// characters, within the 32-byte buffer.
std::string localDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool loadDomain(Session& s, const std::string& file) {
  StagedDomain domain = chooseDomainFile(s.ws, file);
  if (!domain.loadEnabled) {
    // The refusal text is shown only when nothing has been shown yet in this session, so it
    // appears at most once before the line naming the file.
    if (!domain.refusal.empty() && s.messages.shownCount == 0) s.messages.show(domain.refusal);
    std::cerr << "The domain file was not accepted: " << file << '\n';
    return false;
  }
  commitDomain(s.ws, domain, domain.nameEdit, domain.constantLines);
  // A staged domain that was accepted can still fail to load when it is committed, so loading is
  // checked again.
  if (!s.ws.domain.loaded()) {
    std::cerr << "The domain was not loaded: " << file << '\n';
    return false;
  }
  return true;
}

// The window's settings from the options; false (after a line on stderr) when one is refused.
bool batchSettings(const BatchOptions& o, BatchSettings& s) {
  s.problems = o.problems;
  s.caseBases = o.caseBases;
  if (!o.problemsFile.empty() && !readList(o.problemsFile, s.problems)) return false;
  if (!o.caseBasesFile.empty() && !readList(o.caseBasesFile, s.caseBases)) return false;
  s.type = planningType(o.type);
  s.similarity = similarityRule(o.rule);
  s.retrievedCases = trim(o.k);
  s.leaveRetrievedCases();
  s.footprintCases = o.footprint;
  s.applySquire = o.squire;
  s.maxProfund = trim(o.maxDepth);
  s.outputFolder = o.out;
  s.resultName = o.result;
  s.acceptOtherDomain = o.otherDomain;
  // An empty --shard leaves the settings' shard fields as they are.
  if (!o.shard.empty() && !parseShard(o.shard, s.shardIndex, s.shardCount)) {
    std::cerr << "--shard " << o.shard << " is not accepted: give I/N with 0 <= I < N\n";
    return false;
  }
  return true;
}

// Progress lines on stderr when it is a terminal.
BatchHooks terminalHooks(int tests) {
  BatchHooks hooks;
  hooks.dateTime = localDateTime;
  if (isatty(STDERR_FILENO) != 0) {
    // The last test number lives in a shared_ptr, so every copy of the hook sees one value and a
    // number is printed only when it changes.
    auto last = std::make_shared<std::string>();
    hooks.panel = [last, tests](const BatchPanel& p) {
      if (!p.visible || p.testNumber == *last) return;
      *last = p.testNumber;
      std::cerr << p.testNumber << " of " << tests << '\n';
    };
  }
  return hooks;
}

void printFile(const fs::path& file) {
  if (const auto text = readWholeFile(file)) std::cout << *text << std::flush;
}

// The arguments that give a shard of --jobs the batch's domain, lists and settings.
std::vector<std::string> shardArguments(const BatchOptions& o) {
  // Rebuilds the options in --name=value form. --out, --shard, --jobs and --thesis are left out,
  // because runBatchJobs adds --shard and a per-shard --out, and --jobs is refused together with
  // --thesis.
  std::vector<std::string> a{o.domain};
  for (const std::string& p : o.problems) a.push_back("--problems=" + p);
  for (const std::string& c : o.caseBases) a.push_back("--casebases=" + c);
  if (!o.problemsFile.empty()) a.push_back("--problems-file=" + o.problemsFile);
  if (!o.caseBasesFile.empty()) a.push_back("--casebases-file=" + o.caseBasesFile);
  a.insert(a.end(), {"--type=" + o.type, "--rule=" + o.rule, "--k=" + o.k, "--max-depth=" + o.maxDepth});
  if (o.footprint) a.push_back("--footprint");
  if (o.squire) a.push_back("--squire");
  if (!o.result.empty()) a.push_back("--result=" + o.result);
  if (o.otherDomain) a.push_back("--other-domain");
  return a;
}

ExitCode runBatch(const BatchOptions& o) {
  BatchSettings settings;
  if (!batchSettings(o, settings)) return ExitCode::Refused;
  // shardCount is read after batchSettings, so a --shard given with --thesis is refused here.
  if (o.thesis && settings.shardCount != 1) {
    std::cerr << "--thesis runs as one batch: --shard is for the batch without --thesis\n";
    return ExitCode::Usage;
  }
  if (o.jobs > 1 && (o.thesis || !o.shard.empty())) {
    std::cerr << "--jobs runs the shards of the batch itself: not with --thesis or --shard\n";
    return ExitCode::Usage;
  }
  auto session = makeSession();
  Session& s = *session;
  if (!loadDomain(s, o.domain)) return ExitCode::Refused;
  // The longer list decides the count. For example, 10 problems and no case bases in a generative
  // batch make 10 tests.
  const int tests = static_cast<int>(std::max(settings.problems.size(), settings.caseBases.size()));
  // Lists that do not pair are refused by the batch itself, in one process.
  const bool paired =
      settings.type == PlanningType::Generative || settings.problems.size() == settings.caseBases.size();
  // Jobs are capped at the test count: --jobs 8 with 3 tests runs 3 shards, and a single test runs
  // in this process.
  if (std::min(o.jobs, tests) > 1 && paired)
    return runBatchJobs(BatchJobs{shardArguments(o), o.out, std::min(o.jobs, tests), tests}, s);
  const BatchHooks hooks = terminalHooks(tests);
  BatchOutcome outcome =
      o.thesis ? runThesisTests(s.ws, settings, hooks) : runBatchStart(s.ws, settings, hooks);
  // Messages are presented before ran is checked, so the reasons for a refusal are shown.
  presentMessages(s.ws, outcome.messages);
  if (!outcome.ran) return ExitCode::Refused;
  // The result file is printed before the stop and error checks, so a stopped batch still shows
  // its partial results.
  printFile(outcome.resultFile);
  // Order of exit codes: stopped, then write errors, then refused tests, then failed plan checks.
  if (outcome.stopped) return ExitCode::Cancelled;
  if (!outcome.writeErrors.empty()) return ExitCode::Refused;
  bool refused = false, failed = false;
  for (const BatchRecord& r : outcome.records) {
    refused = refused || r.status == TestStatus::Refused;
    failed = failed || r.status == TestStatus::Failed;
  }
  if (refused) return ExitCode::Refused;
  if (failed) return ExitCode::Internal;
  return ExitCode::Done;
}

ExitCode runMerge(const MergeOptions& o) {
  std::vector<fs::path> shards(o.shards.begin(), o.shards.end());
  // Only the given folders are merged; the merged result file is printed as a one-process batch
  // would print it.
  const MergeOutcome m = mergeBatchFolders(shards, o.out);
  if (!m.ok) {
    std::cerr << "The shards were not merged: " << m.error << '\n';
    return ExitCode::Refused;
  }
  printFile(fs::path(o.out) / m.manifest.resultName);
  return ExitCode::Done;
}

ExitCode runCompare(const BatchOptions& o) {
  BatchSettings settings;
  if (!batchSettings(o, settings)) return ExitCode::Refused;
  auto session = makeSession();
  Session& s = *session;
  if (!loadDomain(s, o.domain)) return ExitCode::Refused;
  const BatchHooks hooks = terminalHooks(static_cast<int>(settings.problems.size()));
  // Only "rules" selects the rule comparison; every other accepted value runs Generative against
  // CBP.
  const ComparisonOutcome outcome = o.table == "rules" ? runRuleComparison(s.ws, settings, hooks)
                                                       : runGenerativeVsCbp(s.ws, settings, hooks);
  if (!outcome.ran) return ExitCode::Refused;
  // The plain-text table goes to stdout before any file is written, so it is printed even when
  // saving fails.
  std::cout << outcome.report.plainText() << std::flush;
  if (!o.rtf.empty()) {
    std::error_code ec;
    // A folder output goes through the report window's save, whose message is always shown; a file
    // path is written atomically.
    if (fs::is_directory(o.rtf, ec)) {
      // A folder: the report window's "Save to File", which never replaces a report.
      const ReportSave save = saveComparisonReport(outcome.report, o.rtf);
      s.messages.show(save.message);
      if (!save.saved) return ExitCode::Refused;
    } else {
      std::string error;
      if (!writeFileAtomically(o.rtf, outcome.report.richText(), error)) {
        s.messages.show("The results could not be saved in " + o.rtf + ": " + error);
        return ExitCode::Refused;
      }
    }
  }
  // A failed plot returns Refused even though the table was already printed and saved.
  if (!o.plot.empty() && !plotComparison(outcome, o.plot)) return ExitCode::Refused;
  // Stopped is checked last, so a partial table is still printed, saved and plotted.
  if (outcome.stopped) return ExitCode::Cancelled;
  return ExitCode::Done;
}

void addListOptions(CLI::App* cmd, BatchOptions& o) {
  cmd->add_option("--problems", o.problems, "Problem files, in test order");
  cmd->add_option("--casebases", o.caseBases, "Case-base files, paired with the problems in order");
  cmd->add_option("--problems-file", o.problemsFile, "A file listing problem files, one a line");
  cmd->add_option("--casebases-file", o.caseBasesFile, "A file listing case-base files, one a line");
  cmd->add_option("--k", o.k, "Number of Retrieved Cases (default 5; above 100 counts as 100)");
  cmd->add_flag("--footprint", o.footprint, "Footprint cases instead of all cases");
  cmd->add_flag("--other-domain", o.otherDomain,
                "Run problems and case bases that name another domain (refused by default)");
}

}  // namespace

void addBatchCommands(CLI::App& app) {
  // The options are held by shared_ptr so the callbacks, which outlive this function, can still
  // reach the fields CLI11 fills while parsing.
  auto o = std::make_shared<BatchOptions>();
  CLI::App* batch = app.add_subcommand(
      "batch", "Run problems (paired with case bases) as the batch test window's START or THESIS TESTS");
  addDomainArgument(*batch, o->domain);
  addListOptions(batch, *o);
  batch->add_option("--out", o->out, "Folder of the solution files and the result file");
  batch
      ->add_option("--type", o->type,
                   "Type of Planning Process: generative (default), quorvel, cbp (Only CBP)")
      ->check(CLI::IsMember({"generative", "quorvel", "cbp"}));
  batch->add_option("--rule", o->rule, "Similarity Metric: ADG (default), SNN, Prody (FootPrint Prodigy)")
      ->check(CLI::IsMember({"ADG", "SNN", "Prody"}, CLI::ignore_case));
  batch->add_flag("--squire", o->squire, "Apply SQUIRE");
  batch->add_option("--max-depth", o->maxDepth, "SQUIRE's Max Profund (default 15)");
  batch->add_option("--result", o->result, "Name of the result file (default Results.txt)");
  batch->add_flag("--thesis", o->thesis, "THESIS TESTS: one report file, SolutionTestADG.txt");
  batch->add_option("--shard", o->shard, "Run only the tests whose index from 0 is I modulo N (I/N)");
  batch
      ->add_option("--jobs", o->jobs,
                   "Run the batch as N shards side by side (child processes) and merge them into --out. "
                   "Each test is still timed alone in its shard's process, but the shards share the "
                   "cores and the memory bandwidth: times rise, and which tests ran together varies "
                   "from run to run (default 1)")
      ->check(CLI::Range(1, 256));

  auto m = std::make_shared<MergeOptions>();
  CLI::App* merge = batch->add_subcommand("merge", "Join the folders of a batch's shards into one folder");
  merge->add_option("--out", m->out, "Folder of the merged files")->required();
  merge->add_option("SHARDS", m->shards, "The shard folders")->required();
  // The merge callback captures m by value, keeping the merge options alive while they are used.
  merge->callback([m] { runGuarded([&] { return runMerge(*m); }); });

  batch->callback([o, batch, merge] {
    // With the merge subcommand given, its own callback does the work and the batch's callback
    // does nothing.
    if (batch->got_subcommand(merge)) return;
    if (o->domain.empty() || o->out.empty()) {
      std::cerr << "batch needs a DOMAIN and --out DIR (see quorvel batch --help)\n";
      // The usage error is set directly in exitCode, because no command runs through runGuarded
      // here.
      exitCode = ExitCode::Usage;
      return;
    }
    runGuarded([&] { return runBatch(*o); });
  });

  auto c = std::make_shared<BatchOptions>();
  CLI::App* compare = app.add_subcommand(
      "compare",
      "Run every problem/case-base pair for a comparison table (Generative X CBP, ADG x SNN x FP)");
  // compare marks the domain as required for CLI11, while batch checks the domain and --out itself
  // and prints its own usage line.
  addDomainArgument(*compare, c->domain)->required();
  addListOptions(compare, *c);
  compare->add_option("--table", c->table, "gen-cbp (Generative X CBP) or rules (ADG x SNN x FP)")
      ->required()
      ->check(CLI::IsMember({"gen-cbp", "rules"}));
  compare->add_option("-o,--output", c->rtf,
                      "Also save the table as rich text: FILE.rtf, or a folder for CompResults_<n>.rtf");
  compare->add_option("--plot", c->plot,
                      "Draw the table's time and steps as grouped bars into FILE.svg or FILE.png");
  compare->callback([c] { runGuarded([&] { return runCompare(*c); }); });
}

}  // namespace quorvel::cli
