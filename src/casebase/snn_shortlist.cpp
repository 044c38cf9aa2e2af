#include "casebase/snn_shortlist.h"

#include <algorithm>
#include <array>
#include <bit>

#include "casebase/similarity.h"

// With GCC or Clang on x86 the scoring pass is compiled a second time for processors
// with the population-count instruction and chosen at run time; the program itself
// keeps the baseline instruction set.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QUORVEL_POPCNT_DISPATCH 1
#endif

namespace quorvel {

namespace {

// The words of a fact set that hold a fact, as positions and contents, within the
// first `limit` words.
struct SparseWords {
  std::vector<std::uint32_t> at;
  std::vector<std::uint64_t> bits;
  SparseWords(const BitSet& s, int limit) {
    const auto& w = s.words();
    const std::size_t n = std::min(w.size(), static_cast<std::size_t>(limit));
    for (std::size_t i = 0; i < n; ++i)
      if (w[i] != 0) {
        at.push_back(static_cast<std::uint32_t>(i));
        bits.push_back(w[i]);
      }
  }
  int size() const { return static_cast<int>(at.size()); }
};

constexpr std::uint8_t kPassedOver = 255;

struct ScoringPass {
  const SnnIndex& index;
  const SparseWords& d0;
  const SparseWords& goal;
  const std::vector<int>& goalPart;  // the goal half of SNN by the number of goal facts Wf reaches
  int cases;                         // cases 1 .. cases are scored
  std::uint8_t* score;               // one a case, kPassedOver for an unresolved case
};

#if defined(QUORVEL_POPCNT_DISPATCH)
#define QUORVEL_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QUORVEL_ALWAYS_INLINE inline
#endif

QUORVEL_ALWAYS_INLINE void scoreCases(const ScoringPass& p) {
  const int words = p.index.words();
  const int dn = p.d0.size(), gn = p.goal.size();
  const std::uint32_t* dAt = p.d0.at.data();
  const std::uint64_t* dBits = p.d0.bits.data();
  const std::uint32_t* gAt = p.goal.at.data();
  const std::uint64_t* gBits = p.goal.bits.data();
  for (int i = 1; i <= p.cases; ++i) {
    if (p.index.unresolved(i)) {
      p.score[i - 1] = kPassedOver;
      continue;
    }
    const std::uint64_t* wi = p.index.row(i);
    const std::uint64_t* wf = wi + words;
    int common = 0;
    for (int k = 0; k < dn; ++k) common += std::popcount(wi[dAt[k]] & dBits[k]);
    int reached = 0;
    for (int k = 0; k < gn; ++k) reached += std::popcount(wf[gAt[k]] & gBits[k]);
    const int wiCount = p.index.wiCount(i);
    const int initialPart = wiCount == 0 ? 0 : percentRounded(common, wiCount);
    p.score[i - 1] =
        static_cast<std::uint8_t>(halfRounded(initialPart + p.goalPart[static_cast<std::size_t>(reached)]));
  }
}

#if defined(QUORVEL_POPCNT_DISPATCH)
__attribute__((target("popcnt"))) void scoreCasesPopcnt(const ScoringPass& p) { scoreCases(p); }
#endif

void scoreAll(const ScoringPass& p) {
#if defined(QUORVEL_POPCNT_DISPATCH)
  if (__builtin_cpu_supports("popcnt")) return scoreCasesPopcnt(p);
#endif
  scoreCases(p);
}

}  // namespace

SnnIndex::SnnIndex(const CaseBase& cb) : count_(cb.count()) {
  std::size_t words = 0;
  for (const Case& c : cb.cases())
    words = std::max({words, c.Wi.mask.words().size(), c.Wf.mask.words().size()});
  words_ = static_cast<int>(words);
  bits_.assign(static_cast<std::size_t>(count_) * 2 * words, 0ULL);
  wiCount_.reserve(static_cast<std::size_t>(count_));
  unresolved_.reserve(static_cast<std::size_t>(count_));
  std::uint64_t* out = bits_.data();
  for (const Case& c : cb.cases()) {
    std::copy(c.Wi.mask.words().begin(), c.Wi.mask.words().end(), out);
    std::copy(c.Wf.mask.words().begin(), c.Wf.mask.words().end(), out + words);
    out += 2 * words;
    wiCount_.push_back(c.Wi.count());
    unresolved_.push_back(c.unresolved ? 1 : 0);
  }
}

SnnShortlist snnShortlist(const SnnIndex& index, const BitSet& d0, const Goal& goal, int k, int n) {
  SnnShortlist r;
  if (n <= 0 || n > index.count()) n = index.count();
  if (n == 0) return r;
  const SparseWords d0Words(d0, index.words());
  const SparseWords goalWords(goal.mask, index.words());
  // The goal half of SNN for 0 .. |G| goal facts reached.
  std::vector<int> goalPart(static_cast<std::size_t>(goalWords.size()) * 64 + 1, 0);
  if (goal.count() > 0)
    for (std::size_t m = 0; m < goalPart.size(); ++m)
      goalPart[m] = percentRounded(static_cast<int>(m), goal.count());
  std::vector<std::uint8_t> score(static_cast<std::size_t>(n));
  scoreAll(ScoringPass{index, d0Words, goalWords, goalPart, n, score.data()});

  // How many cases have each score; the k best are those above a threshold score
  // and the first of those at it.
  std::array<int, 101> perScore{};
  for (std::uint8_t s : score) {
    if (s == kPassedOver)
      ++r.passedOver;
    else
      ++perScore[s];
  }
  if (k <= 0) return r;
  // Fewer than k cases above 0: all of them.
  int threshold = 1, atThreshold = k;
  for (int s = 100, above = 0; s >= 1; --s) {
    if (above + perScore[static_cast<std::size_t>(s)] >= k) {
      threshold = s;
      atThreshold = k - above;
      break;
    }
    above += perScore[static_cast<std::size_t>(s)];
  }
  std::vector<std::pair<int, int>> chosen;  // (score, case) in case order
  for (int i = 1; i <= n; ++i) {
    const int s = score[static_cast<std::size_t>(i - 1)];
    if (s == kPassedOver || s < threshold) continue;
    if (s == threshold) {
      if (atThreshold == 0) continue;
      --atThreshold;
    }
    chosen.emplace_back(s, i);
  }
  std::stable_sort(chosen.begin(), chosen.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  r.cases.reserve(chosen.size());
  for (const auto& [s, i] : chosen) r.cases.push_back(i);
  return r;
}

}  // namespace quorvel
