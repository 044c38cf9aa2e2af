/*
 * Hands out the build-time QUORVEL_VERSION and QUORVEL_GIT_REVISION strings.
 */
#include "ports/version.h"

namespace quorvel {

const char* programVersion() { return QUORVEL_VERSION; }
const char* gitRevision() { return QUORVEL_GIT_REVISION; }

}  // namespace quorvel
