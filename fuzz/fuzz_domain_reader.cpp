// Feeds arbitrary bytes to the domain reader as the text of a domain file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pddl/domain_reader.h"

namespace {

class QuietMessages final : public quorvel::Messages {
 public:
  void show(const std::string&) override {}
  quorvel::Answer ask(const std::string&, quorvel::Question) override {
    yes_ = !yes_;
    return yes_ ? quorvel::Answer::Yes : quorvel::Answer::No;
  }
  void beep(int) override {}

 private:
  bool yes_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietMessages messages;
  std::string text(reinterpret_cast<const char*>(data), size);
  quorvel::StagedDomain d = quorvel::parseDomainText(text, messages);
  for (int a = 0; a <= static_cast<int>(d.model.actions.size()) + 1; ++a) {
    (void)quorvel::stagedActionText(d, a);
    (void)quorvel::loadedActionText(d.model, a);
  }
  return 0;
}
