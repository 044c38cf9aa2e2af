// Feeds arbitrary bytes to the readers of a batch folder that `quorvel batch merge`
// reads: results.csv and batch.txt. Rows that are read must be written and read back
// unchanged, and give a result line and JSON without reading beyond a row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "experiments/batch_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (const auto manifest = parseManifest(text, error)) {
    const auto again = parseManifest(manifestText(*manifest), error);
    if (!again || !(*again == *manifest)) std::abort();
  }
  if (const auto rows = parseCsv(text, error)) {
    const auto again = parseCsv(csvText(*rows), error);
    if (!again || *again != *rows) std::abort();
    BatchManifest m;
    (void)jsonText(m, *rows);
    for (const auto& row : *rows) (void)resultLine(row);
    (void)resultFileLines(m, *rows);
  }
  return 0;
}
