#include "pddl/model.h"

#include "ports/text.h"

namespace quorvel {

int DomainModel::typeNumber(const std::string& name) const {
  for (std::size_t i = 0; i < types.size(); ++i)
    if (equalsIgnoreCase(types[i].name, name)) return static_cast<int>(i + 1);
  return 0;
}

int DomainModel::typeNumberExact(const std::string& name) const {
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].name == name) return static_cast<int>(i + 1);
  return 0;
}

int DomainModel::predicateNumber(const std::string& name) const {
  for (std::size_t i = 0; i < predicates.size(); ++i)
    if (equalsIgnoreCase(predicates[i].name, name)) return static_cast<int>(i + 1);
  return 0;
}

}  // namespace quorvel
