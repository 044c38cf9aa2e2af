#include "planner/usable_actions.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quorvel {
namespace {

struct Act {
  std::vector<int> pre, del, ins;
};

void append(CodeLists& l, const std::vector<int>& items) {
  l.items.insert(l.items.end(), items.begin(), items.end());
  l.offsets.push_back(static_cast<int>(l.items.size()));
}

// A ground model made by hand: facts 1..n, actions 1..m, mirrored lists.
GroundModel makeGround(int n, const std::vector<Act>& acts) {
  GroundModel g;
  for (int f = 1; f <= n; ++f) g.factText.push_back("f" + std::to_string(f));
  std::vector<std::vector<int>> pOf(static_cast<std::size_t>(n) + 1), dOf = pOf, iOf = pOf;
  append(g.precond, {});
  append(g.del, {});
  append(g.ins, {});
  int a = 0;
  for (const Act& act : acts) {
    ++a;
    g.actionText.push_back("a" + std::to_string(a));
    append(g.precond, act.pre);
    append(g.del, act.del);
    append(g.ins, act.ins);
    for (int f : act.pre) pOf[static_cast<std::size_t>(f)].push_back(a);
    for (int f : act.del) dOf[static_cast<std::size_t>(f)].push_back(a);
    for (int f : act.ins) iOf[static_cast<std::size_t>(f)].push_back(a);
  }
  for (int f = 0; f <= n; ++f) {
    append(g.precondOf, pOf[static_cast<std::size_t>(f)]);
    append(g.delOf, dOf[static_cast<std::size_t>(f)]);
    append(g.insOf, iOf[static_cast<std::size_t>(f)]);
  }
  return g;
}

BitSet actions(int m, std::initializer_list<int> on) {
  BitSet b(m);
  for (int a : on) b.set(a);
  return b;
}

TEST(Achievable, NeedsAUsableAchieverWhosePreconditionsHaveUsableAchievers) {
  // 1 goal, 2 and 3 preconditions, 4 static (nobody adds it).
  GroundModel g = makeGround(4, {
                                    {{2}, {}, {1}},     // a1 adds 1, needs 2
                                    {{2, 3}, {}, {1}},  // a2 adds 1, needs 2 and 3
                                    {{}, {}, {2}},      // a3 adds 2
                                    {{4}, {}, {3}},     // a4 adds 3, needs the static 4
                                    {{}, {}, {3}},      // a5 adds 3
                                });
  struct Case {
    int fact;
    BitSet usable;
    bool expected;
  } cases[] = {
      {1, actions(5, {1, 2, 3, 4, 5}), true},
      {1, actions(5, {1}), false},       // 2 has no usable achiever
      {1, actions(5, {1, 3}), true},     // a1 with a3
      {1, actions(5, {2, 3, 4}), true},  // a4 is usable; its own precondition is not looked at
      {1, actions(5, {2, 3}), false},    // 3 has no usable achiever
      {3, actions(5, {4}), false},       // 4 has no achiever at all
      {3, actions(5, {4, 5}), true},     // a5 needs nothing
      {4, actions(5, {1, 2, 3, 4, 5}), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(achievable(g, c.fact, c.usable), c.expected) << c.fact << " " << c.usable.toText();
}

TEST(UsableMask, FalseSetFactsComeBackOnlyWhenTheyCanBeAchieved) {
  // Facts: 1 f, 2 x, 3 y, 4 p, 5 q, 6 s (static).
  // f's achievers a1 and a2 both delete x and y (and a2 also q): the false set is
  // {y, x} in the order of a2's delete list.
  std::vector<Act> acts = {
      {{4}, {2, 3}, {1}},    // a1
      {{}, {3, 5, 2}, {1}},  // a2
      {{5}, {}, {2}},        // a3 adds x, needs q
      {{2}, {}, {3}},        // a4 adds y, needs x
      {{}, {}, {5}},         // a5 adds q
      {{3}, {}, {4}},        // a6 needs y
  };
  GroundModel g = makeGround(6, acts);
  FalseSet fs = falseSetOf(g, 1);
  EXPECT_EQ(fs.codes, (std::vector<int>{3, 2}));
  EXPECT_EQ(fs.mask.toText(), "011000");
  EXPECT_TRUE(falseSetOf(g, 6).codes.empty());  // nobody inserts s
  refineUsableMask(g, 1);
  // U = all but precondOf(y) = a6 and precondOf(x) = a4. y fails (a4 unusable); x passes
  // through a3 and a5; U loses only a6; the rescan from the start now passes y too.
  EXPECT_EQ(usableMaskOf(g, 1), actions(6, {1, 2, 3, 4, 5, 6}));

  // Make y's achiever need the static fact s: y stays false, x still comes back.
  acts[3].pre = {2, 6};
  g = makeGround(6, acts);
  refineUsableMask(g, 1);
  EXPECT_EQ(usableMaskOf(g, 1), actions(6, {1, 2, 3, 4, 5}));  // a6 needs y

  // And if x's achiever needs y, neither comes back: a3 (needs y) and a4, a6 are out.
  acts[2].pre = {5, 3};
  acts[3].pre = {2, 6};
  g = makeGround(6, acts);
  refineUsableMask(g, 1);
  EXPECT_EQ(usableMaskOf(g, 1), actions(6, {1, 2, 5}));
}

TEST(UsableMask, FalseSetCountsRepeatsOnce) {
  // a1 inserts 1 twice and deletes 2 twice; a2 deletes 3 and 2 (and 4, which a1 keeps).
  GroundModel g = makeGround(4, {{{}, {2, 2, 3}, {1, 1}}, {{}, {3, 4, 2}, {1}}});
  EXPECT_EQ(falseSetOf(g, 1).codes, (std::vector<int>{3, 2}));
  GroundModel one = makeGround(3, {{{}, {2, 3, 2}, {1, 1}}});
  EXPECT_EQ(falseSetOf(one, 1).codes, (std::vector<int>{2, 3}));
}

TEST(UsableMask, FactWithoutAchieversKeepsTheGroundingMask) {
  GroundModel g = makeGround(3, {{{1}, {1, 2}, {3}}, {{2}, {2}, {3}}, {{3}, {1}, {}}});
  refineAllUsableMasks(g);
  EXPECT_EQ(usableMaskOf(g, 1), actions(3, {2}));  // nobody adds 1; a1 and a3 delete it
  // 3: achievers a1 and a2 both delete 2, so 2 is false; a2 (needs 2) is out; 2 has no
  // achiever so it stays false. a1 needs 1 only.
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 3}));
  // Refining again starts from the grounding mask and gives the same result.
  refineUsableMask(g, 3);
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 3}));
}

TEST(UsableMask, OnlyMasksThatDifferFromTheGroundingMaskAreStored) {
  // a1: needs 1, deletes 1 and 2, adds 3; a2: needs 2, deletes 2, adds 3; a3: needs 3,
  // deletes 1. Grounding masks: 1 -> {a2}, 2 -> {a3}, 3 -> all (nobody deletes 3).
  GroundModel g = makeGround(3, {{{1}, {1, 2}, {3}}, {{2}, {2}, {3}}, {{3}, {1}, {}}});
  EXPECT_EQ(g.usableMasks.storedCount(), 0);
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 2, 3}));

  // Refined, only 3's mask differs (a2 needs the false fact 2): it alone is stored, as
  // that fact.
  refineAllUsableMasks(g);
  EXPECT_EQ(g.usableMasks.storedCount(), 1);
  EXPECT_EQ(g.usableMasks.refinedFalseFacts(1), nullptr);
  EXPECT_EQ(g.usableMasks.refinedFalseFacts(2), nullptr);
  ASSERT_NE(g.usableMasks.refinedFalseFacts(3), nullptr);
  EXPECT_EQ(*g.usableMasks.refinedFalseFacts(3), (std::vector<int>{2}));
  EXPECT_EQ(g.usableMasks.explicitUnusable(3), nullptr);
  EXPECT_EQ(usableMaskOf(g, 1), actions(3, {2}));
  EXPECT_EQ(usableMaskOf(g, 2), actions(3, {3}));
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 3}));

  // Masks set by hand, kept as their unusable actions: one that keeps a deleter
  // usable, one with nothing usable, and one equal to the grounding mask, which gives
  // up the mask stored before.
  setUsableMask(g, 1, actions(3, {1, 2}));
  setUsableMask(g, 3, actions(3, {1, 2, 3}));
  setUsableMask(g, 2, BitSet(3));
  EXPECT_EQ(g.usableMasks.storedCount(), 2);
  EXPECT_EQ(g.usableMasks.refinedFalseFacts(3), nullptr);
  ASSERT_NE(g.usableMasks.explicitUnusable(1), nullptr);
  EXPECT_EQ(*g.usableMasks.explicitUnusable(1), (std::vector<int>{3}));
  EXPECT_EQ(g.usableMasks.refinedFalseFacts(1), nullptr);
  EXPECT_EQ(usableMaskOf(g, 1), actions(3, {1, 2}));
  EXPECT_EQ(usableMaskOf(g, 2), BitSet(3));
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 2, 3}));

  // Refining replaces them: one fact, then all.
  refineUsableMask(g, 1);
  EXPECT_EQ(usableMaskOf(g, 1), actions(3, {2}));
  EXPECT_EQ(usableMaskOf(g, 2), BitSet(3));
  setUsableMask(g, 3, BitSet(3));
  refineUsableMask(g, 3);
  EXPECT_EQ(g.usableMasks.explicitUnusable(3), nullptr);
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 3}));
  refineAllUsableMasks(g);
  EXPECT_EQ(g.usableMasks.storedCount(), 1);
  EXPECT_EQ(g.usableMasks.explicitUnusable(2), nullptr);
  EXPECT_EQ(usableMaskOf(g, 2), actions(3, {3}));
  EXPECT_EQ(usableMaskOf(g, 3), actions(3, {1, 3}));

  // A code that names no fact has every action.
  EXPECT_EQ(usableMaskOf(g, 0), actions(3, {1, 2, 3}));
  EXPECT_EQ(usableMaskOf(g, 4), actions(3, {1, 2, 3}));
}

// The refinement exactly as written: scan the false set in order, remove the first
// fact that passes T, recompute the mask and scan again from the beginning.
BitSet referenceMask(const GroundModel& g, int f) {
  const int m = g.actionCount();
  BitSet grounding = groundingUsableMask(g, f);
  std::vector<int> falseSet;
  auto achievers = g.insOf[f];
  if (!achievers.empty()) {
    for (int x : g.del[achievers[achievers.size() - 1]]) {
      bool everyOne = true;
      for (int a : achievers) {
        bool deletes = false;
        for (int y : g.del[a]) deletes = deletes || y == x;
        everyOne = everyOne && deletes;
      }
      bool already = false;
      for (int y : falseSet) already = already || y == x;
      if (everyOne && !already) falseSet.push_back(x);
    }
  }
  auto maskFor = [&](const std::vector<int>& fs) {
    BitSet u = grounding;
    for (int x : fs)
      for (int a : g.precondOf[x]) u.reset(a);
    return u;
  };
  BitSet u = maskFor(falseSet);
  bool removed = true;
  while (removed) {
    removed = false;
    for (std::size_t i = 0; i < falseSet.size(); ++i) {
      if (achievable(g, falseSet[i], u)) {
        falseSet.erase(falseSet.begin() + static_cast<long>(i));
        u = maskFor(falseSet);
        removed = true;
        break;
      }
    }
  }
  (void)m;
  return u;
}

TEST(UsableMask, SweepsGiveTheResultOfTheScanWithRestarts) {
  std::mt19937 rng(7);
  auto pick = [&](int n, int most) {
    std::vector<int> v;
    int k = static_cast<int>(rng() % static_cast<unsigned>(most + 1));
    for (int i = 0; i < k; ++i) v.push_back(1 + static_cast<int>(rng() % static_cast<unsigned>(n)));
    return v;
  };
  for (int trial = 0; trial < 300; ++trial) {
    int n = 3 + trial % 10;
    int m = 2 + trial % 13;
    std::vector<Act> acts;
    for (int a = 0; a < m; ++a) acts.push_back({pick(n, 3), pick(n, 5), pick(n, 2)});
    GroundModel g = makeGround(n, acts);
    refineAllUsableMasks(g);
    for (int f = 1; f <= n; ++f)
      ASSERT_EQ(usableMaskOf(g, f).toText(), referenceMask(g, f).toText())
          << "trial " << trial << " fact " << f;
  }
}

TEST(UsableMask, MasksRefinedWhenReadEqualTheMasksRefinedUpFront) {
  // The model of FalseSetFactsComeBackOnlyWhenTheyCanBeAchieved with y's achiever
  // needing the static fact s: fact 1's refined mask leaves out a6 (needs y); the
  // other facts keep their grounding masks.
  std::vector<Act> acts = {
      {{4}, {2, 3}, {1}}, {{}, {3, 5, 2}, {1}}, {{5}, {}, {2}},
      {{2, 6}, {}, {3}},  {{}, {}, {5}},        {{3}, {}, {4}},
  };
  GroundModel upFront = makeGround(6, acts);
  refineAllUsableMasks(upFront);
  GroundModel whenRead = makeGround(6, acts);
  whenRead.usableMasks.refineWhenRead(whenRead.factCount());
  EXPECT_EQ(whenRead.usableMasks.storedCount(), 0);
  UsableMaskReader reader(whenRead);
  // Read in an order of its own, fact 1 twice: the reader's scratch tables carry over.
  for (int f : {6, 1, 3, 2, 1, 5, 4}) EXPECT_EQ(reader.maskOf(f), usableMaskOf(upFront, f)) << "fact " << f;
  EXPECT_EQ(usableMaskOf(whenRead, 1), actions(6, {1, 2, 3, 4, 5}));
  EXPECT_EQ(whenRead.usableMasks.storedCount(), 0);  // reading stores nothing

  // A mask set by hand, or given back to the grounding mask, is no longer refined.
  setUsableMask(whenRead, 2, actions(6, {1}));
  EXPECT_EQ(usableMaskOf(whenRead, 2), actions(6, {1}));
  whenRead.usableMasks.drop(1);
  EXPECT_EQ(usableMaskOf(whenRead, 1), groundingUsableMask(whenRead, 1));
  EXPECT_NE(usableMaskOf(whenRead, 1), usableMaskOf(upFront, 1));
}

}  // namespace
}  // namespace quorvel
