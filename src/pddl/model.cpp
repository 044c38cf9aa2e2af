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

void UsableMasks::store(int fact, std::vector<int> unusable) {
  if (fact < 1) return;
  const auto f = static_cast<std::size_t>(fact);
  if (f >= slot_.size()) slot_.resize(f + 1, 0);
  int& s = slot_[f];
  if (s == 0) {
    if (freeSlots_.empty()) {
      lists_.emplace_back();
      s = static_cast<int>(lists_.size());
    } else {
      s = freeSlots_.back();
      freeSlots_.pop_back();
    }
    ++stored_;
  }
  unusable.shrink_to_fit();
  lists_[static_cast<std::size_t>(s) - 1] = std::move(unusable);
}

void UsableMasks::drop(int fact) {
  if (fact < 1 || fact >= static_cast<int>(slot_.size())) return;
  int& s = slot_[static_cast<std::size_t>(fact)];
  if (s == 0) return;
  lists_[static_cast<std::size_t>(s) - 1] = std::vector<int>{};
  freeSlots_.push_back(s);
  s = 0;
  --stored_;
}

}  // namespace quorvel
