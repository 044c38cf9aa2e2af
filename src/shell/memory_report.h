#pragma once
// The memory report of the status panel: nine lines about the machine's
// memory, as the operating system reports it.
//
// On Linux the figures come from /proc:
//   Physical Memory          MemTotal of /proc/meminfo
//   Avalaible Memory         MemAvailable (MemFree + Buffers + Cached on old kernels)
//   Physical Virtual Memory  the size of this process's user address space: the
//                            RLIMIT_AS limit when one is set, otherwise the user
//                            address range of the architecture (128 TiB with the
//                            usual 4-level paging of 64-bit machines, 3 GiB on 32-bit)
//   Available Virtual Memory that size less VmSize of /proc/self/status (what the
//                            process has mapped)
//   Physical Store Size      SwapTotal (the page file of other systems)
//   Avalaible Page Size      SwapFree
//   Memory Load              the share of physical memory in use, in per cent
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;  // bytes
  std::uint64_t availablePhysical = 0;
  std::uint64_t totalVirtual = 0;
  std::uint64_t availableVirtual = 0;
  std::uint64_t totalPageFile = 0;
  std::uint64_t availablePageFile = 0;
  int memoryLoad = 0;  // per cent of physical memory in use
};

// Reads the /proc/meminfo text (values in kB of 1024 bytes) into the physical and
// swap fields and the load; nothing when MemTotal is missing or unreadable.
std::optional<MemoryStatus> parseMeminfo(std::string_view meminfo);

// The peak resident memory of this process so far, in KiB (getrusage's ru_maxrss);
// 0 when the system does not tell.
long peakMemoryKb();

// VmSize of a /proc/<pid>/status text, in bytes; nothing when it is missing.
std::optional<std::uint64_t> parseVmSize(std::string_view status);

// Asks the operating system; fields it cannot tell stay 0.
MemoryStatus queryMemoryStatus();

// The nine lines of the report: "MEMORY REPORT", 38 dashes, six sizes in Kb
// (bytes / 1000, rounded) and "Memory Load : N%".
std::vector<std::string> memoryReportLines(const MemoryStatus& status);

}  // namespace quorvel
