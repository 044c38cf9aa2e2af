#include "shell/seeding_commands.h"

namespace quorvel {

RandomStatesResult computeRandomStates(Workspace&, Progress&) { return {}; }
bool applyRandomStates(Workspace&, RandomStatesResult&&) { return false; }
bool createRandomStates(Workspace&) { return false; }
bool seedingAvailable(const Workspace&) { return false; }
SeedingOutcome computeSeeding(Workspace&, const SeedingObserver&) { return {}; }
bool applySeeding(Workspace&, SeedingOutcome&&, std::optional<Answer>) { return false; }
bool runSeeding(Workspace&, const SeedingObserver&) { return false; }
void closeSeedingWindow(Workspace&) {}
std::vector<std::string> seedingSummary(const SeedingOutcome&) { return {}; }

}  // namespace quorvel
