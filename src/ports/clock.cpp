#include "ports/clock.h"

#include <chrono>
#include <ctime>

namespace quorvel {

namespace {
// Loading the time zone costs milliseconds on the first local-time conversion;
// pay it at start-up rather than inside the first timed run.
[[maybe_unused]] const bool timeZoneLoaded = [] {
  tzset();
  return true;
}();
}  // namespace

std::int64_t SystemClock::msOfDay() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return local.tm_hour * 3600000LL + local.tm_min * 60000LL + local.tm_sec * 1000LL + ms;
}

std::int64_t SystemClock::tickMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace quorvel
