/*
 * Turns the outcome of a comparison command into a picture, writes that picture as line-based
 * text, and reads such text back. comparisonPicture takes the rule results when there are any and
 * the Generative/Case-based pairs otherwise, passing each run through figure so that negative
 * values become absent. comparisonPictureText writes the header, one "series" line per name, then
 * one "problem" line per row with two figures per series and the name last. readComparisonPicture
 * checks that order and those counts, and names the first bad line by its number.
 */
#include "experiments/comparison_picture.h"

#include <charconv>

#include "ports/text.h"

namespace quorvel {

namespace {

constexpr const char* kHeader = "comparison-picture";
// Beyond this a text is not a table a batch window could have made.
constexpr std::size_t kMaxSeries = 16;
constexpr std::size_t kMaxRows = 100000;

// An absent value is written as "-", which readFigure reads back as absent, so absent figures
// survive the round trip.
std::string figureText(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "-"; }

// A run without a plan leaves -1 steps: nothing to draw.
ComparisonFigure figure(const std::optional<std::int64_t>& ms, const std::optional<int>& steps) {
  ComparisonFigure f;
  // Negative times are dropped as well as negative steps, so the picture holds only values that
  // readFigure accepts back.
  if (ms && *ms >= 0) f.timeMs = ms;
  if (steps && *steps >= 0) f.steps = steps;
  return f;
}

// A whole number from 0, or "-" for none. False for anything else.
template <class Int>
bool readFigure(std::string_view word, std::optional<Int>& out) {
  if (word == "-") {
    out.reset();
    return true;
  }
  Int v{};
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // Refuses overflow, trailing characters such as "12x", and negative numbers such as "-3", which
  // from_chars itself accepts.
  if (ec != std::errc() || end != word.data() + word.size() || v < 0) return false;
  out = v;
  return true;
}

// The line without its first `words` words and the blanks after them.
std::string restAfterWords(std::string_view line, std::size_t words) {
  // Skips blanks, then a word, once per word counted. For example, restAfterWords("problem 12 5 p
  // 1.pddl", 3) leaves "p 1.pddl", which keeps the blank inside the name.
  std::size_t k = 0;
  for (std::size_t w = 0; w < words; ++w) {
    while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
    while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
  }
  return trim(line.substr(k));
}

}  // namespace

ComparisonPicture comparisonPicture(const ComparisonOutcome& outcome) {
  ComparisonPicture p;
  // Rule results take precedence: an outcome that has any is drawn as Table B, even when its pairs
  // are filled too.
  if (!outcome.rules.empty()) {
    p.series = {"ADG", "SNN", "FootPrint Prodigy"};
    for (const RuleComparisonResult& r : outcome.rules) {
      ComparisonPictureRow row{r.problemFile, {}};
      for (const RuleFigures& f : r.rules) row.figures.push_back(figure(f.caseBasedMs, f.caseBasedSteps));
      p.rows.push_back(std::move(row));
    }
    return p;
  }
  p.series = {"Generative", "Case-based"};
  for (const BatchResult& b : outcome.pairs)
    p.rows.push_back({b.problemFile,
                      {figure(b.generativeMs, b.generativeSteps), figure(b.caseBasedMs, b.caseBasedSteps)}});
  return p;
}

std::string comparisonPictureText(const ComparisonPicture& picture) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& s : picture.series) text += "series " + s + "\n";
  for (const auto& row : picture.rows) {
    text += "problem";
    for (const auto& f : row.figures) {
      text += " " + figureText(f.timeMs);
      // Steps are widened to int64 only so that they can share figureText.
      text += " " + figureText(f.steps ? std::optional<std::int64_t>(*f.steps) : std::nullopt);
    }
    // A file name may hold blanks but not line breaks; a blank name still reads back.
    std::string name = row.problem;
    for (char& c : name)
      if (c == '\n' || c == '\r') c = ' ';
    name = trim(name);
    // Without a name the line would be one word short and refused when read; "?" keeps it
    // readable.
    text += " " + (name.empty() ? std::string("?") : name) + "\n";
  }
  return text;
}

std::optional<ComparisonPicture> readComparisonPicture(std::string_view text, std::string& error) {
  const std::vector<std::string> lines = splitLines(text);
  ComparisonPicture p;
  bool header = false;
  int number = 0;
  for (const std::string& raw : lines) {
    ++number;
    // Lines are trimmed, and blank ones are skipped anywhere, including before the header and
    // between rows.
    const std::string line = trim(raw);
    auto refuse = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    if (line.empty()) continue;
    if (!header) {
      if (line != kHeader) return refuse("the text does not begin with \"" + std::string(kHeader) + "\"");
      header = true;
      continue;
    }
    const std::vector<std::string> words = splitWords(line);
    if (words[0] == "series") {
      if (!p.rows.empty()) return refuse("a series after the first problem");
      if (p.series.size() == kMaxSeries) return refuse("more than 16 series");
      const std::string name = restAfterWords(line, 1);
      if (name.empty()) return refuse("a series without a name");
      p.series.push_back(name);
    } else if (words[0] == "problem") {
      if (p.series.empty()) return refuse("a problem before any series");
      if (p.rows.size() == kMaxRows) return refuse("too many problems");
      // With three series a row needs "problem", six figures and at least one name word, so at
      // least eight words.
      const std::size_t figures = 2 * p.series.size();
      if (words.size() < 2 + figures)
        return refuse("a problem needs a time and steps per series, then its name");
      ComparisonPictureRow row;
      for (std::size_t s = 0; s < p.series.size(); ++s) {
        ComparisonFigure f;
        if (!readFigure(std::string_view(words[1 + 2 * s]), f.timeMs) ||
            !readFigure(std::string_view(words[2 + 2 * s]), f.steps))
          return refuse("\"" + words[1 + 2 * s] + " " + words[2 + 2 * s] +
                        "\" is not a time and steps (whole numbers from 0, or -)");
        row.figures.push_back(f);
      }
      // The name is everything after the figures, so a name containing blanks stays whole.
      row.problem = restAfterWords(line, 1 + figures);
      p.rows.push_back(std::move(row));
    } else {
      return refuse("\"" + words[0] + "\" is neither series nor problem");
    }
  }
  // A text with only blank lines never sets header, so it gets "the text is empty" without a line
  // number.
  if (!header) {
    error = "the text is empty";
    return std::nullopt;
  }
  if (p.series.empty()) {
    error = "the picture has no series";
    return std::nullopt;
  }
  return p;
}

}  // namespace quorvel
