#include "seeding/seeding.h"

namespace quorvel {

void SeedingSetup::chooseFootprintPercentage() { limitedNumber = false; }
void SeedingSetup::chooseReduction(SeedingReduction r) { reduction = r; }
void SeedingSetup::leaveTotalCases() {}
SeedingParameters readSeedingSetup(const SeedingSetup&) { return {}; }
std::string seedingRefusal(const SeedingParameters&) { return {}; }
SeedingResult seedCaseBase(const SeedingInput&, Ports&, const SeedingObserver&) { return {}; }
std::vector<std::string> seedingReportLines(int, std::int64_t, std::int64_t, int) { return {}; }

}  // namespace quorvel
