#pragma once
// The core never talks to the user directly: message boxes, questions and beeps
// go through this port, which the windows, the command line and the tests implement.
#include <string>

namespace quorvel {

enum class Answer { Yes, No, Cancel };
enum class Question { YesNo, YesNoCancel };

class Messages {
public:
  virtual ~Messages() = default;
  // A modal message box with an OK button.
  virtual void show(const std::string& text) = 0;
  // A confirmation; the answer decides what the caller does next.
  virtual Answer ask(const std::string& text, Question kind) = 0;
  virtual void beep(int times) = 0;

  // The error signal: seven beeps, then the message.
  void error(const std::string& text) {
    beep(7);
    show(text);
  }
};

}  // namespace quorvel
