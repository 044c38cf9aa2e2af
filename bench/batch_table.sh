#!/usr/bin/env bash
# Times a batch of PAIRS problem/case-base pairs (the example problems of a domain
# over and over, each with the domain's example case base) end to end:
#   - plan loop:        one `quorvel plan --casebase` process per pair (what a script
#                       without the batch runner does), --repeat auto as the batch runs
#   - batch, 1 process: `quorvel batch`
#   - batch, 2 shards:  `quorvel batch --shard 0/2` and `1/2` side by side (GNU parallel
#                       when installed, else background jobs), then `quorvel batch merge`
# and prints one row each: wall seconds, the seconds spent inside the planning runs
# (the runs' own repetition totals, from results.csv; for the plan loop the sum of
# plan_ms times the repetitions is not printed by plan, so it is left out) and the
# rest, which is loading, preprocessing, retrieval set-up, file writing and process
# start-up.
#
# usage: bench/batch_table.sh   (QUORVEL: the program, default build/quorvel;
#        PAIRS: default 200; DOMAIN: blocksworld or logistics; TYPE: quorvel, cbp or
#        generative; RULE: ADG, SNN or Prody)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quorvel=$(cd "$root" && realpath "${QUORVEL:-build/quorvel}")
pairs=${PAIRS:-200}
domain=${DOMAIN:-blocksworld}
type=${TYPE:-quorvel}
rule=${RULE:-ADG}
[ -x "$quorvel" ] || { echo "batch_table.sh: $quorvel is not built (set QUORVEL)" >&2; exit 2; }
dir="$root/examples/$domain"
ccb=$(ls "$dir"/*.ccb | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

mapfile -t problems < <(ls "$dir"/*.pddl | grep -v '/domain.pddl$')
: > problems.txt
: > casebases.txt
for ((i = 0; i < pairs; i++)); do
  echo "${problems[i % ${#problems[@]}]}" >> problems.txt
  echo "$ccb" >> casebases.txt
done
options=(--type "$type" --rule "$rule")
list_options=(--problems-file problems.txt)
[ "$type" != generative ] && list_options+=(--casebases-file casebases.txt)

now() { date +%s.%N; }
seconds() { python3 -c "print(f'{$2 - $1:.2f}')"; }
runs_seconds() {  # the runs' own time: repetition totals and SQUIRE, from a results.csv
  python3 - "$1" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
total = sum(int(r["repetitions_ms"] or 0) + int(r["squire_time_ms"] or 0) for r in rows)
print(f"{total / 1000:.2f}")
PY
}
row() { printf '%-6s %-18s %8s %8s %8s\n' "$@"; }

# The plan loop.
t0=$(now)
while IFS= read -r problem <&3 && IFS= read -r casebase <&4; do
  args=(plan "$dir/domain.pddl" "$problem" --repeat auto -o plan.sol)
  [ "$type" != generative ] && args+=(--casebase "$casebase" --type "$type" --rule "$rule")
  "$quorvel" "${args[@]}" >/dev/null 2>&1
done 3<problems.txt 4<casebases.txt
t1=$(now)
loop=$(seconds "$t0" "$t1")

# One process.
t0=$(now)
"$quorvel" batch "$dir/domain.pddl" "${list_options[@]}" "${options[@]}" --out single >/dev/null 2>&1
t1=$(now)
single=$(seconds "$t0" "$t1")
single_runs=$(runs_seconds single/results.csv)

# Two shards side by side, then the merge.
t0=$(now)
if command -v parallel >/dev/null; then
  parallel --will-cite "\"$quorvel\" batch \"$dir/domain.pddl\" ${list_options[*]} ${options[*]} --shard {}/2 --out shard{} >/dev/null 2>&1" ::: 0 1
else
  for i in 0 1; do
    "$quorvel" batch "$dir/domain.pddl" "${list_options[@]}" "${options[@]}" --shard "$i/2" --out "shard$i" \
      >/dev/null 2>&1 &
  done
  wait
fi
t1=$(now)
"$quorvel" batch merge --out merged shard0 shard1 >/dev/null
t2=$(now)
sharded=$(seconds "$t0" "$t2")
merge=$(seconds "$t1" "$t2")
sharded_runs=$(runs_seconds merged/results.csv)

echo "$pairs pairs, $domain, --type $type --rule $rule, $(nproc) cores"
row pairs mode wall_s runs_s rest_s
row "$pairs" "plan loop" "$loop" - -
row "$pairs" "batch, 1 process" "$single" "$single_runs" "$(seconds "$single_runs" "$single")"
row "$pairs" "batch, 2 shards" "$sharded" "$sharded_runs" "(merge $merge s)"
