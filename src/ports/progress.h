#pragma once
#include <string>

namespace quorvel {

// Gauges and progress labels of long commands.
class Progress {
public:
  virtual ~Progress() = default;
  virtual void setGauge(int position, int maximum) = 0;
  virtual void setLabel(const std::string& text) = 0;
};

class NullProgress final : public Progress {
public:
  void setGauge(int, int) override {}
  void setLabel(const std::string&) override {}
};

}  // namespace quorvel
