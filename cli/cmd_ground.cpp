// quorvel ground DOMAIN PROBLEM [--list] [--timings] [--strict]: loads the domain and
// the problem as the dialogs do, propagates the objects, preprocesses, and prints the
// preprocessing report. --list then prints the ground tables:
//   F <code> <fact text>            one line per fact, in code order
//   A <code> <action text>          one line per ground action, in code order
//   P <code>: <fact codes>          for each action in code order: precondition,
//   D <code>: <fact codes>          delete list
//   I <code>: <fact codes>          and insert list (nothing after the colon when empty)
// --timings writes one line to stderr:
//   timings: facts=N actions=M candidate_facts=N candidate_actions=M grounding_ms=X refine_ms=Y
// (refine_ms: the mask refinement done while preprocessing; masks are refined when the
// goal ordering reads them, so it is close to 0)
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/session.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"

namespace quorvel::cli {

namespace {

struct GroundOptions {
  InputOptions input;
  bool list = false;
  bool timings = false;
  bool reachableGrounding = false;
};

std::string milliseconds(std::int64_t us) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(us) / 1000.0);
  return buf;
}

void printCodes(std::string& out, char tag, int action, const CodeLists& lists) {
  out += tag;
  out += ' ';
  out += std::to_string(action);
  out += ':';
  for (int code : lists[action]) {
    out += ' ';
    out += std::to_string(code);
  }
  out += '\n';
}

void printTables(const GroundModel& g) {
  std::string out;
  for (int f = 1; f <= g.factCount(); ++f)
    out += "F " + std::to_string(f) + ' ' + g.factText[static_cast<std::size_t>(f)] + '\n';
  for (int a = 1; a <= g.actionCount(); ++a) {
    out += "A " + std::to_string(a) + ' ';
    out += g.actionText[static_cast<std::size_t>(a)];
    out += '\n';
  }
  for (int a = 1; a <= g.actionCount(); ++a) {
    printCodes(out, 'P', a, g.precond);
    printCodes(out, 'D', a, g.del);
    printCodes(out, 'I', a, g.ins);
  }
  std::cout << out;
}

ExitCode runGround(const GroundOptions& o) {
  auto session = makeSession(o.input);
  Session& s = *session;
  s.ws.settings.setup.reachableGrounding = o.reachableGrounding;
  LoadFigures figures;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem, &figures)) {
    if (o.timings) std::cerr << "timings: result=refused\n";
    return stopped(s);
  }
  const GroundModel& g = s.ws.grounding.ground;
  for (const auto& line : s.ws.grounding.report) std::cout << line << '\n';
  if (o.list) printTables(g);
  std::cout.flush();
  if (o.timings) {
    std::cerr << "timings: facts=" << g.factCount() << " actions=" << g.actionCount()
              << " candidate_facts=" << g.candidateFacts << " candidate_actions=" << g.candidateActions
              << " grounding_ms=" << milliseconds(figures.timings.groundingUs)
              << " refine_ms=" << milliseconds(figures.timings.maskRefinementUs) << '\n';
  }
  return ExitCode::Done;
}

}  // namespace

void addGroundCommand(CLI::App& app) {
  auto* cmd =
      app.add_subcommand("ground", "Load a domain and a problem, preprocess them and print the report");
  auto o = std::make_shared<GroundOptions>();
  addInputFiles(*cmd, o->input);
  cmd->add_flag("--list", o->list, "Also print the facts, the ground actions and their fact lists");
  cmd->add_flag("--timings", o->timings,
                "Write the grounding and mask refinement times to stderr (masks are refined when "
                "the goal ordering reads them: refinement takes close to 0 here)");
  addInputFlags(*cmd, o->input, CapacityScope::Tables);
  cmd->add_flag("--reachable-grounding", o->reachableGrounding,
                "Ground only the actions reachable from the initial state (ignoring deletes); with "
                "--no-capacity-limits only the facts they, the initial state and the goal name");
  cmd->callback([o] { runGuarded([&] { return runGround(*o); }); });
}

}  // namespace quorvel::cli
