#include "casebase/case_base_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "ports/file_write.h"
#include "ports/text.h"

namespace quorvel {

namespace {

bool blankLine(const std::string& line) {
  for (char c : line)
    if (c != ' ' && c != '\t') return false;
  return true;
}

bool sectionEnd(const std::string& line) { return line == kFootprintedMarker || line == kExtensibleMarker; }

// Pieces between separators, empty pieces dropped.
std::vector<std::string_view> pieces(std::string_view text, char sep) {
  std::vector<std::string_view> out;
  std::size_t b = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == sep) {
      if (i > b) out.push_back(text.substr(b, i - b));
      b = i + 1;
    }
  }
  return out;
}

std::string beforeParen(std::string_view name) {
  const std::size_t p = name.find('(');
  return std::string(p == std::string_view::npos ? name : name.substr(0, p));
}

std::string unreadableMessage(const std::filesystem::path& path) {
  return "ERROR ! The case-base file " + path.string() + " cannot be read";
}

// A hash of a text that ignores case (FNV-1a over the lower-cased characters).
std::uint64_t caselessHash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  return h;
}

// Ground action texts to their lowest code, ignoring case. It keeps no texts of its
// own (slots hold a code and its hash, and a lookup compares against the grounding's
// text), so indexing a grounding of a hundred thousand actions allocates two arrays.
class ActionIndex {
 public:
  explicit ActionIndex(const TextTable& texts) : texts_(texts) {
    const std::size_t n = texts.size();
    std::size_t cap = 16;
    while (cap < 2 * n) cap *= 2;
    hashes_.assign(cap, 0);
    codes_.assign(cap, 0);
    const std::size_t mask = cap - 1;
    for (std::size_t a = 1; a < n; ++a) {
      const std::string_view text = texts[a];
      const std::uint64_t h = caselessHash(text);
      std::size_t i = static_cast<std::size_t>(h) & mask;
      bool known = false;
      for (; codes_[i] != 0; i = (i + 1) & mask)
        if (hashes_[i] == h && equalsIgnoreCase(texts_[static_cast<std::size_t>(codes_[i])], text)) {
          known = true;  // the lowest code keeps the text
          break;
        }
      if (known) continue;
      hashes_[i] = h;
      codes_[i] = static_cast<int>(a);
    }
  }

  // The lowest code whose text equals name ignoring case; 0 when none.
  int find(std::string_view name) const {
    const std::uint64_t h = caselessHash(name);
    const std::size_t mask = codes_.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask; codes_[i] != 0; i = (i + 1) & mask)
      if (hashes_[i] == h && equalsIgnoreCase(texts_[static_cast<std::size_t>(codes_[i])], name))
        return codes_[i];
    return 0;
  }

 private:
  const TextTable& texts_;
  std::vector<std::uint64_t> hashes_;
  std::vector<int> codes_;  // 0: an empty slot
};

// Fact and action names to codes, as the loaded grounding spells them (ignoring case).
// The grounding's own fact index answers for facts when it covers the fact texts; the
// action index is made at the first action name, so a file without plans pays nothing.
class NameResolver {
 public:
  NameResolver(const DomainModel& d, const GroundModel& g, Messages& m) : d_(d), g_(g), m_(m) {
    if (g.sameTextNext.size() == g.factText.size()) return;
    for (int f = 1; f <= g.factCount(); ++f)
      facts_[toLower(g.factText[static_cast<std::size_t>(f)])].push_back(f);
  }

  // 0 (after its message) when the name does not resolve. The cases of one file
  // share most of their names, so each name met before is answered from a memo
  // (names that did not resolve are not kept: their messages come every time).
  int fact(std::string_view name) {
    if (auto it = factMemo_.find(name); it != factMemo_.end()) return it->second;
    const int c = resolveFact(name);
    if (c > 0) factMemo_.emplace(name, c);
    return c;
  }

  int action(std::string_view name) {
    if (auto it = actionMemo_.find(name); it != actionMemo_.end()) return it->second;
    const int a = resolveAction(name);
    if (a > 0) actionMemo_.emplace(name, a);
    return a;
  }

 private:
  int resolveFact(std::string_view name) {
    const std::string predicate = beforeParen(name);
    const int k = d_.predicateNumber(predicate);
    if (k == 0) {
      m_.show(kNoPredicatePrefix + predicate);
      return 0;
    }
    const FactRange* range = static_cast<std::size_t>(k) <= g_.factRange.size()
                                 ? &g_.factRange[static_cast<std::size_t>(k - 1)]
                                 : nullptr;
    if (facts_.empty() && g_.factCount() > 0) {
      const int lowest = g_.factIndex.find(toLower(name), g_.factText);
      if (lowest != 0) {
        if (range)
          for (int c = lowest; c != 0; c = g_.sameTextNext[static_cast<std::size_t>(c)])
            if (c >= range->first && c <= range->last) return c;
        // Facts made for literals with constants lie beyond every schema's range; the
        // file names them like any other fact.
        return lowest;
      }
    } else {
      auto it = facts_.find(toLower(name));
      if (it != facts_.end()) {
        if (range)
          for (int c : it->second)
            if (c >= range->first && c <= range->last) return c;
        return it->second.front();
      }
    }
    m_.show("SYSTEM ERROR ! predicate " + std::string(name) + "is not in Allpred!");
    return 0;
  }

  int resolveAction(std::string_view name) {
    const std::string schema = beforeParen(name);
    const ActionSchema* known = nullptr;
    for (const auto& a : d_.actions)
      if (equalsIgnoreCase(a.head.name, schema)) {
        known = &a;
        break;
      }
    if (!known) {
      m_.show(kNoActionPrefix + schema);
      return 0;
    }
    if (const int a = throughFacts(*known, name)) return a;
    if (!actions_) actions_.emplace(g_.actionText);
    if (const int a = actions_->find(name)) return a;
    const std::string text(name);
    m_.show("SYSTEM ERROR ! Action " + text + "is not in AllAct list!");
    m_.show("SYSTEM ERROR ! The action " + text + " is not in AllAct");
    return 0;
  }

  // The fact of the literal with the schema's parameters bound to args; 0 when it is
  // not a fact, or when its text names several facts.
  int boundFact(const Literal& literal, const std::vector<std::string_view>& args) {
    std::string& text = factText_;
    text = literal.predicate;
    text += '(';
    if (literal.args.empty()) return 0;
    for (std::size_t i = 0; i < literal.args.size(); ++i) {
      const int arg = literal.args[i];
      const auto constant = static_cast<std::size_t>(arg - kFirstConstantCode);
      if (i > 0) text += ',';
      if (arg >= 1 && arg <= static_cast<int>(args.size()))
        text += args[static_cast<std::size_t>(arg - 1)];
      else if (arg >= kFirstConstantCode && constant < d_.constants.size())
        text += d_.constants[constant];
      else
        return 0;
    }
    text += ')';
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const int f = g_.factIndex.find(text, g_.factText);
    return f != 0 && g_.sameTextNext[static_cast<std::size_t>(f)] == 0 ? f : 0;
  }

  // equalsIgnoreCase, quick on the many texts of equal length that differ.
  static bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = a.size(); i-- > 0;) {
      char x = a[i], y = b[i];
      if (x == y) continue;
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }

  // The action named name (of the given schema) among the actions that need, add or
  // delete a fact the name implies; 0 when none is found that way. Every action of
  // one text is the same instance of its schema, with the same fact lists, so a list
  // that holds one of them holds all: the lowest match is the lowest code of the text.
  // Reading a few plans then looks at a few short lists instead of indexing every
  // ground action (a fact list that lost the fact leaves the name to that index).
  int throughFacts(const ActionSchema& schema, std::string_view name) {
    if (g_.sameTextNext.size() != g_.factText.size() || g_.factCount() == 0) return 0;
    const std::size_t open = name.find('(');
    const std::size_t close = name.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return 0;
    const std::vector<std::string_view> args = pieces(name.substr(open + 1, close - open - 1), ',');
    if (static_cast<int>(args.size()) != schema.head.arity() || args.empty()) return 0;
    // The literal whose fact has the fewest actions narrows the most.
    const CodeLists* bestLists = nullptr;
    int best = 0;
    int bestSize = 0;
    const std::pair<const std::vector<Literal>*, const CodeLists*> kinds[] = {
        {&schema.precond, &g_.precondOf}, {&schema.ins, &g_.insOf}, {&schema.del, &g_.delOf}};
    for (const auto& [literals, lists] : kinds)
      for (const Literal& literal : *literals) {
        const int f = boundFact(literal, args);
        // An empty list (a fact the grounding left out of every action's lists) holds nothing.
        if (f == 0 || f >= lists->listCount() || lists->size(f) == 0) continue;
        if (best == 0 || lists->size(f) < bestSize) {
          best = f;
          bestSize = lists->size(f);
          bestLists = lists;
        }
      }
    if (best == 0) return 0;
    for (int a : (*bestLists)[best])
      if (sameName(g_.actionText[static_cast<std::size_t>(a)], name)) return a;  // ascending codes
    return 0;
  }

  const DomainModel& d_;
  const GroundModel& g_;
  Messages& m_;
  std::string factText_;                                     // reused by boundFact
  std::unordered_map<std::string, std::vector<int>> facts_;  // only for a grounding without its index
  std::optional<ActionIndex> actions_;
  // Names as the file spells them (views into the file's lines, which outlive this).
  std::unordered_map<std::string_view, int> factMemo_, actionMemo_;
};

class Loader {
 public:
  Loader(std::string_view text, const DomainModel& d, const GroundModel& g, Ports& ports,
         const CaseBaseLoadOptions& options)
      : lines_(splitLines(text)), g_(g), ports_(ports), options_(options), names_(d, g, ports.messages) {}

  CaseBaseLoadResult run();

 private:
  // A line that cannot be read: its message, and the file is refused.
  bool refuse(std::size_t line, const std::string& what) {
    ports_.messages.show("ERROR ! Line " + std::to_string(line + 1) + " of the case-base file: " + what);
    return false;
  }
  // A line whose content does not fit: its message; reading goes on.
  void complain(std::size_t line, const std::string& what) {
    ports_.messages.show("ERROR ! Line " + std::to_string(line + 1) + " of the case-base file: " + what);
  }
  std::optional<int> number(std::size_t line, std::string_view text) {
    auto v = parseInt(text);
    if (!v) refuse(line, "'" + std::string(text) + "' is not a valid integer value");
    return v;
  }
  void gauge(const char* caption) {
    ports_.progress.setLabel(caption);
    ports_.progress.setGauge(0, 100);
  }
  void advance(long long done, long long total) {
    const long long percent = total > 0 ? 100 * done / total : 0;
    ports_.progress.setGauge(static_cast<int>(std::clamp(percent, 0LL, 100LL)), 100);
  }
  bool readCaseLine(std::size_t line, Case& out);
  bool factList(std::size_t line, std::string_view text, char sep, std::vector<int>& codes);
  bool readProblemLine(std::size_t line, int& n);
  bool readAdgLine(std::size_t line, int& n);
  bool readFootprint();
  // The steps of run(); each returns false when the load stops there (the result's
  // status says whether it was cancelled).
  void readDomainLine(CaseBaseLoadResult& result);
  bool readCases(CaseBaseLoadResult& result);
  bool readExtensibleSection(CaseBaseLoadResult& result);
  bool computeCompetence(CaseBaseLoadResult& result);

  std::vector<std::string> lines_;
  std::size_t at_ = 0;
  const GroundModel& g_;
  Ports& ports_;
  const CaseBaseLoadOptions& options_;
  NameResolver names_;
  std::unique_ptr<CaseBase> cb_ = std::make_unique<CaseBase>();
  int adgLines_ = 0;
  bool unresolved_ = false;  // a name of the line being read did not resolve
};

bool Loader::factList(std::size_t line, std::string_view text, char sep, std::vector<int>& codes) {
  for (std::string_view name : pieces(text, sep)) {
    if (options_.capacityLimits && codes.size() >= static_cast<std::size_t>(cap::kFacts))
      return refuse(line, "more than " + std::to_string(cap::kFacts) + " facts in one list");
    const int c = names_.fact(name);
    if (c > 0)
      codes.push_back(c);
    else
      unresolved_ = true;
  }
  return true;
}

bool Loader::readCaseLine(std::size_t line, Case& out) {
  const std::string& s = lines_[line];
  const std::size_t p2 = s.empty() || s[0] != '%' ? std::string::npos : s.find('%', 1);
  const std::size_t p3 = p2 == std::string::npos ? p2 : s.find('%', p2 + 1);
  const std::size_t last = s.rfind('%');
  if (p3 == std::string::npos || last <= p3) return refuse(line, "the case line is cut short");
  const std::string_view view(s);
  std::vector<int> wi, wf, plan;
  unresolved_ = false;
  if (!factList(line, view.substr(1, p2 - 1), ';', wi)) return false;
  for (std::string_view name : pieces(view.substr(p2 + 1, p3 - p2 - 1), ';')) {
    if (options_.capacityLimits && plan.size() >= static_cast<std::size_t>(kMaxPlanLength))
      return refuse(line, "a plan of more than " + std::to_string(kMaxPlanLength) + " actions");
    const int a = names_.action(name);
    if (a > 0)
      plan.push_back(a);
    else
      unresolved_ = true;
  }
  if (!factList(line, view.substr(p3 + 1, last - p3 - 1), ';', wf)) return false;
  out.Wi = goalFromCodes(g_, wi);
  out.Wf = goalFromCodes(g_, wf);
  out.plan = TPlanList::of(std::move(plan));
  ComputeDeletedFacts(g_, out);
  out.unresolved = unresolved_;
  return true;
}

bool Loader::readProblemLine(std::size_t line, int& n) {
  const std::string& s = lines_[line];
  const std::size_t colon = s.find(':');
  if (colon == std::string::npos) return refuse(line, "the problem line is cut short");
  const auto num = number(line, std::string_view(s).substr(0, colon));
  if (!num) return false;
  if (*num != n) {
    ports_.messages.show(kExtensibleCorrupted);
    n = *num;
  }
  const std::string_view rest = std::string_view(s).substr(colon + 1);
  const std::size_t d0 = rest.find("%D0:%");
  const std::size_t goal = d0 == std::string_view::npos ? d0 : rest.find("%Goal:%", d0 + 4);
  if (goal == std::string_view::npos) return refuse(line, "the problem line is cut short");
  if (n < 1 || n > cb_->count()) {
    complain(line, "case " + std::to_string(n) + " is out of range");
  } else {
    std::vector<int> stateCodes, goalCodes;
    if (!factList(line, rest.substr(d0 + 4, goal - (d0 + 4)), '%', stateCodes)) return false;
    if (!factList(line, rest.substr(goal + 6), '%', goalCodes)) return false;
    CaseCompetence& r = cb_->record(n);
    r.problemState = emptyState(g_);
    for (int f : stateCodes) setFact(r.problemState, f);
    r.problemGoal = goalFromCodes(g_, goalCodes);
  }
  advance(n, cb_->count());
  ++n;
  return true;
}

bool Loader::readAdgLine(std::size_t line, int& n) {
  const std::string& s = lines_[line];
  const int count = cb_->count();
  const std::size_t first = s.find(';');
  int k = 0;
  if (first != std::string::npos) {
    std::size_t b = first + 1;
    for (std::size_t i = b; i < s.size(); ++i) {
      if (s[i] != ';') continue;
      const auto v = number(line, std::string_view(s).substr(b, i - b));
      if (!v) return false;
      b = i + 1;
      ++k;
      if (n < 1 || n > count || k > count) continue;
      const AdgValue value = *v == -1 ? AdgValue::none() : AdgValue::distance(*v);
      cb_->ADGMatrix.set(n, k, value.stored());
    }
  }
  if (n < 1 || n > count)
    complain(line, "case " + std::to_string(n) + " is out of range");
  else if (k != count)
    complain(line,
             "the ADG line has " + std::to_string(k) + " values for " + std::to_string(count) + " cases");
  else
    ++adgLines_;
  advance(n, count);
  ++n;
  return true;
}

bool Loader::readFootprint() {
  CaseBase& cb = *cb_;
  const int count = cb.count();
  const std::size_t marker = at_++;
  if (at_ >= lines_.size()) {
    complain(marker, "the footprint line is missing");
    return true;
  }
  gauge(kGaugeFootprint);
  const std::size_t fpLine = at_++;
  const auto entries = pieces(lines_[fpLine], ';');
  long long k = 0;
  for (std::string_view e : entries) {
    const auto c = number(fpLine, e);
    if (!c) return false;
    ++k;
    if (*c < 1 || *c > count)
      complain(fpLine, "case " + std::to_string(*c) + " is out of range");
    else
      cb.FootprintCases.push_back(*c);
    advance(k, static_cast<long long>(entries.size()));
  }
  if (at_ >= lines_.size() || lines_[at_] != kRelatedSetMarker) return true;
  ++at_;
  gauge(kGaugeRelated);
  int expected = 0;
  for (; at_ < lines_.size(); ++at_) {
    const std::string& s = lines_[at_];
    if (blankLine(s)) continue;
    ++expected;
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) {
      complain(at_, "the related-set line is cut short");
      continue;
    }
    const auto num = number(at_, std::string_view(s).substr(0, colon));
    if (!num) return false;
    const int n = *num;
    if (n != expected) ports_.messages.show(kNotAllRelatedSets);
    if (n < 1 || n > count) {
      complain(at_, "case " + std::to_string(n) + " is out of range");
      continue;
    }
    const std::string_view text = std::string_view(s).substr(colon + 1);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(count) + 1);
    if (text.size() < static_cast<std::size_t>(count) || text.size() > static_cast<std::size_t>(count) + 1)
      complain(at_, "the related set has " + std::to_string(text.size()) + " positions for " +
                        std::to_string(count) + " cases");
    CaseCompetence& r = cb.record(n);
    r.relatedSet = BitSet(static_cast<int>(length));
    r.relatedCases.clear();
    for (std::size_t p = 1; p <= length; ++p)
      if (text[p - 1] == '1') {
        r.relatedSet.set(static_cast<int>(p));
        // A position beyond the case count names no case.
        if (p <= static_cast<std::size_t>(count)) r.relatedCases.push_back(static_cast<int>(p));
      }
    r.relatedCount = static_cast<int>(r.relatedCases.size());
    advance(expected, count);
  }
  return true;
}

CaseBaseLoadResult Loader::run() {
  CaseBaseLoadResult result;
  for (const char* caption :
       {kGaugeCases, kGaugeProblems, kGaugeAdg, kGaugeCompetence, kGaugeFootprint, kGaugeRelated}) {
    ports_.progress.setLabel(caption);
    ports_.progress.setGauge(0, 100);
  }
  readDomainLine(result);
  if (!readCases(result)) return result;
  if (options_.casesOnly) {
    result.extensible = at_ < lines_.size() && lines_[at_] == kExtensibleMarker;
    while (at_ < lines_.size() && lines_[at_] != kFootprintedMarker) ++at_;
  } else {
    if (at_ < lines_.size() && lines_[at_] == kExtensibleMarker && !readExtensibleSection(result))
      return result;
    if (!computeCompetence(result)) return result;
  }

  CaseBase& cb = *cb_;
  if (at_ < lines_.size() && lines_[at_] == kFootprintedMarker && !readFootprint()) return result;
  cb.refreshFootprintFlags();
  cb.FootprintLimit = cb.CompetenceLimit;
  // Only values just computed are worth writing back; a file whose limit asks for no
  // competence computed none.
  result.mustRewrite =
      result.extensible && !result.adgValuesRead && cb.CompetenceLimit > 0 && !options_.casesOnly;
  result.caseBase = std::move(cb_);
  result.status = LoadStatus::Loaded;
  return result;
}

// A first line with "##" is the domain line (a section marker there starts its section).
void Loader::readDomainLine(CaseBaseLoadResult& result) {
  if (!lines_.empty() && lines_[0].find("##") != std::string::npos && !sectionEnd(lines_[0])) {
    if (lines_[0].rfind(kDomainMarker, 0) == 0)
      result.domain = lines_[0].substr(std::string(kDomainMarker).size());
    at_ = 1;
  }
}

// The case lines, counted first so that an oversized file is refused before it is
// read. Each case starts without a problem and without competence until the
// extensible section gives them.
bool Loader::readCases(CaseBaseLoadResult& result) {
  std::size_t end = at_;
  int total = 0;
  for (; end < lines_.size() && !sectionEnd(lines_[end]); ++end)
    if (!blankLine(lines_[end])) ++total;
  if (total > options_.maxCases) {
    ports_.messages.show(kTooManyCases + std::to_string(kMaxCases));
    return false;
  }
  gauge(kGaugeCases);
  CaseBase& cb = *cb_;
  for (; at_ < end; ++at_) {
    if (blankLine(lines_[at_])) continue;
    if (ports_.progress.cancelled()) {
      result.status = LoadStatus::Cancelled;
      return false;
    }
    Case c;
    if (!readCaseLine(at_, c)) return false;
    const int n = cb.append(std::move(c));
    CaseCompetence& r = cb.record(n);
    r.problemState = emptyState(g_);
    r.problemGoal = goalFromCodes(g_, {});
    r.relatedSet = BitSet(1);
    advance(n, total);
  }
  cb.setNoCaseSetLength(cb.count());
  cb.FootprintFlags = BitSet(cb.count());
  return true;
}

// The extensible section: the competence limit, the problem lines and, after their
// marker, the ADG lines. Values the file leaves out are no values.
bool Loader::readExtensibleSection(CaseBaseLoadResult& result) {
  CaseBase& cb = *cb_;
  result.extensible = true;
  const std::size_t marker = at_++;
  if (at_ >= lines_.size()) return refuse(marker, "the competence limit is missing");
  const auto limit = number(at_, lines_[at_]);
  if (!limit) return false;
  cb.CompetenceLimit = *limit;
  ++at_;
  gauge(kGaugeProblems);
  bool adgMode = false;
  int n = 1;
  for (; at_ < lines_.size() && lines_[at_] != kFootprintedMarker; ++at_) {
    const std::string& s = lines_[at_];
    if (s == kAdgMarker) {
      if (!adgMode) cb.ADGMatrix.fill(AdgValue::none().stored());
      adgMode = true;
      n = 1;
      gauge(kGaugeAdg);
      continue;
    }
    if (blankLine(s)) continue;
    if (ports_.progress.cancelled()) {
      result.status = LoadStatus::Cancelled;
      return false;
    }
    if (!(adgMode ? readAdgLine(at_, n) : readProblemLine(at_, n))) return false;
  }
  result.adgValuesRead = adgMode;
  if (adgMode && adgLines_ < cb.count())
    ports_.messages.show("ERROR ! The case-base file has ADG values for " + std::to_string(adgLines_) +
                         " of its " + std::to_string(cb.count()) + " cases");
  return true;
}

// The competence model when the file's limit asks for one, from the ADG values read
// or computed now.
bool Loader::computeCompetence(CaseBaseLoadResult& result) {
  CaseBase& cb = *cb_;
  if (cb.CompetenceLimit <= 0) return true;
  gauge(kGaugeCompetence);
  const RecomputeResult r = RecomputeCompetence(cb, g_, cb.CompetenceLimit, true, result.adgValuesRead,
                                                ports_, options_.competence);
  if (r.status == CaseBaseStatus::Cancelled) {
    result.status = LoadStatus::Cancelled;
    return false;
  }
  return true;
}

template <class Names>  // std::vector<std::string> or TextTable
void appendList(std::string& out, const std::vector<int>& codes, const Names& names) {
  out += ';';
  for (int c : codes)
    if (c >= 1 && static_cast<std::size_t>(c) < names.size()) {
      out += names[static_cast<std::size_t>(c)];
      out += ';';
    }
}

}  // namespace

CaseBasePreview previewCaseBaseText(std::string_view text, const std::string& loadedDomainName,
                                    Messages& messages, std::optional<Answer> otherDomain,
                                    std::optional<PendingQuestion>& pending, int maxCases) {
  CaseBasePreview p;
  const std::vector<std::string> lines = splitLines(text);
  std::size_t at = 0;
  if (!lines.empty() && lines[0].rfind(kDomainMarker, 0) == 0) {
    p.domain = lines[0].substr(std::string(kDomainMarker).size());
    at = 1;
  }
  if (p.domain != kDomainNotDefined && !equalsIgnoreCase(p.domain, loadedDomainName)) {
    if (!otherDomain) {
      pending = PendingQuestion{kOtherCaseBaseDomainQuestion, Question::YesNo};
      return p;
    }
    if (*otherDomain != Answer::Yes) return p;
  }
  // Where the reader takes the first line for a domain line, so does the count.
  if (at == 0 && !lines.empty() && lines[0].find("##") != std::string::npos && !sectionEnd(lines[0])) at = 1;
  for (; at < lines.size() && !sectionEnd(lines[at]); ++at)
    if (!blankLine(lines[at])) ++p.cases;
  if (p.cases <= maxCases)
    p.loadEnabled = true;
  else
    messages.show(kTooManyCases + std::to_string(kMaxCases));
  p.extensible = at < lines.size() && lines[at] == kExtensibleMarker;
  for (; at < lines.size() && lines[at] != kFootprintedMarker; ++at) {
  }
  if (at + 1 < lines.size()) {
    int semicolons = 0;
    for (char c : lines[at + 1]) semicolons += c == ';' ? 1 : 0;
    p.footprintCases = std::max(semicolons - 1, 0);
  }
  return p;
}

CaseBasePreview previewCaseBaseText(std::string_view text, const std::string& loadedDomainName,
                                    Messages& messages) {
  return askPending(messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return previewCaseBaseText(text, loadedDomainName, messages, a, q);
  });
}

CaseBasePreview previewCaseBaseFile(const std::filesystem::path& path, const std::string& loadedDomainName,
                                    Messages& messages, std::optional<Answer> otherDomain,
                                    std::optional<PendingQuestion>& pending, int maxCases) {
  const auto text = readWholeFile(path);
  if (!text) {
    messages.show(unreadableMessage(path));
    CaseBasePreview p;
    p.unreadable = true;
    return p;
  }
  return previewCaseBaseText(*text, loadedDomainName, messages, otherDomain, pending, maxCases);
}

CaseBasePreview previewCaseBaseFile(const std::filesystem::path& path, const std::string& loadedDomainName,
                                    Messages& messages) {
  const auto text = readWholeFile(path);
  if (!text) {
    messages.show(unreadableMessage(path));
    CaseBasePreview p;
    p.unreadable = true;
    return p;
  }
  return askPending(messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return previewCaseBaseText(*text, loadedDomainName, messages, a, q);
  });
}

CaseBaseLoadResult loadCaseBaseText(std::string_view text, const DomainModel& domain,
                                    const GroundModel& ground, Ports& ports,
                                    const CaseBaseLoadOptions& options) {
  return Loader(text, domain, ground, ports, options).run();
}

CaseBaseLoadResult loadCaseBaseFile(const std::filesystem::path& path, const DomainModel& domain,
                                    const GroundModel& ground, Ports& ports,
                                    const CaseBaseLoadOptions& options) {
  const auto text = readWholeFile(path);
  if (!text) {
    ports.messages.show(unreadableMessage(path));
    return {};
  }
  CaseBaseLoadResult result = loadCaseBaseText(*text, domain, ground, ports, options);
  if (result.ok() && result.mustRewrite)
    result.rewritten = SaveCaseBase(*result.caseBase, ground, path, options.domainCaption, true,
                                    ports.messages) == SaveStatus::Written;
  return result;
}

std::string caseBaseText(const CaseBase& cb, const GroundModel& ground, const std::string& domainCaption,
                         bool extensible) {
  std::string out;
  const int n = cb.count();
  if (n == 0) return out;
  const char* eol = "\r\n";
  out += kDomainMarker + domainCaption + eol;
  for (int i = 1; i <= n; ++i) {
    const Case& c = cb.at(i);
    out += '%';
    appendList(out, c.Wi.codes, ground.factText);
    out += '%';
    appendList(out, c.plan.actions, ground.actionText);
    out += '%';
    appendList(out, c.Wf.codes, ground.factText);
    out += '%';
    out += eol;
  }
  if (extensible) {
    out += std::string(kExtensibleMarker) + eol;
    out += std::to_string(cb.CompetenceLimit) + eol;
    for (int i = 1; i <= n; ++i) {
      const CaseCompetence& r = cb.record(i);
      out += std::to_string(i) + ":%D0:%";
      r.problemState.trueFacts.forEach([&](int f) {
        if (f <= ground.factCount()) out += ground.factText[static_cast<std::size_t>(f)] + "%";
      });
      out += "%Goal:%";
      for (int f : r.problemGoal.codes)
        if (f >= 1 && f <= ground.factCount()) out += ground.factText[static_cast<std::size_t>(f)] + "%";
      out += eol;
    }
    out += std::string(kAdgMarker) + eol;
    for (int i = 1; i <= n; ++i) {
      out += std::to_string(i) + ":;";
      for (int j = 1; j <= n; ++j) {
        const int v =
            i <= cb.ADGMatrix.size() && j <= cb.ADGMatrix.size() ? cb.ADGMatrix.at(i, j) : kNoAdgValue;
        out += std::to_string(v >= 9999 ? -1 : v) + ";";
      }
      out += eol;
    }
  }
  if (!cb.FootprintCases.empty()) {
    out += std::string(kFootprintedMarker) + eol + ";";
    for (int k : cb.FootprintCases) out += std::to_string(k) + ";";
    out += eol;
    out += std::string(kRelatedSetMarker) + eol;
    for (int i = 1; i <= n; ++i)
      out += std::to_string(i) + ":" + caseSetText(cb.record(i).relatedSet, n + 1) + eol;
  }
  return out;
}

SaveStatus SaveCaseBase(const CaseBase& cb, const GroundModel& ground, const std::filesystem::path& path,
                        const std::string& domainCaption, bool extensible, Messages& messages) {
  if (path.empty()) {
    messages.show(kFileNameWrong);
    return SaveStatus::BadPath;
  }
  if (cb.empty()) return SaveStatus::NothingToWrite;
  const std::string text = caseBaseText(cb, ground, domainCaption, extensible);
  if (!writeFileAtomically(path, text)) {
    messages.show("ERROR ! The case-base file " + path.string() + " cannot be written");
    return SaveStatus::WriteFailed;
  }
  return SaveStatus::Written;
}

}  // namespace quorvel
