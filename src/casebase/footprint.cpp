/*
 * Chooses the footprint set greedily. Each case's related set and relative coverage are first
 * computed into storage of their own. The cases are then ordered by descending relative coverage.
 * Until positions 1..n are all covered, the first case in that order that is neither covered nor
 * chosen joins the footprint, adding itself and its solve set to the covered set. One Progress
 * serves both for the gauges and for cancellation, and a cancel returns before this function
 * writes any record. The related data, the footprint set and the flags are stored only after the
 * loop.
 */
#include "casebase/footprint.h"

#include <utility>

#include "ports/text.h"

namespace quorvel {

namespace {

// Truncates: 2 done of 3 gives 66. A total of 0 gives 0 instead of dividing by zero.
int gaugePercent(long long done, int total) { return total > 0 ? static_cast<int>(100 * done / total) : 0; }

// Number of set positions among 1..n.
int countUpTo(const BitSet& set, int n) {
  int c = 0;
  // Positions past n are left out, since the set can be longer than the case count.
  set.forEach([&](int p) { c += p <= n ? 1 : 0; });
  return c;
}

}  // namespace

FootprintResult ComputeFootprintSet(CaseBase& cb, Ports& ports, const CompetenceOptions& options,
                                    const SeedingGauges* seeding) {
  FootprintResult result;
  const std::int64_t start = ports.clock.msOfDay();
  const int n = cb.count();
  if (seeding) {
    seeding->coverage.setGauge(0, 100);
    seeding->footprint.setGauge(0, 100);
    seeding->coverage.setLabel("Applying FootPrint-Based Method...Determining RC Group");
    seeding->coverage.setLabel("Applying FootPrint-Based Method...Det related Sets");
  } else {
    ports.progress.setGauge(0, 100);
  }
  Progress& cancel = seeding ? seeding->coverage : ports.progress;

  // Related sets and relative coverage, into storage of their own.
  std::vector<RelatedSetData> related(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    if (cancel.cancelled()) return {CaseBaseStatus::Cancelled, false, 0};
    related[static_cast<std::size_t>(i - 1)] = relatedSetOf(cb, i);
  }
  auto coverage = [&](int k) { return related[static_cast<std::size_t>(k - 1)].relativeCoverage; };

  // Descending relative coverage by exchange: the first largest of the rest comes forward.
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int p = 1; p <= n; ++p) order[static_cast<std::size_t>(p - 1)] = p;
  // The strict comparison keeps the earlier of equal coverages in front: cases 1, 2, 3 with 0.5,
  // 0.7, 0.7 come out as 2, 3, 1.
  for (std::size_t p = 0; p < order.size(); ++p) {
    std::size_t best = p;
    for (std::size_t q = p + 1; q < order.size(); ++q)
      if (coverage(order[q]) > coverage(order[best])) best = q;
    std::swap(order[p], order[best]);
  }

  std::vector<int> footprint;
  if (seeding) seeding->coverage.setLabel("Applying FootPrint-Based Method...Determining union of cods");
  // The covered set takes its length from case 1's solve set, so it is empty when there are no
  // cases.
  const int length = n > 0 ? cb.record(1).solveSet.size() : 0;
  BitSet covered(length);
  std::vector<char> chosen(static_cast<std::size_t>(n) + 1, 0);
  int coveredCount = 0;
  while (coveredCount < n) {
    if (cancel.cancelled()) return {CaseBaseStatus::Cancelled, false, 0};
    int k = 0;
    for (int c : order)
      if (!covered.test(c) && !chosen[static_cast<std::size_t>(c)]) {
        k = c;
        break;
      }
    if (k == 0) {
      ports.messages.show(kFootprintDoesNotSolveAll);
      result.incomplete = true;
      break;
    }
    const BitSet& solve = cb.record(k).solveSet;
    // A set shorter than n cannot hold every case, so the method stops here as incomplete and
    // keeps the cases chosen so far.
    if (covered.size() < n || solve.size() < n) {
      ports.messages.show(kUnificationImpossible);
      result.incomplete = true;
      break;
    }
    chosen[static_cast<std::size_t>(k)] = 1;
    // The chosen case counts as covered as well as the cases it solves, which keeps it from being
    // picked again.
    covered.set(k);
    covered |= solve;
    coveredCount = countUpTo(covered, n);
    footprint.push_back(k);
    const int share = gaugePercent(coveredCount, n);
    if (seeding) {
      seeding->coverage.setGauge(share, 100);
      seeding->footprint.setGauge(gaugePercent(static_cast<long long>(footprint.size()), n), 100);
    } else {
      ports.progress.setGauge(share, 100);
    }
  }
  result.elapsedMs = ports.clock.msOfDay() - start;
  // msOfDay starts again at midnight, so a negative difference is corrected by one day in
  // milliseconds.
  if (result.elapsedMs < 0) result.elapsedMs += 86400000;  // past midnight

  // The related data is written back even when the set is incomplete.
  for (int i = 1; i <= n; ++i) {
    RelatedSetData& d = related[static_cast<std::size_t>(i - 1)];
    CaseCompetence& r = cb.record(i);
    r.relatedSet = std::move(d.relatedSet);
    r.relatedCases = std::move(d.relatedCases);
    r.relatedCount = static_cast<int>(r.relatedCases.size());
    r.relativeCoverage = d.relativeCoverage;
  }
  cb.FootprintCases = std::move(footprint);
  cb.refreshFootprintFlags();
  // Only a complete set records, in FootprintLimit, the competence limit it was built under.
  if (!result.incomplete) {
    if (options.trace) {
      ports.trace.hist("------------ FootPrint set --------------");
      for (int k : cb.FootprintCases) ports.trace.hist("case " + std::to_string(k));
    }
    cb.FootprintLimit = cb.CompetenceLimit;
  }
  return result;
}

int footprintPercentage(const CaseBase& cb) {
  if (cb.count() == 0) return 0;
  // Half-even rounding: 1 footprint case of 8 gives 12.5, which becomes 12.
  return static_cast<int>(roundHalfEven(100.0 * static_cast<double>(cb.FootprintCases.size()) / cb.count()));
}

}  // namespace quorvel
