// quorvel casebase build DOMAIN --problems P... [--plans S...] --limit L -o OUT.ccb:
// a case base from problem files (and plans of any planner), one report line a problem
// on stderr (KEEP, DROP or SKIP), written as an extensible file.
// quorvel casebase export DOMAIN PROBLEM CCB --out DIR: every case as case-<i>.pddl and
// case-<i>.plan.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/session.h"
#include "ports/text.h"
#include "shell/casebase_build.h"
#include "shell/casebase_commands.h"
#include "shell/casebase_export.h"

namespace quorvel::cli {

namespace {

// The input's problem is left empty: the grounding problem is --grounding or the
// first of --problems.
struct BuildOptions {
  InputOptions input;
  // The limit is kept as text and parsed in runBuild, so a bad value gets this command's own
  // message instead of the parser's.
  std::string grounding, limit, output;
  std::vector<std::string> problems, plans;
  // Both no- flags are inverted when the request is filled: competence and footprint are asked for
  // unless these are set.
  bool noCompetence = false;
  bool noFootprint = false;
  bool completeSearch = false;
  // 0 when --threads is not given, which the help text calls one a core; a given value has already
  // passed the parser's 1..1024 check.
  int threads = 0;
};

// Options of casebase export: the input carries the domain and the problem, caseBase the .ccb file
// to load, out the folder to write into.
struct ExportOptions {
  InputOptions input;
  std::string caseBase, out;
};

// Parses the limit, grounds the chosen problem, builds the cases while streaming one report line
// per problem, then applies the result and saves it as an extensible file; refusal, cancellation
// and an empty result each stop before anything is written.
ExitCode runBuild(const BuildOptions& o) {
  // The limit is checked before any loading, so a bad value costs no grounding; trim lets " 3 "
  // pass as 3, while "0" or "x" is refused.
  const std::optional<int> limit = parseInt(trim(o.limit));
  if (!limit || *limit < 1) {
    std::cerr << "\"" << o.limit << "\" is not a valid limit: a whole number from 1 is needed\n";
    return ExitCode::Refused;
  }
  auto session = makeSession(o.input);
  Session& s = *session;
  Workspace& ws = s.ws;
  ws.settings.setup.completeSearch = o.completeSearch;
  // --problems is required, so front() always has a problem to read when --grounding is empty.
  const std::string grounding = o.grounding.empty() ? o.problems.front() : o.grounding;
  if (!s.loadAndPreprocess(o.input.domain, grounding)) return stopped(s);
  // After loading: a new domain or problem empties the case-base slot, threads included.
  ws.caseBase.competenceThreads = o.threads;

  CaseBaseBuildRequest request;
  // Problems and plans keep the order given, since plans are paired with problems by position.
  for (const auto& p : o.problems) request.problems.emplace_back(p);
  for (const auto& p : o.plans) request.plans.emplace_back(p);
  request.limit = *limit;
  request.competence = !o.noCompetence;
  request.footprint = !o.noFootprint;
  CaseBaseBuildOutcome outcome =
      computeCaseBaseBuild(ws, request, [](const BuildLine& line) { std::cerr << line.text() << std::endl; });
  if (outcome.refused) return ExitCode::Refused;
  // Both the result's status and the session's flag are checked; either one means nothing is
  // saved.
  if (outcome.result.status == BuildStatus::Cancelled || s.cancel.requested()) {
    std::cerr << "Cancelled: nothing was written\n";
    return ExitCode::Cancelled;
  }
  const CaseBaseBuildResult& r = outcome.result;
  // Counts problems given, not cases made; both the refusal and the summary message use it.
  const int problems = static_cast<int>(request.problems.size());
  if (r.kept == 0) {
    std::cerr << "No case was kept of " << problems << " problem" << (problems == 1 ? "" : "s")
              << ": nothing was written to " << o.output << '\n';
    return ExitCode::Refused;
  }
  // The counters are copied out first because outcome, and r which refers into it, is moved into
  // the workspace on the next line.
  const int kept = r.kept, dropped = r.dropped, skipped = r.skipped;
  applyCaseBaseBuild(ws, std::move(outcome));

  const std::filesystem::path out(o.output);
  // The save goes through the same panel state as the dialog: the folder from the parent path
  // (empty for a bare file name) and the file name set separately.
  prepareCaseBaseSave(ws, out.parent_path().string());
  ws.savePanel.fileName = out.filename().string();
  // Always ticked: a built case base is written with its problems, limit and ADG values.
  ws.savePanel.extensibleChecked = true;
  if (saveCaseBase(ws) != CaseBaseSaveOutcome::Saved) {
    std::cerr << "The case base was not written to " << o.output << '\n';
    return ExitCode::Refused;
  }
  // For 5 problems with 3 kept, 1 dropped and 1 skipped this reads "Case base of 3 cases written
  // to OUT (5 problems: 3 kept, 1 dropped, 1 skipped)"; only "case" changes with the count.
  std::cerr << "Case base of " << kept << " case" << (kept == 1 ? "" : "s") << " written to " << o.output
            << " (" << problems << " problems: " << kept << " kept, " << dropped << " dropped, " << skipped
            << " skipped)\n";
  return ExitCode::Done;
}

ExitCode runExport(const ExportOptions& o) {
  auto session = makeSession(o.input);
  Session& s = *session;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem)) return stopped(s);
  // The case base is loaded only after the grounding succeeded, since it is read against that
  // grounding.
  if (!s.loadCaseBase(o.caseBase)) return stopped(s);
  const CaseExportOutcome out = exportCases(s.ws, o.out);
  // No message is printed here on failure.
  if (!out.ok) return ExitCode::Refused;
  std::cerr << out.cases << " case" << (out.cases == 1 ? "" : "s") << " exported to " << o.out << '\n';
  return ExitCode::Done;
}

}  // namespace

// Each subcommand keeps its options in a shared_ptr captured by its callback, so they outlive this
// function until the parser runs the callback.
void addCaseBaseBuildCommands(CLI::App& casebase) {
  auto b = std::make_shared<BuildOptions>();
  CLI::App* build = casebase.add_subcommand(
      "build",
      "Build a case base from problem files (and plans of any planner): each problem becomes a case as "
      "seeding makes one, kept or dropped by the competence test; written as an extensible file");
  // The domain is the only positional argument; the grounding problem comes from --grounding or
  // --problems.
  addDomainArgument(*build, b->input.domain)->required();
  build->add_option("--problems", b->problems, "PDDL problem files, one case each")->required();
  build->add_option("--plans", b->plans,
                    "Plan files paired with the problems by position, one \"(name arg ...)\" line a step; "
                    "problems without one are planned generatively");
  build->add_option("--grounding", b->grounding,
                    "The problem whose grounding names the cases (default: the first problem)");
  build->add_option("--limit", b->limit, "Competence limit (similarity limit) of the case base")->required();
  build->add_flag("--no-competence", b->noCompetence, "Keep every case: no competence insertion test");
  build->add_flag("--no-footprint", b->noFootprint, "Do not compute the footprint set at the end");
  build->add_option("-o,--output", b->output, "The case-base file to write (.ccb)")->required();
  addStrictFlag(*build, b->input);
  addCapacityFlag(*build, b->input, CapacityScope::CasesAndProblems);
  build->add_flag("--complete", b->completeSearch,
                  "Plan a problem without a plan file with a complete search when the hill-climbing fails");
  addStandardGroundingFlag(*build, b->input);
  build->add_option("--threads", b->threads, "Threads that compute ADG values; default: one a core")
      ->check(CLI::Range(1, 1024));
  build->callback([b] { runGuarded([&] { return runBuild(*b); }); });

  auto e = std::make_shared<ExportOptions>();
  CLI::App* exp = casebase.add_subcommand(
      "export", "Write every case as case-<i>.pddl (its problem) and case-<i>.plan (its plan) into a folder");
  addInputFiles(*exp, e->input, kProblemNamesHelp);
  exp->add_option("CCB", e->caseBase, "Case-base file (.ccb)")->required();
  exp->add_option("--out", e->out, "Folder to write into (created when missing)")->required();
  addInputFlags(*exp, e->input, CapacityScope::CasesAndProblems);
  exp->callback([e] { runGuarded([&] { return runExport(*e); }); });
}

}  // namespace quorvel::cli
