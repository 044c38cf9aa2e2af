/*
 * Deletes cases by minimal injury and compacts the case base afterwards. Deleter works on a
 * records vector and an IN-flag vector. For one case x it runs five updates in a fixed order: the
 * lone solver, x's own groups, a group of x's joint solvers, the problems x solved, and other
 * cases' groups. Only then does it mark x OUT. DeleteCase applies it to the case base itself.
 * MinInjuryReduce applies it to copies, first to the auxiliary cases by ascending competence and
 * then always to the least-injury IN case, and writes the copies back only at the end.
 * CompactCaseBase then drops the OUT cases, renumbers the survivors and measures them again.
 */
#include "casebase/min_injury.h"

#include <algorithm>

namespace quorvel {

namespace {

using Records = std::vector<CaseCompetence>;

// Positions past n are skipped, since sets may be longer than the case count.
std::vector<int> membersUpTo(const BitSet& set, int n) {
  std::vector<int> out;
  set.forEach([&](int p) {
    if (p <= n) out.push_back(p);
  });
  return out;
}

// Works on a copy, so the caller's set keeps pos.
BitSet without(const BitSet& set, int pos) {
  BitSet copy = set;
  clearCase(copy, pos);
  return copy;
}

// The first group of r whose member set equals members, or nullptr.
SharedGroup* groupWithMembers(CaseCompetence& r, const BitSet& members) {
  // Only an exact match of the whole member set counts.
  for (auto& grp : r.groups)
    if (grp.otherSet == members) return &grp;
  return nullptr;
}

struct Deleter {
  Records& records;
  std::vector<char>& caseIn;
  Messages& messages;

  int n() const { return static_cast<int>(records.size()); }
  CaseCompetence& rec(int i) { return records[static_cast<std::size_t>(i - 1)]; }
  bool in(int i) const { return caseIn[static_cast<std::size_t>(i - 1)] != 0; }

  // Deletes case x and keeps the competence records of the cases still in step.
  void remove(int x) {
    // An out-of-range or OUT case is a no-op, so deleting twice changes nothing. x is marked OUT
    // last so that every step still sees it as IN.
    if (x < 1 || x > n() || !in(x)) return;
    chargeLoneSolver(x);
    leaveSharedGroups(x);
    groupJointSolvers(x);
    releaseSolvedProblems(x);
    leaveOtherCasesGroups(x);
    caseIn[static_cast<std::size_t>(x - 1)] = 0;
  }

  // x's problem had one solver: that solver now carries the problem alone, one more
  // injury if it goes.
  void chargeLoneSolver(int x) {
    // A reachCount of 1 means exactly one case solves x's problem. That case loses x from its
    // solve set and gains one injury.
    if (rec(x).reachCount == 1) {
      const std::vector<int> solvers = membersUpTo(rec(x).reachSet, n());
      if (!solvers.empty()) {
        CaseCompetence& s = rec(solvers.front());
        --s.solveCount;
        clearCase(s.solveSet, x);
        ++s.injury;
      }
    }
  }

  // x leaves the groups it shares with others; a group left without other members
  // hands its joint problems to its owner's injury.
  void leaveSharedGroups(int x) {
    // For each member m, the twin group in m lists the same cases with m swapped for x. For
    // example, if x = 2 has a group {3, 5}, case 3 is searched for {2, 5} and case 5 for {2, 3}.
    // When the twin is missing, a message is shown and m is skipped.
    for (std::size_t gi = 0; gi < rec(x).groups.size(); ++gi) {
      const BitSet others = rec(x).groups[gi].otherSet;
      for (int m : membersUpTo(others, n())) {
        BitSet seen = others;
        clearCase(seen, m);
        setCase(seen, x);
        SharedGroup* match = groupWithMembers(rec(m), seen);
        if (!match) {
          messages.show("SYSTEM ERROR ! Group exist in " + std::to_string(x) + " and does not exist in " +
                        std::to_string(m));
          continue;
        }
        clearCase(match->otherSet, x);
        // The last other member has gone: m alone now answers for the group's joint problems, so
        // they move into m's injury and the count resets to 0.
        if (--match->otherCount == 0) {
          rec(m).injury += match->jointProblems;
          match->jointProblems = 0;
        }
      }
    }
  }

  // Several cases solved x's problem: they now solve it together, as a shared group
  // in each of them (or one more joint problem of the group they already share), and
  // none of them solves x any more.
  void groupJointSolvers(int x) {
    // Example: x is reached by {1, 4, 6}. Whether case 1 has a group {4, 6} decides the path for
    // all three solvers. Without one, each solver gets a new group with the other two as members.
    // With one, each matching group counts one more joint problem. Either way, all three drop x
    // from their solve sets.
    if (rec(x).reachCount > 1) {
      const BitSet R = rec(x).reachSet;
      const std::vector<int> members = membersUpTo(R, n());
      if (!members.empty()) {
        const int first = members.front();
        const bool exists = groupWithMembers(rec(first), without(R, first)) != nullptr;
        for (int r : members) {
          CaseCompetence& rr = rec(r);
          if (!exists) {
            // A solver that is already at kMaxSharedGroups gets no group and a message, but it
            // still loses x from its solve set below.
            if (rr.groupCount() >= kMaxSharedGroups) {
              messages.show("SYSTEM ERROR ! More than " + std::to_string(kMaxSharedGroups) +
                            " shared groups in case " + std::to_string(r));
              continue;
            }
            rr.groups.push_back(SharedGroup{1, rec(x).reachCount - 1, without(R, r)});
          } else if (SharedGroup* grp = groupWithMembers(rr, without(R, r))) {
            ++grp->jointProblems;
          }
        }
        for (int r : members) {
          clearCase(rec(r).solveSet, x);
          --rec(r).solveCount;
        }
      }
    }
  }

  // The problems x solved lose a solver; one left without any is an injury.
  void releaseSolvedProblems(int x) {
    // Every case x solved loses x as a reacher. A case that is reached by none afterwards is an
    // injury.
    for (int y : membersUpTo(rec(x).solveSet, n())) {
      CaseCompetence& ry = rec(y);
      clearCase(ry.reachSet, x);
      if (--ry.reachCount == 0) ++ry.injury;
    }
  }

  // Groups of other cases that still count x as a member lose it.
  void leaveOtherCasesGroups(int x) {
    // The twin groups matched in leaveSharedGroups no longer contain x, so only groups left
    // unmatched there are counted here.
    for (int z = 1; z <= n(); ++z) {
      if (z == x || !in(z)) continue;
      for (auto& grp : rec(z).groups) {
        if (!grp.otherSet.test(x)) continue;
        clearCase(grp.otherSet, x);
        if (--grp.otherCount == 0) rec(z).injury += grp.jointProblems;
      }
    }
  }
};

}  // namespace

void DeleteCase(CaseBase& cb, int x, Messages& messages) {
  Deleter{cb.records(), cb.caseIn(), messages}.remove(x);
}

CaseBaseStatus MinInjuryReduce(CaseBase& cb, int t, bool compact, Ports& ports,
                               const CompetenceOptions& options, const SeedingGauges* seeding) {
  // A negative target is treated as zero, so the reduction deletes until no case is IN.
  if (t < 0) t = 0;
  const int n = cb.count();
  // The deletions run on these copies. A cancel returns before the copies are written back, so the
  // case base keeps its records and flags.
  Records records = cb.records();
  std::vector<char> caseIn = cb.caseIn();
  Deleter deleter{records, caseIn, ports.messages};
  Progress& gauge = seeding ? seeding->coverage : ports.progress;
  gauge.setGauge(0, 100);
  if (seeding) {
    seeding->footprint.setGauge(100, 100);
    seeding->coverage.setLabel("Applying Min-Injury Method....");
  }
  auto trace = [&](const std::string& line) {
    if (options.trace) ports.trace.hist(line);
  };
  // This is the starting competence that the competence-kept gauge compares against.
  const int before = totalCompetence(records, caseIn, true);
  int left = n;
  auto step = [&](int x) {
    trace("Del case " + std::to_string(x));
    deleter.remove(x);
    --left;
    // The share of the n − t deletions done: with n = 10 and t = 4, three deletions leave 7 and
    // show 100·3/6 = 50. step only runs while left > t, so n − t is never zero here.
    gauge.setGauge(static_cast<int>(100LL * (n - left) / (n - t)), 100);
    // A starting competence of 0 would divide by zero, so the second gauge is not updated then.
    if (seeding && before != 0)
      seeding->footprint.setGauge(static_cast<int>(100LL * totalCompetence(records, caseIn, true) / before),
                                  100);
  };

  // Auxiliary cases, in ascending stored competence (exchange: the first smallest comes forward).
  std::vector<int> auxiliaries;
  // Auxiliaries are picked once, before any deletion: IN, no injury, and solvesAllThatCaseSolves
  // holds. They are not checked again as deletions proceed.
  for (int i = 1; i <= n; ++i) {
    const CaseCompetence& r = records[static_cast<std::size_t>(i - 1)];
    if (caseIn[static_cast<std::size_t>(i - 1)] && r.injury == 0 && solvesAllThatCaseSolves(records, i))
      auxiliaries.push_back(i);
  }
  auto competence = [&](int i) { return records[static_cast<std::size_t>(i - 1)].competence; };
  // Selection by exchange, ascending; the strict comparison keeps the lower-numbered case first
  // among equal competences.
  for (std::size_t p = 0; p < auxiliaries.size(); ++p) {
    std::size_t best = p;
    for (std::size_t q = p + 1; q < auxiliaries.size(); ++q)
      if (competence(auxiliaries[q]) < competence(auxiliaries[best])) best = q;
    std::swap(auxiliaries[p], auxiliaries[best]);
  }

  trace("Removing auxiliaries....");
  for (int x : auxiliaries) {
    if (left <= t) break;
    if (gauge.cancelled()) return CaseBaseStatus::Cancelled;
    step(x);
  }
  trace("Removing the rest....");
  // Each round scans every IN case. It prefers lower injury, then lower competence, then the lower
  // number: for case 3 (injury 0, competence 5) and case 7 (injury 0, competence 2), case 7 goes.
  while (left > t) {
    if (gauge.cancelled()) return CaseBaseStatus::Cancelled;
    int x = 0;
    for (int i = 1; i <= n; ++i) {
      if (!caseIn[static_cast<std::size_t>(i - 1)]) continue;
      if (x == 0) {
        x = i;
        continue;
      }
      const CaseCompetence& a = records[static_cast<std::size_t>(i - 1)];
      const CaseCompetence& b = records[static_cast<std::size_t>(x - 1)];
      if (a.injury < b.injury || (a.injury == b.injury && a.competence < b.competence)) x = i;
    }
    if (x == 0) break;  // nothing left to delete
    step(x);
  }

  cb.records() = std::move(records);
  cb.caseIn() = std::move(caseIn);
  if (compact) CompactCaseBase(cb, ports, options);
  return CaseBaseStatus::Done;
}

void CompactCaseBase(CaseBase& cb, Ports& ports, const CompetenceOptions& options) {
  const int n = cb.count();
  std::vector<int> removed;
  // Maps old numbers to new ones: IN flags 1, 0, 1, 1 give newNumber 1, 0, 2, 3, and removed holds
  // [2].
  std::vector<int> newNumber(static_cast<std::size_t>(n) + 1, 0);  // 0: removed
  int kept = 0;
  for (int i = 1; i <= n; ++i) {
    if (cb.isIn(i))
      newNumber[static_cast<std::size_t>(i)] = ++kept;
    else
      removed.push_back(i);
  }

  cb.ADGMatrix.compact(cb.caseIn());
  std::vector<Case>& cases = cb.cases();
  std::vector<CaseCompetence>& records = cb.records();
  // The new number is never above the old one, so moving in ascending order only overwrites slots
  // that have already been moved or removed.
  for (int i = 1; i <= n; ++i) {
    const int to = newNumber[static_cast<std::size_t>(i)];
    if (to == 0 || to == i) continue;
    cases[static_cast<std::size_t>(to - 1)] = std::move(cases[static_cast<std::size_t>(i - 1)]);
    records[static_cast<std::size_t>(to - 1)] = std::move(records[static_cast<std::size_t>(i - 1)]);
  }
  cases.resize(static_cast<std::size_t>(kept));
  records.resize(static_cast<std::size_t>(kept));
  cb.caseIn().assign(static_cast<std::size_t>(kept), 1);

  // A case set with the removed positions taken out: later positions move down and
  // the set keeps its length.
  auto renumber = [&](const BitSet& set) {
    BitSet out(set.size());
    set.forEach([&](int p) {
      // Positions within the case count map through newNumber, and removed cases map to 0 and are
      // dropped. Positions past it shift down by the number removed.
      const int q = p <= n ? newNumber[static_cast<std::size_t>(p)] : p - static_cast<int>(removed.size());
      if (q >= 1 && q <= out.size()) out.set(q);
    });
    return out;
  };
  for (int s = 1; s <= kept; ++s) {
    CaseCompetence& r = cb.record(s);
    r.groups.clear();
    // A removed case still in a reach set is reported at the position it would take once earlier
    // removals are closed up. With removed [2, 5], case 5 is reported as 4.
    for (std::size_t k = 0; k < removed.size(); ++k)
      if (r.reachSet.test(removed[k]))
        ports.messages.show("SYSTEM ERROR ! Competence: It must be 0: case " + std::to_string(s) +
                            " position " + std::to_string(removed[k] - static_cast<int>(k)));
    r.reachSet = renumber(r.reachSet);
    r.solveSet = renumber(r.solveSet);
    // reachCount is not recounted here; a mismatch with the renumbered set is only reported.
    if (r.reachSet.count() != r.reachCount)
      ports.messages.show("SYSTEM ERROR ! QReach is wrong ! :" + std::to_string(s));
    // A case that nothing reaches is an injury of 1, and every other case starts again at 0.
    r.injury = r.reachCount == 0 ? 1 : 0;
    r.competence = competenceValueOf(r, true);
    r.relatedSet = renumber(r.relatedSet);
    r.relatedCases.clear();
    // The member list is rebuilt only from positions that name a surviving case.
    r.relatedSet.forEach([&](int p) {
      if (p <= kept) r.relatedCases.push_back(p);
    });
    r.relatedCount = static_cast<int>(r.relatedCases.size());
  }
  std::vector<int> footprint;
  // Footprint cases that were removed or are out of range are dropped; the rest take their new
  // numbers.
  for (int k : cb.FootprintCases)
    if (k >= 1 && k <= n && newNumber[static_cast<std::size_t>(k)] > 0)
      footprint.push_back(newNumber[static_cast<std::size_t>(k)]);
  cb.FootprintCases = std::move(footprint);
  cb.refreshFootprintFlags();

  // The trace shows the compacted case base through CompetenceReport.
  if (options.trace) {
    ports.trace.hist(kNewCaseBaseTrace);
    for (const auto& line : CompetenceReport(cb)) ports.trace.hist(line);
  }
}

}  // namespace quorvel
