#!/usr/bin/env bash
# Runs every fuzz target over its seed corpus for a fixed number of inputs from a fixed
# random seed, so that every machine tries the same inputs (a slow one, stopped after
# FUZZ_MAX_SECONDS a target, the first of them): scripts/fuzz-smoke.sh [RUNS].
# Longer, exploring runs: FUZZ_SEED=0 (a new seed each run) and more RUNS.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100000}
max_seconds=${FUZZ_MAX_SECONDS:-45}
seed=${FUZZ_SEED:-1}
shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds=fuzz/seeds/${name#fuzz_}
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "fuzzing $name: $runs inputs from seed $seed"
  "$target" -runs="$runs" -seed="$seed" -max_total_time="$max_seconds" -max_len=8192 -timeout=10 "$corpus" 2>&1 | tail -n 2
  rm -rf "$corpus"
done
