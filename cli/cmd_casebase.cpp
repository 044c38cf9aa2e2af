// quorvel casebase / footprint / min-injury DOMAIN PROBLEM CCB ...: loads a case
// base against the grounding of a problem as the load dialog does, runs the
// competence panel's command and prints the cases and the two reports.
// quorvel cases FILE: the case lines of a file as the investigation window shows
// them with "old" ticked, without any grounding.
//
// Everything on stdout is byte-stable (no times, no paths), so that scripts can
// diff it; messages and traces go to stderr.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casebase/competence.h"
#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/plot_tool.h"
#include "cli/session.h"
#include "ports/text.h"
#include "shell/casebase_commands.h"
#include "shell/workspace.h"

namespace quorvel::cli {

namespace {

enum class CaseBaseAction { Show, Footprint, MinInjury };

struct CaseBaseOptions {
  InputOptions input;
  std::string caseBase, output, recalc, target, plot;
  bool extensible = false;
  bool compact = false;
  int threads = 0;  // 0: one a core
};

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ';';
    text += items[i];
  }
  return text;
}

// "W 3: a;b", or "W 3:" for an empty list.
void printList(const char* tag, int n, const std::vector<std::string>& items) {
  std::cout << tag << ' ' << n << ':';
  if (!items.empty()) std::cout << ' ' << joined(items);
  std::cout << '\n';
}

void printReports(const CaseBase& cb) {
  for (const auto& line : CompetenceReport(cb)) std::cout << line << '\n';
  for (const auto& line : ConditionReport(cb)) std::cout << line << '\n';
}

void printCases(const Workspace& ws) {
  const int count = ws.caseBase.base ? ws.caseBase.base->count() : 0;
  std::cout << "CASES " << count << '\n';
  for (int i = 1; i <= count; ++i) {
    const std::optional<CaseView> v = workspaceCase(ws, i);
    if (!v) continue;
    printList("W", i, v->wi);
    printList("D", i, v->wid);
    printList("P", i, v->plan);
    printList("F", i, v->wf);
  }
}

// A whole number of at least `least`, or nothing (with a message naming the option).
std::optional<int> wholeNumber(const std::string& text, const char* what, int least) {
  const std::optional<int> n = parseInt(trim(text));
  if (!n || *n < least) {
    std::cerr << "\"" << text << "\" is not a valid " << what << ": a whole number from " << least
              << " is needed\n";
    return std::nullopt;
  }
  return n;
}

ExitCode runCaseBase(const CaseBaseOptions& o, CaseBaseAction action) {
  if (o.extensible && o.output.empty()) {
    std::cerr << "--extensible needs -o: it ticks \"Save as Extensible Case-Base\" when saving\n";
    return ExitCode::Usage;
  }
  // The numbers are checked before anything long runs.
  std::optional<int> limit, target;
  if (!o.recalc.empty() && !(limit = wholeNumber(o.recalc, "similarity limit", 1))) return ExitCode::Refused;
  if (action == CaseBaseAction::MinInjury && !(target = wholeNumber(o.target, "target (Max No. Cases)", 1)))
    return ExitCode::Refused;

  auto session = makeSession(o.input);
  Session& s = *session;
  Workspace& ws = s.ws;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem)) return stopped(s);
  // After loading: a new domain or problem empties the case-base slot, threads included.
  ws.caseBase.competenceThreads = o.threads;

  bool hasProblems = false;
  if (!s.loadCaseBase(o.caseBase, &hasProblems)) return stopped(s);

  if (limit) {
    if (!hasProblems) {
      std::cerr << "The case base " << o.caseBase
                << " is not extensible: its cases carry no problems, so no competence can be computed\n";
      return ExitCode::Refused;
    }
    // The loader has computed (or read) the ADG values whenever the file gave a limit.
    const bool adgPresent = ws.caseBase.base->extensible();
    if (!recalcCompetence(ws, *limit, adgPresent)) return stopped(s);
  }

  if (action != CaseBaseAction::Show) {
    if (!ws.caseBase.base->extensible()) {
      std::cerr
          << "The case base " << o.caseBase
          << " has no competence data (it is not extensible): give --recalc L with an extensible file\n";
      return ExitCode::Refused;
    }
    const bool done =
        action == CaseBaseAction::Footprint ? applyFootprint(ws) : applyMinInjury(ws, *target, o.compact);
    if (!done) return stopped(s);
  }
  if (s.cancel.requested()) return stopped(s);

  if (!o.output.empty()) {
    if (o.extensible && !ws.caseBase.base->extensible()) {
      std::cerr << "The case base has no competence data, so it cannot be saved as an extensible case base "
                   "(give --recalc L with an extensible file, or leave out --extensible)\n";
      return ExitCode::Refused;
    }
    if (ws.caseBase.base->empty()) {
      std::cerr << "The case base has no case: nothing was written to " << o.output << '\n';
      return ExitCode::Refused;
    }
    const std::filesystem::path out(o.output);
    prepareCaseBaseSave(ws, out.parent_path().string());
    ws.savePanel.fileName = out.filename().string();
    ws.savePanel.extensibleChecked = o.extensible;
    const CaseBaseSaveOutcome saved = saveCaseBase(ws);
    if (saved != CaseBaseSaveOutcome::Saved) {
      std::cerr << "The case base was not written to " << o.output << '\n';
      return ExitCode::Refused;
    }
  }

  // Drawn before anything is printed: a picture that could not be drawn leaves stdout empty.
  if (!o.plot.empty() && !plotCaseBase(ws, o.plot)) return ExitCode::Refused;

  if (action == CaseBaseAction::Show) printCases(ws);
  printReports(*ws.caseBase.base);
  std::cout.flush();
  return ExitCode::Done;
}

// A line of the case section; the domain line, the section markers and the lines of
// the other sections (problems, ADG values, footprint, related sets) do not begin
// with "%".
bool isCaseLine(const std::string& line) { return !line.empty() && line.front() == '%'; }

ExitCode runCases(const std::string& file) {
  auto session = makeSession();
  Workspace& ws = session->ws;
  if (!browseCaseBaseFile(ws, file)) return ExitCode::Refused;
  const std::vector<std::string>& lines = ws.caseBase.browsedLines;
  bool first = true;
  for (int k = 1; k <= static_cast<int>(lines.size()); ++k) {
    if (!isCaseLine(lines[static_cast<std::size_t>(k - 1)])) continue;
    const std::optional<CaseView> v = fileCase(lines, k);
    if (!v) continue;
    if (!first) std::cout << '\n';
    first = false;
    printList("W", k, v->wi);
    printList("P", k, v->plan);
    printList("F", k, v->wf);
  }
  std::cout.flush();
  return ExitCode::Done;
}

void addCommon(CLI::App* cmd, CaseBaseOptions& o) {
  addInputFiles(*cmd, o.input, kProblemNamesHelp);
  cmd->add_option("CCB", o.caseBase, "Case-base file (.ccb)")->required();
  addStandardGroundingFlag(*cmd, o.input);
  addCapacityFlag(*cmd, o.input, CapacityScope::CasesAndProblems);
  cmd->add_option("--threads", o.threads,
                  "Threads that compute ADG values (loading a file without them, --recalc); default: one a "
                  "core; 1 computes on one thread")
      ->check(CLI::Range(1, 1024));
}

void addOutput(CLI::App* cmd, CaseBaseOptions& o) {
  cmd->add_option("-o,--output", o.output, "Save the case base to this file afterwards");
  cmd->add_flag("--extensible", o.extensible,
                "With -o: save as an extensible case base (problems, limit, ADG values)");
  addStrictFlag(*cmd, o.input);
  cmd->add_option("--plot", o.plot,
                  "Draw the competence of every case and the ADG values into this .svg or .png file "
                  "(with quorvel-plot)");
}

}  // namespace

void addCaseBaseCommands(CLI::App& app) {
  auto c = std::make_shared<CaseBaseOptions>();
  CLI::App* show = app.add_subcommand(
      "casebase", "Load a case base and print its cases, its competence report and its condition report");
  addCommon(show, *c);
  show->add_option("--recalc", c->recalc, "Recalculate the competence with this similarity limit first");
  addOutput(show, *c);
  // "casebase build" and "casebase export" sit below it; the three files are then
  // not needed, so they are checked here instead of by the parser.
  for (CLI::Option* file : show->get_options([](const CLI::Option* opt) { return opt->get_positional(); }))
    file->required(false);
  addCaseBaseBuildCommands(*show);
  show->callback([c, show] {
    if (!show->get_subcommands().empty()) return;
    for (const auto* name : {"DOMAIN", "PROBLEM", "CCB"})
      if (show->get_option(name)->count() == 0) throw CLI::RequiredError(name);
    runGuarded([&] { return runCaseBase(*c, CaseBaseAction::Show); });
  });

  auto f = std::make_shared<CaseBaseOptions>();
  CLI::App* footprint = app.add_subcommand(
      "footprint", "Load an extensible case base, compute its footprint set, print the reports");
  addCommon(footprint, *f);
  addOutput(footprint, *f);
  footprint->callback([f] { runGuarded([&] { return runCaseBase(*f, CaseBaseAction::Footprint); }); });

  auto m = std::make_shared<CaseBaseOptions>();
  CLI::App* minInjury = app.add_subcommand(
      "min-injury",
      "Load an extensible case base, delete cases with least injury down to TARGET, print the reports");
  addCommon(minInjury, *m);
  minInjury->add_option("TARGET", m->target, "Max No. Cases to keep")->required();
  minInjury->add_flag("--compact", m->compact, "Remove the deleted cases afterwards (\"Create New CB\")");
  addOutput(minInjury, *m);
  minInjury->callback([m] { runGuarded([&] { return runCaseBase(*m, CaseBaseAction::MinInjury); }); });

  auto file = std::make_shared<std::string>();
  CLI::App* cases = app.add_subcommand(
      "cases",
      "Print the case lines of a case-base file (initial facts, plan, final facts), no grounding needed");
  cases->add_option("FILE", *file, "Case-base file (.ccb)")->required();
  cases->callback([file] { runGuarded([&] { return runCases(*file); }); });
}

}  // namespace quorvel::cli
