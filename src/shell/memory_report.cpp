/*
 * Gathers the memory figures of the memory report. Physical memory and swap come from
 * /proc/meminfo, virtual space from the address-space limit and VmSize, and the peak from
 * getrusage. The parsers take text, so they can be fed any sample. queryMemoryStatus reads and
 * combines the figures, and memoryReportLines formats them.
 */
#include "shell/memory_report.h"

#include <sys/resource.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "ports/text.h"

namespace quorvel {

long peakMemoryKb() {
  rusage usage{};
  // 0 when the call fails.
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // KiB on Linux
}

namespace {

// The value of "Key:   123 kB" in a /proc text, in the unit written (kB or none).
std::optional<std::uint64_t> procField(std::string_view text, std::string_view key) {
  // Only the first line starting with exactly the key and ':' counts. Spaces and tabs are skipped,
  // and the digits stop at the unit: "MemTotal:   16318480 kB" gives 16318480. A match without
  // digits gives nothing, and later lines are not tried.
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
    std::size_t i = key.size() + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(line.data() + i, line.data() + line.size(), value);
    if (ec != std::errc() || ptr == line.data() + i) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::uint64_t kibToBytes(std::uint64_t kib) { return kib * 1024u; }

std::string readWhole(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string kb(std::uint64_t bytes) {
  // Divides by 1000, not 1024: 1,536,000 bytes give "1536 Kb".
  return std::to_string(roundHalfEven(static_cast<double>(bytes) / 1000.0)) + " Kb";
}

// The user address space of this process: the address-space limit when one is
// set, otherwise the architecture's user range.
std::uint64_t userAddressSpace() {
  rlimit limit{};
  // With no limit set, the figure is 2^47 bytes for 64-bit pointers and 3 × 2^30 otherwise.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  if constexpr (sizeof(void*) >= 8) return std::uint64_t{1} << 47;
  return std::uint64_t{3} << 30;
}

}  // namespace

std::optional<MemoryStatus> parseMeminfo(std::string_view meminfo) {
  const auto total = procField(meminfo, "MemTotal");
  // A missing or zero MemTotal gives no status, which also keeps the load division below from
  // dividing by zero.
  if (!total || *total == 0) return std::nullopt;
  MemoryStatus s;
  s.totalPhysical = kibToBytes(*total);
  if (const auto avail = procField(meminfo, "MemAvailable")) {
    s.availablePhysical = kibToBytes(*avail);
  } else {
    std::uint64_t free = procField(meminfo, "MemFree").value_or(0);
    free += procField(meminfo, "Buffers").value_or(0);
    free += procField(meminfo, "Cached").value_or(0);
    s.availablePhysical = kibToBytes(free);
  }
  // Clamping keeps the unsigned subtraction below from wrapping.
  if (s.availablePhysical > s.totalPhysical) s.availablePhysical = s.totalPhysical;
  s.totalPageFile = kibToBytes(procField(meminfo, "SwapTotal").value_or(0));
  s.availablePageFile = kibToBytes(procField(meminfo, "SwapFree").value_or(0));
  if (s.availablePageFile > s.totalPageFile) s.availablePageFile = s.totalPageFile;
  const double used = static_cast<double>(s.totalPhysical - s.availablePhysical);
  // Example: a total of 8,000,000 KiB with 2,000,000 available gives a load of 75.
  s.memoryLoad = static_cast<int>(roundHalfEven(used * 100.0 / static_cast<double>(s.totalPhysical)));
  return s;
}

std::optional<std::uint64_t> parseVmSize(std::string_view status) {
  if (const auto kib = procField(status, "VmSize")) return kibToBytes(*kib);
  return std::nullopt;
}

MemoryStatus queryMemoryStatus() {
  // An unreadable /proc/meminfo gives an empty text and so a default status, with only the virtual
  // figures filled.
  MemoryStatus s = parseMeminfo(readWhole("/proc/meminfo")).value_or(MemoryStatus{});
  s.totalVirtual = userAddressSpace();
  const std::uint64_t mapped = parseVmSize(readWhole("/proc/self/status")).value_or(0);
  // The mapped size is taken from the total, with 0 at the least.
  s.availableVirtual = mapped < s.totalVirtual ? s.totalVirtual - mapped : 0;
  return s;
}

std::vector<std::string> memoryReportLines(const MemoryStatus& s) {
  return {
      "MEMORY REPORT",
      std::string(38, '-'),
      "Physical Memory  : " + kb(s.totalPhysical),
      "Avalaible Memory  : " + kb(s.availablePhysical),
      "Physical Virtual Memory  : " + kb(s.totalVirtual),
      "Available Virtual Memory : " + kb(s.availableVirtual),
      "Physical Store Size : " + kb(s.totalPageFile),
      "Avalaible Page Size : " + kb(s.availablePageFile),
      "Memory Load : " + std::to_string(s.memoryLoad) + "%",
  };
}

}  // namespace quorvel
