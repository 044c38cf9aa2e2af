/*
 * Turns the competence state of an extensible case base into a line-based text picture and reads
 * such text back. competencePicture snapshots the limit, every IN case's number, current
 * competence value, type and footprint mark, and the ADG matrix as a square of size min(count,
 * matrix size) stored row by row. competencePictureText writes a header word, a limit line, one
 * case line per case, an adg-size line and one adg row per case; PictureReader parses that same
 * layout line by line, stopping at the first mismatch with a "line N: ..." error.
 */
#include "casebase/competence_picture.h"

#include <algorithm>

#include "casebase/competence.h"
#include "ports/text.h"

namespace quorvel {

namespace {

constexpr const char* kHeader = "competence-picture";

// The inverse of caseKindText; any other word gives nullopt.
std::optional<CaseKind> kindOf(std::string_view text) {
  if (text == "PIVOTAL") return CaseKind::Pivotal;
  if (text == "AUXILIARY") return CaseKind::Auxiliary;
  if (text == "SPANNING") return CaseKind::Spanning;
  return std::nullopt;
}

// Reads the lines in order; each step says what it expects.
class PictureReader {
 public:
  // Trailing blank lines are dropped, so the last-row check below sees the true end.
  PictureReader(std::string_view text, std::string& error) : lines_(splitLines(text)), error_(error) {
    // A final line end leaves no line of its own.
    while (!lines_.empty() && trim(lines_.back()).empty()) lines_.pop_back();
  }

  std::optional<CompetencePicture> read() {
    CompetencePicture p;
    if (!next() || words_.size() != 1 || words_[0] != kHeader)
      return fail("\"" + std::string(kHeader) + "\" expected");
    std::optional<int> limit;
    if (!next() || words_.size() != 2 || words_[0] != "limit" || !(limit = parseInt(words_[1])))
      return fail("\"limit N\" expected");
    p.limit = *limit;
    // The loop stops after reading a non-case line (or the end), and the adg-size check reads that
    // same line without another next().
    while (next() && words_[0] == "case") {
      CasePicture c;
      // Each field is parsed only when the line has at least four words.
      const std::optional<int> number = words_.size() >= 4 ? parseInt(words_[1]) : std::nullopt;
      const std::optional<int> competence = words_.size() >= 4 ? parseInt(words_[2]) : std::nullopt;
      const std::optional<CaseKind> kind = words_.size() >= 4 ? kindOf(words_[3]) : std::nullopt;
      const bool mark = words_.size() == 5 && words_[4] == "footprint";
      // Exactly four words, or five with "footprint" last: "case 3 7 SPANNING footprint" passes,
      // "case 3 7 SPANNING x" fails.
      if (!number || !competence || !kind || (words_.size() != 4 && !mark))
        return fail("\"case NUMBER COMPETENCE PIVOTAL|AUXILIARY|SPANNING [footprint]\" expected");
      // Numbers must rise strictly from 1 but may skip, since OUT cases are left out of a picture.
      if (*number < 1 || (!p.cases.empty() && *number <= p.cases.back().number))
        return fail("case numbers must be ascending from 1");
      p.cases.push_back({*number, *competence, *kind, mark});
    }
    std::optional<int> size;
    // at_ beyond the lines means the text ended among the case lines.
    if (at_ > lines_.size() || words_.size() != 2 || words_[0] != "adg-size" ||
        !(size = parseInt(words_[1])) || *size < 0 || *size > kMaxCases)
      return fail("\"adg-size N\" with N from 0 to " + std::to_string(kMaxCases) + " expected");
    p.size = *size;
    if (!p.cases.empty() && p.cases.back().number > p.size) return fail("a case beyond adg-size");
    p.adg.assign(static_cast<std::size_t>(p.size) * static_cast<std::size_t>(p.size), 0);
    for (int i = 1; i <= p.size; ++i) {
      // Row i needs size + 2 words. Example for size 2: "adg 1 0 5".
      if (!next() || words_.size() != static_cast<std::size_t>(p.size) + 2 || words_[0] != "adg" ||
          parseInt(words_[1]) != i)
        return fail("\"adg " + std::to_string(i) + "\" and " + std::to_string(p.size) + " values expected");
      for (int j = 1; j <= p.size; ++j) {
        const std::optional<int> v = parseInt(words_[static_cast<std::size_t>(j) + 1]);
        if (!v || *v < -32768 || *v > 32767) return fail("an ADG value that is no 16-bit whole number");
        p.adg[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p.size) +
              static_cast<std::size_t>(j - 1)] = static_cast<std::int16_t>(*v);
      }
    }
    // Anything after the last row fails, blank lines included except trailing ones.
    if (next()) return fail("nothing expected after the last row");
    return p;
  }

 private:
  // The words of the next line; false at the end.
  bool next() {
    // at_ becomes the 1-based number of the line just read; at the end it is one past the last
    // line, which is the number an error then reports.
    ++at_;
    if (at_ > lines_.size()) {
      words_.clear();
      return false;
    }
    words_ = splitWords(lines_[at_ - 1]);
    // A blank inner line yields one empty word, so words_[0] can always be read.
    if (words_.empty()) words_.push_back("");
    return true;
  }
  std::nullopt_t fail(const std::string& what) {
    error_ = "line " + std::to_string(at_) + ": " + what;
    return std::nullopt;
  }

  std::vector<std::string> lines_;
  std::string& error_;
  std::size_t at_ = 0;  // the line last read, 1-based
  std::vector<std::string> words_;
};

}  // namespace

const char* caseKindText(CaseKind kind) {
  switch (kind) {
    case CaseKind::Pivotal:
      return "PIVOTAL";
    case CaseKind::Auxiliary:
      return "AUXILIARY";
    case CaseKind::Spanning:
      return "SPANNING";
  }
  // Reached only for a value outside the three enumerators.
  return "PIVOTAL";
}

CompetencePicture competencePicture(const CaseBase& cb) {
  CompetencePicture p;
  // A non-extensible case base gives an empty picture with the default limit.
  if (!cb.extensible()) return p;
  p.limit = cb.CompetenceLimit;
  const int n = cb.count();
  // Indexed by case number 1 .. n; footprint numbers outside that range are ignored.
  std::vector<char> footprintCase(static_cast<std::size_t>(n) + 1, 0);
  for (int k : cb.FootprintCases)
    if (k >= 1 && k <= n) footprintCase[static_cast<std::size_t>(k)] = 1;
  for (int i = 1; i <= n; ++i) {
    if (!cb.isIn(i)) continue;
    const bool footprint = footprintCase[static_cast<std::size_t>(i)] != 0;
    // The dereference relies on CaseType returning only the three kind words.
    p.cases.push_back({i, CaseCompetenceValue(cb, i, true), *kindOf(CaseType(cb, i)), footprint});
  }
  // Clipped so that neither the cases nor the matrix is read past its end.
  p.size = std::min(n, cb.ADGMatrix.size());
  p.adg.resize(static_cast<std::size_t>(p.size) * static_cast<std::size_t>(p.size));
  for (int i = 1; i <= p.size; ++i)
    for (int j = 1; j <= p.size; ++j)
      p.adg[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p.size) +
            static_cast<std::size_t>(j - 1)] = static_cast<std::int16_t>(cb.ADGMatrix.at(i, j));
  return p;
}

std::string competencePictureText(const CompetencePicture& p) {
  std::string out = std::string(kHeader) + "\nlimit " + std::to_string(p.limit) + "\n";
  for (const CasePicture& c : p.cases) {
    out +=
        "case " + std::to_string(c.number) + " " + std::to_string(c.competence) + " " + caseKindText(c.kind);
    if (c.footprint) out += " footprint";
    out += '\n';
  }
  out += "adg-size " + std::to_string(p.size) + "\n";
  for (int i = 1; i <= p.size; ++i) {
    out += "adg " + std::to_string(i);
    for (int j = 1; j <= p.size; ++j) {
      out += ' ';
      out += std::to_string(p.adgAt(i, j));
    }
    out += '\n';
  }
  return out;
}

std::optional<CompetencePicture> readCompetencePicture(std::string_view text, std::string& error) {
  // error is written only on failure.
  return PictureReader(text, error).read();
}

}  // namespace quorvel
