#include "seeding/random_state.h"

namespace quorvel {

struct StateGenerator::Schema {};

StateGenerator::StateGenerator(const GenerationSource& source, Messages&) : source_(source) {}
std::string StateGenerator::allowedFactText() const { return {}; }
std::vector<std::string> StateGenerator::generate(int, bool, Random&, Progress*) { return {}; }
std::vector<std::string> StateGenerator::unsatisfiable() const { return {}; }
int StateGenerator::predicateOf(int) const { return 0; }
void StateGenerator::insert(std::size_t, std::vector<std::string>&) {}

CorrectStates createCorrectStates(StateGenerator&, Planner&, bool, Random&, Messages&, Progress&, int) {
  return {};
}
std::string problemFileText(const std::string&, const DomainModel&,
                            const std::vector<std::vector<std::string>>&, const std::vector<std::string>&,
                            const std::vector<std::string>&) {
  return {};
}

}  // namespace quorvel
