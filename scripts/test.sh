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
# A sharded batch on a one-node Slurm, where Slurm is installed and we are root
# (QUORVEL_SLURM=1 scripts/install-deps.sh); the same shards run under GNU parallel
# in the tests above everywhere.
if command -v slurmctld >/dev/null && command -v munged >/dev/null && [ "$(id -u)" -eq 0 ]; then
  slurm_status=0
  scripts/slurm/test_local_slurm.sh build || slurm_status=$?
  if [ "$slurm_status" -eq 77 ]; then
    echo "Slurm could not run on this machine (reason above): the shards were checked under GNU parallel only."
  elif [ "$slurm_status" -ne 0 ]; then
    exit "$slurm_status"
  fi
fi
scripts/build.sh asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
if command -v clang++ >/dev/null; then
  scripts/build.sh fuzz
  scripts/fuzz-smoke.sh "${QUORVEL_FUZZ_RUNS:-100000}"
fi
echo "All tests passed."
