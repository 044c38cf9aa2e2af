#!/usr/bin/env bash
# Installs the dependencies, builds Quorvel and runs every test: the normal build,
# then the AddressSanitizer + UndefinedBehaviorSanitizer build, then a short run of
# each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
scripts/build.sh release
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
if command -v clang++ >/dev/null; then
  scripts/build.sh fuzz
  scripts/fuzz-smoke.sh "${QUORVEL_FUZZ_SECONDS:-20}"
fi
echo "All tests passed."
