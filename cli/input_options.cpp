/*
 * Registers the input arguments and flags shared by subcommands that load a problem, binding each
 * to a field of InputOptions, and turns the parsed fields into a session. The add functions must
 * run before the command line is parsed, and makeSession must run after it, since it reads the
 * fields CLI11 has filled.
 */
#include "cli/input_options.h"

namespace quorvel::cli {

namespace {

// Tables has no case of its own: it leaves the switch and gets the shared memory-bounds text.
const char* capacityHelp(CapacityScope scope) {
  switch (scope) {
    case CapacityScope::CasesAndProblems:
      return "No capacity limits: more than 5000 cases, larger problems (memory bounds them)";
    case CapacityScope::ProblemsAndCaseBases:
      return "No capacity limits: larger problems and case bases (memory bounds them)";
    case CapacityScope::Tables:
      break;
  }
  return "No capacity limits: memory bounds the tables";
}

}  // namespace

CLI::Option* addDomainArgument(CLI::App& cmd, std::string& domain) {
  return cmd.add_option("DOMAIN", domain, "PDDL domain file");
}

void addInputFiles(CLI::App& cmd, InputOptions& o, const char* problemHelp) {
  // addDomainArgument leaves DOMAIN optional; only here is it made required.
  addDomainArgument(cmd, o.domain)->required();
  cmd.add_option("PROBLEM", o.problem, problemHelp)->required();
}

void addStrictFlag(CLI::App& cmd, InputOptions& o, const char* help) {
  cmd.add_flag("--strict", o.strict, help);
}

void addStandardGroundingFlag(CLI::App& cmd, InputOptions& o) {
  cmd.add_flag("--standard-grounding", o.standardGrounding, "Allow equal arguments");
}

void addCapacityFlag(CLI::App& cmd, InputOptions& o, CapacityScope scope) {
  cmd.add_flag("--no-capacity-limits", o.noCapacityLimits, capacityHelp(scope));
}

void addInputFlags(CLI::App& cmd, InputOptions& o, CapacityScope scope) {
  addStrictFlag(cmd, o);
  addStandardGroundingFlag(cmd, o);
  addCapacityFlag(cmd, o, scope);
}

std::unique_ptr<Session> makeSession(const InputOptions& o) {
  // The base session takes only the question policy; the two grounding switches are copied into
  // its setup afterwards.
  auto session = makeSession(QuestionPolicy{o.strict});
  session->ws.settings.setup.standardGrounding = o.standardGrounding;
  session->ws.settings.setup.noCapacityLimits = o.noCapacityLimits;
  return session;
}

}  // namespace quorvel::cli
