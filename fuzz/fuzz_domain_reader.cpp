// Feeds arbitrary bytes to the domain reader as the text of a domain file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/quiet_messages.h"
#include "pddl/domain_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::QuietMessages messages;
  std::string text(reinterpret_cast<const char*>(data), size);
  quorvel::StagedDomain d = quorvel::parseDomainText(text, messages);
  for (int a = 0; a <= static_cast<int>(d.model.actions.size()) + 1; ++a) {
    (void)quorvel::stagedActionText(d, a);
    (void)quorvel::loadedActionText(d.model, a);
  }
  return 0;
}
