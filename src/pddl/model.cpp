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

void UsableMasks::store(int fact, int sign, std::vector<int> codes) {
  if (fact < 1) return;
  settle(fact);
  const auto f = static_cast<std::size_t>(fact);
  if (f >= slot_.size()) slot_.resize(f + 1, 0);
  int& s = slot_[f];
  if (s == 0) {
    if (freeLists_.empty()) {
      lists_.emplace_back();
      s = static_cast<int>(lists_.size());
    } else {
      s = freeLists_.back();
      freeLists_.pop_back();
    }
    ++stored_;
  }
  if (s < 0) s = -s;
  codes.shrink_to_fit();
  lists_[static_cast<std::size_t>(s) - 1] = std::move(codes);
  s *= sign;
}

void UsableMasks::drop(int fact) {
  settle(fact);
  if (fact < 1 || fact >= static_cast<int>(slot_.size())) return;
  int& s = slot_[static_cast<std::size_t>(fact)];
  if (s == 0) return;
  const int index = s < 0 ? -s : s;
  lists_[static_cast<std::size_t>(index) - 1] = std::vector<int>{};
  freeLists_.push_back(index);
  s = 0;
  --stored_;
}

}  // namespace quorvel
