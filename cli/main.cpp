#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"
#include "ports/text.h"

int main(int argc, char** argv) {
  CLI::App app{"Quorvel: case-based planning over PDDL", "quorvel"};
  app.set_version_flag("--version",
                       std::string("quorvel ") + QUORVEL_VERSION + " (" + QUORVEL_GIT_REVISION + ")");
  app.require_subcommand(1);
  // Registering every command's options costs more than a small plan itself, so a
  // plan or an estimate registers only its own command (its help and errors are the
  // same); anything else sees them all.
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "plan") {
    quorvel::cli::addPlanCommand(app);
  } else if (first == "estimate") {
    quorvel::cli::addEstimateCommand(app);
  } else {
    quorvel::cli::addDomainCommand(app);
    quorvel::cli::addGroundCommand(app);
    quorvel::cli::addPlanCommand(app);
    quorvel::cli::addEstimateCommand(app);
    quorvel::cli::addCaseBaseCommands(app);
    quorvel::cli::addRetrieveCommand(app);
    quorvel::cli::addSeedCommands(app);
    quorvel::cli::addBatchCommands(app);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = app.exit(e);
    return rc == 0 ? 0 : static_cast<int>(quorvel::cli::ExitCode::Usage);
  } catch (const std::exception& e) {
    std::cerr << "internal error: " << e.what() << '\n';
    return static_cast<int>(quorvel::cli::ExitCode::Internal);
  }
  return static_cast<int>(quorvel::cli::exitCode);
}
