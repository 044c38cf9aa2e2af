/*
 * Parses the text of a PDDL domain into a staged domain for the load dialog, refusing constructs
 * beyond STRIPS with typing. DomainParser::run normalises the text and reads the requirements,
 * then the types, constants, predicates and actions in that order; each step that fails stops the
 * ones after it. refuse records the reason in the staged domain, disables loading and shows the
 * message. parseDomainText then builds the dialog's lines from whatever model was read. Literals
 * keep their arguments as number codes: parameters from 1, constants from kFirstConstantCode.
 * literalCodes prints these raw, and literalNames turns them back into names.
 */
#include "pddl/domain_reader.h"

#include <algorithm>
#include <deque>

#include "pddl/pddl_text.h"
#include "ports/text.h"

namespace quorvel {

namespace {

using pddl_text::firstWord;
using pddl_text::keywordSpan;
using pddl_text::spanText;
using pddl_text::splitAtoms;

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

bool hasParenthesis(std::string_view s) { return s.find_first_of("()") != std::string_view::npos; }

// Names of a subtype text ;A;B;
std::vector<std::string> subtypeNames(const std::string& text) {
  // For example, ";A;B;" gives A and B. Empty pieces between neighbouring semicolons are skipped,
  // so ";" gives no names.
  std::vector<std::string> names;
  std::size_t b = 0;
  while (b <= text.size()) {
    std::size_t e = text.find(';', b);
    if (e == std::string::npos) e = text.size();
    if (e > b) names.push_back(text.substr(b, e - b));
    b = e + 1;
  }
  return names;
}

std::string subtypeText(const std::vector<std::string>& names) {
  // The inverse of subtypeNames: {A, B} gives ";A;B;", and an empty list gives ";".
  std::string t = ";";
  for (const auto& n : names) t += n + ";";
  return t;
}

// Stored form of a variable: ?obj becomes Obj; words without "?" (constants) stay lower case.
std::string normaliseVariable(const std::string& word) {
  // A lone "?" becomes empty; addParameter and addLiteral report that with kEmptyParameter and
  // skip the word.
  std::string v = toLower(word);
  if (!v.empty() && v[0] == '?') {
    v.erase(0, 1);
    if (!v.empty() && v[0] >= 'a' && v[0] <= 'z') v[0] = static_cast<char>(v[0] - 'a' + 'A');
  }
  return cutTo(v, cap::kVariableWidth);
}

std::string capacityText(const std::string& what, int capacity, const std::string& where = {}) {
  std::string t = "The " + what + " capacity ran out with " + std::to_string(capacity);
  if (!where.empty()) t += " in " + where;
  return t;
}

// Words that open a construct outside STRIPS when they head an atom.
bool isConstructWord(const std::string& w) {
  static const char* const words[] = {"not",      "and",    "or",       "imply",     "exists",
                                      "forall",   "when",   "=",        "either",    "increase",
                                      "decrease", "assign", "scale-up", "scale-down"};
  for (const char* k : words)
    if (w == k) return true;
  return false;
}

// Names the construct of an atom: its head word when that opens a construct,
// otherwise the word after the first nested "(".
std::string constructName(std::string_view text) {
  // The word is cut at its first parenthesis, so a head written as "not(at" still reads as "not".
  auto headWord = [](std::string_view t) {
    std::string w = toLower(firstWord(t));
    std::size_t cut = w.find_first_of("()");
    if (cut != std::string::npos) w.erase(cut);
    return w;
  };
  std::string w = headWord(text);
  // For an atom such as "at ?x (either a b)", "at" opens no construct, so the name comes from the
  // nested atom: "either type (either ...)".
  if (!isConstructWord(w)) {
    std::size_t open = text.find('(');
    if (open != std::string_view::npos) w = headWord(text.substr(open + 1));
  }
  if (w == "not") return "negation (not ...)";
  if (w == "either") return "either type (either ...)";
  if (w == "=") return "equality (= ...)";
  return "(" + w + " ...)";
}

std::string unsupportedText(const std::string& where, const std::string& construct) {
  return "Unsupported construct in " + where + ": " + construct;
}

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size() || !equalsIgnoreCase(text.substr(0, word.size()), word)) return false;
  // The word must end the text or be followed by a blank or "(". So "ANDX" does not count as
  // "AND", but "NOT(" counts as "NOT".
  return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '(';
}

class DomainParser {
 public:
  // Without capacity limits every count is kNoLimit except parameters. Those stay below
  // kFirstConstantCode, so parameter codes never reach the constant codes.
  DomainParser(Messages& messages, StagedDomain& d, bool capacityLimits)
      : messages_(messages),
        d_(d),
        model_(d.model),
        types_(capacityLimits ? cap::kTypes : kNoLimit),
        constants_(capacityLimits ? cap::kConstants : kNoLimit),
        params_(capacityLimits ? cap::kParams : kFirstConstantCode - 1),
        predicates_(capacityLimits ? cap::kPredicates : kNoLimit),
        actionSchemas_(capacityLimits ? cap::kActionSchemas : kNoLimit),
        literals_(capacityLimits ? cap::kLiteralsPerList : kNoLimit) {}

  void run(const std::string& fileText) {
    const std::string text = pddl_text::normaliseDomainText(fileText);
    // Without "(DOMAIN " nothing else is read, and the name field shows "NO DOMAIN".
    std::size_t p = text.find("(DOMAIN ");
    if (p == std::string::npos) {
      d_.nameEdit = "NO DOMAIN";
      d_.refusal = kNotADomainFile;
      messages_.show(kNotADomainFile);
      return;
    }
    // p + 8 is the position just past "(DOMAIN ".
    d_.nameEdit = spanText(text, p + 8);
    d_.loadEnabled = true;

    // Without a requirements section, strips, adl and typing all stay false, and the domain is
    // read as untyped.
    if (auto req = keywordSpan(text, ":REQUIREMENTS ")) {
      d_.strips = req->find(":STRIPS") != std::string::npos;
      d_.adl = req->find(":ADL") != std::string::npos;
      d_.typedDomain = req->find(":TYPING") != std::string::npos;
    }
    model_.typed = d_.typedDomain;
    // An ADL domain is still read so the dialog can show it. adlMode_ makes any later unsupported
    // construct end the reading without a second message.
    if (d_.adl) {
      // ADL domains are shown but cannot be loaded; no message box, the disabled
      // "Load" says it.
      d_.loadEnabled = false;
      d_.refusal = "ADL domains cannot be loaded (:ADL among the requirements)";
      adlMode_ = true;
    }

    // Sections whose meaning the reader would lose.
    for (const char* kw : {":DERIVED ", ":DURATIVE-ACTION "}) {
      // The refusal names the section from its keyword: ":DERIVED " becomes "(:derived ...)".
      if (pddl_text::findKeyword(text, kw).found()) {
        std::string name = toLower(std::string(kw));
        name.pop_back();
        refuse(unsupportedText("the domain", "(" + name + " ...)"), true);
        return;
      }
    }

    // This order is required: parameter lists look up types, and literals look up constants and
    // the action's parameters.
    if (!readTypes(text)) return;
    if (!readConstants(text)) return;
    if (!readPredicates(text)) return;
    readActions(text);
  }

 private:
  Messages& messages_;
  StagedDomain& d_;
  DomainModel& model_;
  // The capacities in force (the messages name the fixed ones: they come only with them).
  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1) / 2;
  std::size_t types_, constants_, params_, predicates_, actionSchemas_, literals_;
  bool adlMode_ = false;

  // Refuses the file. In a domain already refused for :ADL an unsupported construct
  // only ends the reading: that refusal stands and no further box is shown.
  bool refuse(const std::string& text, bool construct) {
    // Returns false in every case, so callers can write "return refuse(...)" to stop their own
    // step.
    if (adlMode_ && construct) return false;
    d_.refusal = text;
    d_.loadEnabled = false;
    messages_.show(text);
    return false;
  }

  // --- types -------------------------------------------------------------

  bool readTypes(const std::string& text) {
    auto& types = model_.types;
    // An untyped domain gets a single type, OBJECTS, with no subtypes. Untyped parameters are
    // given type number 1, which is this record.
    if (!model_.typed) types.push_back(DomainType{"OBJECTS", "", {}});
    auto section = keywordSpan(text, ":TYPES ");
    if (!section) return true;
    if (hasParenthesis(*section)) return refuse(unsupportedText("the types", constructName(*section)), true);

    std::vector<std::string> words = splitWords(*section);
    for (auto& w : words) w = cutTo(w, cap::kTypeNameWidth);

    // Names still pending at the end become leaf records without subtypes, after the hierarchy has
    // been expanded.
    std::vector<std::string> pending;  // names met as subtypes that are no type yet
    auto addPending = [&](const std::string& name) {
      if (model_.typeNumberExact(name) == 0 && !contains(pending, name)) pending.push_back(name);
    };
    // Pending names count as types to come, so the limit also covers records not made yet.
    auto overCapacity = [&] { return types.size() + pending.size() > types_; };

    // Checked after every name, so that a huge section stops early.
    auto addAllPending = [&](const std::vector<std::string>& names) {
      for (const auto& n : names) {
        addPending(n);
        if (overCapacity()) return false;
      }
      return true;
    };

    std::vector<std::string> group;
    // For example, "car truck - vehicle vehicle - object" makes the record vehicle ";car;truck;"
    // and the record object ";vehicle;". Expansion later turns object's text into ";car;truck;",
    // and car and truck are appended as leaves.
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] != "-") {
        group.push_back(words[i]);
        continue;
      }
      // A "-" at the very end has no supertype word, so it gives a record with an empty name.
      std::string super = i + 1 < words.size() ? words[i + 1] : std::string();
      ++i;
      if (!addAllPending(group)) return refuse(capacityText("types", cap::kTypes), false);
      // A name repeated in one group counts once (it is no loop).
      std::vector<std::string> subtypes;
      for (const auto& g : group)
        if (!contains(subtypes, g)) subtypes.push_back(g);
      types.push_back(DomainType{super, subtypeText(subtypes), {}});
      // The supertype now has a record, so it is no longer pending.
      pending.erase(std::remove(pending.begin(), pending.end(), super), pending.end());
      group.clear();
      if (overCapacity()) return refuse(capacityText("types", cap::kTypes), false);
    }
    // Names after the last "-" have no supertype; they only become leaves.
    if (!addAllPending(group)) return refuse(capacityText("types", cap::kTypes), false);

    expandHierarchy(pending);
    for (const auto& leaf : pending) types.push_back(DomainType{leaf, "", {}});
    return true;
  }

  // Replaces every subtype text by the leaf types below it. A name met twice
  // while expanding one record (or the record's own name) is a loop: the
  // expansion stops there, records not yet expanded keep their texts. A leaf
  // reached along two paths is listed once, so its objects are not propagated twice.
  void expandHierarchy(const std::vector<std::string>& pending) {
    auto& types = model_.types;
    // Only records made from "-" groups have subtype texts here, because the pending leaves are
    // appended after this runs.
    for (std::size_t r = 0; r < types.size(); ++r) {
      std::vector<std::string> names = subtypeNames(types[r].subtypes);
      if (names.empty()) continue;
      std::deque<std::string> queue(names.begin(), names.end());
      std::vector<std::string> leaves, expanded;
      while (!queue.empty()) {
        std::string n = std::move(queue.front());
        queue.pop_front();
        // A loop ends the whole expansion after one message, leaving later records unexpanded.
        if (n == types[r].name || contains(expanded, n)) {
          messages_.show(kTypeLoop);
          return;
        }
        // A pending name has no record yet, so it is a leaf. Otherwise the 1-based record number,
        // hence the "- 1" below, leads to its own subtypes.
        int source = contains(pending, n) ? 0 : model_.typeNumberExact(n);
        if (source == 0) {
          if (!contains(leaves, n)) leaves.push_back(n);
          continue;
        }
        expanded.push_back(n);
        // Subtypes are queued, so the hierarchy is walked breadth first below record r.
        for (auto& m : subtypeNames(types[static_cast<std::size_t>(source) - 1].subtypes)) queue.push_back(m);
      }
      types[r].subtypes = subtypeText(leaves);
    }
  }

  // --- constants ---------------------------------------------------------

  bool readConstants(const std::string& text) {
    auto section = keywordSpan(text, ":CONSTANTS ");
    if (!section) return true;
    if (hasParenthesis(*section))
      return refuse(unsupportedText("the constants", constructName(*section)), true);
    std::vector<std::string> words = splitWords(toLower(*section));
    if (contains(words, "-"))
      return refuse(unsupportedText("the constants", "typed constants (name - type)"), true);
    // The limit is checked on the whole list at once, before any constant is kept.
    if (words.size() > constants_) return refuse(capacityText("constants", cap::kConstants), false);
    d_.constantLines = std::move(words);
    return true;
  }

  // --- parameter lists ---------------------------------------------------

  int lookUpType(const std::string& word) {
    std::string name = cutTo(word, cap::kTypeNameWidth);
    int t = model_.typeNumber(name);
    // An unknown type only shows a message; the caller still adds its variables with type 0.
    if (t == 0) messages_.show(kNoTypePrefix + name);
    return t;
  }

  bool addParameter(Predicate& head, const std::string& word, int type, const std::string& where) {
    std::string v = normaliseVariable(word);
    // An empty variable is reported and skipped rather than refused, so reading goes on.
    if (v.empty()) {
      messages_.show(kEmptyParameter);
      return true;
    }
    // params_ caps the arity of each head separately.
    if (static_cast<std::size_t>(head.arity()) == params_)
      return refuse(capacityText("parameters", cap::kParams, where), false);
    head.paramNames.push_back(v);
    head.paramTypes.push_back(type);
    return true;
  }

  // Reads the variables of a parameter list (without its name) into head.
  bool readParameters(Predicate& head, const std::vector<std::string>& words, const std::string& where) {
    if (!model_.typed) {
      if (contains(words, "-"))
        return refuse(unsupportedText(where, "typed parameters without the :typing requirement"), true);
      for (const auto& w : words)
        if (!addParameter(head, w, 1, where)) return false;
      return true;
    }
    std::vector<std::string> vars;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] != "-") {
        vars.push_back(words[i]);
        continue;
      }
      // A "-" at the end of the list looks up an empty type word.
      std::string typeWord = i + 1 < words.size() ? words[i + 1] : std::string();
      ++i;
      // A "- type" with no variables before it only shows a message; its type word is still
      // consumed.
      if (vars.empty()) messages_.show(kEmptyParameter);
      int type = lookUpType(typeWord);
      for (const auto& v : vars)
        if (!addParameter(head, v, type, where)) return false;
      vars.clear();
    }
    if (!vars.empty()) {
      // Variables written without a type are of the root type OBJECT, as in PDDL;
      // a domain that does not declare OBJECT cannot type them.
      int object = model_.typeNumber("OBJECT");
      if (object == 0)
        return refuse("The parameter " + toLower(vars.front()) + " of " + where +
                          " has no type, and the domain has no type OBJECT to give it",
                      false);
      for (const auto& v : vars)
        if (!addParameter(head, v, object, where)) return false;
    }
    return true;
  }

  // --- predicates --------------------------------------------------------

  bool readPredicates(const std::string& text) {
    // A file without a predicates section has no predicates.
    auto section = keywordSpan(text, ":PREDICATES ");
    if (!section) return true;
    // Each atom becomes one predicate: its first word is the name, and the remaining words are its
    // parameters.
    for (const auto& atom : splitAtoms(*section)) {
      std::vector<std::string> words = splitWords(atom);
      if (words.empty()) continue;
      std::string where = "predicate " + words.front();
      if (hasParenthesis(atom)) return refuse(unsupportedText(where, constructName(atom)), true);
      if (model_.predicates.size() == predicates_)
        return refuse(capacityText("predicate schemas", cap::kPredicates), false);
      Predicate p;
      p.name = cutTo(words.front(), cap::kSchemaNameWidth);
      words.erase(words.begin());
      if (!readParameters(p, words, where)) return false;
      model_.predicates.push_back(std::move(p));
    }
    return true;
  }

  // --- actions -----------------------------------------------------------

  void readActions(const std::string& text) {
    std::size_t pos = 0;
    for (;;) {
      pddl_text::KeywordHit hit = pddl_text::findKeyword(text, ":ACTION ", pos);
      if (!hit.found()) return;
      // The limit is checked before each new action, so reading stops as soon as one more would
      // exceed it.
      if (model_.actions.size() == actionSchemas_) {
        refuse(capacityText("action schemas", cap::kActionSchemas), false);
        return;
      }
      ActionSchema a;
      if (!readAction(spanText(text, hit.after), a)) return;
      model_.actions.push_back(std::move(a));
      // The search resumes one character past this hit, so the next ":ACTION " is found.
      pos = hit.at + 1;
    }
  }

  // The span after the first "(" that follows keyword in an action, if any.
  static std::optional<std::string> partAfter(const std::string& span, const char* keyword) {
    pddl_text::KeywordHit hit = pddl_text::findKeyword(span, keyword);
    if (!hit.found()) return std::nullopt;
    std::size_t open = span.find('(', hit.after);
    if (open == std::string::npos) return std::nullopt;
    return spanText(span, open + 1);
  }

  // A conjunction "AND ..." gives its atoms; anything else is one atom. "(and)" and
  // "()" are empty.
  static std::vector<std::string> conjunctionAtoms(const std::string& body) {
    if (body.empty()) return {};
    // substr(3) drops the "AND"; the rest is split into atoms.
    if (startsWithWord(body, "AND")) return splitAtoms(body.substr(3));
    return {toLower(body)};
  }

  bool readAction(const std::string& span, ActionSchema& a) {
    std::size_t colon = span.find(':');
    // The action's name is everything before the first ":", with its blanks removed.
    std::string name = span.substr(0, colon == std::string::npos ? span.size() : colon);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    a.head.name = cutTo(name, cap::kSchemaNameWidth);

    if (auto params = partAfter(span, ":PARAMETERS ")) {
      std::string where = "the parameters of " + a.head.name;
      if (hasParenthesis(*params)) return refuse(unsupportedText(where, constructName(*params)), true);
      if (!readParameters(a.head, splitWords(*params), where)) return false;
    }

    if (auto body = partAfter(span, ":PRECONDITION ")) {
      std::string where = "the precondition of " + a.head.name;
      for (const auto& atom : conjunctionAtoms(*body)) {
        std::string t = trim(atom);
        if (t.empty()) continue;
        // In a precondition any nested parenthesis or construct word is refused, so negative
        // preconditions such as "not (...)" are refused too.
        if (hasParenthesis(t) || isConstructWord(firstWord(t)))
          return refuse(unsupportedText(where, constructName(t)), true);
        if (!addLiteral(a, a.precond, t, where)) return false;
      }
    }

    if (auto body = partAfter(span, ":EFFECT ")) {
      std::string where = "the effect of " + a.head.name;
      std::vector<std::string> inserts;
      for (const auto& atom : conjunctionAtoms(*body)) {
        std::string t = trim(atom);
        if (t.empty()) continue;
        if (startsWithWord(t, "not")) {
          // A delete literal: the atom inside the negation, with or without a blank after "not".
          std::string inner = trim(std::string_view(t).substr(3));
          // plain means inner is exactly "( ... )" with no further parentheses inside. Both "not
          // (at ?x)" and "not(at ?x)" give lit "at ?x".
          bool plain = inner.size() >= 2 && inner.front() == '(' && inner.back() == ')' &&
                       !hasParenthesis(std::string_view(inner).substr(1, inner.size() - 2));
          std::string lit = plain ? trim(std::string_view(inner).substr(1, inner.size() - 2)) : std::string();
          if (!plain || lit.empty() || isConstructWord(firstWord(lit)))
            return refuse(
                unsupportedText(where, plain && !lit.empty() ? constructName(lit) : "negation (not ...)"),
                true);
          if (!addLiteral(a, a.del, lit, where)) return false;
          continue;
        }
        if (hasParenthesis(t) || isConstructWord(firstWord(t)))
          return refuse(unsupportedText(where, constructName(t)), true);
        // Insert atoms are only held here. An unsupported atom later in the effect refuses the
        // file before any of them is coded.
        inserts.push_back(t);
      }
      // The delete list is built before the insert list.
      for (const auto& t : inserts)
        if (!addLiteral(a, a.ins, t, where)) return false;
    }
    return true;
  }

  // Codes the atom's arguments: a word starting with a lower-case letter is a
  // constant (101 + its position in the constants), anything else a parameter.
  bool addLiteral(const ActionSchema& a, std::vector<Literal>& list, const std::string& atom,
                  const std::string& where) {
    // literals_ caps each of the precondition, delete and insert lists separately.
    if (list.size() == literals_)
      return refuse(capacityText("literals", cap::kLiteralsPerList, where), false);
    std::vector<std::string> words = splitWords(atom);
    Literal lit;
    // Arguments pass through normaliseVariable, so "?x" becomes "X" and matches the head's
    // parameter names, which are stored the same way.
    lit.predicate = toLower(cutTo(words.front(), cap::kSchemaNameWidth));
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string v = normaliseVariable(words[i]);
      if (v.empty()) {
        messages_.show(kEmptyParameter);
        continue;
      }
      if (lit.args.size() == params_) return refuse(capacityText("parameters", cap::kParams, where), false);
      int code;
      // After normaliseVariable, only a word written without "?" can start with a lower-case
      // letter, so only such words are looked up as constants.
      if (v[0] >= 'a' && v[0] <= 'z') {
        auto it = std::find(d_.constantLines.begin(), d_.constantLines.end(), v);
        if (it == d_.constantLines.end())
          messages_.show("SYSTEM ERROR ! The constant " + v + " is not in constant set !");
        code = kFirstConstantCode + static_cast<int>(it - d_.constantLines.begin());
      } else {
        auto it = std::find(a.head.paramNames.begin(), a.head.paramNames.end(), v);
        if (it == a.head.paramNames.end())
          messages_.show("SYSTEM ERROR ! Variable " + v + " is not in variables of the action !");
        // A parameter's code is its 1-based position in the action's head.
        code = static_cast<int>(it - a.head.paramNames.begin()) + 1;
      }
      lit.args.push_back(code);
    }
    list.push_back(std::move(lit));
    return true;
  }
};

std::string literalCodes(const std::vector<Literal>& list) {
  // For example, at with arguments 1 and 2 followed by clear gives "|at(1,2)|clear|"; an empty
  // list gives "|".
  std::string t = "|";
  for (const auto& l : list) {
    t += l.predicate;
    if (!l.args.empty()) {
      t += "(";
      for (std::size_t i = 0; i < l.args.size(); ++i) t += (i ? "," : "") + std::to_string(l.args[i]);
      t += ")";
    }
    t += "|";
  }
  return t;
}

std::string argumentName(const DomainModel& d, const ActionSchema& a, int code) {
  // Codes from 1 to the arity are parameters, and codes from kFirstConstantCode index the
  // constants. Any other code gives an empty name.
  if (code >= 1 && code <= a.head.arity()) return a.head.paramNames[static_cast<std::size_t>(code) - 1];
  int k = code - kFirstConstantCode;
  if (k >= 0 && k < static_cast<int>(d.constants.size())) return d.constants[static_cast<std::size_t>(k)];
  return {};
}

std::string literalNames(const DomainModel& d, const ActionSchema& a, const std::vector<Literal>& list) {
  std::string t;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) t += "; ";
    t += list[i].predicate;
    if (!list[i].args.empty()) {
      t += "(";
      for (std::size_t k = 0; k < list[i].args.size(); ++k)
        t += (k ? "," : "") + argumentName(d, a, list[i].args[k]);
      t += ")";
    }
  }
  return t;
}

}  // namespace

std::string typeNameOf(const DomainModel& d, int typeNumber) {
  // Type numbers are 1-based, so 0 (an unknown type) or an out-of-range number gives an empty
  // name.
  if (typeNumber < 1 || typeNumber > static_cast<int>(d.types.size())) return {};
  return d.types[static_cast<std::size_t>(typeNumber) - 1].name;
}

// For example, "vehicle --> ;car;truck;" once the hierarchy has been expanded.
std::string typeLine(const DomainType& t) { return t.name + " --> " + t.subtypes; }

std::string predicateLine(const DomainModel& d, const Predicate& p) {
  std::string t = p.name;
  // For example, "at(X,Y) " followed, in a typed domain, by "1:truck 2:place ".
  if (p.arity() > 0) {
    t += "(";
    for (int i = 0; i < p.arity(); ++i) t += (i ? "," : "") + p.paramNames[static_cast<std::size_t>(i)];
    t += ")";
  }
  t += " ";
  if (d.typed)
    for (int i = 0; i < p.arity(); ++i)
      t += std::to_string(i + 1) + ":" + typeNameOf(d, p.paramTypes[static_cast<std::size_t>(i)]) + " ";
  return t;
}

StagedDomain parseDomainText(const std::string& fileText, Messages& messages, bool capacityLimits) {
  StagedDomain d;
  // The parser fills d through its reference. The model's name and constants are copied from the
  // dialog fields afterwards.
  DomainParser(messages, d, capacityLimits).run(fileText);
  // The dialog shows whatever was read, also when the file was refused part way.
  d.model.name = d.nameEdit;
  d.model.constants = d.constantLines;
  for (const auto& t : d.model.types) d.typeLines.push_back(typeLine(t));
  for (const auto& p : d.model.predicates) d.predicateLines.push_back(predicateLine(d.model, p));
  for (const auto& a : d.model.actions) d.actionNames.push_back(a.head.name);
  return d;
}

std::string stagedActionText(const StagedDomain& d, int action) {
  if (action < 1 || action > static_cast<int>(d.model.actions.size())) return {};
  const ActionSchema& a = d.model.actions[static_cast<std::size_t>(action) - 1];
  // Lines are separated by "\r".
  std::string t = "ACTION :" + a.head.name + "\r";
  t += "PARAMETERS :,";
  for (const auto& n : a.head.paramNames) t += n + ",";
  t += " ";
  // The names come first, then the type names after a blank, for example "PARAMETERS :,X,Y,
  // truck,place,".
  for (int type : a.head.paramTypes) t += typeNameOf(d.model, type) + ",";
  t += "\r";
  t += "PRECOND :" + literalCodes(a.precond) + "\r";
  t += "EFFECT :DEL: " + literalCodes(a.del) + "  INS: " + literalCodes(a.ins);
  return t;
}

std::string loadedActionText(const DomainModel& d, int action) {
  if (action < 1 || action > static_cast<int>(d.actions.size())) return {};
  const ActionSchema& a = d.actions[static_cast<std::size_t>(action) - 1];
  // Unlike stagedActionText, this text shows argument names instead of codes, through
  // literalNames.
  std::string t = "ACTION :" + a.head.name + "\r\r";
  t += "PARAMETERS : \r";
  for (int i = 0; i < a.head.arity(); ++i)
    t += a.head.paramNames[static_cast<std::size_t>(i)] + " - " +
         typeNameOf(d, a.head.paramTypes[static_cast<std::size_t>(i)]) + "\r";
  t += " \r";
  t += "PRECOND :" + literalNames(d, a, a.precond) + "\r\r";
  t += "EFFECT :\r";
  t += "      DEL: " + literalNames(d, a, a.del) + "\r";
  t += "      INS: " + literalNames(d, a, a.ins);
  return t;
}

}  // namespace quorvel
