// Feeds arbitrary bytes to the problem reader as the text of a problem file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pddl/problem_reader.h"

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
  (void)quorvel::parseProblemText(text, "fuzz.pddl", "BLOCKS", messages);
  return 0;
}
