#!/usr/bin/env bash
# Grounds every benchmark problem with `quorvel ground --timings` and prints one row a
# problem:
#
#   domain problem cand_facts facts cand_actions actions ground_ms refine_ms readme
#
# cand_* are the counts of everything the enumeration tried ("The maximal number of:"),
# facts/actions the counts that got a code ("The relevant number of:"), ground_ms the
# grounding and refine_ms the usable-actions mask refinement done while preprocessing
# (close to 0: the masks are refined when the goal ordering reads them) (wall clock,
# best of --runs N, default 1). readme compares facts and actions with the benchmark README:
# "ok", "DIFF(facts/actions)" or "-" when the README has no row. A problem that is
# refused shows "refused" and its exit code.
#
# usage: bench/ground_table.sh [BENCHMARKS_DIR] [--runs N]
#   BENCHMARKS_DIR defaults to ../shared/benchmarks relative to the repository root.
#   The program is $QUORVEL, else build/quorvel below the repository root.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
benchmarks="$root/../shared/benchmarks"
runs=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?}; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) benchmarks=$1; shift ;;
  esac
done
quorvel=${QUORVEL:-$root/build/quorvel}
if [ ! -x "$quorvel" ]; then
  echo "no program at $quorvel (build it or set QUORVEL)" >&2
  exit 2
fi
if [ ! -d "$benchmarks" ]; then
  echo "no benchmarks at $benchmarks" >&2
  exit 2
fi

# README rows "| problem | ... | facts | actions | max list |" under "## <domain>".
declare -A expected
if [ -f "$benchmarks/README.md" ]; then
  while IFS=' ' read -r key value; do expected[$key]=$value; done < <(awk '
    /^## / { domain = $2; next }
    domain != "" && /^\| .*\.pddl / {
      n = split($0, cell, "|")
      gsub(/ /, "", cell[2]); gsub(/ /, "", cell[n-3]); gsub(/ /, "", cell[n-2])
      print domain "/" cell[2], cell[n-3] "/" cell[n-2]
    }' "$benchmarks/README.md")
fi

printf '%-10s %-24s %10s %6s %12s %7s %9s %9s %s\n' \
  domain problem cand_facts facts cand_actions actions ground_ms refine_ms readme
for dir in "$benchmarks"/*/; do
  domain=$(basename "$dir")
  [ -f "$dir/domain.pddl" ] || continue
  for problem in $(cd "$dir" && ls -- *.pddl | grep -v '^domain\.pddl$' | sort -V); do
    best_ground="" best_refine="" line="" rc=0
    for ((r = 0; r < runs; r++)); do
      line=$("$quorvel" ground "$dir/domain.pddl" "$dir/$problem" --timings 2>&1 >/dev/null | grep '^timings:')
      rc=${PIPESTATUS[0]}
      [ "$rc" -eq 0 ] || break
      g=$(sed -n 's/.*grounding_ms=\([0-9.]*\).*/\1/p' <<<"$line")
      f=$(sed -n 's/.*refine_ms=\([0-9.]*\).*/\1/p' <<<"$line")
      if [ -z "$best_ground" ] || awk "BEGIN{exit !($g < $best_ground)}"; then best_ground=$g; fi
      if [ -z "$best_refine" ] || awk "BEGIN{exit !($f < $best_refine)}"; then best_refine=$f; fi
    done
    if [ "$rc" -ne 0 ]; then
      printf '%-10s %-24s %10s %6s %12s %7s %9s %9s %s\n' "$domain" "$problem" - - - - - - "refused($rc)"
      continue
    fi
    field() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$line"; }
    facts=$(field facts) actions=$(field actions)
    want=${expected[$domain/$problem]:-}
    if [ -z "$want" ]; then check="-"
    elif [ "$want" = "$facts/$actions" ]; then check="ok"
    else check="DIFF($want)"; fi
    printf '%-10s %-24s %10s %6s %12s %7s %9s %9s %s\n' "$domain" "$problem" "$(field candidate_facts)" \
      "$facts" "$(field candidate_actions)" "$actions" "$best_ground" "$best_refine" "$check"
  done
done
