/*
 * Computes and reports the competence model of a case base. ADG values between cases are produced
 * column by column (case i against the problem of case j), either on the calling thread or spread
 * over AdgWorker objects by forEachItemInParallel, and are stored in the ADG matrix. Reach and
 * solve sets are then derived from the stored values by comparison with the limit.
 * RecomputeCompetence rebuilds every record in a side list and commits it only when not cancelled.
 * InsertCaseIfCompetent measures the last appended case and either links it into the other cases'
 * sets or removes it. The value, type, related-set and report functions read the resulting
 * records.
 */
#include "casebase/competence.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "ports/parallel.h"
#include "ports/text.h"

namespace quorvel {

namespace {

// A message box or a beep that an ADG evaluation on a worker raised, held to be
// shown on the calling thread where one thread would have shown it.
struct HeldMessage {
  std::string text;  // shown when beeps is 0
  int beeps = 0;
};

// Every show, ask and beep is appended to the vector that into points at, so into must be set
// before the evaluator can raise anything; forEachItemInParallel sets it to the slot of each item.
// A beep of zero or fewer times is dropped.
class HoldingMessages final : public Messages {
 public:
  std::vector<HeldMessage>* into = nullptr;
  void show(const std::string& text) override { into->push_back({text, 0}); }
  // ADG evaluations ask nothing; a question would be held as its text, answered No.
  Answer ask(const std::string& text, Question) override {
    into->push_back({text, 0});
    return Answer::No;
  }
  void beep(int times) override {
    if (times > 0) into->push_back({{}, times});
  }
};

// Replays in the held order. Since only beep entries carry a count, a held question comes back as
// a plain show of its text.
void showHeld(const std::vector<HeldMessage>& held, Messages& messages) {
  for (const HeldMessage& m : held) {
    if (m.beeps > 0)
      messages.beep(m.beeps);
    else
      messages.show(m.text);
  }
}

// One worker's evaluator with ports of its own: an evaluation shares nothing with
// another worker. Made on the heap, once per worker thread, because the evaluator
// refers to the ports beside it.
struct AdgWorker {
  // ports is declared before evaluator, so it is constructed before the evaluator receives it;
  // moving evaluator above the ports members would hand over an unconstructed Ports.
  explicit AdgWorker(const GroundModel& g) : evaluator(g, ports) {}
  HoldingMessages messages;
  NullTrace trace;
  NullProgress progress;
  FakeClock clock;
  MersenneRandom random;
  Ports ports{messages, trace, progress, clock, random};
  AdgEvaluator evaluator;
};

// Runs item(k, worker) for k = 0 .. items - 1 on `threads` threads, the calling thread
// among them. Before each item the cancellation token is polled (a cancelled run
// skips the rest); after each, the calling thread sets the gauge from the count of
// finished items when showProgress. Returns false when cancelled.
template <class Item>
bool forEachItemInParallel(const GroundModel& g, int threads, int items, Ports& ports, bool showProgress,
                           std::vector<std::vector<HeldMessage>>& held, Item item) {
  // parallelFor runs the calling thread as one of the workers; this id lets only that thread touch
  // the gauge.
  const std::thread::id caller = std::this_thread::get_id();
  Progress& progress = ports.progress;
  std::atomic<int> done{0};
  // Shared so that once any thread sees the token cancelled, the others stop at their next item.
  std::atomic<bool> cancelled{false};
  // The gauge is set only when the whole percentage changes, not after every item.
  int shownPercent = -1;  // touched by the calling thread only
  // Made on a worker's first chunk; a worker number is never used by two threads at once.
  std::vector<std::unique_ptr<AdgWorker>> workers(static_cast<std::size_t>(threads));
  // The lambda receives a worker number w and a half-open range [begin, end) of item indices.
  parallelFor(items, 1, threads, [&](int w, int begin, int end) {
    std::unique_ptr<AdgWorker>& slot = workers[static_cast<std::size_t>(w)];
    if (!slot) slot = std::make_unique<AdgWorker>(g);
    AdgWorker& worker = *slot;
    for (int k = begin; k != end; ++k) {
      // Another thread already saw the cancel; the rest of this chunk is skipped.
      if (cancelled.load(std::memory_order_relaxed)) return;
      if (progress.cancelled()) {
        cancelled.store(true, std::memory_order_relaxed);
        return;
      }
      // Messages are filed under the item, not the thread, so they can be replayed in item order
      // whichever worker ran it.
      worker.messages.into = &held[static_cast<std::size_t>(k)];
      item(k, worker);
      // Counts items finished by all threads. Example: items = 7, finished = 3 gives 100 * 3 / 7 =
      // 42 percent, computed in long long.
      const int finished = done.fetch_add(1, std::memory_order_relaxed) + 1;
      // Items finished by other threads show up only when the calling thread next finishes one.
      if (showProgress && std::this_thread::get_id() == caller) {
        const int percent = static_cast<int>(100LL * finished / items);
        if (percent != shownPercent) {
          shownPercent = percent;
          progress.setGauge(percent, 100);
        }
      }
    }
  });
  // On false, both callers return at once without showing the held messages; entries written by
  // the items that did run stay in their matrix.
  return !cancelled.load();
}

void traceLine(Ports& ports, const CompetenceOptions& options, const std::string& line) {
  if (options.trace) ports.trace.hist(line);
}

// Zero total gives 0. Example: done = 3, total = 8 gives 37.
int gaugePercent(int done, int total) { return total > 0 ? static_cast<int>(100LL * done / total) : 0; }

// The reach set of j from the values of column j.
CaseSetResult reachFromColumn(const std::int16_t* column, int n, int j, int L, int setLength, Ports& ports,
                              const CompetenceOptions& options) {
  CaseSetResult r;
  r.set = BitSet(setLength);
  // Starting at L, smallest never exceeds L: values 5 and 7 with L = 3 leave smallest at 3 and no
  // cases.
  r.smallest = L;
  for (int i = 1; i <= n; ++i) {
    // The diagonal entry is never read.
    if (i == j) continue;
    // Case i sits at index i - 1 of the column.
    const int v = column[i - 1];
    r.smallest = std::min(r.smallest, v);
    if (v <= L) {
      r.cases.push_back(i);
      setCase(r.set, i);
      traceLine(ports, options, "Reached case " + std::to_string(i) + " --> Similar :" + std::to_string(v));
    }
  }
  return r;
}

}  // namespace

int competenceThreads(const CompetenceOptions& options) {
  // Zero or a negative count falls back to defaultConcurrency().
  if (options.threads >= 1) return options.threads;
  return defaultConcurrency();
}

void ComputeAdgColumn(const CaseBase& cb, int j, AdgEvaluator& evaluator, std::int16_t* column) {
  const CaseCompetence& problem = cb.record(j);
  // One setProblem serves the whole column; every value below is taken against this problem.
  evaluator.setProblem(problem.problemState);
  for (int i = 1; i <= cb.count(); ++i) {
    if (i == j) continue;
    // column[j - 1] is left untouched; callers set the diagonal to 0 themselves.
    column[i - 1] = evaluator.value(cb.at(i), kCompetenceBound, problem.problemGoal).stored();
  }
}

CaseSetResult ComputeReachSet(CaseBase& cb, int j, int L, AdgEvaluator& evaluator, Ports& ports,
                              const CompetenceOptions& options) {
  // Overwrites whatever column j held before.
  std::int16_t* column = cb.ADGMatrix.column(j);
  ComputeAdgColumn(cb, j, evaluator, column);
  return reachFromColumn(column, cb.count(), j, L, cb.noCaseSetLength(), ports, options);
}

CaseSetResult ComputeSolveSet(CaseBase& cb, int i, int L, AdgEvaluator& evaluator, Ports& ports,
                              const CompetenceOptions& options, bool* cancelled) {
  // Unlike a column, a row needs one setProblem per problem j, since each entry uses a different
  // problem.
  CaseSetResult r;
  r.set = cb.noCaseSet();
  r.smallest = L;
  for (int j = 1; j <= cb.count(); ++j) {
    if (j == i) continue;
    if (ports.progress.cancelled()) {
      if (cancelled) *cancelled = true;
      // Entries (i, j) already written before the cancel remain in the matrix.
      return CaseSetResult{{}, cb.noCaseSet(), L};
    }
    const CaseCompetence& problem = cb.record(j);
    evaluator.setProblem(problem.problemState);
    const int v = evaluator.value(cb.at(i), kCompetenceBound, problem.problemGoal).stored();
    // Row i, column j: case i against problem j, the same layout as ComputeAdgColumn's column j.
    cb.ADGMatrix.set(i, j, v);
    r.smallest = std::min(r.smallest, v);
    if (v <= L) {
      r.cases.push_back(j);
      setCase(r.set, j);
      traceLine(ports, options, "The case " + std::to_string(j) + " solves --> Similar:" + std::to_string(v));
    }
  }
  return r;
}

CaseSetResult ReachSetFromMatrix(const CaseBase& cb, int j, int L, Ports& ports,
                                 const CompetenceOptions& options) {
  // Reads column j only; no evaluation is done.
  return reachFromColumn(cb.ADGMatrix.column(j), cb.count(), j, L, cb.noCaseSetLength(), ports, options);
}

RecomputeResult RecomputeCompetence(CaseBase& cb, const GroundModel& g, int L, bool showProgress,
                                    bool adgPresent, Ports& ports, const CompetenceOptions& options) {
  const int n = cb.count();
  Progress& progress = ports.progress;
  if (showProgress) progress.setGauge(0, 100);

  // New records keep only the problem state and goal of the old ones; the case base is not written
  // until the commit below, so every early return leaves it as it was.
  std::vector<CaseCompetence> records(static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r) {
    const CaseCompetence& old = cb.record(r);
    resetCompetence(records[static_cast<std::size_t>(r - 1)], cb.noCaseSetLength(), old.problemState,
                    old.problemGoal);
  }

  // Without stored values every column is computed first, into a matrix of its own;
  // each column is independent of the others.
  AdgMatrix computed;
  // Stays 0 when stored values are used, and is reported as such.
  int threads = 0;
  if (!adgPresent) {
    computed.resize(n);
    // No more threads than columns; n = 0 gives 0 and the sequential branch, whose loop then does
    // nothing.
    threads = std::min(competenceThreads(options), n);
    if (threads <= 1) {
      AdgEvaluator evaluator(g, ports);
      for (int r = 1; r <= n; ++r) {
        if (progress.cancelled()) return {CaseBaseStatus::Cancelled, false, threads};
        // The diagonal is set here because ComputeAdgColumn skips it.
        computed.set(r, r, 0);
        ComputeAdgColumn(cb, r, evaluator, computed.column(r));
        if (showProgress) progress.setGauge(gaugePercent(r, n), 100);
      }
    } else {
      std::vector<std::vector<HeldMessage>> held(static_cast<std::size_t>(n));
      const bool completed =
          forEachItemInParallel(g, threads, n, ports, showProgress, held, [&](int k, AdgWorker& worker) {
            // Items are 0-based, cases 1-based.
            const int r = k + 1;
            // Each item writes only column r, so workers never write the same entry.
            computed.set(r, r, 0);
            ComputeAdgColumn(cb, r, worker.evaluator, computed.column(r));
          });
      if (!completed) return {CaseBaseStatus::Cancelled, false, threads};
      // Shown in column order only after every column is done, as one thread would have shown
      // them.
      for (const auto& column : held) showHeld(column, ports.messages);
      if (showProgress) progress.setGauge(100, 100);
    }
  }
  const AdgMatrix& matrix = adgPresent ? cb.ADGMatrix : computed;

  for (int r = 1; r <= n; ++r) {
    // With freshly computed values this loop is comparisons only, so cancellation is polled here
    // just for stored values.
    if (adgPresent && progress.cancelled()) return {CaseBaseStatus::Cancelled, false, threads};
    CaseSetResult reach = reachFromColumn(matrix.column(r), n, r, L, cb.noCaseSetLength(), ports, options);
    CaseCompetence& rec = records[static_cast<std::size_t>(r - 1)];
    rec.reachCount = static_cast<int>(reach.cases.size());
    // A reached case gets injury 0; an unreached one keeps the injury resetCompetence gave it.
    if (rec.reachCount > 0) rec.injury = 0;
    rec.reachSet = std::move(reach.set);
    // Each case i in r's reach set solves r, so r enters i's solve set. Solve sets are complete
    // only after the whole loop, which is why competence values are computed in a separate pass.
    for (int i : reach.cases) {
      CaseCompetence& solver = records[static_cast<std::size_t>(i - 1)];
      setCase(solver.solveSet, r);
      ++solver.solveCount;
    }
    if (showProgress && adgPresent) progress.setGauge(gaugePercent(r, n), 100);
  }
  for (auto& rec : records) {
    // The message is shown for each such record, and the computation goes on.
    if (rec.injury < 0) ports.messages.show(kInjuryBelowZero);
    rec.competence = competenceValueOf(rec, true);
  }

  cb.records() = std::move(records);
  // After a recompute every case is marked IN.
  std::fill(cb.caseIn().begin(), cb.caseIn().end(), 1);
  // The stored matrix is replaced only when it was computed here.
  if (!adgPresent) cb.ADGMatrix = std::move(computed);
  return {CaseBaseStatus::Done, n > 0, threads};
}

namespace {

// The reach and the solve set of the new case n, with the column of n and the row of
// n computed side by side: item 0 is the column (one graph), item j the entry (n, j)
// (one graph each). The sets, the trace and the held messages follow in the order of
// ComputeReachSet and ComputeSolveSet. False when cancelled.
bool measureNewCaseInParallel(CaseBase& cb, const GroundModel& g, int n, int L, int threads, Ports& ports,
                              const CompetenceOptions& options, CaseSetResult& reach, CaseSetResult& solve) {
  // One slot per item: slot 0 for the column, slot j for entry (n, j).
  std::vector<std::vector<HeldMessage>> held(static_cast<std::size_t>(n));
  AdgMatrix& matrix = cb.ADGMatrix;
  std::int16_t* column = matrix.column(n);
  const bool completed =
      forEachItemInParallel(g, threads, n, ports, false, held, [&](int k, AdgWorker& worker) {
        if (k == 0) {
          // Column n holds cases 1 .. n - 1 against problem n; the diagonal was set by the caller,
          // so items write disjoint entries.
          ComputeAdgColumn(cb, n, worker.evaluator, column);
          return;
        }
        const CaseCompetence& problem = cb.record(k);
        worker.evaluator.setProblem(problem.problemState);
        // Row n, column k: the new case against the problem of case k.
        matrix.set(n, k, worker.evaluator.value(cb.at(n), kCompetenceBound, problem.problemGoal).stored());
      });
  if (!completed) return false;

  // Column messages first, then each entry's messages just before its trace line, the order of
  // ComputeReachSet followed by ComputeSolveSet.
  showHeld(held[0], ports.messages);
  reach = reachFromColumn(column, n, n, L, cb.noCaseSetLength(), ports, options);
  traceLine(ports, options,
            "Testing cases that solve case " + std::to_string(n) + " LIMIT = " + std::to_string(L));
  solve.set = cb.noCaseSet();
  solve.smallest = L;
  // j < n matches ComputeSolveSet's loop over 1 .. count skipping i, since count equals n here.
  for (int j = 1; j < n; ++j) {
    showHeld(held[static_cast<std::size_t>(j)], ports.messages);
    // Read only after every worker has finished.
    const int v = matrix.at(n, j);
    solve.smallest = std::min(solve.smallest, v);
    if (v <= L) {
      solve.cases.push_back(j);
      setCase(solve.set, j);
      traceLine(ports, options, "The case " + std::to_string(j) + " solves --> Similar:" + std::to_string(v));
    }
  }
  return true;
}

}  // namespace

InsertOutcome InsertCaseIfCompetent(CaseBase& cb, const GroundModel& g, const State& problemState, int n,
                                    const Goal& problemGoal, bool force, int L, Ports& ports,
                                    const CompetenceOptions& options) {
  // Only the last case can be measured; any other n, or an empty case base, is rejected untouched.
  if (n != cb.count() || n < 1) return InsertOutcome::NotKept;
  // The record must carry the problem before measuring, since the column reads record(n).
  cb.ResetCaseCompetence(n, problemState, problemGoal);
  const std::string limit = " LIMIT = " + std::to_string(L);

  if (ports.progress.cancelled()) {
    cb.removeLast();
    return InsertOutcome::Cancelled;
  }
  traceLine(ports, options, "Testing Reached cases for case " + std::to_string(n) + limit);
  cb.ADGMatrix.set(n, n, 0);
  CaseSetResult reach, solve;
  bool cancelled = false;
  // A single case gives one thread and the sequential path.
  const int threads = std::min(competenceThreads(options), n);
  if (threads > 1) {
    cancelled = !measureNewCaseInParallel(cb, g, n, L, threads, ports, options, reach, solve);
  } else {
    AdgEvaluator evaluator(g, ports);
    reach = ComputeReachSet(cb, n, L, evaluator, ports, options);
    traceLine(ports, options, "Testing cases that solve case " + std::to_string(n) + limit);
    solve = ComputeSolveSet(cb, n, L, evaluator, ports, options, &cancelled);
  }
  if (cancelled) {
    cb.removeLast();
    return InsertOutcome::Cancelled;
  }

  // smallest also counts values above L, starting from L. Example: L = 3, reach values 2 and 5,
  // solve value 4 give 2 and 3, so the case stays; any value 0 or 1 removes it. With L at most 1
  // an unforced case is never kept.
  const bool stays = force || (reach.smallest > 1 && solve.smallest > 1);
  if (!stays) {
    cb.removeLast();
    traceLine(ports, options, kNotInserted);
    return InsertOutcome::NotKept;
  }
  CaseCompetence& rec = cb.record(n);
  rec.reachCount = static_cast<int>(reach.cases.size());
  if (rec.reachCount > 0) rec.injury = 0;
  rec.reachSet = std::move(reach.set);
  // Each case that reaches n now also solves n.
  for (int i : reach.cases) {
    CaseCompetence& solver = cb.record(i);
    setCase(solver.solveSet, n);
    ++solver.solveCount;
  }
  rec.solveCount = static_cast<int>(solve.cases.size());
  rec.solveSet = std::move(solve.set);
  for (int j : solve.cases) {
    CaseCompetence& solved = cb.record(j);
    // A case that was unreached until now loses one from its injury as n starts reaching it.
    if (solved.reachCount == 0) {
      --solved.injury;
      if (solved.injury < 0) ports.messages.show(kInjuryBelowZero);
    }
    setCase(solved.reachSet, n);
    ++solved.reachCount;
  }
  rec.competence = competenceValueOf(rec, true);
  return InsertOutcome::Kept;
}

int competenceValueOf(const CaseCompetence& r, bool withGroups) {
  // Example: solveCount 3, injury 0, reached, one group with jointProblems 2 gives 3 + 0 + 1 + 2 =
  // 6.
  int v = r.solveCount + r.injury + (r.reachCount > 0 ? 1 : 0);
  if (withGroups)
    for (const auto& grp : r.groups) v += grp.jointProblems;
  return v;
}

int totalCompetence(const std::vector<CaseCompetence>& records, const std::vector<char>& caseIn,
                    bool withGroups) {
  const int n = static_cast<int>(records.size());
  // Starts at one per record, then takes one off per case that is OUT or has no caseIn mark.
  // Example: three IN cases with injuries 0, 0, -1 and case 2 unreached give 3 - 1 - 1 = 1.
  int total = n;
  for (int k = 1; k <= n; ++k) {
    if (static_cast<std::size_t>(k) > caseIn.size() || !caseIn[static_cast<std::size_t>(k - 1)]) {
      --total;
      continue;
    }
    const CaseCompetence& r = records[static_cast<std::size_t>(k - 1)];
    total += r.injury;
    if (r.reachCount == 0) --total;
    if (!withGroups) continue;
    // A shared group is counted once, at its lowest-numbered member.
    for (const auto& grp : r.groups) {
      int first = 0;
      grp.otherSet.forEach([&](int p) {
        // Keeps the first member that forEach visits; an empty otherSet leaves 0.
        if (first == 0) first = p;
      });
      // With first 0 for an empty group, the test fails and nothing is added.
      if (first > k) total += grp.jointProblems;
    }
  }
  return total;
}

int CaseCompetenceValue(const CaseBase& cb, int i, bool withGroups) {
  // i beyond the count gives 0; any i of 0 or below gives the total.
  if (i > 0) return i <= cb.count() ? competenceValueOf(cb.record(i), withGroups) : 0;
  return totalCompetence(cb.records(), cb.caseIn(), withGroups);
}

bool solvesAllThatCaseSolves(const std::vector<CaseCompetence>& records, int i) {
  const int n = static_cast<int>(records.size());
  // i must be from 1 to records.size().
  const CaseCompetence& r = records[static_cast<std::size_t>(i - 1)];
  bool found = false;
  r.reachSet.forEach([&](int s) {
    // Members beyond the records are skipped; once found, the remaining members are passed over.
    if (found || s > n) return;
    if (r.solveSet.subsetOf(records[static_cast<std::size_t>(s - 1)].solveSet)) found = true;
  });
  return found;
}

std::string CaseType(const CaseBase& cb, int i) {
  const CaseCompetence& r = cb.record(i);
  // An unreached case is pivotal whatever its other values; a reached one is auxiliary only when
  // its injury is 0 and some reaching case covers its whole solve set.
  if (r.reachCount == 0) return "PIVOTAL";
  if (r.injury == 0 && solvesAllThatCaseSolves(cb.records(), i)) return "AUXILIARY";
  return "SPANNING";
}

RelatedSetData relatedSetOf(const CaseBase& cb, int i) {
  const CaseCompetence& r = cb.record(i);
  RelatedSetData d;
  d.relatedSet = cb.noCaseSet();
  for (int j = 1; j <= cb.count(); ++j)
    if (r.solveSet.test(j) || r.reachSet.test(j)) {
      setCase(d.relatedSet, j);
      d.relatedCases.push_back(j);
    }
  r.solveSet.forEach([&](int j) {
    if (j > cb.count()) return;
    const int reach = cb.record(j).reachCount;
    // A solved case is always reached by its solver; a broken count adds nothing.
    if (reach > 0) d.relativeCoverage += 1.0 / reach;
  });
  return d;
}

void ComputeRelatedSet(CaseBase& cb, int i) {
  RelatedSetData d = relatedSetOf(cb, i);
  CaseCompetence& r = cb.record(i);
  r.relatedSet = std::move(d.relatedSet);
  r.relatedCases = std::move(d.relatedCases);
  r.relatedCount = static_cast<int>(r.relatedCases.size());
  r.relativeCoverage = d.relativeCoverage;
}

std::vector<std::string> CompetenceReport(const CaseBase& cb) {
  const int n = cb.count();
  const std::string rule = "==============================================";
  std::vector<std::string> out{rule, "Competence for " + std::to_string(n) + " cases",
                               "Competence limit: " + std::to_string(cb.CompetenceLimit),
                               "Total competence = " + std::to_string(CaseCompetenceValue(cb, 0, true)),
                               rule};
  for (int i = 1; i <= n; ++i) {
    const std::string num = std::to_string(i);
    if (!cb.isIn(i)) {
      out.push_back("case " + num + " is OUT");
      continue;
    }
    out.push_back("case " + num + " is IN");
    const CaseCompetence& r = cb.record(i);
    // Two values side by side: the one computed now from the counts and groups, then the stored
    // competence field.
    out.push_back("Case " + num + "   Competence: " + std::to_string(CaseCompetenceValue(cb, i, true)) + ":" +
                  std::to_string(r.competence) + "   Type:" + CaseType(cb, i));
    out.push_back(" ");
    out.push_back("Injury :" + std::to_string(r.injury));
    out.push_back("Reach :" + std::to_string(r.reachCount) + " : " + caseSetText(r.reachSet, n));
    out.push_back("Solve :" + std::to_string(r.solveCount) + " : " + caseSetText(r.solveSet, n));
    for (int g = 1; g <= r.groupCount(); ++g) {
      const SharedGroup& grp = r.groups[static_cast<std::size_t>(g - 1)];
      // One line per shared group: index, joint problems, other count and the other cases.
      out.push_back(std::to_string(g) + ":" + std::to_string(grp.jointProblems) + ":" +
                    std::to_string(grp.otherCount) + ":" + caseSetText(grp.otherSet, n));
    }
    out.push_back(" ");
    out.push_back("Relatset = " + caseSetText(r.relatedSet, n));
    out.push_back("RelativeCoverage = " + formatDecimal(r.relativeCoverage));
    out.push_back("_________________________________________");
  }
  if (!cb.FootprintCases.empty()) {
    out.push_back("------ Footprinted cases ------");
    for (int k : cb.FootprintCases) out.push_back(std::to_string(k));
  }
  return out;
}

std::vector<std::string> ConditionReport(const CaseBase& cb) {
  const int n = cb.count();
  const int in = cb.inCount();
  const int fp = static_cast<int>(cb.FootprintCases.size());
  const int L = cb.CompetenceLimit;
  std::vector<std::string> out{"CASE-BASE CONDITION:", " ", " "};
  out.push_back(" Total of Cases = " + std::to_string(n));
  out.push_back("           Inserted = " + std::to_string(in));
  out.push_back("           Removed  = " + std::to_string(n - in));
  out.push_back(" ");
  out.push_back(" Number of competence limit = " + std::to_string(L));
  // Footprint lines appear only when no case is OUT; "Old" marks footprints made for a limit other
  // than the current one.
  if (in == n) {
    if (L == cb.FootprintLimit)
      out.push_back(" Number of Footprint Cases = " + std::to_string(fp));
    else
      out.push_back(" Old Footprint Cases = " + std::to_string(fp) +
                    " --> Comp Limit: " + std::to_string(cb.FootprintLimit));
  }
  out.push_back(" ");
  out.push_back(" ");
  out.push_back("CONCENTRATIONS:");
  long long sum = 0;
  // Minimum starts at n, so with no usable footprint case the report shows maximum 0 and minimum
  // n.
  int maximum = 0, minimum = n;
  for (int k : cb.FootprintCases) {
    // Out-of-range footprint numbers add nothing to the sums but still count in fp.
    if (k < 1 || k > n) continue;
    const int rs = cb.record(k).relatedCount;
    sum += rs;
    maximum = std::max(maximum, rs);
    minimum = std::min(minimum, rs);
  }
  long long reached = 0;
  for (int i = 1; i <= n; ++i)
    if (cb.isIn(i)) reached += cb.record(i).reachCount;
  // An empty footprint set or case base has no averages: they read 0.
  auto quotient = [](long long a, int b) { return b > 0 ? static_cast<double>(a) / b : 0.0; };
  // Example: footprint related counts 3, 5, 2, 6 give sum 16, average 4.00 and a maximal search of
  // 4 + 6 = 10.
  const double average = quotient(sum, fp);
  out.push_back("Related Set average = " + formatDecimal(average));
  out.push_back("RS compared to total cases = " + formatDecimal(quotient(sum, n)));
  out.push_back("The maximal no. cases in RS = " + std::to_string(maximum));
  out.push_back("The minimal no. of cases in RS = " + std::to_string(minimum));
  out.push_back("Reached cases Concentration = " + formatDecimal(quotient(reached, n)));
  out.push_back("");
  out.push_back("Reference Values:");
  out.push_back("Maximal number of searched cases = " + std::to_string(fp + maximum));
  // A footprint retrieval evaluates the footprint cases and then walks the related
  // set of the best one: on average the footprint size plus the average related set.
  out.push_back("Average number of searched cases = " + formatDecimal(fp + average));
  out.push_back("Minimal number of searched cases = " + std::to_string(fp + minimum));
  return out;
}

}  // namespace quorvel
