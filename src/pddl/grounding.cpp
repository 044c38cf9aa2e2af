#include "pddl/grounding.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "pddl/pddl_text.h"
#include "pddl/relaxed_reach.h"
#include "ports/silent_messages.h"
#include "ports/text.h"

namespace quorvel {

namespace {

constexpr std::int64_t kCountCap = std::int64_t{1} << 62;
constexpr int kNoLimit = std::numeric_limits<int>::max();

std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  if (a > kCountCap / b) return kCountCap;
  return a * b;
}

int clampToInt(std::int64_t v) {
  return v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(v);
}

void appendLower(std::string& out, std::string_view s) {
  const std::size_t at = out.size();
  out.resize(at + s.size());
  std::transform(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

// The names of a delimited subtype text (;A;B;): the fields between separators.
std::vector<std::string> subtypeNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t first = text.find(';');
  if (first == std::string::npos) return names;
  std::size_t pos = first + 1;
  while (true) {
    std::size_t next = text.find(';', pos);
    if (next == std::string::npos) break;
    names.push_back(text.substr(pos, next - pos));
    pos = next + 1;
  }
  return names;
}

// One family of per-fact action lists (precondOf, delOf or insOf): counted while the
// actions are instantiated in ascending code, and filled at the end from the per-action
// lists, which hold the same pairs in the same order.
struct FactListCollector {
  std::vector<int> counts{0};  // per fact code

  void addFact() { counts.push_back(0); }
  void flatten(const CodeLists& perAction, CodeLists& out) const {
    out.offsets.assign(counts.size() + 1, 0);
    for (std::size_t f = 0; f < counts.size(); ++f) out.offsets[f + 1] = out.offsets[f] + counts[f];
    out.items.assign(static_cast<std::size_t>(out.offsets.back()), 0);
    std::vector<int> fill(out.offsets.begin(), out.offsets.end() - 1);
    for (int a = 1; a < perAction.listCount(); ++a)
      for (int f : perAction[a]) out.items[static_cast<std::size_t>(fill[static_cast<std::size_t>(f)]++)] = a;
  }
};

// The lowest fact code of each argument tuple of a predicate, keyed by one 64-bit
// number: open addressing, no allocation per lookup.
class TupleIndex {
 public:
  void reserve(std::size_t n) {
    std::size_t cap = 1024;
    while (cap < 2 * n) cap *= 2;
    if (cap > keys_.size()) rehash(cap);
  }
  // Keeps the first code given for a key (codes arrive in ascending order).
  void add(std::uint64_t key, int code) {
    if (2 * (count_ + 1) > keys_.size()) rehash(keys_.empty() ? 1024 : keys_.size() * 2);
    std::size_t i = slot(key);
    if (keys_[i] == key + 1) return;
    keys_[i] = key + 1;
    codes_[i] = code;
    ++count_;
  }
  int find(std::uint64_t key) const {
    if (keys_.empty()) return 0;
    const std::size_t i = slot(key);
    return keys_[i] == key + 1 ? codes_[i] : 0;
  }

 private:
  // The slot holding key, or the empty slot where it would go.
  std::size_t slot(std::uint64_t key) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ULL) >> 20) & mask;
    while (keys_[i] != 0 && keys_[i] != key + 1) i = (i + 1) & mask;
    return i;
  }
  void rehash(std::size_t cap) {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<int> codes = std::move(codes_);
    keys_.assign(cap, 0);
    codes_.assign(cap, 0);
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != 0) {
        const std::size_t j = slot(keys[i] - 1);
        keys_[j] = keys[i];
        codes_[j] = codes[i];
      }
  }
  std::vector<std::uint64_t> keys_;  // key + 1; 0 marks an empty slot
  std::vector<int> codes_;
  std::size_t count_ = 0;
};

// A literal of an action schema, resolved once per schema.
struct LiteralPlan {
  const Literal* literal = nullptr;
  int schema = 0;              // predicate schema number, 0 when undeclared
  bool hasConstant = false;    // some argument is a constant code
  bool constantsKnown = true;  // every constant code is in the constant table
  std::string lowerPredicate;
  bool byTuple = false;  // found through the argument tuple instead of its text
  // By tuple: the key looked up last and the fact it found. A literal that does not
  // use the parameter enumerated fastest asks for the same key many times in a row.
  std::uint64_t lastKey = ~std::uint64_t{0};
  int lastFact = 0;
  // By tuple: the argument positions (parameter number - 1), in order.
  std::uint8_t argCount = 0;
  std::uint8_t argPos[16] = {};
};

enum class Registered { Added, Skipped, Full };

class Grounder {
 public:
  Grounder(const DomainModel& d, GroundModel& g, const GroundingOptions& options)
      : d_(d),
        g_(g),
        equalArguments_(options.equalArguments),
        factCap_(options.capacityLimits ? cap::kFacts : kNoLimit),
        actionCap_(options.capacityLimits ? cap::kActions : kNoLimit),
        factsPerActionListCap_(options.capacityLimits ? cap::kFactsPerActionList : kNoLimit),
        actionsPerFactListCap_(options.capacityLimits ? cap::kActionsPerFactList : kNoLimit),
        objectsPerTypeCap_(options.capacityLimits ? cap::kObjectsPerType : kNoLimit),
        reserveCap_(options.capacityLimits ? std::int64_t{cap::kActions} : std::int64_t{1} << 20) {
    std::unordered_map<std::string_view, int> ids;
    typeObjects_.resize(d.types.size());
    for (std::size_t t = 0; t < d.types.size(); ++t) {
      for (const auto& name : d.types[t].objects) {
        auto [it, added] = ids.emplace(name, static_cast<int>(objectNames_.size()));
        if (added) {
          objectNames_.push_back(&name);
          lowerObjectNames_.push_back(toLower(name));
        }
        typeObjects_[t].push_back(it->second);
      }
    }
    for (const auto& c : d.constants) lowerConstants_.push_back(toLower(c));
    // Facts are found by the tuple of their arguments' lower-case names when no name
    // holds a character of the fact text's punctuation (then equal texts are equal
    // tuples) and every tuple of a predicate fits one 64-bit key.
    std::unordered_map<std::string_view, int> lowerIds;
    tupleLookup_ = true;
    for (const auto& lower : lowerObjectNames_) {
      if (lower.find_first_of(",()") != std::string::npos) tupleLookup_ = false;
      auto [it, added] = lowerIds.emplace(lower, static_cast<int>(lowerIds.size()));
      lowerIdOf_.push_back(it->second);
    }
    radix_ = std::max<std::uint64_t>(1, lowerIds.size());
    predicateCount_ = d.predicates.size();
    tupleKeyed_.assign(d.predicates.size(), 0);
    for (std::size_t k = 0; k < d.predicates.size() && tupleLookup_; ++k) {
      std::int64_t span = static_cast<std::int64_t>(d.predicates.size());
      for (std::size_t i = 0; i < d.predicates[k].paramTypes.size(); ++i)
        span = saturatingMul(span, static_cast<std::int64_t>(radix_));
      tupleKeyed_[k] = span < kCountCap ? 1 : 0;
    }
  }

  GroundingResult predicates();
  GroundingResult actions(Messages& m);
  // Whether every fact is found by the tuple of its objects, every literal of every
  // action schema always finds one (so grounding shows no message), no object is
  // listed twice in a type and there are no capacity limits: then the facts and
  // actions can be grounded from what the initial facts reach (reachableActions).
  bool reachableByTuples() const;
  // The reachable actions and the facts they, the initial and the goal facts name, in
  // the order of actions(m); the candidate counts of actions(m). For reachableByTuples().
  GroundingResult reachableActions(Messages& m, const std::vector<std::string>& initialTexts,
                                   const std::vector<std::string>& goalTexts);
  GroundingResult predicatesOnly() {
    predicates();
    startActionLists();
    finish();
    return result_;
  }

 private:
  // The object ids a parameter of type number t ranges over (empty for an unknown type).
  const std::vector<int>& objectsOfType(int t) const {
    static const std::vector<int> none;
    if (t < 1 || t > static_cast<int>(typeObjects_.size())) return none;
    return typeObjects_[static_cast<std::size_t>(t - 1)];
  }

  // Enumerates one object per parameter (last parameter fastest), calling leaf(ids)
  // for every combination with pairwise distinct objects (for every combination when
  // equal arguments are allowed). Combinations with a repeat, and whole subtrees that
  // cannot be completed without one, are counted as candidates through skip(count)
  // without being walked. Both return false to stop. prune(depth), asked once the
  // first depth + 1 parameters are chosen (chosen_), cuts that subtree the same way
  // when it returns true.
  template <class Leaf, class Skip, class Prune>
  bool enumerate(const std::vector<int>& paramTypes, Leaf&& leaf, Skip&& skip, Prune&& prune);
  template <class Leaf, class Skip>
  bool enumerate(const std::vector<int>& paramTypes, Leaf&& leaf, Skip&& skip) {
    return enumerate(paramTypes, leaf, skip, [](int) { return false; });
  }

  bool completable(int depth);
  bool augment(int pos);

  Registered registerFact(const std::string& text, bool distinct);
  // Room for the tables at once, from the combinations the schemas can give (within
  // the capacities): growing them step by step costs more than grounding itself.
  std::int64_t combinations(const std::vector<int>& paramTypes) const {
    std::int64_t n = 1;
    for (int t : paramTypes) n = saturatingMul(n, static_cast<std::int64_t>(objectsOfType(t).size()));
    return n;
  }
  void reserveForFacts() {
    std::int64_t n = 0;
    for (const Predicate& p : d_.predicates)
      n = std::min<std::int64_t>(n + combinations(p.paramTypes),
                                 std::min<std::int64_t>(factCap_, reserveCap_));
    g_.factText.reserve(static_cast<std::size_t>(n) + 1);
    g_.sameTextNext.reserve(static_cast<std::size_t>(n) + 1);
    g_.factIndex.reserve(static_cast<std::size_t>(n));
    for (FactListCollector* c : {&precondOf_, &delOf_, &insOf_})
      c->counts.reserve(static_cast<std::size_t>(n) + 1);
  }

  // How each literal of an action schema finds its fact, per list (precondition,
  // delete, insert): by the tuple of object ids when the literal has parameters
  // only and its predicate's facts are keyed by tuple, else by the fact's text.
  void planLiterals(const ActionSchema& schema, std::vector<LiteralPlan> (&plans)[3]) const {
    const std::vector<Literal>* sources[3] = {&schema.precond, &schema.del, &schema.ins};
    for (int kind = 0; kind < 3; ++kind) {
      plans[kind].clear();
      for (const Literal& lit : *sources[kind]) {
        LiteralPlan plan;
        plan.literal = &lit;
        plan.schema = d_.predicateNumber(lit.predicate);
        plan.lowerPredicate = toLower(lit.predicate);
        bool parametersOnly = true;
        for (int code : lit.args) {
          if (code < 1 || code > static_cast<int>(schema.head.paramTypes.size())) parametersOnly = false;
          if (code < kFirstConstantCode) continue;
          plan.hasConstant = true;
          if (static_cast<std::size_t>(code - kFirstConstantCode) >= d_.constants.size())
            plan.constantsKnown = false;
        }
        // The tuple finds what the text would: the same schema's range, the same names.
        plan.byTuple =
            plan.schema != 0 && parametersOnly && schema.head.paramTypes.size() <= 16 &&
            lit.args.size() <= 16 && tupleKeyed_[static_cast<std::size_t>(plan.schema - 1)] &&
            lit.args.size() == d_.predicates[static_cast<std::size_t>(plan.schema - 1)].paramTypes.size();
        if (plan.byTuple) {
          plan.argCount = static_cast<std::uint8_t>(lit.args.size());
          for (std::size_t i = 0; i < lit.args.size(); ++i)
            plan.argPos[i] = static_cast<std::uint8_t>(lit.args[i] - 1);
        }
        plans[kind].push_back(plan);
      }
    }
  }

  void reserveForKept(std::size_t n) {
    g_.factText.reserve(n + 1);
    g_.sameTextNext.reserve(n + 1);
    g_.factIndex.reserve(n);
    tupleIndex_.reserve(n);
    for (FactListCollector* c : {&precondOf_, &delOf_, &insOf_}) c->counts.reserve(n + 1);
  }

  void reserveForActions() {
    std::int64_t total = 0, literals[3] = {0, 0, 0};
    for (const ActionSchema& a : d_.actions) {
      const std::int64_t n = std::min<std::int64_t>(combinations(a.head.paramTypes), reserveCap_);
      total = std::min<std::int64_t>(total + n, reserveCap_);
      literals[0] =
          std::min<std::int64_t>(literals[0] + n * static_cast<std::int64_t>(a.precond.size()), kCountCap);
      literals[1] =
          std::min<std::int64_t>(literals[1] + n * static_cast<std::int64_t>(a.del.size()), kCountCap);
      literals[2] =
          std::min<std::int64_t>(literals[2] + n * static_cast<std::int64_t>(a.ins.size()), kCountCap);
    }
    g_.actionText.reserve(static_cast<std::size_t>(total) + 1);
    CodeLists* own[3] = {&g_.precond, &g_.del, &g_.ins};
    for (int k = 0; k < 3; ++k) {
      // Within the list capacities of every action.
      const auto items =
          static_cast<std::size_t>(std::min<std::int64_t>(literals[k], reserveCap_ * cap::kLiteralsPerList));
      own[k]->items.reserve(items);
      own[k]->offsets.reserve(static_cast<std::size_t>(total) + 2);
    }
  }
  // Adds the ground actions of every schema, in schema order: bindings(schema index,
  // schema, leaf, skip) calls leaf(ids) for each object binding to add, in order, and
  // skip(count) for the combinations counted as candidates only; false stops.
  template <class Bindings>
  void addActions(Messages& m, Bindings&& bindings);
  void closeAction();
  void startActionLists() {
    // Slot 0 of the per-action lists is empty.
    g_.precond.offsets.assign(2, 0);
    g_.del.offsets.assign(2, 0);
    g_.ins.offsets.assign(2, 0);
  }
  void finish();
  GroundingResult fail(GroundingStatus s, const std::string& what, int capacity) {
    result_.status = s;
    result_.message = what + std::to_string(capacity);
    return result_;
  }
  int lookupInRange(std::string_view key, int first, int last) const;
  void appendArguments(std::string& out, const Literal& lit, const std::vector<int>& ids, bool lower) const;

  const DomainModel& d_;
  GroundModel& g_;
  const bool equalArguments_;
  // The capacities in force; without limits only memory bounds the tables.
  const int factCap_, actionCap_, factsPerActionListCap_, actionsPerFactListCap_, objectsPerTypeCap_;
  const std::int64_t reserveCap_;  // what is reserved up front at most
  GroundingResult result_;
  std::vector<const std::string*> objectNames_;
  std::vector<std::string> lowerObjectNames_, lowerConstants_;
  std::vector<std::vector<int>> typeObjects_;
  std::int64_t candidateFacts_ = 0, candidateActions_ = 0;

  // Fact lookup by argument tuple (see the constructor).
  bool tupleLookup_ = false;
  std::vector<int> lowerIdOf_;  // per object id: the number of its lower-case name
  std::uint64_t radix_ = 1;
  std::uint64_t predicateCount_ = 0;
  std::vector<char> tupleKeyed_;  // per predicate
  TupleIndex tupleIndex_;
  // The key of a predicate's tuple: the tuple's digits in base radix_, then the
  // predicate as the lowest digit, so that tuples of different lengths never meet.
  // lowerIds holds the lower-case name number of each parameter's object.
  std::uint64_t tupleKey(const LiteralPlan& plan, const std::uint64_t* lowerIds) const {
    std::uint64_t tuple = 0;
    for (int i = 0; i < plan.argCount; ++i) tuple = tuple * radix_ + lowerIds[plan.argPos[i]];
    return tuple * predicateCount_ + static_cast<std::uint64_t>(plan.schema - 1);
  }

  // Enumeration state.
  std::vector<const std::vector<int>*> lists_;
  std::vector<int> chosen_;
  std::vector<std::vector<int>> smallLists_;  // distinct ids of parameters with few objects
  std::vector<int> smallPositions_;
  std::vector<std::pair<int, int>> matchOwner_;  // object id, parameter position
  std::vector<int> matchSeen_;
  int usedCount_ = 0;

  FactListCollector precondOf_, delOf_, insOf_;
  bool actionOpen_ = false;
  std::string key_;
};

template <class Leaf, class Skip, class Prune>
bool Grounder::enumerate(const std::vector<int>& paramTypes, Leaf&& leaf, Skip&& skip, Prune&& prune) {
  const int n = static_cast<int>(paramTypes.size());
  lists_.clear();
  for (int t : paramTypes) {
    const auto& objects = objectsOfType(t);
    if (objects.empty()) return true;  // a type without objects: the schema yields nothing
    lists_.push_back(&objects);
  }
  // Parameters with fewer distinct objects than parameters can run out of objects;
  // the others can always take one that is still free.
  smallPositions_.clear();
  smallLists_.assign(static_cast<std::size_t>(n), {});
  for (int i = 0; i < n && !equalArguments_; ++i) {
    std::vector<int> distinct = *lists_[static_cast<std::size_t>(i)];
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (static_cast<int>(distinct.size()) < n) {
      smallPositions_.push_back(i);
      smallLists_[static_cast<std::size_t>(i)] = std::move(distinct);
    }
  }
  std::vector<std::int64_t> below(static_cast<std::size_t>(n) + 1, 1);  // combinations below a position
  for (int i = n - 1; i >= 0; --i)
    below[static_cast<std::size_t>(i)] =
        saturatingMul(below[static_cast<std::size_t>(i) + 1],
                      static_cast<std::int64_t>(lists_[static_cast<std::size_t>(i)]->size()));

  chosen_.assign(static_cast<std::size_t>(n), -1);
  std::vector<std::size_t> index(static_cast<std::size_t>(n), 0);
  int i = 0;
  while (true) {
    auto ui = static_cast<std::size_t>(i);
    const auto& list = *lists_[ui];
    if (index[ui] == list.size()) {
      if (i == 0) return true;
      chosen_[ui] = -1;
      --i;
      ++index[static_cast<std::size_t>(i)];
      continue;
    }
    int id = list[index[ui]];
    bool repeat =
        !equalArguments_ && std::find(chosen_.begin(), chosen_.begin() + i, id) != chosen_.begin() + i;
    chosen_[ui] = id;
    if (repeat || (i + 1 < n && !completable(i)) || prune(i)) {
      chosen_[ui] = -1;
      if (!skip(below[ui + 1])) return false;
      ++index[ui];
      continue;
    }
    if (i + 1 == n) {
      if (!leaf(chosen_)) return false;
      ++index[ui];
      continue;
    }
    ++i;
    index[static_cast<std::size_t>(i)] = 0;
  }
}

// Whether the parameters after depth can still get pairwise distinct objects that the
// first depth + 1 parameters do not use: a small bipartite matching over the
// parameters with few objects.
bool Grounder::completable(int depth) {
  bool pending = false;
  for (int p : smallPositions_)
    if (p > depth) pending = true;
  if (!pending) return true;
  usedCount_ = depth + 1;
  matchOwner_.clear();
  for (int p : smallPositions_) {
    if (p <= depth) continue;
    matchSeen_.clear();
    if (!augment(p)) return false;
  }
  return true;
}

// One augmenting-path step of the matching: finds an object for parameter pos, moving
// earlier parameters to other objects when needed (at most ten parameters deep).
bool Grounder::augment(int pos) {
  auto firstUsed = chosen_.begin();
  auto lastUsed = chosen_.begin() + usedCount_;
  for (int id : smallLists_[static_cast<std::size_t>(pos)]) {
    if (std::find(firstUsed, lastUsed, id) != lastUsed) continue;
    if (std::find(matchSeen_.begin(), matchSeen_.end(), id) != matchSeen_.end()) continue;
    matchSeen_.push_back(id);
    auto owner =
        std::find_if(matchOwner_.begin(), matchOwner_.end(), [id](const auto& o) { return o.first == id; });
    if (owner == matchOwner_.end()) {
      matchOwner_.emplace_back(id, pos);
      return true;
    }
    std::size_t slot = static_cast<std::size_t>(owner - matchOwner_.begin());
    if (augment(owner->second)) {
      matchOwner_[slot].second = pos;
      return true;
    }
  }
  return false;
}

int Grounder::lookupInRange(std::string_view key, int first, int last) const {
  const int lowest = g_.factIndex.find(key, g_.factText);
  for (int c = lowest; c != 0; c = g_.sameTextNext[static_cast<std::size_t>(c)])
    if (c >= first && c <= last) return c;
  return 0;
}

// "(" and the arguments of a literal under a binding, separated by ",", and ")";
// nothing for a literal without arguments. A code that names no parameter or no
// constant gives an empty argument.
void Grounder::appendArguments(std::string& out, const Literal& lit, const std::vector<int>& ids,
                               bool lower) const {
  if (lit.args.empty()) return;
  out += '(';
  for (std::size_t i = 0; i < lit.args.size(); ++i) {
    if (i) out += ',';
    int code = lit.args[i];
    if (code >= kFirstConstantCode) {
      auto k = static_cast<std::size_t>(code - kFirstConstantCode);
      if (k < d_.constants.size()) out += lower ? lowerConstants_[k] : d_.constants[k];
    } else if (code >= 1 && code <= static_cast<int>(ids.size())) {
      auto id = static_cast<std::size_t>(ids[static_cast<std::size_t>(code - 1)]);
      out += lower ? lowerObjectNames_[id] : *objectNames_[id];
    }
  }
  out += ')';
}

Registered Grounder::registerFact(const std::string& text, bool distinct) {
  ++candidateFacts_;
  if (g_.factCount() >= factCap_) {
    fail(GroundingStatus::FactCapacity, kFactCapacityMessage, cap::kFacts);
    return Registered::Full;
  }
  if (!distinct && !equalArguments_) return Registered::Skipped;
  int code = static_cast<int>(g_.factText.size());
  g_.factText.push_back(text);
  g_.sameTextNext.push_back(0);
  key_.clear();
  appendLower(key_, text);
  auto [stored, added] = g_.factIndex.insert(key_, code, g_.factText);
  if (!added) {
    int c = stored;
    while (g_.sameTextNext[static_cast<std::size_t>(c)] != 0)
      c = g_.sameTextNext[static_cast<std::size_t>(c)];
    g_.sameTextNext[static_cast<std::size_t>(c)] = code;
  }
  precondOf_.addFact();
  delOf_.addFact();
  insOf_.addFact();
  return Registered::Added;
}

GroundingResult Grounder::predicates() {
  g_.clear();
  g_.equalArguments = equalArguments_;
  g_.factRange.assign(d_.predicates.size(), FactRange{});
  for (const auto& t : d_.types) {
    if (t.objects.size() > static_cast<std::size_t>(objectsPerTypeCap_)) {
      result_.status = GroundingStatus::ObjectCapacity;
      result_.message =
          "The objects capacity of type " + t.name + " ran out with " + std::to_string(cap::kObjectsPerType);
      return result_;
    }
  }
  reserveForFacts();
  tupleIndex_.reserve(g_.factText.capacity());
  std::string text;
  bool stopped = false;
  for (std::size_t k = 0; k < d_.predicates.size() && !stopped; ++k) {
    const Predicate& p = d_.predicates[k];
    FactRange& range = g_.factRange[k];
    range.first = g_.factCount() + 1;
    if (p.paramTypes.empty()) {
      const Registered r = registerFact(p.name, true);
      if (r == Registered::Added && tupleKeyed_[k]) tupleIndex_.add(k, g_.factCount());
      stopped = r == Registered::Full;
    } else {
      auto leaf = [&](const std::vector<int>& ids) {
        text = p.name;
        text += '(';
        for (std::size_t i = 0; i < ids.size(); ++i) {
          if (i) text += ',';
          text += *objectNames_[static_cast<std::size_t>(ids[i])];
        }
        text += ')';
        const Registered r = registerFact(text, true);
        if (r == Registered::Added && tupleKeyed_[k]) {
          std::uint64_t tuple = 0;
          for (int id : ids)
            tuple = tuple * radix_ + static_cast<std::uint64_t>(lowerIdOf_[static_cast<std::size_t>(id)]);
          tupleIndex_.add(tuple * d_.predicates.size() + k, g_.factCount());
        }
        return r != Registered::Full;
      };
      auto skip = [&](std::int64_t count) {
        if (g_.factCount() >= factCap_) {
          ++candidateFacts_;
          fail(GroundingStatus::FactCapacity, kFactCapacityMessage, cap::kFacts);
          return false;
        }
        candidateFacts_ = std::min(candidateFacts_ + count, kCountCap);
        return true;
      };
      stopped = !enumerate(p.paramTypes, leaf, skip);
    }
    range.last = g_.factCount();
  }
  g_.candidateFacts = clampToInt(candidateFacts_);
  return result_;
}

void Grounder::closeAction() {
  if (!actionOpen_) return;
  g_.precond.offsets.push_back(static_cast<int>(g_.precond.items.size()));
  g_.del.offsets.push_back(static_cast<int>(g_.del.items.size()));
  g_.ins.offsets.push_back(static_cast<int>(g_.ins.items.size()));
  actionOpen_ = false;
}

void Grounder::finish() {
  closeAction();
  precondOf_.flatten(g_.precond, g_.precondOf);
  delOf_.flatten(g_.del, g_.delOf);
  insOf_.flatten(g_.ins, g_.insOf);
  g_.candidateFacts = clampToInt(candidateFacts_);
  g_.candidateActions = clampToInt(candidateActions_);
  g_.usableMasks.clear();  // every fact has the mask grounding implies
}

GroundingResult Grounder::actions(Messages& m) {
  bool predicatesOk = predicates().ok();
  startActionLists();
  if (predicatesOk) {
    reserveForActions();
    addActions(m, [&](std::size_t, const ActionSchema& schema, auto& leaf, auto& skip) {
      return enumerate(schema.head.paramTypes, leaf, skip);
    });
  }
  finish();
  return result_;
}

bool Grounder::reachableByTuples() const {
  if (factCap_ != kNoLimit || !tupleLookup_) return false;
  if (std::find(tupleKeyed_.begin(), tupleKeyed_.end(), 0) != tupleKeyed_.end()) return false;
  // One object a lower-case name, and each listed once in a type.
  if (static_cast<std::size_t>(radix_) != objectNames_.size() && !objectNames_.empty()) return false;
  for (const std::vector<int>& list : typeObjects_) {
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  }
  std::vector<LiteralPlan> plans[3];
  for (const ActionSchema& schema : d_.actions) {
    if (schema.head.paramTypes.empty()) return false;
    planLiterals(schema, plans);
    for (const auto& kind : plans)
      for (const LiteralPlan& plan : kind) {
        if (!plan.byTuple) return false;
        const Predicate& p = d_.predicates[static_cast<std::size_t>(plan.schema - 1)];
        for (int i = 0; i < plan.argCount; ++i) {
          // Every object the parameter takes names a fact of the predicate at this place.
          std::vector<char> inPredicate(radix_, 0);
          for (int id : objectsOfType(p.paramTypes[static_cast<std::size_t>(i)]))
            inPredicate[static_cast<std::size_t>(lowerIdOf_[static_cast<std::size_t>(id)])] = 1;
          for (int id : objectsOfType(schema.head.paramTypes[plan.argPos[i]]))
            if (!inPredicate[static_cast<std::size_t>(lowerIdOf_[static_cast<std::size_t>(id)])])
              return false;
          // Without equal arguments a fact repeating an object does not exist.
          for (int j = 0; j < i && !equalArguments_; ++j)
            if (plan.argPos[j] == plan.argPos[i]) return false;
        }
      }
  }
  return true;
}

GroundingResult Grounder::reachableActions(Messages& m, const std::vector<std::string>& initialTexts,
                                           const std::vector<std::string>& goalTexts) {
  g_.clear();
  g_.equalArguments = equalArguments_;
  g_.factRange.assign(d_.predicates.size(), FactRange{});
  startActionLists();
  // The candidate facts are counted as the whole grounding counts them.
  for (const Predicate& p : d_.predicates)
    candidateFacts_ = std::min(candidateFacts_ + combinations(p.paramTypes), kCountCap);
  const std::int64_t candidateFacts = candidateFacts_;

  // The facts met so far, numbered from 1 in the order met: the initial facts, the goal
  // facts, then those the candidate actions name. A fact is its predicate and objects.
  TupleIndex metIndex;
  std::vector<int> metSchema{0};  // predicate index
  std::vector<int> metObjects;    // the objects of each fact, one fact after the other
  std::vector<std::size_t> metAt{0};
  auto meet = [&](std::uint64_t key, int schema, auto&& objectAt, int arity) {
    if (const int known = metIndex.find(key)) return known;
    const int id = static_cast<int>(metSchema.size());
    metIndex.add(key, id);
    metSchema.push_back(schema);
    metAt.push_back(metObjects.size());
    for (int i = 0; i < arity; ++i) metObjects.push_back(objectAt(i));
    return id;
  };
  auto keyOf = [&](int schema, auto&& objectAt, int arity) {
    std::uint64_t tuple = 0;
    for (int i = 0; i < arity; ++i)
      tuple = tuple * radix_ + static_cast<std::uint64_t>(lowerIdOf_[static_cast<std::size_t>(objectAt(i))]);
    return tuple * predicateCount_ + static_cast<std::uint64_t>(schema);
  };

  // Where each object stands in each type's list (-1: not in it), for the predicates'
  // places: a text names a fact only when its objects stand there.
  std::vector<std::vector<int>> placeIn(typeObjects_.size());
  auto place = [&](int type, int object) {
    if (type < 1 || type > static_cast<int>(typeObjects_.size())) return -1;
    std::vector<int>& at = placeIn[static_cast<std::size_t>(type - 1)];
    if (at.empty()) {
      at.assign(objectNames_.size(), -1);
      const std::vector<int>& list = typeObjects_[static_cast<std::size_t>(type - 1)];
      for (std::size_t i = 0; i < list.size(); ++i)
        at[static_cast<std::size_t>(list[i])] = static_cast<int>(i);
    }
    return at[static_cast<std::size_t>(object)];
  };
  std::unordered_map<std::string_view, int> objectByLowerName;
  for (std::size_t id = 0; id < lowerObjectNames_.size(); ++id)
    objectByLowerName.emplace(lowerObjectNames_[id], static_cast<int>(id));
  // The text of a fact as grounding writes it.
  std::string text;
  auto writeFact = [&](int schema, auto&& objectAt, int arity) -> const std::string& {
    text = d_.predicates[static_cast<std::size_t>(schema)].name;
    if (arity == 0) return text;
    for (int i = 0; i < arity; ++i) {
      text += i == 0 ? '(' : ',';
      text += *objectNames_[static_cast<std::size_t>(objectAt(i))];
    }
    text += ')';
    return text;
  };
  // The fact a text of the problem names (as the lookup by schema finds it), 0 when none.
  std::vector<int> objects;
  // (Whatever the splitting lets through is settled by comparing with the fact's text.)
  auto factOfText = [&](const std::string& line) {
    const int k = d_.predicateNumber(atomName(line));
    if (k == 0) return 0;
    const Predicate& p = d_.predicates[static_cast<std::size_t>(k - 1)];
    objects.clear();
    for (const std::string& argument : atomArguments(line)) {
      const auto found = objectByLowerName.find(toLower(argument));
      if (found == objectByLowerName.end()) return 0;
      objects.push_back(found->second);
    }
    if (objects.size() != p.paramTypes.size()) return 0;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (place(p.paramTypes[i], objects[i]) < 0) return 0;
      if (!equalArguments_ && std::find(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(i),
                                        objects[i]) != objects.begin() + static_cast<std::ptrdiff_t>(i))
        return 0;
    }
    auto objectAt = [&](int i) { return objects[static_cast<std::size_t>(i)]; };
    const int arity = static_cast<int>(objects.size());
    if (!equalsIgnoreCase(writeFact(k - 1, objectAt, arity), line)) return 0;
    return meet(keyOf(k - 1, objectAt, arity), k - 1, objectAt, arity);
  };
  std::vector<int> start, goals;
  for (const std::string& line : initialTexts)
    if (const int f = factOfText(line)) start.push_back(f);
  std::vector<char> initial(metSchema.size(), 0);
  for (int f : start) initial[static_cast<std::size_t>(f)] = 1;
  for (const std::string& line : goalTexts)
    if (const int f = factOfText(line)) goals.push_back(f);

  // Facts of a predicate that no action adds or deletes hold only where they hold at
  // the start: a binding that needs another one is never reachable.
  std::vector<char> changes(d_.predicates.size(), 0);
  for (const ActionSchema& schema : d_.actions)
    for (const auto* effects : {&schema.del, &schema.ins})
      for (const Literal& lit : *effects)
        if (const int k = d_.predicateNumber(lit.predicate); k != 0)
          changes[static_cast<std::size_t>(k - 1)] = 1;

  // The candidates: every binding whose unchanging preconditions hold, with its
  // preconditions and added facts, numbered from 1 in grounding order.
  CodeLists pre, add;
  pre.offsets.assign(2, 0);
  add.offsets.assign(2, 0);
  std::vector<int> ids;                // the bindings, one after the other
  std::vector<std::size_t> idsAt{0};   // per candidate: where its binding starts in ids
  std::vector<std::size_t> schemaEnd;  // per schema: the candidates so far
  std::vector<LiteralPlan> plans[3];
  auto literalFact = [&](const LiteralPlan& plan, const int* binding) {
    auto objectAt = [&](int i) { return binding[plan.argPos[i]]; };
    return meet(keyOf(plan.schema - 1, objectAt, plan.argCount), plan.schema - 1, objectAt, plan.argCount);
  };
  for (const ActionSchema& schema : d_.actions) {
    planLiterals(schema, plans);
    // Each unchanging precondition is tested once its last parameter is chosen.
    std::vector<std::vector<const LiteralPlan*>> testedAt(schema.head.paramTypes.size());
    for (const LiteralPlan& plan : plans[0]) {
      if (changes[static_cast<std::size_t>(plan.schema - 1)]) continue;
      int last = 0;
      for (int i = 0; i < plan.argCount; ++i) last = std::max<int>(last, plan.argPos[i]);
      testedAt[static_cast<std::size_t>(last)].push_back(&plan);
    }
    auto prune = [&](int depth) {
      for (const LiteralPlan* plan : testedAt[static_cast<std::size_t>(depth)]) {
        auto objectAt = [&](int i) { return chosen_[plan->argPos[i]]; };
        const int f = metIndex.find(keyOf(plan->schema - 1, objectAt, plan->argCount));
        if (f == 0 || static_cast<std::size_t>(f) >= initial.size() || !initial[static_cast<std::size_t>(f)])
          return true;
      }
      return false;
    };
    auto leaf = [&](const std::vector<int>& chosen) {
      ++candidateActions_;
      idsAt.push_back(ids.size());
      ids.insert(ids.end(), chosen.begin(), chosen.end());
      for (const LiteralPlan& plan : plans[0]) pre.items.push_back(literalFact(plan, chosen.data()));
      for (const LiteralPlan& plan : plans[2]) add.items.push_back(literalFact(plan, chosen.data()));
      pre.offsets.push_back(static_cast<int>(pre.items.size()));
      add.offsets.push_back(static_cast<int>(add.items.size()));
      return true;
    };
    auto skip = [&](std::int64_t count) {
      candidateActions_ = std::min(candidateActions_ + count, kCountCap);
      return true;
    };
    enumerate(schema.head.paramTypes, leaf, skip, prune);
    schemaEnd.push_back(static_cast<std::size_t>(pre.listCount() - 1));
  }
  const int candidates = pre.listCount() - 1;
  FactListCollector needing;
  needing.counts.assign(metSchema.size(), 0);
  for (int f : pre.items) ++needing.counts[static_cast<std::size_t>(f)];
  CodeLists preOf;
  needing.flatten(pre, preOf);
  RelaxedReach reach(ReachLists{pre, preOf, add, static_cast<int>(metSchema.size()) - 1, candidates}, start);
  reach.run();
  auto firstOf = [&](std::size_t s) { return s == 0 ? std::size_t{1} : schemaEnd[s - 1] + 1; };

  // The facts kept: the initial and goal facts and every fact a reachable action names,
  // in the order of the whole grounding (by predicate, then by the objects' places).
  std::vector<char> named(metSchema.size(), 0);
  for (int f : start) named[static_cast<std::size_t>(f)] = 1;
  for (int f : goals) named[static_cast<std::size_t>(f)] = 1;
  for (std::size_t s = 0; s < d_.actions.size(); ++s) {
    planLiterals(d_.actions[s], plans);
    for (std::size_t c = firstOf(s); c <= schemaEnd[s]; ++c) {
      if (!reach.reached(static_cast<int>(c))) continue;
      for (int f : pre[static_cast<int>(c)]) named[static_cast<std::size_t>(f)] = 1;
      for (int f : add[static_cast<int>(c)]) named[static_cast<std::size_t>(f)] = 1;
      for (const LiteralPlan& plan : plans[1]) {
        const int f = literalFact(plan, ids.data() + idsAt[c]);
        if (static_cast<std::size_t>(f) >= named.size()) named.resize(static_cast<std::size_t>(f) + 1, 0);
        named[static_cast<std::size_t>(f)] = 1;
      }
    }
  }
  std::vector<int> kept;
  for (std::size_t f = 1; f < named.size(); ++f)
    if (named[f]) kept.push_back(static_cast<int>(f));
  auto objectOf = [&](int f, int i) {
    return metObjects[metAt[static_cast<std::size_t>(f)] + static_cast<std::size_t>(i)];
  };
  auto arityOf = [&](int f) {
    return static_cast<int>(
        d_.predicates[static_cast<std::size_t>(metSchema[static_cast<std::size_t>(f)])].paramTypes.size());
  };
  std::sort(kept.begin(), kept.end(), [&](int a, int b) {
    const int sa = metSchema[static_cast<std::size_t>(a)], sb = metSchema[static_cast<std::size_t>(b)];
    if (sa != sb) return sa < sb;
    const std::vector<int>& types = d_.predicates[static_cast<std::size_t>(sa)].paramTypes;
    for (int i = 0; i < arityOf(a); ++i) {
      const int pa = place(types[static_cast<std::size_t>(i)], objectOf(a, i));
      const int pb = place(types[static_cast<std::size_t>(i)], objectOf(b, i));
      if (pa != pb) return pa < pb;
    }
    return false;
  });
  reserveForKept(kept.size());
  std::size_t next = 0;
  for (std::size_t k = 0; k < d_.predicates.size(); ++k) {
    FactRange& range = g_.factRange[k];
    range.first = g_.factCount() + 1;
    for (; next < kept.size() && metSchema[static_cast<std::size_t>(kept[next])] == static_cast<int>(k);
         ++next) {
      const int f = kept[next];
      auto objectAt = [&](int i) { return objectOf(f, i); };
      registerFact(writeFact(static_cast<int>(k), objectAt, arityOf(f)), true);
      tupleIndex_.add(keyOf(static_cast<int>(k), objectAt, arityOf(f)), g_.factCount());
    }
    range.last = g_.factCount();
  }
  candidateFacts_ = candidateFacts;

  // The reachable candidates become the ground actions, in order.
  const std::int64_t counted = candidateActions_;
  addActions(m, [&](std::size_t s, const ActionSchema& schema, auto& addLeaf, auto&) {
    std::vector<int> binding(schema.head.paramTypes.size());
    for (std::size_t c = firstOf(s); c <= schemaEnd[s]; ++c) {
      if (!reach.reached(static_cast<int>(c))) continue;
      const auto first = ids.begin() + static_cast<std::ptrdiff_t>(idsAt[c]);
      binding.assign(first, first + static_cast<std::ptrdiff_t>(binding.size()));
      if (!addLeaf(binding)) return false;
    }
    return true;
  });
  candidateActions_ = counted;
  finish();
  return result_;
}

template <class Bindings>
void Grounder::addActions(Messages& m, Bindings&& bindings) {
  std::string factText;
  std::vector<char> scratch;
  std::vector<LiteralPlan> plans[3];
  CodeLists* actionLists[3] = {&g_.precond, &g_.del, &g_.ins};
  FactListCollector* factLists[3] = {&precondOf_, &delOf_, &insOf_};

  // Registers a ground action; its text, name(arg,...,arg), is what writeText() returns,
  // made only when the action is added.
  auto registerAction = [&](auto&& writeText) -> Registered {
    ++candidateActions_;
    if (g_.actionCount() >= actionCap_) {
      fail(GroundingStatus::ActionCapacity, kActionCapacityMessage, cap::kActions);
      return Registered::Full;
    }
    g_.actionText.emplace_back(writeText());
    actionOpen_ = true;
    return Registered::Added;
  };

  // Links the ground action just registered to the facts of its literals.
  std::uint64_t lowerIds[16];
  auto linkLiterals = [&](const std::vector<int>& ids) -> bool {
    for (std::size_t i = 0; i < ids.size() && i < 16; ++i)
      lowerIds[i] = static_cast<std::uint64_t>(lowerIdOf_[static_cast<std::size_t>(ids[i])]);
    for (int kind = 0; kind < 3; ++kind) {
      CodeLists& own = *actionLists[kind];
      FactListCollector& back = *factLists[kind];
      for (LiteralPlan& plan : plans[kind]) {
        const Literal& lit = *plan.literal;
        auto writtenText = [&]() -> const std::string& {
          factText = lit.predicate;
          appendArguments(factText, lit, ids, false);
          return factText;
        };
        int fact = 0;
        if (plan.byTuple) {
          const std::uint64_t key = tupleKey(plan, lowerIds);
          if (key != plan.lastKey) {
            plan.lastKey = key;
            plan.lastFact = tupleIndex_.find(key);
          }
          fact = plan.lastFact;
          if (fact == 0) {
            m.error("SYSTEM ERROR ! predicate " + writtenText() + "is not in Allpred!");
            continue;
          }
        } else {
          // The lower-cased text finds the fact; the text as written is made only when a
          // fact is registered or reported.
          key_ = plan.lowerPredicate;
          appendArguments(key_, lit, ids, true);
          if (plan.schema == 0) m.error("ERROR ! There is no predicate " + lit.predicate);
          if (plan.hasConstant && plan.constantsKnown) {
            fact = lookupInRange(key_, 1, g_.factCount());
            if (fact == 0) {
              const std::string& text = writtenText();
              Registered r = registerFact(text, distinctArguments(text));
              if (r == Registered::Full) return false;
              if (r == Registered::Skipped) continue;  // no code: the literal is left out
              fact = g_.factCount();
            }
          } else {
            if (plan.schema != 0) {
              const FactRange& range = g_.factRange[static_cast<std::size_t>(plan.schema - 1)];
              fact = lookupInRange(key_, range.first, range.last);
            }
            if (fact == 0) {
              m.error("SYSTEM ERROR ! predicate " + writtenText() + "is not in Allpred!");
              continue;
            }
          }
        }
        if (static_cast<int>(own.items.size()) - own.offsets.back() >= factsPerActionListCap_) {
          fail(GroundingStatus::ListCapacity, kActionListCapacityMessage, cap::kFactsPerActionList);
          return false;
        }
        if (back.counts[static_cast<std::size_t>(fact)] >= actionsPerFactListCap_) {
          fail(GroundingStatus::ListCapacity, kFactListCapacityMessage, cap::kActionsPerFactList);
          return false;
        }
        own.items.push_back(fact);
        ++back.counts[static_cast<std::size_t>(fact)];
      }
    }
    closeAction();
    return true;
  };

  for (const ActionSchema& schema : d_.actions) {
    const std::string name = toLower(schema.head.name);
    if (schema.head.paramTypes.empty()) {
      m.show("Action without parameters !!");
      if (registerAction([&] { return std::string_view(name); }) == Registered::Full) break;
      closeAction();
      continue;
    }
    planLiterals(schema, plans);
    // The text is put together in a scratch buffer and copied into its entry in one piece.
    auto writeText = [&](const std::vector<int>& ids) {
      std::size_t length = name.size() + ids.size() + 1;  // "(", the commas, ")"
      for (int id : ids) length += lowerObjectNames_[static_cast<std::size_t>(id)].size();
      if (scratch.size() < length) scratch.resize(length * 2);
      char* out = std::copy(name.begin(), name.end(), scratch.data());
      char separator = '(';
      for (int id : ids) {
        *out++ = separator;
        separator = ',';
        const std::string& object = lowerObjectNames_[static_cast<std::size_t>(id)];
        out = std::copy(object.begin(), object.end(), out);
      }
      *out = ')';
      return std::string_view(scratch.data(), length);
    };
    auto leaf = [&](const std::vector<int>& ids) {
      if (registerAction([&] { return writeText(ids); }) == Registered::Full) return false;
      return linkLiterals(ids);
    };
    auto skip = [&](std::int64_t count) {
      if (g_.actionCount() >= actionCap_) {
        ++candidateActions_;
        fail(GroundingStatus::ActionCapacity, kActionCapacityMessage, cap::kActions);
        return false;
      }
      candidateActions_ = std::min(candidateActions_ + count, kCountCap);
      return true;
    };
    if (!bindings(static_cast<std::size_t>(&schema - d_.actions.data()), schema, leaf, skip)) break;
  }
}

}  // namespace

void propagateObjects(DomainModel& d, Messages& m) {
  if (!d.typed) return;
  for (auto& t : d.types) {
    for (const std::string& name : subtypeNames(t.subtypes)) {
      int u = d.typeNumberExact(name);
      if (u == 0) {
        m.error("SYSTEM ERROR ! There is no type " + name);
        continue;
      }
      // A copy: a looping subtype text may name the type itself.
      std::vector<std::string> objects = d.types[static_cast<std::size_t>(u - 1)].objects;
      t.objects.insert(t.objects.end(), objects.begin(), objects.end());
    }
  }
}

GroundingResult instantiatePredicates(const DomainModel& d, GroundModel& g, const GroundingOptions& options) {
  Grounder grounder(d, g, options);
  return grounder.predicatesOnly();
}

GroundingResult instantiateActions(const DomainModel& d, GroundModel& g, Messages& m,
                                   const GroundingOptions& options) {
  Grounder grounder(d, g, options);
  return grounder.actions(m);
}

GroundingResult instantiateReachableActions(const DomainModel& d, GroundModel& g, Messages& m,
                                            const std::vector<std::string>& initialFacts,
                                            const std::vector<std::string>& goalFacts,
                                            const GroundingOptions& options) {
  Grounder grounder(d, g, options);
  if (grounder.reachableByTuples()) return grounder.reachableActions(m, initialFacts, goalFacts);
  GroundingResult result = grounder.actions(m);
  if (!result.ok()) return result;
  SilentMessages quiet;  // the run reports the problem's texts when it reads them
  std::vector<int> start;
  for (const std::string& text : initialFacts)
    if (const int code = factCodeBySchema(d, g, text, false, quiet)) start.push_back(code);
  keepReachableActions(g, start);
  return result;
}

namespace {

// The actions whose preconditions the facts reachable from the initial facts,
// ignoring deletes, all hold.
std::vector<char> reachableActions(const GroundModel& g, const std::vector<int>& initialFacts) {
  RelaxedReach reach(g, initialFacts);
  reach.run();
  std::vector<char> kept(static_cast<std::size_t>(g.actionCount()) + 1, 0);
  for (int a = 1; a <= g.actionCount(); ++a) kept[static_cast<std::size_t>(a)] = reach.reached(a) ? 1 : 0;
  return kept;
}

// The lists of `from` for the kept actions, in order.
CodeLists keptLists(const CodeLists& from, const std::vector<char>& kept) {
  CodeLists out;
  out.offsets.push_back(0);  // list 0 stays empty
  for (int a = 1; a < from.listCount(); ++a) {
    if (!kept[static_cast<std::size_t>(a)]) continue;
    out.items.insert(out.items.end(), from.begin(a), from.end(a));
    out.offsets.push_back(static_cast<int>(out.items.size()));
  }
  return out;
}

// The per-fact lists of `from` without the actions left out, in new numbers.
CodeLists renumberedLists(const CodeLists& from, const std::vector<int>& newCode) {
  CodeLists out;
  out.items.reserve(from.items.size());
  for (int f = 0; f < from.listCount(); ++f) {
    for (int a : from[f])
      if (newCode[static_cast<std::size_t>(a)] > 0) out.items.push_back(newCode[static_cast<std::size_t>(a)]);
    out.offsets.push_back(static_cast<int>(out.items.size()));
  }
  return out;
}

}  // namespace

int keepReachableActions(GroundModel& g, const std::vector<int>& initialFacts) {
  const int actions = g.actionCount();
  const std::vector<char> kept = reachableActions(g, initialFacts);
  std::vector<int> newCode(static_cast<std::size_t>(actions) + 1, 0);
  int next = 0;
  TextTable texts{""};
  for (int a = 1; a <= actions; ++a) {
    if (!kept[static_cast<std::size_t>(a)]) continue;
    newCode[static_cast<std::size_t>(a)] = ++next;
    texts.push_back(g.actionText[static_cast<std::size_t>(a)]);
  }
  if (next == actions) return 0;
  g.actionText = std::move(texts);
  g.precond = keptLists(g.precond, kept);
  g.del = keptLists(g.del, kept);
  g.ins = keptLists(g.ins, kept);
  g.precondOf = renumberedLists(g.precondOf, newCode);
  g.delOf = renumberedLists(g.delOf, newCode);
  g.insOf = renumberedLists(g.insOf, newCode);
  return actions - next;
}

void indexFacts(GroundModel& g) {
  g.factIndex.clear();
  g.sameTextNext.assign(g.factText.size(), 0);
  std::vector<int> tail;  // last code of each text's chain, by first code
  tail.assign(g.factText.size(), 0);
  for (int c = 1; c <= g.factCount(); ++c) {
    auto [first, added] = g.factIndex.insert(toLower(g.factText[static_cast<std::size_t>(c)]), c, g.factText);
    if (!added) g.sameTextNext[static_cast<std::size_t>(tail[static_cast<std::size_t>(first)])] = c;
    tail[static_cast<std::size_t>(first)] = c;
  }
}

namespace {

// The lowest code in [first, last] whose text equals text ignoring case; 0 when none.
int findFact(const GroundModel& g, const std::string& text, int first, int last) {
  if (g.sameTextNext.size() == g.factText.size()) {
    const int found = g.factIndex.find(toLower(text), g.factText);
    for (int c = found; c != 0 && c <= last; c = g.sameTextNext[static_cast<std::size_t>(c)])
      if (c >= first) return c;
    return 0;
  }
  // A ground model made without the index.
  for (int c = std::max(first, 1); c <= last && c <= g.factCount(); ++c)
    if (equalsIgnoreCase(g.factText[static_cast<std::size_t>(c)], text)) return c;
  return 0;
}

void reportMissingFact(const std::string& text, Messages& m) {
  m.error("SYSTEM ERROR ! predicate " + text + "is not in Allpred!");
}

}  // namespace

int factCodeWhole(const GroundModel& g, const std::string& text, bool report, Messages& m) {
  int code = findFact(g, text, 1, g.factCount());
  if (code == 0 && report) reportMissingFact(text, m);
  return code;
}

int predicateNumberReported(const DomainModel& d, const std::string& name, Messages& m) {
  int k = d.predicateNumber(name);
  if (k == 0) m.error("ERROR ! There is no predicate " + name);
  return k;
}

int factCodeBySchema(const DomainModel& d, const GroundModel& g, const std::string& text, bool report,
                     Messages& m) {
  std::size_t paren = text.find('(');
  std::string name = paren == std::string::npos ? text : text.substr(0, paren);
  int k = predicateNumberReported(d, name, m);
  int code = 0;
  if (k != 0 && static_cast<std::size_t>(k) <= g.factRange.size()) {
    const FactRange& r = g.factRange[static_cast<std::size_t>(k - 1)];
    if (r.first <= r.last) code = findFact(g, text, r.first, r.last);
  }
  if (code == 0 && report) reportMissingFact(text, m);
  return code;
}

bool objectInType(const DomainModel& d, const std::string& object, const std::string& type, Messages& m) {
  int t = d.typeNumber(type);
  if (t == 0) {
    m.error("SYSTEM ERROR ! There is no type : " + type);
    return false;
  }
  for (const auto& o : d.types[static_cast<std::size_t>(t - 1)].objects)
    if (equalsIgnoreCase(o, object)) return true;
  return false;
}

int textPosition(const std::string& text, const std::vector<std::string>& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i + 1);
  return -1;
}

bool distinctArguments(const std::string& text) {
  std::size_t open = text.find('(');
  if (open == std::string::npos) return true;
  std::size_t close = text.find(')', open + 1);
  std::string_view inner = std::string_view(text).substr(
      open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  std::vector<std::string_view> args;
  std::size_t pos = 0;
  while (true) {
    std::size_t comma = inner.find(',', pos);
    args.push_back(inner.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  for (std::size_t i = 0; i < args.size(); ++i)
    for (std::size_t j = i + 1; j < args.size(); ++j)
      if (args[i] == args[j]) return false;
  return true;
}

}  // namespace quorvel
