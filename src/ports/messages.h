#pragma once
// The core never talks to the user directly: message boxes, questions and beeps
// go through this port, which the windows, the command line and the tests implement.
#include <optional>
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

// Questions of commands. A command never asks in the middle of its work: when it
// needs a decision it has not been given, it stops at that point, leaves what it
// was to change as it was, and returns the question as pending. The front door
// asks it its own way (a message box, a command-line option, a test's script) and
// runs the command again with the answer. askPending() is that loop for front
// doors whose Messages port answers questions.
struct PendingQuestion {
  std::string text;
  Question kind = Question::YesNo;
};

// Runs step(answer, pending) with no answer; while the step leaves a question in
// `pending`, asks it through `messages` and runs the step again with the answer.
// A step asks at most one question, so the loop runs at most twice.
template <class Step>
auto askPending(Messages& messages, Step step) {
  std::optional<Answer> answer;
  std::optional<PendingQuestion> pending;
  auto result = step(answer, pending);
  if (pending) {
    answer = messages.ask(pending->text, pending->kind);
    pending.reset();
    result = step(answer, pending);
  }
  return result;
}

}  // namespace quorvel
