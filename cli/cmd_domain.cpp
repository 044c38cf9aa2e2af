// Placeholder until the domain subcommand lands.
#include "cli/commands.h"
namespace quorvel::cli {
void addDomainCommand(CLI::App&) {}
}  // namespace quorvel::cli
