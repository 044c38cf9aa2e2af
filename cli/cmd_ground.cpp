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
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"

namespace quorvel::cli {

namespace {

struct GroundOptions {
  std::string domain, problem;
  bool list = false;
  bool timings = false;
  bool strict = false;
  bool standardGrounding = false;
  bool noCapacityLimits = false;
};

struct Session {
  StderrMessages messages;
  StderrTrace trace;
  NullProgress progress;
  SystemClock clock;
  MersenneRandom random;
  Workspace ws{Ports{messages, trace, progress, clock, random}};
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
  for (int a = 1; a <= g.actionCount(); ++a)
    out += "A " + std::to_string(a) + ' ' + g.actionText[static_cast<std::size_t>(a)] + '\n';
  for (int a = 1; a <= g.actionCount(); ++a) {
    printCodes(out, 'P', a, g.precond);
    printCodes(out, 'D', a, g.del);
    printCodes(out, 'I', a, g.ins);
  }
  std::cout << out;
}

int runGround(const GroundOptions& o) {
  auto session = std::make_unique<Session>();
  Session& s = *session;
  s.messages.strict = o.strict;
  Workspace& ws = s.ws;
  ws.planningSetup.standardGrounding = o.standardGrounding;
  ws.planningSetup.noCapacityLimits = o.noCapacityLimits;

  StagedDomain domain = chooseDomainFile(ws, o.domain);
  if (!domain.loadEnabled) {
    std::cerr << "The domain file was not accepted: " << o.domain << '\n';
    return kExitRefused;
  }
  commitDomain(ws, domain, domain.nameEdit, domain.constantLines);
  if (!ws.domainLoaded()) {
    std::cerr << "The domain was not loaded: " << o.domain << '\n';
    return kExitRefused;
  }
  StagedProblem problem = chooseProblemFile(ws, o.problem);
  if (!problem.accepted) {
    std::cerr << "The problem file was not accepted: " << o.problem << '\n';
    return kExitRefused;
  }
  commitProblem(ws, problem, problem.initLines, problem.goalLines);
  if (!ws.problemLoaded()) {
    std::cerr << "The problem was not loaded: " << o.problem << '\n';
    return kExitRefused;
  }

  runObjectPropagation(ws);
  // The first reading of the day's clock loads the time zone; take it here so that
  // the reported time covers the grounding only.
  (void)ws.ports.clock.msOfDay();
  PreprocessTimings timings;
  if (!runPreprocessing(ws, &timings)) {
    std::cerr << "The problem could not be preprocessed: " << o.problem << '\n';
    if (o.timings) std::cerr << "timings: result=refused\n";
    return kExitRefused;
  }

  for (const auto& line : ws.memo12) std::cout << line << '\n';
  if (o.list) printTables(ws.ground);
  std::cout.flush();
  if (o.timings) {
    const GroundModel& g = ws.ground;
    std::cerr << "timings: facts=" << g.factCount() << " actions=" << g.actionCount()
              << " candidate_facts=" << g.candidateFacts << " candidate_actions=" << g.candidateActions
              << " grounding_ms=" << milliseconds(timings.groundingUs)
              << " refine_ms=" << milliseconds(timings.maskRefinementUs) << '\n';
  }
  return kExitDone;
}

}  // namespace

void addGroundCommand(CLI::App& app) {
  auto* cmd =
      app.add_subcommand("ground", "Load a domain and a problem, preprocess them and print the report");
  auto o = std::make_shared<GroundOptions>();
  cmd->add_option("DOMAIN", o->domain, "PDDL domain file")->required();
  cmd->add_option("PROBLEM", o->problem, "PDDL problem file")->required();
  cmd->add_flag("--list", o->list, "Also print the facts, the ground actions and their fact lists");
  cmd->add_flag("--timings", o->timings, "Write the grounding and mask refinement times to stderr");
  cmd->add_flag("--strict", o->strict, "Answer No to \"Do you want to continue ?\" questions");
  cmd->add_flag("--standard-grounding", o->standardGrounding, "Allow equal arguments");
  cmd->add_flag("--no-capacity-limits", o->noCapacityLimits, "No capacity limits: memory bounds the tables");
  cmd->callback([o] {
    try {
      exitCode = runGround(*o);
    } catch (const std::exception& e) {
      std::cerr << "internal error: " << e.what() << '\n';
      exitCode = kExitInternal;
    }
  });
}

}  // namespace quorvel::cli
