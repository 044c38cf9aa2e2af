#pragma once
// The program's version and the git revision it was built from. They live in one
// source file, so that a new revision recompiles that file only.

namespace quorvel {

const char* programVersion();  // "0.1.0"
const char* gitRevision();     // the short hash, or "unknown"

}  // namespace quorvel
