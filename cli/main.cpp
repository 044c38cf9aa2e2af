#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/session.h"
#include "ports/text.h"
#include "ports/version.h"

namespace {

// The commands, in the order the help lists them, with the subcommands each
// registers. Registering every command's options costs more than a small plan
// itself, so a command line that starts with one of these names registers only its
// group: a command's own help and errors are the same either way (the program takes
// one subcommand, so a sibling's name after it is an argument, never a command).
// Anything else (--help, --version, a mistyped name) sees them all.
struct CommandGroup {
  std::initializer_list<std::string_view> names;
  void (*add)(CLI::App&);
};
const CommandGroup kCommandGroups[] = {
    {{"domain"}, quorvel::cli::addDomainCommand},
    {{"ground"}, quorvel::cli::addGroundCommand},
    {{"plan"}, quorvel::cli::addPlanCommand},
    {{"estimate"}, quorvel::cli::addEstimateCommand},
    {{"casebase", "footprint", "min-injury", "cases"}, quorvel::cli::addCaseBaseCommands},
    {{"retrieve"}, quorvel::cli::addRetrieveCommand},
    {{"relation", "states", "seed"}, quorvel::cli::addSeedCommands},
    {{"batch", "compare"}, quorvel::cli::addBatchCommands},
};

void addCommands(CLI::App& app, std::string_view first) {
  for (const CommandGroup& group : kCommandGroups)
    for (std::string_view name : group.names)
      if (name == first) {
        group.add(app);
        return;
      }
  for (const CommandGroup& group : kCommandGroups) group.add(app);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Quorvel: case-based planning over PDDL", "quorvel"};
  app.set_version_flag(
      "--version", std::string("quorvel ") + quorvel::programVersion() + " (" + quorvel::gitRevision() + ")");
  app.require_subcommand(1);
  addCommands(app, argc > 1 ? std::string_view(argv[1]) : std::string_view());
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    using quorvel::cli::ExitCode;
    return quorvel::cli::exitStatus(app.exit(e) == 0 ? ExitCode::Done : ExitCode::Usage);
  } catch (const std::exception& e) {
    std::cerr << "internal error: " << e.what() << '\n';
    return quorvel::cli::exitStatus(quorvel::cli::ExitCode::Internal);
  }
  return quorvel::cli::exitStatus(quorvel::cli::exitCode);
}
