#pragma once
// The bundle of ports an operation of the core receives. The references stay
// valid for the life of the workspace that owns them.
#include "ports/clock.h"
#include "ports/messages.h"
#include "ports/progress.h"
#include "ports/random.h"
#include "ports/trace.h"

namespace quorvel {

struct Ports {
  Messages& messages;
  Trace& trace;
  Progress& progress;
  Clock& clock;
  Random& random;
};

}  // namespace quorvel
