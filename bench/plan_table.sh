#!/usr/bin/env bash
# Plans every benchmark problem with `quorvel plan` and prints one row a problem:
#   domain problem facts actions prep_ms plan_ms steps nodes graphs result
# result is solved, no plan, refused, time-out, invalid (a plan that the independent
# validator rejects) or error (any other exit).
#
# usage: bench/plan_table.sh [BENCHMARK_DIR] [-- extra options for quorvel plan]
#   BENCHMARK_DIR  default ../shared/benchmarks (from the repository root)
#   TIMEOUT        seconds a problem, default 60
#   QUORVEL        the program, default build/quorvel
# Every folder of BENCHMARK_DIR with a domain.pddl is a domain; every other *.pddl
# in it is a problem.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bench_dir=../shared/benchmarks
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  bench_dir=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
extra=("$@")
limit=${TIMEOUT:-60}
quorvel=${QUORVEL:-build/quorvel}
validator="$root/bench/validate_plan.py"

if [ ! -x "$quorvel" ]; then
  echo "plan_table.sh: $quorvel is not built (set QUORVEL)" >&2
  exit 2
fi
if [ ! -d "$bench_dir" ]; then
  echo "plan_table.sh: no benchmark folder $bench_dir" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

row() { printf '%-10s %-26s %6s %7s %8s %9s %6s %8s %8s  %s\n' "$@"; }
row domain problem facts actions prep_ms plan_ms steps nodes graphs result

field() {  # field NAME LINE: the value of NAME=value in a timings line, or "-"
  local v
  v=$(printf '%s\n' "$2" | tr ' ' '\n' | sed -n "s/^$1=//p" | head -n 1)
  printf '%s' "${v:--}"
}

total=0
solved=0
for domain_dir in "$bench_dir"/*/; do
  domain_file="$domain_dir/domain.pddl"
  [ -f "$domain_file" ] || continue
  domain=$(basename "$domain_dir")
  # Problems in natural order of their numbers.
  while IFS= read -r problem_file; do
    problem=$(basename "$problem_file")
    total=$((total + 1))
    sol="$work/plan.sol"
    err="$work/err.txt"
    rm -f "$sol"
    timeout "$limit" "$quorvel" plan "$domain_file" "$problem_file" --timings -o "$sol" "${extra[@]}" \
      >/dev/null 2>"$err"
    rc=$?
    timings=$(grep '^timings: ' "$err" | tail -n 1)
    case $rc in
      0) result=solved ;;
      12) result="no plan" ;;
      31) result=refused ;;
      124) result=time-out ;;
      *) result="error ($rc)" ;;
    esac
    if [ "$result" = solved ] && command -v python3 >/dev/null 2>&1; then
      if ! python3 "$validator" "$domain_file" "$problem_file" "$sol" >/dev/null 2>&1; then
        result=invalid
      fi
    fi
    [ "$result" = solved ] && solved=$((solved + 1))
    row "$domain" "$problem" "$(field facts "$timings")" "$(field actions "$timings")" \
      "$(field preprocess_ms "$timings")" "$(field plan_ms "$timings")" "$(field steps "$timings")" \
      "$(field nodes "$timings")" "$(field graphs "$timings")" "$result"
  done < <(find "$domain_dir" -maxdepth 1 -name '*.pddl' ! -name domain.pddl -printf '%f\n' | sort -V |
           sed "s|^|$domain_dir|")
done
echo "solved $solved of $total (time limit ${limit} s)"
