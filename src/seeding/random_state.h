#pragma once
// Random problems that respect the predicate relation: a complete initial state and
// a goal, both sets of ground facts of the loaded problem's grounding, accepted when
// the goal is reachable from the initial state in the relaxed planning graph.
//
// A StateGenerator compiles the relation once for one grounding and one loaded
// problem (the allowed-fact mask, the occurrence flags, the must-not-be patterns and
// the relevant predicates per predicate schema), reporting the relation's faults
// then, each message once; generation itself only draws. Every random choice is a
// Random::below over the number of candidates, so one seed gives one sequence of
// problems on any machine.
//
// The StateGenerator keeps the references of its source; what they name must outlive it.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "pddl/model.h"
#include "planner/planner.h"
#include "ports/bit_set.h"
#include "ports/messages.h"
#include "ports/progress.h"
#include "ports/random.h"
#include "seeding/relation.h"

namespace quorvel {

inline constexpr const char* kArityWrong = "SYSTEM ERROR ! The predicate arity is wrong !!!";
inline constexpr const char* kNoTypePrefix2 = "SYSTEM ERROR ! There is no type : ";
inline constexpr const char* kEmptyGoalPrefix = "SYSTEM ERROR ! EMPTY Goal !: ";
inline constexpr const char* kCreatingCorrectStates = "Creating correct states...";
// Pairs drawn before "create correct states" gives up on a relation.
inline constexpr int kMaxStateAttempts = 1000;

// What generation reads: the predicates and types with the problem's objects (the
// grounding's tables after propagation), the ground facts, the relation and the
// loaded problem's initial state (atom texts in file order; kept apart from the
// current initial state, never changed by generation).
struct GenerationSource {
  const DomainModel& tables;
  const GroundModel& ground;
  const PredicateRelation& relation;
  const std::vector<std::string>& loadedInitial;
};

class StateGenerator {
 public:
  // Compiles the relation; messages (wrong arity of a restriction line, a type name
  // the type table lacks) are shown once each, with the error signal.
  StateGenerator(const GenerationSource& source, Messages& messages);
  ~StateGenerator();
  StateGenerator(const StateGenerator&) = delete;
  StateGenerator& operator=(const StateGenerator&) = delete;

  // The allowed-fact mask over fact codes.
  const BitSet& allowedFacts() const { return allowed_; }
  // The same as a text of '0'/'1', one character per fact code.
  std::string allowedFactText() const;

  // Generate a state: the facts in the order they entered, as atom texts. sizeLimit 0
  // asks for a complete state; a positive limit draws at most that many facts (a
  // goal), from the relevant predicates only when relevantOnly. The gauge follows the
  // pool (first half of 100) or the goal (second half).
  std::vector<std::string> generate(int sizeLimit, bool relevantOnly, Random& random, Progress* gauge);

  // Predicates whose relation cannot hold in any generated state: "At least one" with
  // no allowed fact, "Fixed Predicate" without a fact in the loaded initial state.
  // One line each, naming the predicate's signature.
  std::vector<std::string> unsatisfiable() const;

  // Whether a goal can hold any fact: some allowed fact of a predicate that is not
  // fixed (and relevant, with relevantOnly).
  bool canDrawGoal(bool relevantOnly) const;

  // The predicate schema (1-based) of a fact code; 0 for facts outside every range.
  int predicateOf(int fact) const;

  // Whether fact a, in a state, rules fact b out of the same state: b matches one of
  // the must-not-be patterns of a's predicate bound to a's objects, or a's predicate
  // is "At most one" and b is of the same predicate. a and b are different facts.
  bool excludes(int a, int b) const;
  // The relation's flags of a predicate schema (1-based); false for 0.
  bool fixedPredicate(int p) const;
  bool relevantPredicate(int p) const;
  // Some predicate is marked relevant.
  bool anyRelevant() const;
  const GenerationSource& source() const { return source_; }

 private:
  struct Schema;
  // The steps of compiling the relation.
  void readSchemas(const std::unordered_map<std::string, int>& factNames);
  void markAllowedFacts(Messages& messages);
  void collectFixedFacts();
  void insert(std::size_t poolPosition, std::vector<std::string>& target);
  // Whether a fact belongs to the schema (same name and number of arguments).
  bool sameSchema(int fact, int schema) const;
  void removeFromPool(const std::function<bool(int)>& drop);

  GenerationSource source_;  // references to what generation reads
  BitSet allowed_;
  std::vector<int> factPredicate_;                    // per fact code
  std::vector<std::vector<std::string>> factArgs_;    // per fact code, its objects
  std::vector<int> factNameId_;                       // per fact code, its name as a number
  std::vector<Schema> schemas_;                       // per predicate schema
  std::vector<std::vector<std::string>> fixedFacts_;  // per schema, the loaded facts of a fixed one
  std::vector<int> pool_;                             // the candidate pool, fact codes in pool order
  std::vector<char> inPool_;                          // per fact code
};

enum class CorrectStatesStatus { Accepted, Cancelled, GaveUp };

struct CorrectStates {
  CorrectStatesStatus status = CorrectStatesStatus::Accepted;
  std::vector<std::string> initial;  // the new D0, atom texts
  std::vector<std::string> goal;     // the new MF
  int attempts = 0;                  // pairs drawn
  // For GaveUp: the message shown, naming the predicate that is the cause.
  std::string cause;
};

// Create correct states: draws pairs until one is accepted (every goal fact in the
// last fact layer of the relaxed graph built from the initial state; an empty goal is
// accepted after its message). Gives up after maxAttempts pairs with a message naming
// the predicate whose goal facts were never reachable; polls gauge.cancelled() once a
// pair. The planner is the one of the grounding; only its relaxed graph is used. The
// gauge's cancel token is the command's: a window passes its own gauge with it.
CorrectStates createCorrectStates(StateGenerator& generator, Planner& planner, bool relevantOnly,
                                  Random& random, Messages& messages, Progress& gauge,
                                  int maxAttempts = kMaxStateAttempts);

// A problem file in PDDL over the loaded problem's objects (objectsByType: per type
// number - 1 of `domain`, as the problem declared them) for a generated pair:
// (define (problem NAME) (:domain DOMAIN) (:objects ...) (:init ...) (:goal (and ...))).
// Atom texts name(a,b) become (name a b).
std::string problemFileText(const std::string& problemName, const DomainModel& domain,
                            const std::vector<std::vector<std::string>>& objectsByType,
                            const std::vector<std::string>& initial, const std::vector<std::string>& goal);

}  // namespace quorvel
