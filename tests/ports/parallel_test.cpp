// Parallel loops: every item once, on workers of their own numbers, really side by
// side when the module is there (it must be found from the test's folder), and an
// exception of an item comes back to the caller.
#include "ports/parallel.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

struct LoopCase {
  int n;
  int grain;
  int threads;
};

struct Chunk {
  int worker, begin, end;
};

TEST(ParallelFor, EveryItemOnceInChunksOfAtMostTheGrain) {
  const LoopCase cases[] = {{1, 1, 2}, {2, 1, 2}, {1000, 7, 2}, {100, 32, 3}, {513, 32, 4}, {5, 100, 2}};
  for (const LoopCase& c : cases) {
    SCOPED_TRACE("n " + std::to_string(c.n) + " grain " + std::to_string(c.grain) + " threads " +
                 std::to_string(c.threads));
    std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.n));
    std::mutex mutex;
    std::vector<Chunk> chunks;
    parallelFor(c.n, c.grain, c.threads, [&](int worker, int begin, int end) {
      for (int i = begin; i < end; ++i) seen[static_cast<std::size_t>(i)].fetch_add(1);
      const std::lock_guard lock(mutex);
      chunks.push_back({worker, begin, end});
    });
    for (int i = 0; i < c.n; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)].load(), 1) << "item " << i;
    for (const Chunk& ch : chunks) {
      EXPECT_GE(ch.worker, 0);
      EXPECT_LT(ch.worker, c.threads);
      EXPECT_LT(ch.begin, ch.end);
      EXPECT_LE(ch.end - ch.begin, c.grain);
    }
  }
}

TEST(ParallelFor, OneThreadIsOneCallOnTheCallingThread) {
  for (int threads : {1, 0, -3}) {
    std::vector<Chunk> chunks;
    std::set<std::thread::id> callers;
    parallelFor(10, 1, threads, [&](int worker, int begin, int end) {
      chunks.push_back({worker, begin, end});
      callers.insert(std::this_thread::get_id());
    });
    ASSERT_EQ(chunks.size(), 1u) << threads << " threads";
    EXPECT_EQ(chunks[0].worker, 0);
    EXPECT_EQ(chunks[0].begin, 0);
    EXPECT_EQ(chunks[0].end, 10);
    EXPECT_EQ(callers, std::set<std::thread::id>{std::this_thread::get_id()});
  }
  bool called = false;
  parallelFor(0, 1, 2, [&](int, int, int) { called = true; });
  EXPECT_FALSE(called);
}

// Two items that each wait for the other: they finish only when two workers run
// them at the same time. The waits are bounded so that a fault fails the test
// rather than hanging it.
TEST(ParallelFor, TwoWorkersRunSideBySide) {
  ASSERT_TRUE(parallelWorkersAvailable()) << "libquorvel_tbb.so was not found from the test's folder";
  std::mutex mutex;
  std::condition_variable arrived;
  int inside = 0;
  bool met = true;
  std::set<int> workers;
  std::set<std::thread::id> threads;
  parallelFor(2, 1, 2, [&](int worker, int begin, int end) {
    std::unique_lock lock(mutex);
    workers.insert(worker);
    threads.insert(std::this_thread::get_id());
    if (end - begin != 1) return;  // both items in one call: nothing to wait for
    ++inside;
    arrived.notify_all();
    if (!arrived.wait_for(lock, std::chrono::seconds(60), [&] { return inside == 2; })) met = false;
  });
  EXPECT_TRUE(met) << "the second item never ran beside the first";
  EXPECT_EQ(workers, (std::set<int>{0, 1}));
  EXPECT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 1u) << "the calling thread is one of the workers";
}

struct ItemFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ParallelFor, AnExceptionOfAnItemReachesTheCaller) {
  for (int threads : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    std::atomic<int> ran{0};
    try {
      parallelFor(200, 1, threads, [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i) {
          ran.fetch_add(1);
          if (i == 5) throw ItemFailed("item 5");
        }
      });
      ADD_FAILURE() << "no exception";
    } catch (const ItemFailed& e) {
      EXPECT_STREQ(e.what(), "item 5");
    }
    // On one thread the loop stops at the failing item.
    if (threads == 1) {
      EXPECT_EQ(ran.load(), 6);
    }
    // And the next loop runs normally.
    std::atomic<int> sum{0};
    parallelFor(100, 3, threads, [&](int, int begin, int end) {
      for (int i = begin; i < end; ++i) sum.fetch_add(i);
    });
    EXPECT_EQ(sum.load(), 4950);
  }
}

// The cores are those of the affinity mask: a thread kept to one CPU gets 1, as a
// program started under `taskset -c 0` does.
TEST(ParallelFor, DefaultConcurrencyFollowsTheAffinityMask) {
  const int all = defaultConcurrency();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  int kept = 0;
  bool pinned = false;
  std::thread t([&] {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &mask)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) return;
    pinned = true;
    kept = defaultConcurrency();
  });
  t.join();
  if (!pinned) GTEST_SKIP() << "the affinity mask could not be narrowed here";
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace quorvel
