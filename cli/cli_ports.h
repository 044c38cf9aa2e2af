#pragma once
// The command line's ports: messages and traces go to stderr, one message a line;
// questions are answered by options.
#include <cstdio>
#include <iostream>
#include <string>

#include "ports/clock.h"
#include "ports/ports.h"
#include "ports/random.h"

namespace quorvel::cli {

// Message boxes may carry "\r" line breaks; on a terminal each becomes a newline.
inline std::string terminalText(std::string text) {
  for (char& c : text)
    if (c == '\r') c = '\n';
  return text;
}

class StderrMessages final : public Messages {
 public:
  // A "Do you want to continue ?" question is answered Yes unless strict.
  bool strict = false;
  int shownCount = 0;
  void show(const std::string& text) override {
    ++shownCount;
    std::cerr << terminalText(text) << '\n';
  }
  Answer ask(const std::string& text, Question) override {
    Answer a = strict ? Answer::No : Answer::Yes;
    std::cerr << terminalText(text) << ' ' << (a == Answer::Yes ? "Yes" : "No") << '\n';
    return a;
  }
  void beep(int) override {}
};

class StderrTrace final : public Trace {
 public:
  void hist(const std::string& line) override { std::cerr << terminalText(line) << '\n'; }
  void minimal(const std::string& line) override { std::cerr << terminalText(line) << '\n'; }
};

}  // namespace quorvel::cli
