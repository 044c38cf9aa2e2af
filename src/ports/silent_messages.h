#pragma once
// A Messages port that shows nothing and answers every question No: for work that
// runs the algorithms for a figure of its own (a plan check, a profile, a trial
// completion), where their messages are not the user's business.
#include "ports/messages.h"

namespace quorvel {

class SilentMessages final : public Messages {
 public:
  void show(const std::string&) override {}
  Answer ask(const std::string&, Question) override { return Answer::No; }
  void beep(int) override {}
};

}  // namespace quorvel
