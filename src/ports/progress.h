#pragma once
// Gauges, progress labels and cancellation of long commands.
//
// A long command (preprocessing, a planning run, competence, seeding, a batch)
// reports how far it is through `setGauge`/`setLabel` and polls `cancelled()` in
// its long loops: at the start of a search level, a competence row, a seeded
// case, a batch test. A command that sees the request stops and returns without
// touching what it was asked to change, so that the caller can leave the
// workspace exactly as it was. Polling is a relaxed atomic load, cheap enough
// for once per level or row, not for the innermost loops.
#include <atomic>
#include <string>

namespace quorvel {

// Set from another thread (a Cancel button, Ctrl-C); read by the command.
class CancelToken {
 public:
  void request() { requested_.store(true, std::memory_order_relaxed); }
  void reset() { requested_.store(false, std::memory_order_relaxed); }
  bool requested() const { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
};

class Progress {
 public:
  virtual ~Progress() = default;
  virtual void setGauge(int position, int maximum) = 0;
  virtual void setLabel(const std::string& text) = 0;
  // True once the user asked the running command to stop.
  bool cancelled() const { return token_ != nullptr && token_->requested(); }
  // The token that cancelled() reads; none means the command cannot be cancelled.
  void setCancelToken(const CancelToken* token) { token_ = token; }
  // The token in force: a command that reports through progress objects of its own
  // passes it on, and a batch holds it back while one of its steps runs to the end.
  const CancelToken* cancelToken() const { return token_; }

 private:
  const CancelToken* token_ = nullptr;
};

class NullProgress final : public Progress {
 public:
  void setGauge(int, int) override {}
  void setLabel(const std::string&) override {}
};

}  // namespace quorvel
