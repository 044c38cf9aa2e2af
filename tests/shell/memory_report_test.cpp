/*
 * Tests the memory report. memoryReportLines formats a MemoryStatus into fixed lines, and
 * parseMeminfo turns text in the Linux /proc/meminfo layout into a status, scaling kB values by
 * 1024. parseVmSize reads the VmSize line of a process status text, and queryMemoryStatus asks the
 * running machine. The parsers return an empty result when the line they need is missing or
 * unusable.
 */
#include "shell/memory_report.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Sizes are bytes divided by 1000 and rounded half to even, as the comments on each field trace.
TEST(MemoryReport, LinesInOrderWithSizesInThousandsOfBytes) {
  MemoryStatus s;
  s.totalPhysical = 8'000'000'000;       // 8000000 Kb
  s.availablePhysical = 2'500'499;       // 2500.499 -> 2500
  s.totalVirtual = 140'737'488'355'328;  // 2^47 -> 140737488355.328 -> 140737488355
  s.availableVirtual = 1'500;            // 1.5 -> 2 (halves to even)
  s.totalPageFile = 2'500;               // 2.5 -> 2 (halves to even)
  s.availablePageFile = 999;             // 0.999 -> 1
  s.memoryLoad = 37;
  const std::vector<std::string> expected = {
      "MEMORY REPORT",
      "--------------------------------------",
      "Physical Memory  : 8000000 Kb",
      "Avalaible Memory  : 2500 Kb",
      "Physical Virtual Memory  : 140737488355 Kb",
      "Available Virtual Memory : 2 Kb",
      "Physical Store Size : 2 Kb",
      "Avalaible Page Size : 1 Kb",
      "Memory Load : 37%",
  };
  EXPECT_EQ(memoryReportLines(s), expected);
  // The rule line is exactly 38 dashes.
  EXPECT_EQ(expected[1].size(), 38u);
}

TEST(MemoryReport, ParsesMeminfo) {
  const char* meminfo =
      "MemTotal:        1000000 kB\n"
      "MemFree:          100000 kB\n"
      "MemAvailable:     250000 kB\n"
      "Buffers:           10000 kB\n"
      "Cached:            20000 kB\n"
      "SwapCached:            0 kB\n"
      "SwapTotal:        500000 kB\n"
      "SwapFree:         125000 kB\n";
  auto s = parseMeminfo(meminfo);
  ASSERT_TRUE(s);
  // 1000000 kB times 1024 gives 1024000000 bytes.
  EXPECT_EQ(s->totalPhysical, 1'024'000'000u);
  EXPECT_EQ(s->availablePhysical, 256'000'000u);
  EXPECT_EQ(s->totalPageFile, 512'000'000u);
  EXPECT_EQ(s->availablePageFile, 128'000'000u);
  // The load is the share of the total not available: (1000000 - 250000) / 1000000 gives 75.
  EXPECT_EQ(s->memoryLoad, 75);  // 750000 of 1000000 kB in use
}

TEST(MemoryReport, OldKernelsWithoutMemAvailableCountFreeBuffersAndCache) {
  auto s = parseMeminfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 50 kB\n");
  ASSERT_TRUE(s);
  // Without MemAvailable, available is MemFree + Buffers + Cached = 200 kB, and the load is (1000
  // - 200) / 1000 = 80.
  EXPECT_EQ(s->availablePhysical, 200u * 1024u);
  EXPECT_EQ(s->memoryLoad, 80);
  EXPECT_EQ(s->totalPageFile, 0u);  // no swap lines
}

TEST(MemoryReport, RefusesTextsWithoutTotal) {
  EXPECT_FALSE(parseMeminfo(""));
  EXPECT_FALSE(parseMeminfo("MemFree: 10 kB\n"));
  EXPECT_FALSE(parseMeminfo("MemTotal: lots kB\n"));
  // A missing, non-numeric or zero MemTotal makes the result empty.
  EXPECT_FALSE(parseMeminfo("MemTotal: 0 kB\n"));
  // A key that only starts like the wanted one is another key.
  EXPECT_FALSE(parseMeminfo("MemTotalX: 10 kB\n"));
}

TEST(MemoryReport, VmSizeOfTheProcessStatus) {
  // Only VmSize counts, with VmPeak skipped: 8000 kB becomes 8000 * 1024 bytes.
  EXPECT_EQ(parseVmSize("Name:\tq\nVmPeak:\t  9000 kB\nVmSize:\t  8000 kB\n"), 8000u * 1024u);
  EXPECT_FALSE(parseVmSize("Name:\tq\n"));
}

// The live machine's values cannot be known in advance, so only their bounds are checked.
TEST(MemoryReport, TheMachineAnswersSensibly) {
  MemoryStatus s = queryMemoryStatus();
  EXPECT_GT(s.totalPhysical, 0u);
  EXPECT_LE(s.availablePhysical, s.totalPhysical);
  EXPECT_GT(s.totalVirtual, 0u);
  EXPECT_LE(s.availableVirtual, s.totalVirtual);
  EXPECT_LE(s.availablePageFile, s.totalPageFile);
  EXPECT_GE(s.memoryLoad, 0);
  EXPECT_LE(s.memoryLoad, 100);
}

}  // namespace
}  // namespace quorvel
