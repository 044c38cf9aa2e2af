#!/usr/bin/env bash
# The workloads of bench/results/large_casebases.md, made again and measured.
#
# usage: bench/large_casebases.sh BUILD_DIR WORK_DIR
#   BUILD_DIR  a build with the benchmarks (scripts/build.sh bench), holding quorvel,
#              bench/retrieval_bench and bench/casebase_bench
#   WORK_DIR   where the problems and case bases go (made when missing)
#
# 1. Shortlist: the example logistics problem seeded to 5000 cases (seed 42, no
#    competence test); retrieval_bench's shortlist_* against it (50 random problems).
# 2. Large cases: a 40-package logistics problem, 8 problems near it, their 9 cases
#    repeated to 5000; one adaptive planning of a problem 1 change away (its
#    "retrieval-us"), and the same with the shortlist off (full ADG).
# 3. Competence: 5000 random problems of the example logistics problem built into a
#    case base (no competence test), its ADG values removed, and loaded again: the
#    load computes every ADG value (two threads). CPU time from bash's time.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
cd "$2"
Q="$BUILD/quorvel"
EX="$HERE/../examples/logistics"
DOM="$HERE/../../shared/benchmarks/logistics/domain.pddl"
[ -f "$DOM" ] || DOM="$EX/domain.pddl"
NEAR="$HERE/experiment/near"
O=--no-capacity-limits

# 1. Shortlist against full ADG.
[ -f seed5000.ccb ] || "$Q" seed "$EX/domain.pddl" "$EX/logistics-03.pddl" "$EX/logistics.rsd" --cases 5000 \
  --no-competence --seed 42 $O -o seed5000.ccb >/dev/null
QUORVEL_BENCH_CASEBASE="$PWD/seed5000.ccb" "$BUILD/bench/retrieval_bench" --benchmark_filter='shortlist'

# 2. Nine large cases repeated to 5000.
if [ ! -f rep5000.ccb ]; then
  python3 "$NEAR/logistics_problem.py" 40 10 3 1 > base.pddl
  "$Q" casebase build "$DOM" --problems base.pddl --limit 5 --complete $O -o seed.ccb 2>/dev/null
  files=base.pddl
  for s in 1 2 3 4 5 6 7 8; do
    "$Q" states "$DOM" base.pddl "$HERE/experiment/domains/logistics.rsd" --near seed.ccb --changes 8 --seed $s \
      $O -o stored-$s.pddl 2>/dev/null
    files="$files stored-$s.pddl"
  done
  "$Q" casebase build "$DOM" --problems $files --grounding base.pddl --limit 5 --no-competence --complete $O \
    -o cases.ccb 2>/dev/null
  "$Q" states "$DOM" base.pddl "$HERE/experiment/domains/logistics.rsd" --near cases.ccb --changes 1 --seed 201 \
    $O -o test-1.pddl 2>/dev/null
  python3 - <<'PY'
text = open('cases.ccb', newline='').read()
lines = text.split('\r\n')
out = [lines[0]] + [lines[1 + i % 9] for i in range(5000)]
open('rep5000.ccb', 'w', newline='').write('\r\n'.join(out) + '\r\n')
PY
fi
for shortlist in 50 0; do
  for run in 1 2 3; do
    "$Q" plan "$DOM" test-1.pddl --type adaptive --adaptive-shortlist $shortlist --casebase rep5000.ccb $O \
      -o /dev/null 2>&1 | grep -o "Adaptive result: way [a-z ]* retrieval-us [0-9]*" | sed "s/^/shortlist $shortlist: /"
  done
done

# 3. The competence model of about 5000 cases.
if [ ! -f b5000n.ccb ]; then
  mkdir -p probs
  for s in $(seq 1 5000); do
    [ -f probs/p$s.pddl ] || "$Q" states "$EX/domain.pddl" "$EX/logistics-03.pddl" "$EX/logistics.rsd" --seed $s \
      -o probs/p$s.pddl >/dev/null 2>&1
  done
  "$Q" casebase build "$EX/domain.pddl" --problems $(ls probs/*.pddl | sort -V) --grounding "$EX/logistics-03.pddl" \
    --limit 1 --no-competence --no-footprint $O -o b5000.ccb 2>/dev/null
  L=$(grep -n "##ADG values##" b5000.ccb | cut -d: -f1)
  head -$((L - 1)) b5000.ccb > b5000n.ccb
fi
cp b5000n.ccb competence-run.ccb  # loading rewrites the file with the values it computed
time "$Q" casebase "$EX/domain.pddl" "$EX/logistics-03.pddl" competence-run.ccb $O --threads 2 > /dev/null
