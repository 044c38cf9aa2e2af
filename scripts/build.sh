#!/usr/bin/env bash
# Configures and builds one flavour of Quorvel: scripts/build.sh [release|programs|asan|fuzz|bench]
#   release   everything, the tests included, in build/
#   programs  only quorvel, quorvel-gui, quorvel-plot and the parallel module, in
#             build/ too (no test tools needed); a later `release` adds the rest
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
jobs=${QUORVEL_JOBS:-$(nproc)}
targets=()
case "$flavour" in
  release)
    # QUORVEL_DEBUG_INFO=0 leaves the debug information out of a fresh build/ (CI does,
    # to save a third of the compile time); a folder configured before keeps its flags.
    flags="-O2 -g -DNDEBUG"
    [ "${QUORVEL_DEBUG_INFO:-1}" = 0 ] && [ ! -f build/CMakeCache.txt ] && flags="-O2 -DNDEBUG"
    dir=build; opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags"
      -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=ON) ;;
  programs)
    dir=build; opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=OFF)
    # A fresh build folder gets no debug information, which takes a third of the
    # compile time (the code is the same); one configured before keeps its flags, so
    # that nothing is compiled again. `release` puts the debug information back.
    [ -f "$dir/CMakeCache.txt" ] || opts+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
    targets=(--target quorvel quorvel-gui quorvel-plot quorvel_tbb) ;;
  asan) dir=build-asan; opts=(-DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WERROR=ON -DQUORVEL_SANITIZE=ON -DQUORVEL_GUI=ON) ;;
  fuzz) dir=build-fuzz; opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON -DQUORVEL_GUI=OFF -DQUORVEL_TESTS=OFF) ;;
  bench)
    dir=build; opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG"
      -DQUORVEL_WERROR=ON -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=ON) ;;
  *) echo "usage: scripts/build.sh [release|programs|asan|fuzz|bench]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja "${opts[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
