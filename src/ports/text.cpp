/*
 * Byte-level helpers: case folding and blank tests cover ASCII only, so bytes from 0x80 up pass
 * through unchanged and never count as blanks; numbers go through std::from_chars and
 * std::to_chars.
 */
#include "ports/text.h"

#include <charconv>
#include <cmath>

#include "ports/messages.h"

namespace quorvel {

std::string toUpper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string toLower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Unequal sizes fail at once; otherwise only a to z are folded, and any other byte must match
// exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// A blank is any byte up to the space, tabs and line ends included; all-blank input gives an empty
// string.
std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string cutTo(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

std::vector<std::string> splitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    std::size_t b = i;
    while (i < s.size() && static_cast<unsigned char>(s[i]) > ' ') ++i;
    if (i > b) words.emplace_back(s.substr(b, i - b));
  }
  return words;
}

// A last line without a newline is kept only when it has text, so "a\n\nb\n" gives a, an empty
// line and b; one carriage return before each newline is dropped.
std::vector<std::string> splitLines(std::string_view s) {
  std::vector<std::string> lines;
  std::size_t b = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '\n') {
      std::string_view line = s.substr(b, i - b);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (i < s.size() || !line.empty()) lines.emplace_back(line);
      b = i + 1;
    }
  }
  return lines;
}

std::optional<int> parseInt(std::string_view s) {
  std::string t = trim(s);
  if (t.empty()) return std::nullopt;
  // std::from_chars takes no plus sign, so it is skipped here; a minus after it ("+-5") is refused
  // by hand, since from_chars would read it.
  std::size_t start = (t[0] == '+') ? 1 : 0;
  int value = 0;
  auto [ptr, ec] = std::from_chars(t.data() + start, t.data() + t.size(), value);
  if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
  if (start == 1 && t.size() > 1 && t[1] == '-') return std::nullopt;
  return value;
}

// Under the default round-to-nearest mode, which std::nearbyint follows, 2.5 gives 2 and 3.5 gives
// 4.
std::int64_t roundHalfEven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

std::string formatDecimal(double value) {
  // std::to_chars and std::from_chars ignore the C locale, so that a comma-decimal
  // locale (which the desktop front door takes from the environment) never changes
  // what is shown or written: files written anywhere compare equal.
  char buf[400];  // room for the fixed form of the largest double
  std::size_t len = 0;
  // The first precision that reads back as the same double wins (1.5 stops at 2); when none up to
  // 15 does, as for 1.0/3, the 15-digit text stays.
  for (int precision = 1; precision <= 15; ++precision) {
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    len = static_cast<std::size_t>(res.ptr - buf);
    double back = 0;
    std::from_chars(buf, buf + len, back);
    if (back == value) break;
  }
  std::string s(buf, len);
  // The general form may choose an exponent for very small or large values; spell it out.
  if (s.find('e') != std::string::npos) {
    // Fixed notation with 15 decimals and trailing zeros trimmed: 1e-07 becomes 0.0000001, and
    // values too small for 15 decimals become 0 or -0.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 15);
    s.assign(buf, static_cast<std::size_t>(res.ptr - buf));
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
  }
  return s;
}

int delimitedFieldCount(std::string_view text, char sep) {
  int n = 0;
  for (char c : text)
    if (c == sep) ++n;
  // ";A;B;" has three separators and two fields; fewer than two separators means no field.
  return n > 0 ? n - 1 : 0;
}

std::string delimitedField(std::string_view text, char sep, int n, Messages* messages) {
  int count = delimitedFieldCount(text, sep);
  if (n > count) {
    if (messages) messages->error("SYSTEM ERROR ! GET CASE MORE THAT EXISTS");
    n = count;
  }
  if (n < 1) return {};
  std::size_t pos = 0;
  // With n at most the count, n+1 separators exist and every find succeeds: ";A;B;" with n = 2
  // lands after the second separator and gives B.
  for (int k = 0; k < n; ++k) pos = text.find(sep, pos) + 1;
  std::size_t end = text.find(sep, pos);
  return std::string(text.substr(pos, end - pos));
}

}  // namespace quorvel
