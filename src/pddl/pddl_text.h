#pragma once
// Text handling shared by the domain and problem readers. The readers do not
// tokenise PDDL: they normalise the whole file, search it for fixed upper-case
// keywords and cut balanced parenthesised spans out of it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::pddl_text {

// Deletes every ";" and what follows it on its line. A comment ends at the next
// character below 32 other than tab (a line end); bytes above 126 stay inside it,
// so accented letters in a comment do not end it early.
std::string removeComments(std::string_view text);

// Domain files: comments removed, every character below 32 or above 126 made a
// blank, runs of blanks made one, blanks before ")" and after "(" removed, then
// upper case.
std::string normaliseDomainText(std::string_view fileText);

// Problem files: comments removed, control characters made blanks, runs of
// blanks made one, upper case. Blanks next to parentheses stay.
std::string normaliseProblemText(std::string_view fileText);

// A balanced span: it starts at `begin` and collects characters while a depth
// counter that starts at 1 stays above 0; the ")" that brings it to 0 ends it and
// is not part of it. An unbalanced span runs to the end of the text.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last character of the span
  bool closed = false;  // a ")" ended it
  std::size_t next() const { return closed ? end + 1 : end; }
};
Span spanAt(std::string_view text, std::size_t begin);
inline std::string spanText(std::string_view text, std::size_t begin) {
  Span s = spanAt(text, begin);
  return std::string(text.substr(s.begin, s.end - s.begin));
}

// Keywords are searched as written, with their trailing blank (":PREDICATES "), so
// that a longer word does not match. A "(" right after the keyword stands for the
// blank: (:predicates(on ?x ?y)) is read like (:predicates (on ?x ?y)) instead of
// silently losing the section.
struct KeywordHit {
  std::size_t at = std::string_view::npos;  // where the keyword starts; npos when absent
  std::size_t after = 0;                    // the first character after it (and its blank)
  bool found() const { return at != std::string_view::npos; }
};
KeywordHit findKeyword(std::string_view text, std::string_view keyword, std::size_t from = 0);

// The span after the first occurrence of keyword, or nothing when it does not occur.
std::optional<std::string> keywordSpan(std::string_view text, std::string_view keyword);

// Atom splitting: for each "(" from left to right the atom is the span after it,
// lower-cased; the search goes on after that atom, so nested atoms stay inside.
std::vector<std::string> splitAtoms(std::string_view text);

// The first blank-separated word of a text (empty when there is none).
std::string firstWord(std::string_view text);

}  // namespace quorvel::pddl_text

namespace quorvel {

// Fact and pattern texts, as the ground tables write them: name(arg,...,arg).

// The arguments of an atom or pattern text: the text between the first "(" and the
// first ")" split at "," (no blanks removed). No "(" (or "()") gives no argument; a
// "(" without ")" takes the rest of the text.
std::vector<std::string> atomArguments(std::string_view text);
// The text before the first "(" (the whole text without one).
std::string atomName(std::string_view text);

}  // namespace quorvel
