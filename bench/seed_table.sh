#!/usr/bin/env bash
# Seeds case bases with `quorvel seed` and prints one row a run:
#   domain problem cases reduce kept turns dropped create_ms reduce_ms gen_ms plan_ms comp_ms wall_s
# Competence is considered in every run (limit 5); min-injury reduces to half the cases.
# gen/plan/comp are the shares of the creation time spent generating problems,
# planning them and testing the competence of the new cases.
#
# usage: bench/seed_table.sh [CASES...]      (default: 50 200 1000)
#   QUORVEL   the program, default build/quorvel
#   SEED      the random seed, default 1
#   RUNS      "domain-folder:problem" pairs, default the blocks and logistics examples
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
quorvel=${QUORVEL:-build/quorvel}
seed=${SEED:-1}
counts=("$@")
[ ${#counts[@]} -eq 0 ] && counts=(50 200 1000)
runs=(${RUNS:-blocksworld:blocks-08 logistics:logistics-04})

if [ ! -x "$quorvel" ]; then
  echo "seed_table.sh: $quorvel is not built (set QUORVEL)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row() { printf '%-12s %-13s %6s %-10s %6s %6s %7s %9s %9s %8s %8s %8s %7s\n' "$@"; }
row domain problem cases reduce kept turns dropped create_ms reduce_ms gen_ms plan_ms comp_ms wall_s
for run in "${runs[@]}"; do
  folder=${run%%:*}
  problem=${run#*:}
  dir=examples/$folder
  rsd=$(ls "$dir"/*.rsd | head -n 1)
  for n in "${counts[@]}"; do
    for reduce in none min-injury footprint; do
      start=$(date +%s.%N)
      "$quorvel" seed "$dir/domain.pddl" "$dir/$problem.pddl" "$rsd" -o "$work/out.ccb" --seed "$seed" \
        --cases "$n" --reduce "$reduce" --max-cases $((n / 2)) >"$work/out.txt" 2>"$work/err.txt"
      rc=$?
      wall=$(echo "$(date +%s.%N) - $start" | bc)
      if [ $rc -ne 0 ]; then
        row "$folder" "$problem" "$n" "$reduce" "exit $rc" - - - - - - - "$(printf '%.1f' "$wall")"
        continue
      fi
      kept=$(sed -n 's/^Number of cases: //p' "$work/out.txt")
      turns=$(sed -n 's/^Problems generated: \([0-9]*\).*/\1/p' "$work/out.txt")
      dropped=$(sed -n 's/.*dropped by the competence test: \([0-9]*\)).*/\1/p' "$work/out.txt")
      create=$(sed -n 's/^Time to create the cases in case-base: \([0-9]*\) msec/\1/p' "$work/out.txt")
      reduce_ms=$(sed -n 's/^Time to apply the Reducing Method: \([0-9]*\) msec/\1/p' "$work/out.txt")
      shares=$(sed -n 's/^Time shares of the creation: .*(\([0-9]*\), \([0-9]*\), \([0-9]*\) msec)/\1 \2 \3/p' \
        "$work/out.txt")
      read -r gen plan comp <<<"$shares"
      row "$folder" "$problem" "$n" "$reduce" "$kept" "$turns" "$dropped" "$create" "$reduce_ms" "$gen" "$plan" \
        "$comp" "$(printf '%.1f' "$wall")"
    done
  done
done
