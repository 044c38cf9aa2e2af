// quorvel retrieve DOMAIN PROBLEM CCB [options]: the retrieval list for a problem,
// as case-based planning sees it before it tries the cases. One `case:value` line per
// entry in order (an empty entry is -1 with the rule's initial value), then
// `visited related: N`. Traces (--monitor) and messages go to stderr.
#include <iostream>
#include <memory>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/retrieval_options.h"
#include "cli/session.h"
#include "ports/text.h"
#include "shell/planning_settings.h"
#include "shell/retrieval_command.h"

namespace quorvel::cli {

// Shared by plan and retrieve. Only retrieve offers --bound (withBound true); plan passes false,
// so its bound keeps the RetrievalCli default text.
void addRetrievalOptions(CLI::App& cmd, RetrievalCli& o, bool withBound) {
  cmd.add_option("--rule", o.rule, "Similarity rule: ADG, SNN or Prody (default ADG)");
  cmd.add_option("--k", o.k, "Num of Retrieved Cases, 1 to 100 (default 5)");
  cmd.add_option("--n", o.n, "Cases to consider in Searching: the first N cases (default all)");
  if (withBound) cmd.add_option("--bound", o.bound, "ADG's bound and initial value (default 100000)");
  cmd.add_flag("--footprint,!--no-footprint", o.footprint,
               "Use Footprint: the footprint cases first (default on; off without footprint cases)");
  cmd.add_flag("--related,!--no-related", o.related,
               "Use Related Set: then the related set of the chosen footprint case (default on)");
  cmd.add_flag("--wi-as-goal", o.wiAsGoal, "ADG Final Value Type: Wi as goal");
  cmd.add_option("--threads", o.threads,
                 "Threads for ADG over all cases (default: one a core; 1 computes on one thread)")
      ->check(CLI::Range(1, 1024));
}

// Validates in a fixed order: rule, k, n, bound. The first failure prints a message and returns
// nothing. A k above kMaxRetrieved is clamped with a note rather than refused: with a maximum of
// 100, --k 150 prints the note and uses 100.
std::optional<CheckedRetrieval> checkRetrievalOptions(const RetrievalCli& o) {
  CheckedRetrieval c;
  const std::optional<RetrievalRule> rule = retrievalRuleFromName(o.rule);
  if (!rule) {
    std::cerr << "\"" << o.rule << "\" is not a similarity rule: use ADG, SNN or Prody\n";
    return std::nullopt;
  }
  c.rule = *rule;
  const std::optional<int> k = parseInt(trim(o.k));
  if (!k || *k < 1) {
    std::cerr << "\"" << o.k << "\" is not a valid number of retrieved cases (--k): a whole number from 1 to "
              << kMaxRetrieved << " is needed\n";
    return std::nullopt;
  }
  if (*k > kMaxRetrieved)
    std::cerr << "--k " << *k << ": at most " << kMaxRetrieved << " cases are retrieved; " << kMaxRetrieved
              << " are\n";
  c.k = *k > kMaxRetrieved ? kMaxRetrieved : *k;
  // A blank --n leaves c.n empty, which later means every case; 0 is accepted too.
  if (!trim(o.n).empty()) {
    const std::optional<int> n = parseInt(trim(o.n));
    if (!n || *n < 0) {
      std::cerr << "\"" << o.n
                << "\" is not a valid number of cases to consider (--n): a whole number from 0 "
                << "(all cases) is needed\n";
      return std::nullopt;
    }
    c.n = *n;
  }
  // The bound is parsed even for plan, which offers no --bound, so the default text has to parse.
  const std::optional<int> bound = parseInt(trim(o.bound));
  if (!bound) {
    std::cerr << "\"" << o.bound << "\" is not a valid bound (--bound): a whole number is needed\n";
    return std::nullopt;
  }
  c.bound = *bound;
  return c;
}

// Copies the checked values into the workspace's execution settings, most of them as text.
// casesToConsider is left untouched without --n, and --wi-as-goal only ever switches the final
// value type on.
void applyRetrievalSettings(Workspace& ws, const RetrievalCli& o, const CheckedRetrieval& c) {
  PlanningExecution& ex = ws.settings.execution;
  // The cast through int assumes both enums list the rules in the same numeric order.
  ex.similarity = static_cast<SimilarityRule>(static_cast<int>(c.rule));
  ex.retrievedCases = std::to_string(c.k);
  if (c.n) ex.casesToConsider = std::to_string(*c.n);
  ex.useFootprint = o.footprint;
  ex.useRelatedSet = o.related;
  if (o.wiAsGoal) ws.settings.setup.adgFinalValueType = AdgFinalValueType::WiAsGoal;
}

namespace {

struct RetrieveOptions {
  InputOptions input;
  std::string caseBase;
  std::string monitor = "none";
  RetrievalCli retrieval;
};

// Options are checked before anything is loaded. The thread count is set before the case base is
// read, and the retrieval settings are applied only after it is loaded.
ExitCode runRetrieve(const RetrieveOptions& o) {
  const std::optional<CheckedRetrieval> c = checkRetrievalOptions(o.retrieval);
  if (!c) return ExitCode::Refused;
  auto session = makeSession(o.input);
  Session& s = *session;
  Workspace& ws = s.ws;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem)) return stopped(s);
  ws.caseBase.competenceThreads = o.retrieval.threads;
  if (!s.loadCaseBase(o.caseBase)) return stopped(s);
  applyRetrievalSettings(ws, o.retrieval, *c);
  // Any other word gives None; CLI11 limits --monitor to the three names.
  ws.settings.execution.monitor = o.monitor == "minimal" ? MonitorLevel::Minimal
                                  : o.monitor == "all"   ? MonitorLevel::AllProcesses
                                                         : MonitorLevel::None;
  RetrievalRequest request;
  request.rule = c->rule;
  request.k = c->k;
  // An absent --n is sent as 0.
  request.n = c->n.value_or(0);
  request.bound = c->bound;
  request.useFootprint = o.retrieval.footprint;
  request.useRelatedSet = o.retrieval.related;
  request.threads = o.retrieval.threads;
  const std::optional<RetrievalResult> r = retrieveForProblem(ws, request);
  if (!r) return ExitCode::Refused;
  if (r->cancelled) return stopped(s);
  for (const RetrievalEntry& e : r->list.entries()) std::cout << e.caseNumber << ':' << e.value << '\n';
  std::cout << "visited related: " << r->visitedRelatedCases << '\n';
  std::cout.flush();
  // The count of passed-over cases goes to stderr after the list, so stdout holds only the list
  // and the visited line.
  if (r->passedOver > 0)
    std::cerr << r->passedOver << " case(s) passed over: some of their names did not resolve\n";
  return ExitCode::Done;
}

}  // namespace

void addRetrieveCommand(CLI::App& app) {
  auto o = std::make_shared<RetrieveOptions>();
  CLI::App* cmd = app.add_subcommand("retrieve", "Print the cases retrieved for a problem from a case base");
  addInputFiles(*cmd, o->input);
  cmd->add_option("CCB", o->caseBase, "Case-base file")->required();
  addRetrievalOptions(*cmd, o->retrieval, true);
  cmd->add_option("--monitor", o->monitor, "Monitor level: retrieval traces to stderr")
      ->check(CLI::IsMember({"none", "minimal", "all"}));
  addInputFlags(*cmd, o->input, CapacityScope::CasesAndProblems);
  cmd->callback([o] { runGuarded([&] { return runRetrieve(*o); }); });
}

}  // namespace quorvel::cli
