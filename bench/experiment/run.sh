#!/usr/bin/env bash
# Does case-based planning pay off? Seeds a case base for each of four benchmark
# domains, generates held-out test problems, runs them generatively and case-based
# (Quorvel and only CBP, every similarity rule, all cases and footprint cases with
# related sets), reduces the case bases (minimal-injury deletion to 40 %, the
# footprint set), runs the case-based batches again and writes report.md with
# its plots. Only Quorvel's own commands do the work; report.py reads their CSVs.
#
# usage: bench/experiment/run.sh [--quick] [--out DIR] [--quorvel BIN]
#                                [--domains "blocks logistics ferry miconic"]
#                                [--cases N] [--problems N] [--jobs N]
#
#   full run (default)  400 cases and 100 test problems a domain
#   --quick             50 cases and 20 test problems a domain
#   --cases, --problems override either
#   --out DIR           a folder that does not exist yet (default
#                       bench/experiment/runs/<full|quick>-<date>-<time>)
#   --quorvel BIN       the command line (default $QUORVEL, else build-rel/quorvel,
#                       else build/quorvel)
#   --jobs N            processes a batch runs on (default: the cores, at most 2)
#
# Per domain (see domains/README.md for the problems and relations): the test
# problems come from `quorvel states --seed 1..N`; the case base from `quorvel seed`
# (competence considered, limit 5) and `quorvel footprint`; its reduction from
# `quorvel min-injury` to 40 % of the cases (compacted, footprint set recomputed).
# The footprint reduction is retrieval through the footprint cases and their
# related sets (`quorvel batch --footprint`): no command writes a case base of the
# footprint cases alone. Every batch runs all test problems against one case base.
#
# A full run also copies report.md and its plots beside this script (report.md,
# figures/), which is what the repository keeps; a run with other sizes does not.
# Every seed is fixed and named in seeds.tsv and in the report.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
bench="$(cd "$repo/../shared/benchmarks" 2>/dev/null && pwd || true)"

mode=full
cases=""
problems=""
out=""
quorvel="${QUORVEL:-}"
domains="blocks logistics ferry miconic"
jobs=""

die() {
  echo "run.sh: $*" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
  --quick) mode=quick ;;
  --out) out="${2:?--out needs a folder}"; shift ;;
  --quorvel) quorvel="${2:?--quorvel needs a program}"; shift ;;
  --domains) domains="${2:?--domains needs a list}"; shift ;;
  --cases) cases="${2:?--cases needs a number}"; shift ;;
  --problems) problems="${2:?--problems needs a number}"; shift ;;
  --jobs) jobs="${2:?--jobs needs a number}"; shift ;;
  --benchmarks) bench="${2:?--benchmarks needs a folder}"; shift ;;
  -h | --help)
    sed -n '2,32p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *) die "unknown argument $1 (see --help)" ;;
  esac
  shift
done

if [ "$mode" = quick ]; then
  : "${cases:=50}" "${problems:=20}"
else
  : "${cases:=400}" "${problems:=100}"
fi
[[ "$cases" =~ ^[1-9][0-9]*$ ]] || die "--cases must be a whole number from 1"
[[ "$problems" =~ ^[1-9][0-9]*$ ]] || die "--problems must be a whole number from 1"
[ -z "$jobs" ] || [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || die "--jobs must be a whole number from 1"
if [ -z "$jobs" ]; then
  jobs="$(nproc 2>/dev/null || echo 1)"
  [ "$jobs" -le 2 ] || jobs=2
fi
# The published report is that of the sizes the repository promises.
publish=no
[ "$mode" = full ] && [ "$cases" = 400 ] && [ "$problems" = 100 ] && publish=yes

if [ -z "$quorvel" ]; then
  for candidate in "$repo/build-rel/quorvel" "$repo/build/quorvel"; do
    if [ -x "$candidate" ]; then
      quorvel="$candidate"
      break
    fi
  done
fi
[ -n "$quorvel" ] && [ -x "$quorvel" ] || die "no quorvel program: build it or give --quorvel BIN"
quorvel="$(cd "$(dirname "$quorvel")" && pwd)/$(basename "$quorvel")"
[ -n "$bench" ] && [ -d "$bench" ] || die "the benchmarks folder ../shared/benchmarks is missing (--benchmarks DIR)"
command -v python3 >/dev/null || die "python3 is needed for the report"

# --- Domains: benchmark domain, the problem whose objects every problem shares, the
# relation, and the seed of the case base. The test problems use the seeds 1..N,
# which the seeding seeds (1000 and above) never meet.
declare -A domainFile baseProblem relation seedingSeed
domainFile[blocks]="$bench/blocks/domain.pddl"
baseProblem[blocks]="$bench/blocks/probBLOCKS-8-0.pddl"
relation[blocks]="$repo/examples/blocksworld/blocks.rsd"
seedingSeed[blocks]=1101
domainFile[logistics]="$bench/logistics/domain.pddl"
baseProblem[logistics]="$bench/logistics/instance-23.pddl"
relation[logistics]="$here/domains/logistics.rsd"
seedingSeed[logistics]=1201
domainFile[ferry]="$bench/ferry/domain.pddl"
baseProblem[ferry]="$here/domains/ferry-universe.pddl"
relation[ferry]="$here/domains/ferry.rsd"
seedingSeed[ferry]=1301
domainFile[miconic]="$bench/miconic/domain.pddl"
baseProblem[miconic]="$here/domains/miconic-universe.pddl"
relation[miconic]="$here/domains/miconic.rsd"
seedingSeed[miconic]=1401

for d in $domains; do
  [ -n "${domainFile[$d]:-}" ] || die "unknown domain $d (blocks, logistics, ferry, miconic)"
  for f in "${domainFile[$d]}" "${baseProblem[$d]}" "${relation[$d]}"; do
    [ -f "$f" ] || die "$f is missing"
  done
done

if [ -z "$out" ]; then
  out="$here/runs/$mode-$(date -u +%Y%m%d-%H%M%S)"
fi
[ ! -e "$out" ] || die "$out exists already: give a fresh folder (--out)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

rules="ADG SNN Prody"
types="quorvel cbp"
retrievals="all footprint"
limit=5 # similarity limit of the competence model

# --jobs on `quorvel batch` when it has it, else shards on background processes.
if "$quorvel" batch --help 2>/dev/null | grep -q -- '--jobs'; then
  parallelism=jobs
else
  parallelism=shards
fi

log() { echo "[$(date -u +%H:%M:%S)] $*" >&2; }

# Ctrl-C stops the shards running in the background too (quorvel ends them at their
# next step, leaving complete files).
stopRun() {
  local children
  children=$(jobs -p)
  [ -z "$children" ] || kill -INT $children 2>/dev/null || true
  wait 2>/dev/null || true
  echo "run.sh: stopped; the folder $out holds what was done" >&2
  exit 130
}
trap stopRun INT TERM

# One row a step: domain, step, seconds. The report estimates durations from it.
timings="$out/timings.tsv"
printf 'domain\tstep\tseconds\n' >"$timings"
timed() {
  local domain="$1" step="$2"
  shift 2
  local start end ms
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  ms=$(((end - start) / 1000000))
  printf '%s\t%s\t%d.%03d\n' "$domain" "$step" $((ms / 1000)) $((ms % 1000)) >>"$timings"
}

# A batch's exit code other than 0 is written down and the run goes on (the report
# lists the tests behind it); the script fails at its end.
faults="$out/faults.tsv"
printf 'domain\tbatch\texit\n' >"$faults"

# batch DOMAIN NAME DIR [batch options...]: one batch over the domain's test problems,
# its records in DIR/results.csv.
batch() {
  local d="$1" name="$2" dir="$3"
  shift 3
  local -a args=("${domainFile[$d]}" --problems-file "$out/$d/problems.txt" "$@")
  local rc=0
  if [ "$parallelism" = jobs ] || [ "$jobs" -le 1 ]; then
    [ "$parallelism" = jobs ] && args+=(--jobs "$jobs")
    "$quorvel" batch "${args[@]}" --out "$dir" >"$dir.log" 2>&1 || rc=$?
  else
    local -a pids=() shardDirs=()
    local i
    for ((i = 0; i < jobs; i++)); do
      shardDirs+=("$dir.shard$i")
      "$quorvel" batch "${args[@]}" --shard "$i/$jobs" --out "$dir.shard$i" >"$dir.shard$i.log" 2>&1 &
      pids+=($!)
    done
    for i in "${!pids[@]}"; do
      local shardRc=0
      wait "${pids[$i]}" || shardRc=$?
      [ "$shardRc" -eq 0 ] || rc=$shardRc
    done
    # A refused or failed test still leaves complete shard folders; merge them.
    if ! "$quorvel" batch merge --out "$dir" "${shardDirs[@]}" >"$dir.merge.log" 2>&1; then
      echo "run.sh: the shards of $d/$name were not merged (see $dir.merge.log)" >&2
      exit 1
    fi
    rm -rf "${shardDirs[@]}"
  fi
  if [ "$rc" -ne 0 ]; then
    printf '%s\t%s\t%s\n' "$d" "$name" "$rc" >>"$faults"
    log "$d/$name: quorvel batch exited with $rc (recorded in faults.tsv)"
  fi
  [ -f "$dir/results.csv" ] || {
    echo "run.sh: $dir/results.csv was not written" >&2
    exit 1
  }
}

# --- What the figures depend on.
{
  echo "date_utc: $(date -u '+%Y-%m-%d %H:%M:%S')"
  echo "mode: $mode"
  echo "cases: $cases"
  echo "problems: $problems"
  echo "similarity_limit: $limit"
  echo "retrieved_cases: 5"
  echo "jobs: $jobs"
  echo "parallelism: $parallelism"
  echo "quorvel: $quorvel"
  echo "quorvel_version: $("$quorvel" --version 2>&1 | head -n 1)"
  echo "repository_commit: $(git -C "$repo" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  echo "repository_dirty: $(git -C "$repo" status --porcelain 2>/dev/null | grep -qv '^??' && echo yes || echo no)"
  echo "benchmarks: $bench"
  echo "machine: $(uname -srm)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | sed 's/.*: //' || echo unknown)"
  echo "cores: $(nproc 2>/dev/null || echo unknown)"
  echo "memory: $(awk '/MemTotal/ {printf "%.1f GiB", $2 / 1048576}' /proc/meminfo 2>/dev/null || echo unknown)"
  echo "load_average_at_start: $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown)"
  echo "python: $(python3 --version 2>&1)"
  echo "gnuplot: $(gnuplot --version 2>/dev/null || echo none)"
} >"$out/environment.txt"

printf 'domain\twhat\tseed\n' >"$out/seeds.tsv"
log "output: $out ($mode: $cases cases, $problems problems a domain, $jobs $parallelism)"

for d in $domains; do
  dd="$out/$d"
  mkdir -p "$dd/problems" "$dd/casebases" "$dd/batches"
  dom="${domainFile[$d]}"
  base="${baseProblem[$d]}"
  rsd="${relation[$d]}"
  printf 'domain\twhat\tpath\n%s\tdomain\t%s\n%s\tbase_problem\t%s\n%s\trelation\t%s\n' \
    "$d" "$dom" "$d" "$base" "$d" "$rsd" >"$dd/inputs.tsv"

  # Held-out test problems: random states of the same objects, seeds 1..N.
  log "$d: $problems test problems"
  generate() {
    local i name
    : >"$dd/problems.txt"
    for ((i = 1; i <= problems; i++)); do
      name=$(printf 'test-%03d.pddl' "$i")
      "$quorvel" states "$dom" "$base" "$rsd" --seed "$i" --relevant-only -o "$dd/problems/$name" \
        2>>"$dd/problems.log"
      echo "$dd/problems/$name" >>"$dd/problems.txt"
      printf '%s\ttest_problem %s\t%s\n' "$d" "$name" "$i" >>"$out/seeds.tsv"
    done
  }
  timed "$d" problems generate

  # The case base: seeded with competence (limit 5), then its footprint set.
  log "$d: seeding $cases cases (seed ${seedingSeed[$d]})"
  printf '%s\tseeding\t%s\n' "$d" "${seedingSeed[$d]}" >>"$out/seeds.tsv"
  timed "$d" seed "$quorvel" seed "$dom" "$base" "$rsd" -o "$dd/casebases/seeded.ccb" \
    --seed "${seedingSeed[$d]}" --cases "$cases" --limit "$limit" >"$dd/seed-report.txt" 2>"$dd/seed.log"
  timed "$d" footprint "$quorvel" footprint "$dom" "$base" "$dd/casebases/seeded.ccb" \
    -o "$dd/casebases/full.ccb" --extensible >"$dd/full-report.txt" 2>"$dd/footprint.log"

  # Minimal-injury deletion to 40 % of the cases seeding made (it makes fewer than asked
  # when 1000 problems in a row are already covered), compacted, then its own footprint set.
  made=$(sed -n 's/^Number of cases: \([0-9][0-9]*\).*/\1/p' "$dd/seed-report.txt")
  [ -n "$made" ] || {
    echo "run.sh: $dd/seed-report.txt names no number of cases" >&2
    exit 1
  }
  reduced=$(((made * 40 + 50) / 100))
  [ "$reduced" -ge 1 ] || reduced=1
  log "$d: minimal injury from $made to $reduced cases"
  timed "$d" min-injury "$quorvel" min-injury "$dom" "$base" "$dd/casebases/full.ccb" "$reduced" --compact \
    -o "$dd/casebases/mi-compact.ccb" --extensible >"$dd/min-injury-report.txt" 2>"$dd/min-injury.log"
  timed "$d" min-injury-footprint "$quorvel" footprint "$dom" "$base" "$dd/casebases/mi-compact.ccb" \
    -o "$dd/casebases/mi.ccb" --extensible >"$dd/mi-report.txt" 2>"$dd/mi-footprint.log"

  for cb in full mi; do
    : >"$dd/casebases-$cb.txt"
    for ((i = 1; i <= problems; i++)); do echo "$dd/casebases/$cb.ccb" >>"$dd/casebases-$cb.txt"; done
  done

  log "$d: generative batch"
  timed "$d" batch-generative batch "$d" generative "$dd/batches/generative" --type generative

  for cb in full mi; do
    for type in $types; do
      for rule in $rules; do
        for retrieval in $retrievals; do
          name="$cb-$type-$rule-$retrieval"
          extra=()
          [ "$retrieval" = footprint ] && extra+=(--footprint)
          log "$d: batch $name"
          timed "$d" "batch-$type" batch "$d" "$name" "$dd/batches/$name" --casebases-file "$dd/casebases-$cb.txt" \
            --type "$type" --rule "$rule" --k 5 "${extra[@]}"
        done
      done
    done
  done
done

log "report"
python3 "$here/report.py" "$out"
if [ "$publish" = yes ]; then
  rm -rf "$here/figures"
  cp -r "$out/figures" "$here/figures"
  cp "$out/report.md" "$here/report.md"
  log "published $here/report.md"
fi
log "done: $out/report.md"

if [ "$(wc -l <"$faults")" -gt 1 ]; then
  echo "run.sh: some batches did not end cleanly (see $faults and the report's faults section)" >&2
  exit 1
fi
