// The visited-state table: bucket rule, limits and reports.
#include "planner/visited_table.h"

#include <gtest/gtest.h>

#include "support/test_ports.h"

namespace quorvel {
namespace {

// A state over n facts from the bits of a number (bit k = fact k + 1).
State fromBits(int n, unsigned bits) {
  // fromBits builds a state from a number; the k < 32 guard keeps the shift within a 32-bit
  // unsigned, so facts past 32 always stay false.
  State s;
  s.trueFacts.resize(n);
  for (int k = 0; k < n; ++k)
    if (k < 32 && (bits >> k & 1U)) {
      // Facts are numbered from 1, so bit k sets fact k + 1. codeSum and highestFact are updated
      // in step with the bit, because the table buckets by the sum.
      s.trueFacts.set(k + 1);
      s.codeSum += k + 1;
      s.highestFact = k + 1;
    }
  return s;
}

// With key 101, sums 1 and 102 both land in bucket 1 (1 mod 101 = 1, 102 mod 101 = 1). Sharing a
// bucket does not make b visited; only an inserted equal state does.
TEST(VisitedTable, StatesWithSumsApartByTheKeyShareABucket) {
  testing::RecordingTrace trace;
  VisitedTable t;
  t.clear(101);
  // Facts 1..120: {1} has sum 1, {102} has sum 102 = 1 + 101.
  State a = fromBits(120, 0), b = fromBits(120, 0);
  a.trueFacts.set(1), a.codeSum = 1, a.highestFact = 1;
  b.trueFacts.set(102), b.codeSum = 102, b.highestFact = 102;
  ASSERT_TRUE(t.insert(a, 101, MonitorLevel::AllProcesses, trace));
  EXPECT_FALSE(t.visited(b, 101, MonitorLevel::AllProcesses, trace));
  ASSERT_TRUE(t.insert(b, 101, MonitorLevel::AllProcesses, trace));
  EXPECT_EQ(t.bucketCount(1), 2);
  EXPECT_TRUE(trace.histLines.empty());
  EXPECT_TRUE(t.visited(b, 101, MonitorLevel::AllProcesses, trace));
  EXPECT_EQ(trace.histLines, std::vector<std::string>{"state visited!"});
  EXPECT_TRUE(t.visited(a, 101, MonitorLevel::None, trace));
  EXPECT_EQ(trace.histLines.size(), 1u);
  t.clear(101);
  EXPECT_FALSE(t.visited(a, 101, MonitorLevel::None, trace));
  EXPECT_EQ(t.bucketCount(1), 0);
}

TEST(VisitedTable, The5001stStateOfABucketIsRefused) {
  testing::RecordingTrace trace;
  VisitedTable t;
  t.clear(1);  // key 1: every state falls into bucket 0
  // The numbers 0 to 4999 fit in 16 bits, so each gives a distinct state, and key 1 sends all 5000
  // to bucket 0.
  for (unsigned i = 0; i < 5000; ++i)
    ASSERT_TRUE(t.insert(fromBits(16, i), 1, MonitorLevel::AllProcesses, trace));
  EXPECT_EQ(t.bucketCount(0), 5000);
  EXPECT_FALSE(t.insert(fromBits(16, 5000), 1, MonitorLevel::AllProcesses, trace));
  EXPECT_FALSE(t.insert(fromBits(16, 5001), 1, MonitorLevel::Minimal, trace));
  EXPECT_FALSE(t.insert(fromBits(16, 5002), 1, MonitorLevel::None, trace));
  // All three refusals fail whatever the level. Between them they leave one report in the history
  // lines and one in the minimal lines; the None refusal adds nothing.
  EXPECT_EQ(trace.histLines, std::vector<std::string>{"hash is gone !"});
  EXPECT_EQ(trace.minimalLines, std::vector<std::string>{"hash is gone !"});
  // Steps of 499 check 11 stored states (0, 499, ... 4990); they are still found after the
  // refusals.
  for (unsigned i = 0; i < 5000; i += 499)
    EXPECT_TRUE(t.visited(fromBits(16, i), 1, MonitorLevel::None, trace));
  EXPECT_FALSE(t.visited(fromBits(16, 5000), 1, MonitorLevel::None, trace));
}

TEST(VisitedTable, AKeyThatGivesNoBucketIsRefused) {
  testing::RecordingTrace trace;
  VisitedTable t;
  State s = fromBits(110, 0);
  s.trueFacts.set(102), s.codeSum = 102, s.highestFact = 102;
  for (int key : {103, 0, -5}) {
    SCOPED_TRACE(key);
    // Cleared on each pass so that each key is checked for exactly one report.
    trace.histLines.clear();
    t.clear(key);
    EXPECT_FALSE(t.insert(s, key, MonitorLevel::AllProcesses, trace));
    EXPECT_EQ(trace.histLines, std::vector<std::string>{"hash key is wrong !"});
    EXPECT_FALSE(t.visited(s, key, MonitorLevel::AllProcesses, trace));
  }
  // With 102 the sum 102 falls into bucket 0.
  t.clear(102);
  EXPECT_TRUE(t.insert(s, 102, MonitorLevel::AllProcesses, trace));
  EXPECT_EQ(t.bucketCount(0), 1);
}

}  // namespace
}  // namespace quorvel
