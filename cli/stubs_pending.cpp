// Subcommands not built yet. Each is replaced by its own file.
#include "cli/commands.h"

namespace quorvel::cli {
void addDomainCommand(CLI::App&) {}
void addGroundCommand(CLI::App&) {}
void addPlanCommands(CLI::App&) {}
}  // namespace quorvel::cli
