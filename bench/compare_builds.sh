#!/usr/bin/env bash
# Checks that two builds of `quorvel` plan alike: for every benchmark problem and every
# option set, runs both programs and compares the solution file (without its time
# line), the run's result message (without its time), the statistics table, the exit
# code and the figures of the --timings line other than times.
#
# usage: bench/compare_builds.sh OLD_BIN NEW_BIN [BENCHMARK_DIR]
#   BENCHMARK_DIR  default ../shared/benchmarks (from the repository root)
#   TIMEOUT        seconds a problem and program, default 60
#   OPTION_SETS    option sets separated by "|", default
#                  "|--no-goal-ordering|--minh-bfs --squire|--heuristic-final --try-all-groups --no-cut-plan"
# Prints one line a difference and a summary; exit status 1 when anything differs.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 OLD_BIN NEW_BIN [BENCHMARK_DIR]" >&2
  exit 2
fi
old=$1
new=$2
root=$(cd "$(dirname "$0")/.." && pwd)
bench_dir=${3:-$root/../shared/benchmarks}
limit=${TIMEOUT:-60}
sets=${OPTION_SETS:-"|--no-goal-ordering|--minh-bfs --squire|--heuristic-final --try-all-groups --no-cut-plan"}
for b in "$old" "$new"; do
  if [ ! -x "$b" ]; then
    echo "compare_builds.sh: $b is not a program" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The output of one run with the times taken out.
run() {  # run BIN OUT DOMAIN PROBLEM OPTIONS...
  local bin=$1 out=$2 domain=$3 problem=$4
  shift 4
  timeout "$limit" "$bin" plan "$domain" "$problem" --report --stats --timings "$@" >"$out.sol" 2>"$out.err"
  echo "exit $?" >>"$out.err"
  # Solution file: the header line with the time goes; the report: TIME lines go;
  # the timings line: every *_ms field goes.
  sed -i -E 's/^;; TOTAL TIME.*/;; TOTAL TIME T/' "$out.sol"
  sed -i -E 's/^TIME:.*$/TIME: T/; s/^ +Total: .*/Total: T/; s/\b([a-z_]+_ms)=[0-9]+/\1=T/g;
    s/Time for preprocessing  = [0-9]+/T/' "$out.err"
}

total=0
differ=0
IFS='|' read -r -a option_sets <<<"$sets"
for options in "${option_sets[@]}"; do
  read -r -a opts <<<"$options"
  for domain_dir in "$bench_dir"/*/; do
    domain_file="$domain_dir/domain.pddl"
    [ -f "$domain_file" ] || continue
    while IFS= read -r problem_file; do
      total=$((total + 1))
      run "$old" "$work/old" "$domain_file" "$problem_file" "${opts[@]}"
      run "$new" "$work/new" "$domain_file" "$problem_file" "${opts[@]}"
      if ! cmp -s "$work/old.sol" "$work/new.sol" || ! cmp -s "$work/old.err" "$work/new.err"; then
        differ=$((differ + 1))
        echo "DIFFERS [${options:-default}] $(basename "$domain_dir")/$(basename "$problem_file")"
        diff "$work/old.sol" "$work/new.sol" | head -n 5
        diff "$work/old.err" "$work/new.err" | head -n 5
      fi
    done < <(find "$domain_dir" -maxdepth 1 -name '*.pddl' ! -name domain.pddl | sort -V)
  done
done
echo "compared $total runs under ${#option_sets[@]} option sets: $differ differ"
[ "$differ" -eq 0 ]
