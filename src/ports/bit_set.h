#pragma once
// A fixed-length set of positions 1..n packed in 64-bit words. Fact sets, action
// sets and states use it; the '0'/'1' texts are made only where something shows them.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class BitSet {
 public:
  BitSet() = default;
  // Positions 1..n, all clear (or all set).
  explicit BitSet(int n, bool value = false) { resize(n, value); }

  void resize(int n, bool value = false) {
    size_ = n < 0 ? 0 : n;
    words_.assign(static_cast<std::size_t>((size_ + 1 + 63) / 64), value ? ~0ULL : 0ULL);
    clearPadding();
  }
  int size() const { return size_; }

  bool test(int pos) const { return pos >= 1 && pos <= size_ && (words_[pos >> 6] >> (pos & 63) & 1ULL); }
  void set(int pos) { words_[pos >> 6] |= 1ULL << (pos & 63); }
  void reset(int pos) { words_[pos >> 6] &= ~(1ULL << (pos & 63)); }
  void assign(int pos, bool v) { v ? set(pos) : reset(pos); }
  void clearAll() { std::fill(words_.begin(), words_.end(), 0ULL); }
  void setAll() {
    std::fill(words_.begin(), words_.end(), ~0ULL);
    clearPadding();
  }

  int count() const {
    int c = 0;
    for (auto w : words_) c += std::popcount(w);
    return c;
  }
  bool none() const {
    for (auto w : words_)
      if (w) return false;
    return true;
  }
  // Highest set position, 0 when empty.
  int highest() const {
    for (std::size_t i = words_.size(); i-- > 0;)
      if (words_[i]) return static_cast<int>(i * 64 + 63 - std::countl_zero(words_[i]));
    return 0;
  }
  // Calls f(pos) for every set position in ascending order.
  template <class F>
  void forEach(F&& f) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      std::uint64_t w = words_[i];
      while (w) {
        int b = std::countr_zero(w);
        f(static_cast<int>(i * 64 + b));
        w &= w - 1;
      }
    }
  }

  BitSet& operator|=(const BitSet& o) {
    for (std::size_t i = 0; i < words_.size() && i < o.words_.size(); ++i) words_[i] |= o.words_[i];
    return *this;
  }
  BitSet& operator&=(const BitSet& o) {
    for (std::size_t i = 0; i < words_.size(); ++i) words_[i] &= i < o.words_.size() ? o.words_[i] : 0;
    return *this;
  }
  bool operator==(const BitSet& o) const { return size_ == o.size_ && words_ == o.words_; }
  bool operator!=(const BitSet& o) const { return !(*this == o); }
  // True when every set position of this is set in o.
  bool subsetOf(const BitSet& o) const {
    for (std::size_t i = 0; i < words_.size(); ++i)
      if (words_[i] & ~(i < o.words_.size() ? o.words_[i] : 0)) return false;
    return true;
  }

  // The '0'/'1' text: character k-1 stands for position k.
  std::string toText() const {
    std::string s(static_cast<std::size_t>(size_), '0');
    for (int k = 1; k <= size_; ++k)
      if (test(k)) s[static_cast<std::size_t>(k - 1)] = '1';
    return s;
  }
  static BitSet fromText(const std::string& text) {
    BitSet b(static_cast<int>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '1') b.set(static_cast<int>(i + 1));
    return b;
  }

  std::size_t hash() const {
    std::uint64_t h = 1469598103934665603ULL;
    for (auto w : words_) {
      h ^= w + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h);
  }
  const std::vector<std::uint64_t>& words() const { return words_; }
  std::vector<std::uint64_t>& words() { return words_; }

 private:
  void clearPadding() {
    if (words_.empty()) return;
    words_[0] &= ~1ULL;  // position 0 is never used
    int used = (size_ + 1) % 64;
    if (used) words_.back() &= (1ULL << used) - 1;
  }
  int size_ = 0;
  std::vector<std::uint64_t> words_;
};

}  // namespace quorvel
