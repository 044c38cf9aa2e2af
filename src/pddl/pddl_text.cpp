/*
 * Turns raw PDDL file text into the normalised form the readers search, and cuts balanced spans,
 * keywords, atoms and atom arguments out of it. Normalisation runs in a fixed order: comments are
 * removed first, then control and high bytes become blanks and blank runs collapse. Only domain
 * text then loses the blanks next to parentheses, and both kinds of text end in upper case. spanAt
 * is the shared primitive: keywordSpan and splitAtoms both take the span after a position with a
 * depth counter that starts at 1.
 */
#include "pddl/pddl_text.h"

#include "ports/text.h"

namespace quorvel::pddl_text {

namespace {

bool isControlOrHigh(char c) {
  auto u = static_cast<unsigned char>(c);
  // The byte is compared unsigned, so every byte above 126 counts as high, whatever the platform's
  // char sign.
  return u < 32 || u > 126;
}

// Control characters and high bytes become blanks, runs of blanks become one.
std::string blankAndCollapse(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    char b = isControlOrHigh(c) ? ' ' : c;
    // A blank is dropped when the last output character is a blank. For example, "a\t\n b" becomes
    // "a b".
    if (b == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(b);
  }
  return out;
}

}  // namespace

std::string removeComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ';') {
      while (i < text.size()) {
        auto u = static_cast<unsigned char>(text[i]);
        // The line end that stops a comment is not consumed here, so it is copied by the next
        // pass: "x;c\ny" gives "x\ny".
        if (u < 32 && text[i] != '\t') break;
        ++i;
      }
      continue;
    }
    out.push_back(text[i++]);
  }
  return out;
}

std::string normaliseDomainText(std::string_view fileText) {
  std::string collapsed = blankAndCollapse(removeComments(fileText));
  // After collapsing no two blanks touch, so one pass removes every blank
  // before ")" and after "(".
  std::string out;
  out.reserve(collapsed.size());
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    char c = collapsed[i];
    if (c == ' ') {
      // Removing the blanks at the parentheses turns "( on ?x )" into "(on ?x)".
      bool beforeClose = i + 1 < collapsed.size() && collapsed[i + 1] == ')';
      bool afterOpen = !out.empty() && out.back() == '(';
      if (beforeClose || afterOpen) continue;
    }
    out.push_back(c);
  }
  return toUpper(out);
}

std::string normaliseProblemText(std::string_view fileText) {
  return toUpper(blankAndCollapse(removeComments(fileText)));
}

Span spanAt(std::string_view text, std::size_t begin) {
  Span s;
  // A begin past the end is clamped, so the span is empty and not closed.
  s.begin = begin > text.size() ? text.size() : begin;
  int depth = 1;
  std::size_t i = s.begin;
  for (; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      // Starting at 0 in "a(b)c)d", depth goes 2, 1, then 0 at index 5, so the span is "a(b)c".
      if (--depth == 0) {
        s.closed = true;
        break;
      }
    }
  }
  s.end = i;
  return s;
}

KeywordHit findKeyword(std::string_view text, std::string_view keyword, std::size_t from) {
  KeywordHit hit;
  // A keyword without a trailing blank is a plain substring search.
  if (keyword.empty() || keyword.back() != ' ') {
    std::size_t p = text.find(keyword, from);
    if (p != std::string_view::npos) hit = {p, p + keyword.size()};
    return hit;
  }
  std::string_view stem = keyword.substr(0, keyword.size() - 1);
  for (std::size_t p = text.find(stem, from); p != std::string_view::npos; p = text.find(stem, p + 1)) {
    std::size_t next = p + stem.size();
    // When a blank follows, after skips it. When "(" follows, after points at the "(", so the span
    // that follows opens one level deeper. Any other following character keeps the search going
    // from p + 1.
    if (next < text.size() && text[next] == ' ') return {p, next + 1};
    if (next < text.size() && text[next] == '(') return {p, next};
  }
  return hit;
}

std::optional<std::string> keywordSpan(std::string_view text, std::string_view keyword) {
  KeywordHit hit = findKeyword(text, keyword);
  if (!hit.found()) return std::nullopt;
  // The span assumes the keyword sits inside an open parenthesis, so it runs to the ")" that
  // closes the enclosing section.
  return spanText(text, hit.after);
}

std::vector<std::string> splitAtoms(std::string_view text) {
  std::vector<std::string> atoms;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t open = text.find('(', pos);
    if (open == std::string_view::npos) break;
    Span s = spanAt(text, open + 1);
    atoms.push_back(toLower(text.substr(s.begin, s.end - s.begin)));
    // next() steps over the closing ")", so the search resumes after the whole atom and does not
    // split its nested atoms again.
    pos = s.next();
  }
  return atoms;
}

std::string firstWord(std::string_view text) {
  std::size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  std::size_t e = b;
  while (e < text.size() && static_cast<unsigned char>(text[e]) > ' ') ++e;
  return std::string(text.substr(b, e - b));
}

}  // namespace quorvel::pddl_text

namespace quorvel {

std::vector<std::string> atomArguments(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return {};
  std::size_t close = text.find(')', open + 1);
  if (close == std::string_view::npos) close = text.size();
  const std::string_view inner = text.substr(open + 1, close - open - 1);
  // "p()" gives no arguments, while "p(a,)" gives "a" and an empty last argument.
  if (inner.empty()) return {};
  std::vector<std::string> args;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = inner.find(',', start);
    if (comma == std::string_view::npos) {
      args.emplace_back(inner.substr(start));
      break;
    }
    args.emplace_back(inner.substr(start, comma - start));
    start = comma + 1;
  }
  return args;
}

// When there is no "(", find returns npos and substr keeps the whole text.
std::string atomName(std::string_view text) { return std::string(text.substr(0, text.find('('))); }

}  // namespace quorvel
