#pragma once
// Messages for the fuzz harnesses: nothing is shown, and questions are answered
// Yes and No in turn so that both branches are reached.
#include <string>

#include "ports/messages.h"

namespace quorvel::fuzz {

class QuietMessages final : public Messages {
 public:
  void show(const std::string&) override {}
  Answer ask(const std::string&, Question) override {
    yes_ = !yes_;
    return yes_ ? Answer::Yes : Answer::No;
  }
  void beep(int) override {}

 private:
  bool yes_ = false;
};

}  // namespace quorvel::fuzz
