#!/usr/bin/env bash
# Times a batch of PAIRS problem/case-base pairs (the example problems of a domain
# over and over, each with the domain's example case base) end to end:
#   - plan loop:        one `quorvel plan --casebase` process per pair (what a script
#                       without the batch runner does), --repeat auto as the batch runs
#   - batch, 1 process: `quorvel batch`
#   - batch, 2 shards:  `quorvel batch --shard 0/2` and `1/2` side by side (GNU parallel
#                       when installed, else background jobs), then `quorvel batch merge`
#   - batch, --jobs 2:  `quorvel batch --jobs 2`, which does the same by itself
# and prints one row each: wall seconds, CPU seconds (user + system, all processes),
# the seconds spent inside the planning runs (the runs' own repetition totals and
# SQUIRE, from results.csv; the plan loop does not print its totals) and the rest of
# the wall time, which is loading, preprocessing, file writing and process start-up.
# The machine's load average is printed with the figures: shards only gain wall time
# when cores are free.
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

seconds() { python3 -c "print(f'{$2 - $1:.2f}')"; }
# Runs a command and sets wall and cpu (seconds, children included).
TIMEFORMAT='%R %U %S'
timed() {
  local t
  t=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
  read -r wall user sys <<<"$t"
  cpu=$(python3 -c "print(f'{$user + $sys:.2f}')")
}
runs_seconds() {  # the runs' own time: repetition totals and SQUIRE, from a results.csv
  python3 - "$1" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
total = sum(int(r["repetitions_ms"] or 0) + int(r["squire_time_ms"] or 0) for r in rows)
print(f"{total / 1000:.2f}")
PY
}
row() { printf '%-6s %-18s %8s %8s %8s %8s\n' "$@"; }

plan_loop() {
  while IFS= read -r problem <&3 && IFS= read -r casebase <&4; do
    args=(plan "$dir/domain.pddl" "$problem" --repeat auto -o plan.sol)
    [ "$type" != generative ] && args+=(--casebase "$casebase" --type "$type" --rule "$rule")
    "$quorvel" "${args[@]}" >/dev/null 2>&1
  done 3<problems.txt 4<casebases.txt
}
one_process() { "$quorvel" batch "$dir/domain.pddl" "${list_options[@]}" "${options[@]}" --out single; }
two_shards() {
  if command -v parallel >/dev/null; then
    parallel --will-cite "\"$quorvel\" batch \"$dir/domain.pddl\" ${list_options[*]} ${options[*]} --shard {}/2 --out shard{}" ::: 0 1
  else
    for i in 0 1; do
      "$quorvel" batch "$dir/domain.pddl" "${list_options[@]}" "${options[@]}" --shard "$i/2" --out "shard$i" &
    done
    wait
  fi
  "$quorvel" batch merge --out merged shard0 shard1
}

echo "$pairs pairs, $domain, --type $type --rule $rule, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
row pairs mode wall_s cpu_s runs_s rest_s
timed plan_loop
row "$pairs" "plan loop" "$wall" "$cpu" - -
timed one_process
runs=$(runs_seconds single/results.csv)
row "$pairs" "batch, 1 process" "$wall" "$cpu" "$runs" "$(seconds "$runs" "$wall")"
timed two_shards
runs=$(runs_seconds merged/results.csv)
row "$pairs" "batch, 2 shards" "$wall" "$cpu" "$runs" "(merged)"
jobs_two() { "$quorvel" batch "$dir/domain.pddl" "${list_options[@]}" "${options[@]}" --jobs 2 --out jobs; }
timed jobs_two
runs=$(runs_seconds jobs/results.csv)
row "$pairs" "batch, --jobs 2" "$wall" "$cpu" "$runs" "(merged)"
