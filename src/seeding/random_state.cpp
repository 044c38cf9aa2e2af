/*
 * Draws random initial states and goals from the ground facts that a predicate relation allows,
 * and turns an accepted pair into PDDL problem text. The StateGenerator constructor compiles the
 * relation in a fixed order. Fact names become integer ids, readSchemas reads each predicate's
 * flags and must-not-be patterns, markAllowedFacts builds the allowed mask from restriction lines,
 * and collectFixedFacts gathers the loaded facts of fixed predicates. Each generate call refills a
 * candidate pool from the mask, and each insert drops from that pool the facts that its
 * at-most-one flag or must-not-be patterns rule out. createCorrectStates calls generate twice per
 * attempt, once for a complete initial state and once for a goal, and keeps the first pair whose
 * goal the planner's relaxed graph reaches.
 */
#include "seeding/random_state.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "ports/text.h"

namespace quorvel {

namespace {

// Predicate names of must-not-be patterns are compared on this many characters.
constexpr std::size_t kPatternNameWidth = 30;

// "_" or an argument whose first character upper-casing leaves unchanged.
bool isVariable(const std::string& arg) {
  // Because toupper leaves non-letters unchanged, an argument starting with a digit or a sign such
  // as '?' also counts as a variable; "x1" is not a variable, while "X1", "_" and an empty
  // argument are.
  if (arg.empty() || arg == "_") return true;
  const auto c = static_cast<unsigned char>(arg[0]);
  return std::toupper(c) == c;
}

// Maps a count onto a gauge span of 0 to 50; for example part 3 of whole 8 gives 37.5 / 2 = 18.75,
// rounded to 19. A non-positive whole yields 0 instead of dividing by zero.
int roundedHalf(long long part, long long whole) {
  // part / whole * 100 / 2, to the nearest integer (halves to even).
  if (whole <= 0) return 0;
  return static_cast<int>(
      roundHalfEven(static_cast<double>(part) / static_cast<double>(whole) * 100.0 / 2.0));
}

}  // namespace

// One must-not-be line of a predicate schema, read by readSchemas; insert and excludes match it
// against other facts after replacing the predicate's parameter names in args with the objects of
// the fact in the state.
struct MustNotPattern {
  int nameId = -1;                // the facts' name (first 30 characters); -1: no fact has it
  bool anyArguments = false;      // no "(": every fact of the name
  std::vector<std::string> args;  // with the keyed predicate's parameter names
};

// What the generator compiles from the relation for one predicate, kept at the predicate's index
// in the domain tables; predicate points into those tables, so they must outlive the generator.
struct StateGenerator::Schema {
  std::string signature;
  std::string name;
  int arity = 0;
  const Predicate* predicate = nullptr;
  bool atMostOne = false, atLeastOne = false, fixed = false, relevant = false;
  std::vector<MustNotPattern> mustNot;
  std::vector<int> sameSchemas;  // schemas (0-based) with this name and arity, this one included
};

namespace {

// The restriction lines of one predicate schema, read once. Per line and argument,
// its kind: 0 for "_", 1 for "InSt", -1 for a type name the type table lacks, else
// the type number + 1, with the objects of that type (lower case).
struct RestrictionLines {
  // Parallel vectors: lines[l][k], kinds[l][k] and typeObjects[l][k] describe argument k of
  // restriction line l; typeObjects stays empty unless the kind names a known type.
  std::vector<std::vector<std::string>> lines;
  std::vector<std::vector<int>> kinds;
  std::vector<std::vector<std::unordered_set<std::string>>> typeObjects;
};

// Reads a schema's restriction lines once, so markAllowedFacts does not resolve type names again
// for every fact. The kind is the type number plus one because 1 is taken by InSt: type number 3
// is stored as 4 and its objects come from types[2]. InSt is tested before any type lookup.
// Objects are lower-cased so that the match in restrictionsAllow ignores case.
RestrictionLines readRestrictions(const PredicateRelation& rel, const DomainModel& d,
                                  const std::string& signature) {
  RestrictionLines r;
  for (const std::string& line : rel.lines(RelationSection::restricted, signature))
    r.lines.push_back(atomArguments(line));
  r.kinds.resize(r.lines.size());
  r.typeObjects.resize(r.lines.size());
  for (std::size_t l = 0; l < r.lines.size(); ++l) {
    for (const std::string& arg : r.lines[l]) {
      int kind = 0;
      std::unordered_set<std::string> objects;
      if (arg == kInitialStateKeyword) {
        kind = 1;
      } else if (arg != "_") {
        const int t = d.typeNumber(arg);
        kind = t == 0 ? -1 : t + 1;
        if (t > 0)
          for (const std::string& o : d.types[static_cast<std::size_t>(t) - 1].objects)
            objects.insert(toLower(o));
      }
      r.kinds[l].push_back(kind);
      r.typeObjects[l].push_back(std::move(objects));
    }
  }
  return r;
}

// Whether some restriction line allows a fact with these arguments: every argument
// of the line matches ("_" anything, a type its objects) and, when the line names
// "InSt", the fact is in the loaded initial state. Faults of the lines go to report.
bool restrictionsAllow(const RestrictionLines& r, const std::vector<std::string>& args, bool inLoadedState,
                       const std::function<void(const std::string&)>& report) {
  for (std::size_t l = 0; l < r.lines.size(); ++l) {
    // An arity mismatch is reported but the line is still tried: a shorter line fails at its first
    // missing argument, while the extra arguments of a longer line are ignored.
    if (r.lines[l].size() != args.size()) report(kArityWrong);
    bool match = true;
    bool bound = false;
    // The line is tried over the fact's arguments; one it lacks does not match.
    for (std::size_t k = 0; k < args.size() && match; ++k) {
      if (k >= r.lines[l].size()) {
        match = false;
      } else if (r.kinds[l][k] == 1) {
        bound = true;
      } else if (r.kinds[l][k] == -1) {
        report(std::string(kNoTypePrefix2) + r.lines[l][k]);
        match = false;
      } else if (r.kinds[l][k] > 1) {
        // The fact's object is lower-cased to match the stored type objects; kind 0 ("_") leaves
        // match true.
        match = r.typeObjects[l][k].count(toLower(args[k])) > 0;
      }
    }
    // The first matching line accepts the fact; if no line matches, the fact stays out of the
    // mask.
    if (match && (!bound || inLoadedState)) return true;
  }
  return false;
}

}  // namespace

// Fact codes run from 1 to factCount, so every per-fact vector has one extra entry and index 0
// stays unused. factPredicate_ and factArgs_ are filled only for codes inside some predicate's
// factRange, clamped to 1..facts; other codes keep predicate 0 and no arguments.
StateGenerator::StateGenerator(const GenerationSource& source, Messages& messages) : source_(source) {
  const GroundModel& g = source.ground;
  const DomainModel& d = source.tables;
  const int facts = g.factCount();
  allowed_ = BitSet(facts);
  factPredicate_.assign(static_cast<std::size_t>(facts) + 1, 0);
  inPool_.assign(static_cast<std::size_t>(facts) + 1, 0);
  factArgs_.assign(static_cast<std::size_t>(facts) + 1, {});
  for (std::size_t p = 0; p < g.factRange.size() && p < d.predicates.size(); ++p)
    for (int f = std::max(1, g.factRange[p].first); f <= g.factRange[p].last && f <= facts; ++f) {
      factPredicate_[static_cast<std::size_t>(f)] = static_cast<int>(p) + 1;
      factArgs_[static_cast<std::size_t>(f)] = atomArguments(g.factText[static_cast<std::size_t>(f)]);
    }

  // Fact names as numbers, so that a pattern compares one integer a fact.
  std::unordered_map<std::string, int> names;
  factNameId_.assign(static_cast<std::size_t>(facts) + 1, -1);
  for (int f = 1; f <= facts; ++f) {
    const std::string name = cutTo(atomName(g.factText[static_cast<std::size_t>(f)]), kPatternNameWidth);
    // names.size() is evaluated before emplace inserts, so new names get ids 0, 1, 2 in order of
    // first appearance, and a name already seen keeps its id. Names are cut to 30 characters, so
    // two names that agree on their first 30 characters share an id.
    factNameId_[static_cast<std::size_t>(f)] =
        names.emplace(name, static_cast<int>(names.size())).first->second;
  }
  // The order matters: readSchemas needs the name ids, markAllowedFacts needs the schemas'
  // signatures and factArgs_, and collectFixedFacts needs the fixed flags.
  readSchemas(names);
  markAllowedFacts(messages);
  collectFixedFacts();
}

// Fills one Schema per domain predicate. A must-not-be line whose cut name no ground fact has gets
// nameId -1 and is skipped at match time. The sameSchemas pass compares names with exact case and
// arities, so each schema lists itself plus every other predicate with the same name and arity.
void StateGenerator::readSchemas(const std::unordered_map<std::string, int>& factNames) {
  const DomainModel& d = source_.tables;
  const PredicateRelation& rel = source_.relation;
  schemas_.resize(d.predicates.size());
  for (std::size_t p = 0; p < d.predicates.size(); ++p) {
    Schema& s = schemas_[p];
    s.predicate = &d.predicates[p];
    s.signature = predicateSignature(*s.predicate);
    s.name = s.predicate->name;
    s.arity = s.predicate->arity();
    s.atMostOne = rel.occurrenceFlag(s.signature, kAtMostOne);
    s.atLeastOne = rel.occurrenceFlag(s.signature, kAtLeastOne);
    s.fixed = rel.occurrenceFlag(s.signature, kFixedPredicate);
    s.relevant = rel.isRelevant(s.signature);
    for (const std::string& line : rel.lines(RelationSection::mustNotBeOnInsert, s.signature)) {
      MustNotPattern m;
      const auto known = factNames.find(cutTo(atomName(line), kPatternNameWidth));
      m.nameId = known == factNames.end() ? -1 : known->second;
      m.anyArguments = line.find('(') == std::string::npos;
      m.args = atomArguments(line);
      s.mustNot.push_back(std::move(m));
    }
  }
  for (std::size_t p = 0; p < schemas_.size(); ++p)
    for (std::size_t q = 0; q < schemas_.size(); ++q)
      if (schemas_[q].name == schemas_[p].name && schemas_[q].arity == schemas_[p].arity)
        schemas_[p].sameSchemas.push_back(static_cast<int>(q));
}

// The allowed-fact mask: every fact of a schema without restriction lines, and the
// facts some line of their schema allows. A fault of a restriction line is shown
// once, not once a fact.
void StateGenerator::markAllowedFacts(Messages& messages) {
  const GroundModel& g = source_.ground;
  const int facts = g.factCount();
  // The loaded initial state, for "InSt".
  std::unordered_set<std::string> loaded;
  // Loaded atoms are trimmed and lower-cased before they enter the set used for the InSt test.
  for (const std::string& text : source_.loadedInitial) loaded.insert(toLower(trim(text)));
  std::set<std::string> shown;
  const std::function<void(const std::string&)> report = [&](const std::string& text) {
    if (shown.insert(text).second) messages.error(text);
  };
  for (std::size_t p = 0; p < schemas_.size() && p < g.factRange.size(); ++p) {
    // Restriction lines are read once per schema and reused for all of its facts.
    const RestrictionLines restrictions =
        readRestrictions(source_.relation, source_.tables, schemas_[p].signature);
    for (int f = std::max(1, g.factRange[p].first); f <= g.factRange[p].last && f <= facts; ++f) {
      if (restrictions.lines.empty()) {
        allowed_.set(f);
        continue;
      }
      const std::string& text = g.factText[static_cast<std::size_t>(f)];
      if (restrictionsAllow(restrictions, factArgs_[static_cast<std::size_t>(f)], loaded.count(text) > 0,
                            report))
        allowed_.set(f);
    }
  }
}

// The loaded facts of the fixed predicates, in loaded order.
void StateGenerator::collectFixedFacts() {
  fixedFacts_.assign(schemas_.size(), {});
  for (const std::string& text : source_.loadedInitial) {
    const std::string atom = trim(text);
    if (atom.empty()) continue;
    const std::string name = atomName(atom);
    const int arity = static_cast<int>(atomArguments(atom).size());
    // An atom matches on its name ignoring case and on its argument count; it is stored trimmed,
    // under every fixed schema that shares that name and arity.
    for (std::size_t p = 0; p < schemas_.size(); ++p)
      if (schemas_[p].fixed && equalsIgnoreCase(schemas_[p].name, name) && schemas_[p].arity == arity)
        fixedFacts_[p].push_back(atom);
  }
}

StateGenerator::~StateGenerator() = default;

std::string StateGenerator::allowedFactText() const {
  // Position f - 1 holds fact f: with four facts, of which 1 and 3 are allowed, the text is
  // "1010".
  std::string text(static_cast<std::size_t>(allowed_.size()), '0');
  allowed_.forEach([&](int f) { text[static_cast<std::size_t>(f) - 1] = '1'; });
  return text;
}

// Codes outside 1..factCount, including 0 and negatives, give 0 rather than indexing out of range.
int StateGenerator::predicateOf(int fact) const {
  return fact >= 1 && fact < static_cast<int>(factPredicate_.size())
             ? factPredicate_[static_cast<std::size_t>(fact)]
             : 0;
}

// p is 1-based as predicateOf returns it, so schema p is schemas_[p - 1].
bool StateGenerator::fixedPredicate(int p) const {
  return p >= 1 && p <= static_cast<int>(schemas_.size()) && schemas_[static_cast<std::size_t>(p) - 1].fixed;
}

bool StateGenerator::relevantPredicate(int p) const {
  return p >= 1 && p <= static_cast<int>(schemas_.size()) &&
         schemas_[static_cast<std::size_t>(p) - 1].relevant;
}

bool StateGenerator::anyRelevant() const {
  return std::any_of(schemas_.begin(), schemas_.end(), [](const Schema& s) { return s.relevant; });
}

// Answers for one pair what insert does to the whole pool, with the same matching rules.
// At-most-one counts only for schemas with at least one argument, and it reaches every schema with
// the same name and arity.
bool StateGenerator::excludes(int a, int b) const {
  const int p = predicateOf(a);
  if (p == 0 || a == b || predicateOf(b) == 0) return false;
  const Schema& s = schemas_[static_cast<std::size_t>(p) - 1];
  if (s.atMostOne && s.arity > 0 && sameSchema(b, p - 1)) return true;
  const std::vector<std::string>& objects = factArgs_[static_cast<std::size_t>(a)];
  const std::vector<std::string>& params = s.predicate->paramNames;
  const std::vector<std::string>& fo = factArgs_[static_cast<std::size_t>(b)];
  for (const MustNotPattern& m : s.mustNot) {
    // Comparing integer name ids avoids string comparison; a pattern written without "(" excludes
    // every fact of that name.
    if (m.nameId < 0 || factNameId_[static_cast<std::size_t>(b)] != m.nameId) continue;
    if (m.anyArguments) return true;
    bool match = true;
    for (std::size_t k = 0; k < m.args.size() && match; ++k) {
      std::string arg = m.args[k];
      // A pattern argument that equals one of the predicate's parameter names takes a's object at
      // that position. Example: with parameters X and L, a = at(p1,l1) and the pattern in(X,_)
      // become in(p1,_), so b = in(p1,t1) matches and in(p2,t1) does not.
      for (std::size_t q = 0; q < params.size() && q < objects.size(); ++q)
        if (arg == params[q]) {
          arg = objects[q];
          break;
        }
      // An argument that is still a variable after binding, such as "_" or a variable outside the
      // parameters, matches anything. Any other argument must equal b's argument exactly, and a b
      // without that position fails the pattern.
      if (isVariable(arg)) continue;
      match = k < fo.size() && fo[k] == arg;
    }
    if (match) return true;
  }
  return false;
}

// schema is 0-based here while predicateOf is 1-based, hence p - 1 in the membership test.
bool StateGenerator::sameSchema(int fact, int schema) const {
  const int p = predicateOf(fact);
  if (p == 0) return false;
  const auto& same = schemas_[static_cast<std::size_t>(schema)].sameSchemas;
  return std::find(same.begin(), same.end(), p - 1) != same.end();
}

// Erases the matching codes and clears their inPool_ marks in one pass, keeping the order of the
// facts that remain.
void StateGenerator::removeFromPool(const std::function<bool(int)>& drop) {
  std::erase_if(pool_, [&](int f) {
    if (!drop(f)) return false;
    inPool_[static_cast<std::size_t>(f)] = 0;
    return true;
  });
}

// Moves the pool fact at poolPosition into target and then applies its exclusions to the rest of
// the pool. The fact leaves the pool first, so the at-most-one removal cannot drop it again; that
// removal empties the pool of every fact whose schema has the same name and arity. Each
// must-not-be pattern is bound to the fact's objects as in excludes, and matching pool facts are
// dropped, so later draws never pick a fact the inserted one rules out.
void StateGenerator::insert(std::size_t poolPosition, std::vector<std::string>& target) {
  const GroundModel& g = source_.ground;
  const int fact = pool_[poolPosition];
  pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(poolPosition));
  inPool_[static_cast<std::size_t>(fact)] = 0;
  target.push_back(g.factText[static_cast<std::size_t>(fact)]);

  const int p = predicateOf(fact);
  if (p == 0) return;
  const Schema& s = schemas_[static_cast<std::size_t>(p) - 1];
  if (s.atMostOne && s.arity > 0) removeFromPool([&](int f) { return sameSchema(f, p - 1); });
  if (s.mustNot.empty()) return;

  // The parameters of the signature bound to the fact's objects.
  const std::vector<std::string>& objects = factArgs_[static_cast<std::size_t>(fact)];
  const std::vector<std::string>& params = s.predicate->paramNames;
  for (const MustNotPattern& m : s.mustNot) {
    std::vector<std::string> args = m.args;
    for (std::string& a : args)
      for (std::size_t k = 0; k < params.size() && k < objects.size(); ++k)
        if (a == params[k]) {
          a = objects[k];
          break;
        }
    if (m.nameId < 0) continue;
    removeFromPool([&](int f) {
      if (factNameId_[static_cast<std::size_t>(f)] != m.nameId) return false;
      if (m.anyArguments) return true;
      const std::vector<std::string>& fo = factArgs_[static_cast<std::size_t>(f)];
      for (std::size_t k = 0; k < args.size(); ++k) {
        if (isVariable(args[k])) continue;
        if (k >= fo.size() || fo[k] != args[k]) return false;
      }
      return true;
    });
  }
}

// Every call rebuilds the pool from the allowed mask, so calls share nothing except the random
// sequence they consume.
std::vector<std::string> StateGenerator::generate(int sizeLimit, bool relevantOnly, Random& random,
                                                  Progress* gauge) {
  const int facts = source_.ground.factCount();
  std::vector<std::string> target;
  pool_.clear();
  std::fill(inPool_.begin(), inPool_.end(), 0);
  allowed_.forEach([&](int f) {
    const int p = predicateOf(f);
    // The relevant-only filter applies only to goals; a complete state (sizeLimit 0) takes every
    // allowed fact.
    if (sizeLimit > 0 && relevantOnly && (p == 0 || !schemas_[static_cast<std::size_t>(p) - 1].relevant))
      return;
    pool_.push_back(f);
    inPool_[static_cast<std::size_t>(f)] = 1;
  });
  // Drawing alone cannot reach facts + 1, so a complete state keeps drawing until the pool is
  // empty.
  const int limit = sizeLimit == 0 ? facts + 1 : sizeLimit;

  // "At least one": one random fact of each such predicate before any other choice.
  for (std::size_t p = 0; p < schemas_.size(); ++p) {
    if (!schemas_[p].atLeastOne) continue;
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < pool_.size(); ++k)
      if (sameSchema(pool_[k], static_cast<int>(p))) positions.push_back(k);
    if (positions.empty()) continue;
    // Each pick is uniform among the pool positions of the schema's facts, and its exclusions
    // apply before later schemas are examined; a schema whose facts were all excluded gets none.
    insert(positions[static_cast<std::size_t>(random.below(static_cast<int>(positions.size())))], target);
  }

  // "Fixed Predicate": never drawn; a complete state takes the loaded problem's facts.
  for (std::size_t p = 0; p < schemas_.size(); ++p) {
    if (!schemas_[p].fixed) continue;
    // Fixed facts are removed after the at-least-one picks. They are appended only to a complete
    // state, so a goal never holds them, and the appended loaded facts do not go through insert.
    removeFromPool([&](int f) { return sameSchema(f, static_cast<int>(p)); });
    if (limit > facts) target.insert(target.end(), fixedFacts_[p].begin(), fixedFacts_[p].end());
  }

  int shownGauge = -1;
  while (static_cast<int>(target.size()) < limit && !pool_.empty()) {
    if (gauge != nullptr) {
      // A complete state maps the shrinking pool onto 0..50, and a goal maps its drawn count onto
      // 50..100. Example: 120 of 200 facts left in the pool gives 50 - 30 = 20; 3 of 8 goal facts
      // drawn gives 50 + 19 = 69.
      const int position = limit < facts ? 50 + roundedHalf(static_cast<long long>(target.size()), limit)
                                         : 50 - roundedHalf(static_cast<long long>(pool_.size()), facts);
      // setGauge is called only when the rounded position changes.
      if (position != shownGauge) {
        gauge->setGauge(position, 100);
        shownGauge = position;
      }
    }
    // Each draw picks a uniform pool position; insert always shrinks the pool, so the loop ends.
    insert(static_cast<std::size_t>(random.below(static_cast<int>(pool_.size()))), target);
  }
  return target;
}

// Applies the same relevance filter as a goal draw in generate and leaves out fixed predicates,
// which generate never draws; facts with predicate 0 do not count.
bool StateGenerator::canDrawGoal(bool relevantOnly) const {
  bool any = false;
  allowed_.forEach([&](int f) {
    const int p = predicateOf(f);
    if (p == 0) return;
    const Schema& s = schemas_[static_cast<std::size_t>(p) - 1];
    if (!s.fixed && (!relevantOnly || s.relevant)) any = true;
  });
  return any;
}

// At-least-one is checked against the allowed facts of every schema sharing the name and arity;
// the fixed check uses what collectFixedFacts found.
std::vector<std::string> StateGenerator::unsatisfiable() const {
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < schemas_.size(); ++p) {
    const Schema& s = schemas_[p];
    if (s.atLeastOne) {
      bool any = false;
      allowed_.forEach([&](int f) { any = any || sameSchema(f, static_cast<int>(p)); });
      if (!any)
        lines.push_back("The predicate " + s.signature +
                        " is marked \"At least one\", but the relation allows none of its facts");
    }
    if (s.fixed && fixedFacts_[p].empty())
      lines.push_back(
          "The predicate " + s.signature +
          " is a \"Fixed Predicate\", but the loaded problem's initial state has none of its facts");
  }
  return lines;
}

// Each attempt costs two generate calls. The cancel check comes before each attempt, so a cancel
// returns with the attempts already made and no pair, and a maxAttempts of 0 or less gives up at
// once.
CorrectStates createCorrectStates(StateGenerator& generator, Planner& planner, bool relevantOnly,
                                  Random& random, Messages& messages, Progress& gauge, int maxAttempts) {
  CorrectStates out;
  const GenerationSource& src = generator.source();
  const GroundView view{src.tables, src.ground};
  const std::size_t schemas = src.tables.predicates.size();
  // Per predicate: goal facts never reached, and whether it ever held initially.
  std::vector<int> unreachable(schemas + 1, 0);
  std::vector<char> everInitial(schemas + 1, 0);
  while (true) {
    if (out.attempts >= maxAttempts) break;
    if (gauge.cancelled()) {
      out.status = CorrectStatesStatus::Cancelled;
      return out;
    }
    ++out.attempts;
    gauge.setGauge(0, 100);
    std::vector<std::string> initial = generator.generate(0, relevantOnly, random, &gauge);
    // The goal's size limit is uniform in 1..initial size, so 1..40 for a 40-fact initial state;
    // an empty initial state gives the limit 1.
    const int r = initial.empty() ? 0 : random.below(static_cast<int>(initial.size()));
    std::vector<std::string> goalTexts = generator.generate(r + 1, relevantOnly, random, &gauge);
    // An empty goal is reported but not rejected: with no goal codes, the check below finds
    // nothing unreachable and the pair is accepted.
    if (goalTexts.empty()) messages.show(kEmptyGoalPrefix + std::to_string(r + 1));

    const State s = stateFromTexts(view, initial, messages);
    const Goal goal = goalFromTexts(view, goalTexts, messages);
    planner.buildGraph(s, goal);
    bool accepted = true;
    for (int f : goal.codes)
      if (planner.levelOf(f) >= kNoLevel) {
        accepted = false;
        ++unreachable[static_cast<std::size_t>(generator.predicateOf(f))];
      }
    if (accepted) {
      out.initial = std::move(initial);
      out.goal = std::move(goalTexts);
      out.status = CorrectStatesStatus::Accepted;
      return out;
    }
    // Only rejected attempts reach here, so these marks record the predicates that held in some
    // rejected initial state, for the cause search after giving up.
    s.trueFacts.forEach([&](int f) { everInitial[static_cast<std::size_t>(generator.predicateOf(f))] = 1; });
  }

  // Given up: name the predicate whose goal facts were never reached, and what its
  // achievers need that no generated initial state held.
  std::size_t worst = 0;
  // The first predicate with the largest count wins, and it must exceed index 0's count; counts 0,
  // 2, 5, 5 for indexes 0..3 give predicate 2. If every count is zero, worst stays 0 and the
  // message names no predicate.
  for (std::size_t p = 1; p <= schemas; ++p)
    if (unreachable[p] > unreachable[worst]) worst = p;
  std::string text = "SYSTEM ERROR ! No reachable goal in " + std::to_string(out.attempts) + " attempts";
  if (worst > 0) {
    const Predicate& wp = src.tables.predicates[worst - 1];
    text +=
        ": facts of " + predicateSignature(wp) + " were never reachable from the generated initial states";
    std::set<std::string> causes;
    // Looks at the actions whose added literals name the worst predicate, ignoring case, and
    // collects the predicates of their preconditions that no initial state held; std::set keeps
    // that list sorted and without duplicates.
    for (const ActionSchema& a : src.tables.actions) {
      bool adds = false;
      for (const Literal& l : a.ins) adds = adds || equalsIgnoreCase(l.predicate, wp.name);
      if (!adds) continue;
      for (const Literal& l : a.precond) {
        const int q = src.tables.predicateNumber(l.predicate);
        if (q > 0 && !everInitial[static_cast<std::size_t>(q)])
          causes.insert(predicateSignature(src.tables.predicates[static_cast<std::size_t>(q) - 1]));
      }
    }
    if (!causes.empty()) {
      text += "; the actions that add them need ";
      bool first = true;
      for (const std::string& c : causes) {
        text += (first ? "" : ", ") + c;
        first = false;
      }
      text += ", which no generated initial state holds";
    }
  }
  // Each line from unsatisfiable is appended after the cause, behind ". ".
  for (const std::string& line : generator.unsatisfiable()) text += ". " + line;
  out.cause = text;
  out.status = CorrectStatesStatus::GaveUp;
  messages.error(text);
  return out;
}

std::string problemFileText(const std::string& problemName, const DomainModel& domain,
                            const std::vector<std::vector<std::string>>& objectsByType,
                            const std::vector<std::string>& initial, const std::vector<std::string>& goal) {
  // Turns an atom text into a PDDL atom, so "on(a,b)" becomes "(on a b)".
  auto atom = [](const std::string& text) {
    std::string out = "(" + atomName(text);
    for (const std::string& a : atomArguments(text)) out += " " + a;
    return out + ")";
  };
  // Problem and domain names are lower-cased; object names are written as given.
  std::string t = "(define (problem " + toLower(problemName) + ")\n";
  t += "  (:domain " + toLower(domain.name) + ")\n";
  t += "  (:objects";
  for (std::size_t k = 0; k < objectsByType.size(); ++k) {
    if (objectsByType[k].empty()) continue;
    t += "\n   ";
    for (const std::string& o : objectsByType[k]) t += " " + o;
    // Types without objects are skipped, and the "- type" suffix appears only for a typed domain
    // that has a type at that index.
    if (domain.typed && k < domain.types.size()) t += " - " + toLower(domain.types[k].name);
  }
  t += ")\n  (:init";
  for (const std::string& f : initial) t += "\n    " + atom(f);
  // The goal is always wrapped in (and ...), even when it holds a single fact.
  t += ")\n  (:goal (and";
  for (const std::string& f : goal) t += "\n    " + atom(f);
  t += ")))\n";
  return t;
}

}  // namespace quorvel
