// The packed store of the best-first searches: equal fact sets meet, different ones
// do not, and a stored state comes back whole.
#include "planner/state_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvel {
namespace {

State stateOf(int facts, const std::vector<int>& codes) {
  State s;
  s.trueFacts.resize(facts);
  for (int f : codes) {
    s.trueFacts.set(f);
    s.codeSum += f;
    s.highestFact = std::max(s.highestFact, f);
  }
  return s;
}

TEST(PackedStateStoreTest, FindsEqualStatesAndKeepsDifferentOnes) {
  // Differences below 128 take one byte, 130 and 598 two; {1, 131} and {128} have
  // equal sums, {2, 600, 700} and {1, 2, 600, 700} share their tail.
  const int facts = 700;
  PackedStateStore store;
  const std::vector<std::vector<int>> sets = {{},    {1},        {2},           {1, 2}, {1, 131},
                                              {128}, {127, 128}, {2, 600, 700}, {700},  {1, 2, 600, 700}};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const auto [id, added] =
        store.insert(stateOf(facts, sets[i]).trueFacts, static_cast<int>(i) - 1, 10 + static_cast<int>(i));
    EXPECT_TRUE(added) << i;
    EXPECT_EQ(id, static_cast<int>(i));
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const auto [id, added] = store.insert(stateOf(facts, sets[i]).trueFacts, 99, 99);
    EXPECT_FALSE(added) << i;
    EXPECT_EQ(id, static_cast<int>(i));
    State back = stateOf(facts, {5, 6});  // facts of before are cleared
    store.unpack(id, back);
    const State want = stateOf(facts, sets[i]);
    EXPECT_EQ(back.trueFacts, want.trueFacts) << i;
    EXPECT_EQ(back.codeSum, want.codeSum) << i;
    EXPECT_EQ(back.highestFact, want.highestFact) << i;
  }
  EXPECT_EQ(store.parentOf(3), 2);  // a repeat keeps the first parent and action
  EXPECT_EQ(store.actionOf(3), 13);
}

TEST(PackedStateStoreTest, GrowsAndReadsPlansBack) {
  // A chain of 5000 states, each reached from the one before by action 1000 + id: the
  // table grows several times on the way.
  const int facts = 6000;
  PackedStateStore store;
  for (int i = 0; i < 5000; ++i) {
    const auto [id, added] = store.insert(stateOf(facts, {i + 1, 5500 + i % 400}).trueFacts, i - 1, 1000 + i);
    ASSERT_TRUE(added);
    ASSERT_EQ(id, i);
  }
  for (int i = 0; i < 5000; i += 499)
    EXPECT_FALSE(store.insert(stateOf(facts, {i + 1, 5500 + i % 400}).trueFacts, 0, 0).second);
  const std::vector<int> plan = store.planTo(3);
  EXPECT_EQ(plan, (std::vector<int>{1001, 1002, 1003}));  // state 0 is the start: no action
  EXPECT_TRUE(store.planTo(0).empty());
}

}  // namespace
}  // namespace quorvel
