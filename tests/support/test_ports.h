#pragma once
// Ports for tests: they record what the core says and answer its questions from a script.
#include <deque>
#include <string>
#include <vector>

#include "ports/ports.h"

namespace quorvel::testing {

class RecordingMessages final : public Messages {
 public:
  std::vector<std::string> shown;
  std::vector<std::string> asked;
  std::deque<Answer> answers;  // taken in order; Yes when empty
  int beeps = 0;

  void show(const std::string& text) override { shown.push_back(text); }
  Answer ask(const std::string& text, Question) override {
    asked.push_back(text);
    if (answers.empty()) return Answer::Yes;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void beep(int times) override { beeps += times; }
  bool saw(const std::string& text) const {
    for (const auto& s : shown)
      if (s == text) return true;
    return false;
  }
};

class RecordingTrace final : public Trace {
 public:
  std::vector<std::string> histLines;
  std::vector<std::string> minimalLines;
  void hist(const std::string& line) override { histLines.push_back(line); }
  void minimal(const std::string& line) override { minimalLines.push_back(line); }
  void clearHist() override { histLines.clear(); }
  void clearMinimal() override { minimalLines.clear(); }
};

// Everything a workspace needs, owned together.
struct TestPorts {
  RecordingMessages messages;
  RecordingTrace trace;
  NullProgress progress;
  FakeClock clock;
  MersenneRandom random{42};
  Ports ports() { return Ports{messages, trace, progress, clock, random}; }
};

}  // namespace quorvel::testing
