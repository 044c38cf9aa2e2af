/*
 * Implements the name lookups of DomainModel, the fact text index and the slot bookkeeping of the
 * usable-actions masks. FactIndex is an open-addressing table with linear probing that stores only
 * codes and hashes of lower-cased texts. Equality is checked against the texts the caller passes
 * in, so find and insert must be given the same fact table the codes were stored for. UsableMasks
 * keeps one list per fact with a stored mask in lists_, reuses the indexes that drop frees, and
 * encodes the mask's form in the sign of the fact's slot.
 */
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

namespace {

// lowerKey must already be lower case; only ASCII A-Z in text is lowered, so other bytes must
// match exactly.
bool equalsLowered(std::string_view text, std::string_view lowerKey) {
  if (text.size() != lowerKey.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lowerKey[i]) return false;
  }
  return true;
}

std::uint64_t textHash(std::string_view s) { return std::hash<std::string_view>{}(s); }

}  // namespace

void FactIndex::reserve(std::size_t n) {
  std::size_t cap = 16;
  while (cap < 2 * n) cap *= 2;
  // The table never shrinks, and a reserve that asks for no more room keeps the current slots.
  if (cap <= codes_.size()) return;
  // Every code stored so far is rehashed from its slot's hash alone.
  std::vector<std::uint64_t> hashes = std::move(hashes_);
  std::vector<int> codes = std::move(codes_);
  hashes_.assign(cap, 0);
  codes_.assign(cap, 0);
  const std::size_t mask = cap - 1;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == 0) continue;
    std::size_t j = static_cast<std::size_t>(hashes[i]) & mask;
    while (codes_[j] != 0) j = (j + 1) & mask;
    hashes_[j] = hashes[i];
    codes_[j] = codes[i];
  }
}

std::size_t FactIndex::slotOf(std::uint64_t hash, std::string_view lowerKey,
                              const std::vector<std::string>& texts) const {
  // A power-of-two size lets the mask replace a modulo; find only reaches here once something was
  // inserted, so codes_ is not empty.
  const std::size_t mask = codes_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  while (codes_[i] != 0) {
    if (hashes_[i] == hash) {
      const auto code = static_cast<std::size_t>(codes_[i]);
      // Equal hashes are not enough, so the key is compared with the code's own text; a code past
      // the end of texts never matches.
      if (code < texts.size() && equalsLowered(texts[code], lowerKey)) return i;
    }
    i = (i + 1) & mask;
  }
  // This is either the slot of the matching code or the first empty slot on the probe path, which
  // insert fills.
  return i;
}

int FactIndex::find(std::string_view lowerKey, const std::vector<std::string>& texts) const {
  if (count_ == 0) return 0;
  return codes_[slotOf(textHash(lowerKey), lowerKey, texts)];
}

std::pair<int, bool> FactIndex::insert(std::string_view lowerKey, int code,
                                       const std::vector<std::string>& texts) {
  // The table grows before probing so it stays at most half full. The first insert, with count 0,
  // reserves 16 slots.
  if (2 * (count_ + 1) > codes_.size()) reserve(count_ + 1);
  const std::uint64_t hash = textHash(lowerKey);
  const std::size_t i = slotOf(hash, lowerKey, texts);
  // A key already present keeps its first stored code, and the new code is ignored.
  if (codes_[i] != 0) return {codes_[i], false};
  hashes_[i] = hash;
  codes_[i] = code;
  ++count_;
  return {code, true};
}

void UsableMasks::store(int fact, int sign, std::vector<int> codes) {
  if (fact < 1) return;
  // Storing settles the fact, so refinedWhenRead is false for it from now on.
  settle(fact);
  const auto f = static_cast<std::size_t>(fact);
  if (f >= slot_.size()) slot_.resize(f + 1, 0);
  int& s = slot_[f];
  // Slot values are list index + 1, so 0 can mean none; a freed list index is reused before lists_
  // grows.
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
  // A replaced explicit mask has a negative slot, so its list index is recovered before the list
  // is overwritten.
  if (s < 0) s = -s;
  codes.shrink_to_fit();
  lists_[static_cast<std::size_t>(s) - 1] = std::move(codes);
  // The sign records the form: positive for refined, negative for explicit, as list() reads it.
  s *= sign;
}

void UsableMasks::drop(int fact) {
  // The fact is settled even when it has nothing stored or lies beyond slot_.
  settle(fact);
  if (fact < 1 || fact >= static_cast<int>(slot_.size())) return;
  int& s = slot_[static_cast<std::size_t>(fact)];
  if (s == 0) return;
  const int index = s < 0 ? -s : s;
  // The list is swapped for an empty one to free its memory, and its index goes to freeLists_.
  lists_[static_cast<std::size_t>(index) - 1] = std::vector<int>{};
  freeLists_.push_back(index);
  s = 0;
  --stored_;
}

}  // namespace quorvel
