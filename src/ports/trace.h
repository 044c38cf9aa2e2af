#pragma once
// Where the planner's trace lines go: the history report and the minimal monitor.
#include <string>

namespace quorvel {

enum class MonitorLevel { AllProcesses, Minimal, OnlyHeuristic, None };

class Trace {
 public:
  virtual ~Trace() = default;
  virtual void hist(const std::string& line) = 0;
  virtual void minimal(const std::string& line) = 0;
  virtual void clearHist() {}
  virtual void clearMinimal() {}
};

// A trace that drops everything: the default when no monitor is wanted.
class NullTrace final : public Trace {
 public:
  void hist(const std::string&) override {}
  void minimal(const std::string&) override {}
};

}  // namespace quorvel
