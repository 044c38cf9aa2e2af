/*
 * Reads the text of a PDDL problem file into a StagedProblem for the problem dialog.
 * ProblemParser::run searches the normalised text for upper-case keywords to find the problem and
 * domain names. When the domain differs from the loaded one, it stops with a pending question or a
 * refusal; otherwise it reads the objects, the initial state and the goal, in that order. Each
 * reader returns false after refuse has recorded a message, and run then stops. The second
 * parseProblemText overload hands the domain question to askPending.
 */
#include "pddl/problem_reader.h"

#include "pddl/model.h"
#include "pddl/pddl_text.h"
#include "ports/text.h"

namespace quorvel {

namespace {

using pddl_text::firstWord;
using pddl_text::keywordSpan;
using pddl_text::spanAt;
using pddl_text::spanText;

std::string capacityText(const std::string& what, int capacity) {
  return "The " + what + " capacity ran out with " + std::to_string(capacity);
}

// Heads that mark a logical construct rather than a predicate; readAtoms refuses any atom whose
// first word is one of them.
bool isConstructWord(const std::string& w) {
  static const char* const words[] = {"not", "and", "or", "imply", "exists", "forall", "when", "="};
  for (const char* k : words)
    if (w == k) return true;
  return false;
}

class ProblemParser {
 public:
  ProblemParser(Messages& messages, StagedProblem& p, bool capacityLimits)
      : messages_(messages), p_(p), limits_(capacityLimits) {}

  void run(const std::string& fileText, const std::string& loadedDomainCaption,
           std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending) {
    const std::string text = pddl_text::normaliseProblemText(fileText);
    // groups[0] is reset to the untyped "OBJECTS" group first, so it exists even when the file is
    // refused, and readObjects always has it to fill.
    p_.groups.assign(1, ObjGroup{"OBJECTS", {}});

    pddl_text::KeywordHit at = pddl_text::findKeyword(text, "(PROBLEM ");
    if (!at.found()) {
      p_.problemName = "NO PROBLEM";
      p_.refusal = kNotAProblemFile;
      messages_.show(kNotAProblemFile);
      return;
    }
    // Blanks kept next to parentheses are not part of a name.
    p_.problemName = trim(spanText(text, at.after));
    auto domain = keywordSpan(text, ":DOMAIN ");
    p_.domainName = domain ? trim(*domain) : "NO DOMAIN";
    // While no answer is passed in, a different domain returns with only the question set and
    // accepted still false, so the caller can ask and call again.
    if (p_.domainName != loadedDomainCaption) {
      if (!otherDomain) {
        pending = PendingQuestion{kOtherDomainQuestion, Question::YesNo};
        return;
      }
      if (*otherDomain != Answer::Yes) {
        p_.refusal = kOtherDomainQuestion;
        return;
      }
    }
    // accepted is set before the sections are read; refuse sets it back to false at the first
    // error.
    p_.accepted = true;
    auto req = keywordSpan(text, ":REQUIREMENTS ");
    p_.requirements = req ? trim(*req) : "NO REQUIREMENTS";

    if (!readObjects(text)) return;
    // Atoms are read from just past the five characters of ":INIT"; without that keyword initLines
    // stays empty, and a refusal here skips the goal.
    std::size_t init = text.find(":INIT");
    if (init != std::string::npos &&
        !readAtoms(spanText(text, init + 5), p_.initLines, "the initial state", "initial state"))
      return;
    readGoal(text);
  }

 private:
  Messages& messages_;
  StagedProblem& p_;
  const bool limits_;

  bool refuse(const std::string& text) {
    p_.refusal = text;
    p_.accepted = false;
    messages_.show(text);
    return false;
  }

  bool readObjects(const std::string& text) {
    auto section = keywordSpan(text, ":OBJECTS ");
    if (!section) return true;
    // Any parenthesis in the objects section refuses the file; the message names the first word
    // after the first '('.
    if (section->find_first_of("()") != std::string::npos)
      return refuse("Unsupported construct in the objects: (" +
                    toLower(firstWord(section->substr(section->find('(') + 1))) + " ...)");
    std::vector<std::string> words = splitWords(*section);
    std::vector<std::string> objects;
    auto takeObjects = [&](ObjGroup& g) {
      // With limits, a group holds at most cap::kObjectsPerType objects; each object is lowered
      // and cut to cap::kObjectWidth characters.
      if (limits_ && objects.size() > static_cast<std::size_t>(cap::kObjectsPerType))
        return refuse(capacityText("objects", cap::kObjectsPerType) + " in a group of " +
                      (g.typeName.empty() ? std::string("no type") : g.typeName));
      for (const auto& o : objects) g.objects.push_back(cutTo(toLower(o), cap::kObjectWidth));
      objects.clear();
      return true;
    };
    // Words gather until a "-", and the word after it types every gathered word: "a b - BOX c"
    // makes group BOX with a and b, and after the loop c goes to groups[0].
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] != "-") {
        objects.push_back(words[i]);
        continue;
      }
      // groups.size() counts group 0, so a size of kTypedGroups + 1 means the typed groups are
      // full when another "-" arrives.
      if (limits_ && p_.groups.size() == static_cast<std::size_t>(cap::kTypedGroups) + 1)
        return refuse(capacityText("object groups", cap::kTypedGroups));
      ObjGroup g;
      g.typeName = cutTo(i + 1 < words.size() ? words[i + 1] : std::string(), cap::kGroupTypeWidth);
      ++i;
      if (!takeObjects(g)) return false;
      p_.groups.push_back(std::move(g));
    }
    if (!takeObjects(p_.groups[0])) return false;

    for (const auto& g : p_.groups) {
      // Groups without a type name, and group 0 when it is empty, give no memo line; every other
      // group gives a line such as "BOX: a;b;".
      if (g.typeName.empty() || (&g == &p_.groups[0] && g.objects.empty())) continue;
      std::string line = g.typeName + ": ";
      for (const auto& o : g.objects) line += o + ";";
      p_.objLines.push_back(std::move(line));
    }
    return true;
  }

  // One atom text for each parenthesised atom of the span, in order.
  bool readAtoms(const std::string& span, std::vector<std::string>& lines, const std::string& where,
                 const char* capacityName) {
    std::size_t pos = 0;
    for (;;) {
      // Each '(' opens an atom whose extent spanAt returns; pos moves to s.next(), so the search
      // resumes after that atom.
      std::size_t open = span.find('(', pos);
      if (open == std::string::npos) return true;
      auto s = spanAt(span, open + 1);
      std::string atom = toLower(span.substr(s.begin, s.end - s.begin));
      pos = s.next();
      std::string head = firstWord(atom);
      // The refusal names the head word cut at any '(' it holds, or, when that leaves nothing, the
      // first word after the atom's first '('.
      if (atom.find_first_of("()") != std::string::npos || isConstructWord(head)) {
        std::size_t cut = head.find('(');
        if (cut != std::string::npos) head.erase(cut);
        if (head.empty()) head = firstWord(atom.substr(atom.find('(') + 1));
        return refuse("Unsupported construct in " + where + ": (" + head + " ...)");
      }
      std::string t = atomText(atom);
      // An atom without words adds nothing and does not count toward the capacity.
      if (t.empty()) continue;
      // With limits, a list holds at most cap::kProblemLines atoms, and the next atom refuses the
      // file.
      if (limits_ && lines.size() == static_cast<std::size_t>(cap::kProblemLines))
        return refuse(capacityText(capacityName, cap::kProblemLines));
      lines.push_back(std::move(t));
    }
  }

  // The goal: a flat list of atoms, optionally inside one "and".
  void readGoal(const std::string& text) {
    std::size_t g = text.find(":GOAL");
    if (g == std::string::npos) return;
    std::size_t start = g + 5;
    // Only an "and" that opens the goal is the conjunction: "(and" elsewhere, or a
    // predicate whose name begins with "and", is not.
    std::size_t q = start;
    while (q < text.size() && text[q] == ' ') ++q;
    // For ":GOAL (AND (AT A))" reading starts after "AND", so only "(AT A)" becomes an atom; for
    // ":GOAL (ANDY X)" start stays put and "andy x" is read whole.
    if (q < text.size() && text[q] == '(') {
      std::size_t r = q + 1;
      while (r < text.size() && text[r] == ' ') ++r;
      if (text.compare(r, 3, "AND") == 0 &&
          (r + 3 == text.size() || text[r + 3] == ' ' || text[r + 3] == '(' || text[r + 3] == ')'))
        start = r + 3;
    }
    // The result is not checked here, because a refusal in the goal is already recorded in p_.
    readAtoms(spanText(text, start), p_.goalLines, "the goal", "goal");
  }
};

}  // namespace

// A closing ')' is added only when the last word does not already end with one: "at a b" gives
// "at(a,b)".
std::string atomText(const std::string& atom) {
  std::vector<std::string> words = splitWords(toLower(atom));
  if (words.empty()) return {};
  std::string t = words[0];
  if (words.size() > 1) {
    t += "(";
    for (std::size_t i = 1; i < words.size(); ++i) t += (i > 1 ? "," : "") + words[i];
    if (t.back() != ')') t += ")";
  }
  return t;
}

StagedProblem parseProblemText(const std::string& fileText, const std::string& fileName,
                               const std::string& loadedDomainCaption, Messages& messages,
                               std::optional<Answer> otherDomain, std::optional<PendingQuestion>& pending,
                               bool capacityLimits) {
  StagedProblem p;
  p.fileName = fileName;
  ProblemParser(messages, p, capacityLimits).run(fileText, loadedDomainCaption, otherDomain, pending);
  return p;
}

StagedProblem parseProblemText(const std::string& fileText, const std::string& fileName,
                               const std::string& loadedDomainCaption, Messages& messages,
                               bool capacityLimits) {
  // Each call of the lambda parses the whole file again, with the answer and question slot that
  // askPending passes in.
  return askPending(messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return parseProblemText(fileText, fileName, loadedDomainCaption, messages, a, q, capacityLimits);
  });
}

}  // namespace quorvel
