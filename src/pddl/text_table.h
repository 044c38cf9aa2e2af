#pragma once
// A table of texts stored one after the other in one buffer: entry i is read as a
// std::string_view. Made for the tables of ground actions, which hold tens of
// thousands of short texts that are written once and never changed: one buffer
// instead of a heap block per text.
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class TextTable {
 public:
  TextTable() = default;
  TextTable(std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts) push_back(t);
  }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return {chars_.data() + begin, ends_[i] - begin};
  }

  void push_back(std::string_view text) {
    chars_.insert(chars_.end(), text.begin(), text.end());
    ends_.push_back(chars_.size());
  }
  void emplace_back(std::string_view text) { push_back(text); }
  // Room for texts entries of characters characters in all.
  void reserve(std::size_t texts, std::size_t characters = 0) {
    ends_.reserve(texts);
    chars_.reserve(characters);
  }
  void clear() {
    chars_.clear();
    ends_.clear();
  }

  class const_iterator {
   public:
    const_iterator(const TextTable* table, std::size_t i) : table_(table), i_(i) {}
    std::string_view operator*() const { return (*table_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const TextTable* table_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  friend bool operator==(const TextTable& a, const TextTable& b) {
    return a.ends_ == b.ends_ && a.chars_ == b.chars_;
  }
  friend bool operator==(const TextTable& a, const std::vector<std::string>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < b.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  friend std::ostream& operator<<(std::ostream& out, const TextTable& t) {
    out << '{';
    for (std::size_t i = 0; i < t.size(); ++i) out << (i ? ", \"" : "\"") << t[i] << '"';
    return out << '}';
  }

 private:
  std::vector<char> chars_;
  std::vector<std::size_t> ends_;  // per entry, the end of its characters in chars_
};

}  // namespace quorvel
