#include "cli/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace quorvel::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr std::size_t kLabelWidth = 40;
// Back to the start of the line and erase it (a VT100 control every terminal knows).
constexpr const char* kEraseLine = "\r\x1b[K";
}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {
  if (!enabled_) return;
  target_ = out_.rdbuf();
  out_.rdbuf(&filter_);
}

ProgressBar::~ProgressBar() {
  if (!enabled_) return;
  clear();
  out_.rdbuf(target_);
}

ProgressBar::EraseFirst::int_type ProgressBar::EraseFirst::overflow(int_type c) {
  bar_.clear();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return bar_.target_->sputc(traits_type::to_char_type(c));
}

std::streamsize ProgressBar::EraseFirst::xsputn(const char* s, std::streamsize n) {
  bar_.clear();
  return bar_.target_->sputn(s, n);
}

int ProgressBar::EraseFirst::sync() { return bar_.target_->pubsync(); }

bool ProgressBar::stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string ProgressBar::lineFor(const std::string& label, int percent) {
  percent = std::clamp(percent, 0, 100);
  std::string line = label.size() > kLabelWidth ? label.substr(0, kLabelWidth - 3) + "..." : label;
  if (!line.empty()) line += ' ';
  const int filled = percent * kBarWidth / 100;
  line += '[';
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '-');
  line += "] ";
  line += std::to_string(percent);
  line += '%';
  return line;
}

void ProgressBar::setGauge(int position, int maximum) {
  if (!enabled_) return;
  const std::lock_guard lock(mutex_);
  const int percent = maximum > 0 ? static_cast<int>(100LL * std::clamp(position, 0, maximum) / maximum) : 0;
  if (percent == 0) {
    // Back to 0 after it had moved: the command is done.
    if (moved_) erase();
    moved_ = false;
    percent_ = 0;
    return;
  }
  moved_ = true;
  if (percent == percent_ && shown_) return;
  percent_ = percent;
  draw();
}

void ProgressBar::setLabel(const std::string& text) {
  if (!enabled_) return;
  const std::lock_guard lock(mutex_);
  // Labels change between the phases of a command: the bar of the phase before goes,
  // and the new phase's bar appears once its gauge moves.
  if (text == label_) return;
  label_ = text;
  erase();
  moved_ = false;
  percent_ = 0;
}

void ProgressBar::clear() {
  if (!enabled_) return;
  const std::lock_guard lock(mutex_);
  erase();
}

// Both write past the filter, to the stream's own buffer.
void ProgressBar::draw() {
  const std::string line = kEraseLine + lineFor(label_, percent_);
  target_->sputn(line.data(), static_cast<std::streamsize>(line.size()));
  target_->pubsync();
  shown_ = true;
}

void ProgressBar::erase() {
  if (!shown_) return;
  target_->sputn(kEraseLine, static_cast<std::streamsize>(std::char_traits<char>::length(kEraseLine)));
  target_->pubsync();
  shown_ = false;
}

}  // namespace quorvel::cli
