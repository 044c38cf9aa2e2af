#pragma once
#include <cstdint>

namespace quorvel {

class Clock {
 public:
  virtual ~Clock() = default;
  // Time of day in milliseconds since midnight (h*3600000 + m*60000 + s*1000 + ms).
  virtual std::int64_t msOfDay() = 0;
  // A monotonic millisecond tick counter.
  virtual std::int64_t tickMs() = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t msOfDay() override;
  std::int64_t tickMs() override;
};

// A clock that only moves when told to; tests advance it.
class FakeClock final : public Clock {
 public:
  std::int64_t now = 0;
  std::int64_t msOfDay() override { return now; }
  std::int64_t tickMs() override { return now; }
  void advance(std::int64_t ms) { now += ms; }
};

}  // namespace quorvel
