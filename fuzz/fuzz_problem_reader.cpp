// Feeds arbitrary bytes to the problem reader as the text of a problem file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/quiet_messages.h"
#include "pddl/problem_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietMessages messages;
  std::string text(reinterpret_cast<const char*>(data), size);
  (void)quorvel::parseProblemText(text, "fuzz.pddl", "BLOCKS", messages);
  return 0;
}
