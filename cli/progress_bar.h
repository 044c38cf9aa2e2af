#pragma once
// The command line's Progress port: a bar with the command's label on one line of
// stderr, redrawn in place, when stderr is a terminal; nothing at all otherwise, so
// that a log or a pipe gets only the messages.
//
// A gauge that goes back to 0 after it has moved ends the bar (the command is done)
// and its line is erased. So is a bar that other text interrupts: while the bar
// exists, everything written to its stream passes through a filter that erases the
// bar's line first, so a message never lands at the end of the bar; the next update
// draws the bar again below it. Calls may come from any thread; they are serialised.
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

#include "ports/progress.h"

namespace quorvel::cli {

class ProgressBar final : public Progress {
 public:
  // Draws on `out` only when `enabled` (and then filters what else `out` gets).
  ProgressBar(std::ostream& out, bool enabled);
  ~ProgressBar() override;
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void setGauge(int position, int maximum) override;
  void setLabel(const std::string& text) override;
  // Erases the bar's line when it is shown.
  void clear();

  // Whether stderr is a terminal (the bar is drawn there only then).
  static bool stderrIsTerminal();
  // The line drawn for a label and a percentage (without the carriage return).
  static std::string lineFor(const std::string& label, int percent);

 private:
  // What the stream writes goes through here: the bar's line is erased first.
  class EraseFirst final : public std::streambuf {
   public:
    explicit EraseFirst(ProgressBar& bar) : bar_(bar) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

   private:
    ProgressBar& bar_;
  };

  void draw();
  void erase();

  std::ostream& out_;
  const bool enabled_;
  std::streambuf* target_ = nullptr;  // the stream's own buffer
  EraseFirst filter_{*this};
  std::mutex mutex_;
  bool shown_ = false;
  bool moved_ = false;  // the gauge went above 0 since it was last 0
  int percent_ = 0;
  std::string label_;
};

}  // namespace quorvel::cli
