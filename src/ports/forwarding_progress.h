#pragma once
#include "ports/progress.h"

namespace quorvel {

// The gauge and the label of another port, with a cancel token of its own (none: the
// step cannot be stopped): a command gives it to a step that is to stop on another
// request than the port's, or to run to its end, without touching the shared port.
class ForwardingProgress final : public Progress {
 public:
  ForwardingProgress(Progress& shown, const CancelToken* token) : shown_(shown) { setCancelToken(token); }
  void setGauge(int position, int maximum) override { shown_.setGauge(position, maximum); }
  void setLabel(const std::string& text) override { shown_.setLabel(text); }

 private:
  Progress& shown_;
};

}  // namespace quorvel
