#!/usr/bin/env bash
# Submits a Quorvel batch to Slurm as an array job of N shards, waits for it and
# merges the shard folders into OUT/merged.
#
#   scripts/slurm/submit_batch.sh N DOMAIN PROBLEMS_LIST [CASEBASES_LIST] -- OUT [quorvel batch options...]
#
# Example:
#   scripts/slurm/submit_batch.sh 8 blocks/domain.pddl problems.txt casebases.txt -- results --type cbp --rule SNN
# Extra sbatch options (partition, time limit, account) go in SBATCH_OPTIONS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ $# -ge 5 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
shards="$1" domain="$2" problems="$3"
shift 3
casebases=""
if [ "$1" != "--" ]; then casebases="$1"; shift; fi
[ "${1:-}" = "--" ] || { echo "submit_batch.sh: expected -- before OUT" >&2; exit 2; }
shift
out="$1"
shift
quorvel="${QUORVEL:-$(command -v quorvel || true)}"
[ -n "$quorvel" ] || { echo "submit_batch.sh: set QUORVEL to the quorvel program" >&2; exit 2; }
abs() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
mkdir -p "$out"
export QUORVEL="$(abs "$quorvel")" QUORVEL_DOMAIN="$(abs "$domain")" QUORVEL_PROBLEMS="$(abs "$problems")"
export QUORVEL_OUT="$(abs "$out")" QUORVEL_OPTIONS="$*"
export QUORVEL_CASEBASES=""
[ -z "$casebases" ] || QUORVEL_CASEBASES="$(abs "$casebases")"
# The lists hold paths relative to where they are read: run the tasks from here.
# shellcheck disable=SC2086  # SBATCH_OPTIONS are words on purpose
sbatch --wait --array="0-$((shards - 1))" --chdir="$PWD" --output="$QUORVEL_OUT/slurm-%A_%a.log" \
  ${SBATCH_OPTIONS:-} "$here/quorvel_batch_array.sbatch"
folders=()
for ((i = 0; i < shards; i++)); do folders+=("$QUORVEL_OUT/shard-$i"); done
"$QUORVEL" batch merge --out "$QUORVEL_OUT/merged" "${folders[@]}"
