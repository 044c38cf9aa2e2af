// Placeholder until the plan and estimate subcommands lands.
#include "cli/commands.h"
namespace quorvel::cli {
void addPlanCommands(CLI::App&) {}
}  // namespace quorvel::cli
