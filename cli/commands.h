#pragma once
// Each subcommand registers itself on the application; main() only wires them.
#include <CLI/CLI.hpp>

namespace quorvel::cli {

void addDomainCommand(CLI::App& app);
void addGroundCommand(CLI::App& app);
void addPlanCommand(CLI::App& app);
void addEstimateCommand(CLI::App& app);
void addCaseBaseCommands(CLI::App& app);  // casebase, footprint, min-injury, cases
// casebase build, casebase export (below the casebase command)
void addCaseBaseBuildCommands(CLI::App& casebase);
void addRetrieveCommand(CLI::App& app);
void addSeedCommands(CLI::App& app);   // relation, states, seed
void addBatchCommands(CLI::App& app);  // batch, batch merge, compare

}  // namespace quorvel::cli
