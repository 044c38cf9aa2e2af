#!/usr/bin/env bash
# One shard of a Quorvel batch per array task. Submit with
#   sbatch --array=0-$((N-1)) scripts/slurm/quorvel_batch_array.sbatch
# (or let scripts/slurm/submit_batch.sh count N, submit and merge). Task I runs the
# tests whose index from 0 is I modulo N and writes them to $QUORVEL_OUT/shard-I;
# `quorvel batch merge` joins the shard folders afterwards.
#
# Settings come from the environment (sbatch passes it on):
#   QUORVEL          the quorvel program (default: quorvel on the PATH)
#   QUORVEL_DOMAIN   the PDDL domain file
#   QUORVEL_PROBLEMS a file listing the problem files, one a line
#   QUORVEL_CASEBASES a file listing the case-base files, paired line by line (optional
#                    for generative batches)
#   QUORVEL_OUT      the folder that receives shard-0 ... shard-(N-1)
#   QUORVEL_OPTIONS  further options of quorvel batch (--type cbp --rule SNN --squire ...)
#SBATCH --job-name=quorvel-batch
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --output=quorvel-batch-%A_%a.log
set -euo pipefail

: "${QUORVEL_DOMAIN:?set QUORVEL_DOMAIN}"
: "${QUORVEL_PROBLEMS:?set QUORVEL_PROBLEMS}"
: "${QUORVEL_OUT:?set QUORVEL_OUT}"
: "${SLURM_ARRAY_TASK_ID:?submit this script as an array job (sbatch --array=0-(N-1))}"
quorvel="${QUORVEL:-quorvel}"
index="$SLURM_ARRAY_TASK_ID"
# The array's size; an array submitted as 0-(N-1) has N tasks.
count="${SLURM_ARRAY_TASK_COUNT:-$((SLURM_ARRAY_TASK_MAX + 1))}"

args=(batch "$QUORVEL_DOMAIN" --problems-file "$QUORVEL_PROBLEMS" --out "$QUORVEL_OUT/shard-$index"
      --shard "$index/$count")
if [ -n "${QUORVEL_CASEBASES:-}" ]; then
  args+=(--casebases-file "$QUORVEL_CASEBASES")
fi
# shellcheck disable=SC2206  # the options are words on purpose
args+=(${QUORVEL_OPTIONS:-})

# Exit codes of quorvel batch: 0 every test ran, 31 some test was refused (its row
# says why), 32 a plan failed its check, 130 stopped. Only a batch that could not
# start or was stopped fails the task; refused rows are results.
set +e
"$quorvel" "${args[@]}" >/dev/null
rc=$?
set -e
if [ "$rc" -eq 0 ] || [ "$rc" -eq 31 ] || [ "$rc" -eq 32 ]; then
  [ -f "$QUORVEL_OUT/shard-$index/batch.txt" ] || exit 1
  exit 0
fi
exit "$rc"
