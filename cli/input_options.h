#pragma once
// The inputs of every subcommand that loads a problem: the domain and problem files,
// and the three switches that decide how they load: --strict (the question policy),
// --standard-grounding and --no-capacity-limits (the setup's grounding switches).
// They are registered here, one function an input so that each subcommand keeps them
// where its help lists them, and applied to a session in one place.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/session.h"

namespace quorvel::cli {

struct InputOptions {
  std::string domain, problem;
  bool strict = false;             // questions answered No
  bool standardGrounding = false;  // facts and actions may repeat an object
  bool noCapacityLimits = false;   // memory bounds the tables
};

// The texts --help gives them.
inline constexpr const char* kProblemHelp = "PDDL problem file";
inline constexpr const char* kProblemNamesHelp = "PDDL problem file (its grounding resolves the names)";
inline constexpr const char* kProblemStateHelp = "PDDL problem file (its objects and its initial state)";
inline constexpr const char* kStrictHelp = "Answer No to \"Do you want to continue ?\" questions";

// What --no-capacity-limits lifts, as its help names it: a problem's tables; the
// cases of a case base and the problems; the problems and the case bases.
enum class CapacityScope { Tables, CasesAndProblems, ProblemsAndCaseBases };

// DOMAIN, the PDDL domain file. Required unless the subcommand checks it itself.
CLI::Option* addDomainArgument(CLI::App& cmd, std::string& domain);
// DOMAIN and PROBLEM, both required; problemHelp tells what the problem is read for.
void addInputFiles(CLI::App& cmd, InputOptions& o, const char* problemHelp = kProblemHelp);
void addStrictFlag(CLI::App& cmd, InputOptions& o, const char* help = kStrictHelp);
void addStandardGroundingFlag(CLI::App& cmd, InputOptions& o);
void addCapacityFlag(CLI::App& cmd, InputOptions& o, CapacityScope scope);
// --strict, --standard-grounding and --no-capacity-limits, in this order.
void addInputFlags(CLI::App& cmd, InputOptions& o, CapacityScope scope);

// A session for these inputs: its questions answered as --strict says, the setup's
// grounding switches set; the files are not loaded yet.
std::unique_ptr<Session> makeSession(const InputOptions& o);

}  // namespace quorvel::cli
