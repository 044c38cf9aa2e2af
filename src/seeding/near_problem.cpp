/*
 * Draws a near problem by asking a Changer, built fresh from the stored problem on every attempt,
 * for one random change at a time until the requested count is reached or no kind is left. The
 * Changer holds the initial and goal sets as FactSets whose touched flags persist across its
 * calls, so each change narrows what later ones may pick. A finished draw is kept only if the
 * relaxed graph from the changed initial state reaches every changed goal fact; otherwise the
 * whole draw is repeated.
 */
#include "seeding/near_problem.h"

#include <algorithm>
#include <array>
#include <functional>

#include "seeding/relation.h"

namespace quorvel {

namespace {

// One set of facts being changed: its members, and the facts a change took out or
// put in (never changed again).
struct FactSet {
  std::vector<int> facts;
  std::vector<char> member, touched;  // per fact code

  FactSet(const std::vector<int>& codes, int factCount)
      : member(static_cast<std::size_t>(factCount) + 1, 0),
        touched(static_cast<std::size_t>(factCount) + 1, 0) {
    // Codes outside 1..factCount and repeats are dropped, so each fact appears once, in
    // first-appearance order; member and touched leave slot 0 unused.
    for (int f : codes)
      if (f >= 1 && f <= factCount && !member[static_cast<std::size_t>(f)]) {
        facts.push_back(f);
        member[static_cast<std::size_t>(f)] = 1;
      }
  }
  bool has(int f) const { return member[static_cast<std::size_t>(f)] != 0; }
  bool isTouched(int f) const { return touched[static_cast<std::size_t>(f)] != 0; }
  // Puts `added` where `removed` was (at the end when removed is 0).
  void replace(int removed, int added) {
    const auto at = std::find(facts.begin(), facts.end(), removed);
    // A removed of 0, or one not in the set, appends the added fact instead.
    if (removed != 0 && at != facts.end()) {
      *at = added;
      member[static_cast<std::size_t>(removed)] = 0;
      touched[static_cast<std::size_t>(removed)] = 1;
    } else {
      facts.push_back(added);
    }
    // Both the added and the removed fact are marked touched, so later changes skip both and a
    // removed fact never returns.
    member[static_cast<std::size_t>(added)] = 1;
    touched[static_cast<std::size_t>(added)] = 1;
  }
};

class Changer {
 public:
  Changer(const StateGenerator& generator, Random& random, const std::vector<int>& initial,
          const std::vector<int>& goal)
      : gen_(generator),
        g_(generator.source().ground),
        random_(random),
        initial_(initial, g_.factCount()),
        goal_(goal, g_.factCount()) {}

  // One change of the kind drawn, or of another kind when that one has none; false
  // when no kind has any.
  bool change(std::vector<NearChange>& out) {
    // Both draws are taken on every call, even when addFirst goes unused; a goalFirst of 0 keeps
    // the order Initial, GoalReplaced, GoalAdded.
    const bool goalFirst = random_.below(2) == 1;
    const bool addFirst = random_.below(2) == 1;
    using Kind = NearChange::Kind;
    std::array<Kind, 3> order{Kind::Initial, Kind::GoalReplaced, Kind::GoalAdded};
    if (goalFirst)
      order = addFirst ? std::array<Kind, 3>{Kind::GoalAdded, Kind::GoalReplaced, Kind::Initial}
                       : std::array<Kind, 3>{Kind::GoalReplaced, Kind::GoalAdded, Kind::Initial};
    for (NearChange::Kind kind : order) {
      NearChange c;
      c.kind = kind;
      // A kind that finds nothing falls through to the next; the draws it tried are still used up.
      if (kind == NearChange::Kind::GoalAdded ? addGoal(c) : replaceIn(kind, c)) {
        out.push_back(c);
        return true;
      }
    }
    return false;
  }

  const FactSet& initial() const { return initial_; }
  const FactSet& goal() const { return goal_; }

 private:
  bool goalFact(int f) const {
    // A goal candidate must be allowed and of a predicate that is not fixed, and of a relevant one
    // whenever the relation marks any.
    const int p = gen_.predicateOf(f);
    return gen_.allowedFacts().test(f) && p != 0 && !gen_.fixedPredicate(p) &&
           (!gen_.anyRelevant() || gen_.relevantPredicate(p));
  }
  // The candidate may join the set (without `leaving`): no conflict either way.
  bool fits(const FactSet& set, int leaving, int candidate) const {
    // Conflicts are checked both ways against every member but the fact being replaced; leaving 0
    // matches no fact, since codes start at 1.
    for (int x : set.facts)
      if (x != leaving && (gen_.excludes(x, candidate) || gen_.excludes(candidate, x))) return false;
    return true;
  }
  // Draws from the candidates until one passes `ok` (those that fail leave the list);
  // 0 when none does.
  int drawFitting(std::vector<int>& candidates, const std::function<bool(int)>& ok) {
    // A failing candidate leaves the list, so each is tested at most once.
    while (!candidates.empty()) {
      const auto k = static_cast<std::size_t>(random_.below(static_cast<int>(candidates.size())));
      if (ok(candidates[k])) return candidates[k];
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return 0;
  }
  std::string firstObject(int f) const {
    const std::vector<std::string> args = atomArguments(g_.factText[static_cast<std::size_t>(f)]);
    return args.empty() ? std::string() : args.front();
  }
  // The replacements of f in `set`, best tier first: same predicate and first object,
  // same predicate, then (goal facts only) any goal fact. An initial fact of two or
  // more objects moves its first object (a package elsewhere) and nothing else, so that
  // no object loses its place.
  int replacementOf(const FactSet& set, int f, bool goal) {
    const int p = gen_.predicateOf(f);
    const std::string first = firstObject(f);
    std::vector<int> same, samePredicate, any;
    // One pass in fact-code order sorts the candidates into tiers; the fact itself, members,
    // touched and disallowed facts never qualify, and other predicates are collected for goal
    // replacements only.
    for (int c = 1; c <= g_.factCount(); ++c) {
      if (c == f || set.has(c) || set.isTouched(c) || !gen_.allowedFacts().test(c)) continue;
      if (goal && !goalFact(c)) continue;
      if (gen_.predicateOf(c) != p) {
        if (goal) any.push_back(c);
      } else if (!first.empty() && firstObject(c) == first) {
        same.push_back(c);
      } else {
        samePredicate.push_back(c);
      }
    }
    auto ok = [&](int c) { return fits(set, f, c); };
    int c = drawFitting(same, ok);
    // The same-predicate tier opens only to goal facts and to initial facts of fewer than two
    // objects: an initial at(p1,a) can become at(p1,x), never at(p2,a).
    if (c == 0 && (goal || firstObject(f).empty() ||
                   atomArguments(g_.factText[static_cast<std::size_t>(f)]).size() < 2))
      c = drawFitting(samePredicate, ok);
    if (c == 0) c = drawFitting(any, ok);
    return c;
  }
  bool replaceIn(NearChange::Kind kind, NearChange& c) {
    const bool goal = kind == NearChange::Kind::GoalReplaced;
    FactSet& set = goal ? goal_ : initial_;
    std::vector<int> open;
    for (int f : set.facts)
      if (!set.isTouched(f) && !gen_.fixedPredicate(gen_.predicateOf(f))) open.push_back(f);
    // The test stores its replacement in c.added, so the fact that passes leaves its drawn
    // replacement there.
    const int f = drawFitting(open, [&](int x) { return (c.added = replacementOf(set, x, goal)) != 0; });
    if (f == 0) return false;
    c.removed = f;
    set.replace(f, c.added);
    return true;
  }
  bool addGoal(NearChange& c) {
    std::vector<int> open;
    // Any untouched goal fact not yet in the goal may be added if it conflicts with no member.
    for (int f = 1; f <= g_.factCount(); ++f)
      if (!goal_.has(f) && !goal_.isTouched(f) && goalFact(f)) open.push_back(f);
    c.added = drawFitting(open, [&](int x) { return fits(goal_, 0, x); });
    if (c.added == 0) return false;
    goal_.replace(0, c.added);
    return true;
  }

  const StateGenerator& gen_;
  const GroundModel& g_;
  Random& random_;
  FactSet initial_, goal_;
};

bool reachable(Planner& planner, const GroundModel& g, const std::vector<int>& initial,
               const std::vector<int>& goalCodes) {
  // The state holds exactly the changed initial facts; an empty goal counts as reachable.
  State s = emptyState(g);
  for (int f : initial) setFact(s, f);
  const Goal goal = goalFromCodes(g, goalCodes);
  planner.buildGraph(s, goal);
  return std::all_of(goalCodes.begin(), goalCodes.end(),
                     [&](int f) { return planner.levelOf(f) < kNoLevel; });
}

}  // namespace

NearProblem makeNearProblem(const StateGenerator& generator, Planner& planner,
                            const std::vector<int>& initial, const std::vector<int>& goal, int changes,
                            Random& random) {
  NearProblem out;
  const GroundModel& g = generator.source().ground;
  // At least one attempt runs even if the constant is below 1; each attempt starts again from the
  // stored problem, so a rejected draw leaves nothing behind.
  for (int attempt = 0; attempt < std::max(kNearProblemAttempts, 1); ++attempt) {
    Changer changer(generator, random, initial, goal);
    std::vector<NearChange> made;
    while (static_cast<int>(made.size()) < changes && changer.change(made)) {
    }
    // Running out of changes ends the call at once with the number reached, without another
    // attempt.
    if (static_cast<int>(made.size()) < changes) {
      out.status = NearProblemStatus::TooManyChanges;
      out.possibleChanges = static_cast<int>(made.size());
      return out;
    }
    std::vector<int> init = changer.initial().facts;
    std::sort(init.begin(), init.end());
    // With no changes the problem comes back as given, deduplicated and with sorted initial facts,
    // without the reachability test.
    if (changes > 0 && !reachable(planner, g, init, changer.goal().facts)) continue;
    out.status = NearProblemStatus::Made;
    out.initial = std::move(init);
    out.goal = changer.goal().facts;
    out.changes = std::move(made);
    return out;
  }
  out.status = NearProblemStatus::Unreachable;
  return out;
}

std::string nearChangeText(const GroundModel& g, const NearChange& change) {
  auto text = [&](int f) {
    // Codes outside 1..factCount print as ?.
    return f >= 1 && f <= g.factCount() ? g.factText[static_cast<std::size_t>(f)] : "?";
  };
  const std::string where = change.kind == NearChange::Kind::Initial ? "initial: " : "goal: ";
  if (change.kind == NearChange::Kind::GoalAdded) return where + "+ " + text(change.added);
  return where + text(change.removed) + " -> " + text(change.added);
}

}  // namespace quorvel
