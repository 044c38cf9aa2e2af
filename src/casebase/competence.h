#pragma once
// The competence model: for a similarity limit L, case i solves the problem of case
// j (i != j) when the ADG value of case i for that problem is at most L. The solve
// sets (what a case covers) and the reach sets (what covers it) are mirror images;
// from them come injuries, competence values, case types, related sets and
// relative coverage. All ADG values between cases are kept in the ADG matrix, so a
// new limit costs comparisons only.
//
// Long commands report through ports.progress (a percentage of 100) and poll
// ports.progress.cancelled() once per case; a cancelled command returns Cancelled
// and leaves the case base as it was. Competence trace lines go to ports.trace.hist
// when CompetenceOptions::trace is on.
//
// Threads. Computing ADG values is the expensive part (one relaxed graph per
// problem, one evaluation per pair), and every value depends only on its case and
// its problem, so the columns of the matrix (and the entries of a new case's row)
// are computed side by side by CompetenceOptions::threads workers (ports/parallel.h). Each
// worker owns its AdgEvaluator and writes only its own entries; nothing is locked.
// Everything else stays on the calling thread, in the order one thread would take:
// the sets, the trace, the messages an evaluation raised (held per column and shown
// afterwards in column order) and the gauge (from a counter of finished columns,
// set by the calling thread only). So the results, the trace and the messages are
// those of one thread, and the ports are only ever called from the calling thread.
// Workers poll the cancellation token before each column.
#include <cstdint>
#include <string>
#include <vector>

#include "casebase/case_base.h"
#include "casebase/similarity.h"
#include "ports/ports.h"

namespace quorvel {

inline constexpr const char* kInjuryBelowZero = "SYSTEM ERROR ! Injury is less than zero!";
inline constexpr const char* kNotInserted = "THE NEW CASE WILL NOT BE INSERTED";
// The bound of every ADG evaluation of the competence model.
inline constexpr int kCompetenceBound = 100000;

enum class CaseBaseStatus { Done, Cancelled, Failed };

struct CompetenceOptions {
  bool trace = false;  // the competence trace (seeding's "Seeding History")
  // Threads that compute ADG values: 0 for one a core, 1 for the sequential path on
  // the calling thread. The results are the same for every number.
  int threads = 0;
};

// The number of threads that computing ADG values with these options uses (at least 1).
int competenceThreads(const CompetenceOptions& options);

// The cases of a reach or solve set with their case set and the smallest value met
// (starting at the limit).
struct CaseSetResult {
  std::vector<int> cases;
  BitSet set;
  int smallest = 0;
};

// One column of ADG values: every case i != j against the problem of case j, into
// column[i - 1] (clamped). Reads the case base, writes only the column, so columns
// can be computed side by side with one evaluator each.
void ComputeAdgColumn(const CaseBase& cb, int j, AdgEvaluator& evaluator, std::int16_t* column);

// The cases that solve case j's problem, computing their ADG values into (i, j).
CaseSetResult ComputeReachSet(CaseBase& cb, int j, int L, AdgEvaluator& evaluator, Ports& ports,
                              const CompetenceOptions& options);
// The cases whose problems case i solves, computing the values (i, j); one graph per problem.
// Polls cancellation once per problem: a cancelled computation gives an empty result
// and cancelled is set.
CaseSetResult ComputeSolveSet(CaseBase& cb, int i, int L, AdgEvaluator& evaluator, Ports& ports,
                              const CompetenceOptions& options, bool* cancelled = nullptr);
// The cases that solve case j's problem by the stored values.
CaseSetResult ReachSetFromMatrix(const CaseBase& cb, int j, int L, Ports& ports,
                                 const CompetenceOptions& options);

struct RecomputeResult {
  CaseBaseStatus status = CaseBaseStatus::Done;
  bool processed = false;  // some case was measured
  int threads = 0;         // threads that computed ADG values; 0 when none were computed
};

// The model of the whole case base for limit L, from the stored ADG values when
// adgPresent, otherwise computing every value (one relaxed graph per case). With
// showProgress the gauge goes from 0 to 100 over the cases. Related sets are left
// for the footprint method.
RecomputeResult RecomputeCompetence(CaseBase& cb, const GroundModel& g, int L, bool showProgress,
                                    bool adgPresent, Ports& ports, const CompetenceOptions& options = {});

enum class InsertOutcome { Kept, NotKept, Cancelled };

// Measures case n (the last case, appended by the caller) made from the given problem
// and keeps it when forced, or when no case comes within ADG 1 of its problem and it
// comes within ADG 1 of no case's problem. A case not kept, or a cancelled
// measurement, is removed again.
InsertOutcome InsertCaseIfCompetent(CaseBase& cb, const GroundModel& g, const State& problemState, int n,
                                    const Goal& problemGoal, bool force, int L, Ports& ports,
                                    const CompetenceOptions& options = {});

// The competence value of case i, or of the whole case base for i = 0.
int CaseCompetenceValue(const CaseBase& cb, int i, bool withGroups);
// "PIVOTAL", "AUXILIARY" or "SPANNING".
std::string CaseType(const CaseBase& cb, int i);
// relatedSet, relatedCases, relatedCount and relativeCoverage of case i.
void ComputeRelatedSet(CaseBase& cb, int i);

// The related-set fields of one case, computed without touching the case base.
struct RelatedSetData {
  BitSet relatedSet;
  std::vector<int> relatedCases;
  double relativeCoverage = 0.0;
};
RelatedSetData relatedSetOf(const CaseBase& cb, int i);

// Helpers over a list of records (case i at index i - 1), shared with deletion.
int competenceValueOf(const CaseCompetence& r, bool withGroups);
// CaseCompetenceValue of the whole case base from its records and IN marks.
int totalCompetence(const std::vector<CaseCompetence>& records, const std::vector<char>& caseIn,
                    bool withGroups);
// Some case of i's reach set solves every problem that i solves (ascending scan).
bool solvesAllThatCaseSolves(const std::vector<CaseCompetence>& records, int i);

// The per-case report of the history panel.
std::vector<std::string> CompetenceReport(const CaseBase& cb);
// The condition report of the competence panel's memo (the memo is cleared first).
std::vector<std::string> ConditionReport(const CaseBase& cb);

}  // namespace quorvel
