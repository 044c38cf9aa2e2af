/*
 * Reads a plan file into a list of lower-case action atom texts, each with its line number, and
 * turns an atom text back into a plan-file line. readPlanText splits the text on newlines, cuts
 * each line at its first ';' and skips lines that are then blank. It passes every other line to
 * readLine, which strips an optional step prefix and cost suffix and rebuilds the action as
 * name(arg1,arg2). The first bad line clears all steps read so far and leaves only an error that
 * names the line.
 */
#include "pddl/plan_file.h"

#include "ports/text.h"

namespace quorvel {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Accepts digits with at most one point and at least one digit, so "3", "0.001" and "3." pass
// while "", "." and "-1" fail.
bool isNumber(std::string_view s) {
  bool digit = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The action of one line (without comment), or an error text.
std::string readLine(std::string_view s, std::string& action) {
  s = trimmed(s);
  // "<step>:" prefix.
  if (!s.empty() && s.front() != '(') {
    // A line that does not open with '(' must carry a step prefix, and the first colon ends it:
    // "3: (move a b)" leaves "(move a b)".
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos || !isNumber(trimmed(s.substr(0, colon))))
      return "an action is written as (name arg ...)";
    s = trimmed(s.substr(colon + 1));
  }
  // "[cost]" suffix.
  if (!s.empty() && s.back() == ']') {
    const std::size_t open = s.rfind('[');
    // The text between the last '[' and the final ']' must be a number: "(a) [2.5]" leaves "(a)",
    // and "[]" fails because isNumber needs a digit.
    if (open == std::string_view::npos || !isNumber(trimmed(s.substr(open + 1, s.size() - open - 2))))
      return "a cost is written as [number] after the action";
    s = trimmed(s.substr(0, open));
  }
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return "an action is written as (name arg ...)";
  const std::string_view inner = s.substr(1, s.size() - 2);
  if (inner.find_first_of("()") != std::string_view::npos)
    return "one action a line, without nested parentheses";
  // A comma is no part of a name, and would read back as a second argument.
  if (inner.find(',') != std::string_view::npos) return "names in an action hold no commas";
  const std::vector<std::string> words = splitWords(inner);
  if (words.empty()) return "the action has no name";
  // Words are lowered and joined with commas: "(Move A  B)" gives "move(a,b)", and "(Stop)" gives
  // the bare "stop".
  action = toLower(words[0]);
  if (words.size() > 1) {
    action += '(';
    for (std::size_t k = 1; k < words.size(); ++k) {
      if (k > 1) action += ',';
      action += toLower(words[k]);
    }
    action += ')';
  }
  return {};
}

}  // namespace

PlanFileResult readPlanText(std::string_view text) {
  PlanFileResult r;
  int line = 0;
  std::size_t pos = 0;
  // An empty text, or one ending in '\n', stops at the break on its empty last line, so pos never
  // passes text.size()+1.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    std::string_view s = text.substr(pos, end - pos);
    pos = end + 1;
    // The first ';' starts a comment, so everything after it, a cost included, is dropped before
    // the line is checked.
    const std::size_t comment = s.find(';');
    if (comment != std::string_view::npos) s = s.substr(0, comment);
    if (trimmed(s).empty()) {
      if (end == text.size()) break;
      continue;
    }
    std::string action;
    const std::string error = readLine(s, action);
    if (!error.empty()) {
      r.steps.clear();
      r.error = "line " + std::to_string(line) + ": " + error + " (read \"" + std::string(trimmed(s)) + "\")";
      return r;
    }
    r.steps.push_back({std::move(action), line});
    if (end == text.size()) break;
  }
  return r;
}

// Reverses readLine's joining: "move(a,b)" becomes "(move a b)", and a bare "stop" becomes
// "(stop)".
std::string planLine(std::string_view actionText) {
  const std::size_t open = actionText.find('(');
  if (open == std::string_view::npos) return "(" + std::string(actionText) + ")";
  std::string line = "(" + std::string(actionText.substr(0, open));
  std::string_view args = actionText.substr(open + 1);
  if (!args.empty() && args.back() == ')') args.remove_suffix(1);
  for (char c : args) line += c == ',' ? ' ' : c;
  // The first argument follows the name after a blank.
  line.insert(open + 1, " ");
  return line + ")";
}

}  // namespace quorvel
