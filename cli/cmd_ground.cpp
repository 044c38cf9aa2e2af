// Placeholder until the ground subcommand lands.
#include "cli/commands.h"
namespace quorvel::cli {
void addGroundCommand(CLI::App&) {}
}  // namespace quorvel::cli
