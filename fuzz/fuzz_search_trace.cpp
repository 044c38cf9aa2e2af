// Feeds arbitrary bytes to the reader of the search trace text (what the command line
// hands to quorvel-plot for --plot-search). A text that reads must write back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/search_trace_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto trace = quorvel::readSearchTrace(text, error);
  if (!trace) return 0;
  const std::string written = quorvel::searchTraceText(*trace);
  std::string again;
  const auto back = quorvel::readSearchTrace(written, again);
  if (!back || quorvel::searchTraceText(*back) != written) std::abort();
  return 0;
}
