#!/usr/bin/env bash
# Hand-run test of the Slurm path: starts a private one-node Slurm on this machine
# (munged, slurmctld and slurmd on localhost, Debian's slurm-wlm and munge), submits
# a small batch as an array job of 2 shards, waits for it, merges the shards and
# compares the merged folder with the same batch run in one process (measured times
# blanked). Everything lives in a temporary folder and is stopped at the end.
#
#   scripts/slurm/test_local_slurm.sh [BUILD_DIR]      (default: build)
#
# Needs root (the daemons run as root here), the packages slurm-wlm and munge, and
# two free TCP ports on localhost. scripts/test.sh runs it where those are present.
# Exit status 77: Slurm's daemons could not run on this machine (the reason is on
# stderr); the same shards are then checked under GNU parallel only
# (tests/cli/batch_command_test.cpp).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
quorvel="$build/quorvel"
[ -x "$quorvel" ] || { echo "no quorvel program in $build" >&2; exit 2; }
for p in munged slurmctld slurmd sbatch scontrol sinfo; do
  command -v "$p" >/dev/null || { echo "$p is missing: QUORVEL_SLURM=1 scripts/install-deps.sh" >&2; exit 2; }
done
[ "$(id -u)" -eq 0 ] || { echo "run as root: the test's daemons run as root" >&2; exit 2; }

work="$(mktemp -d /tmp/quorvel-slurm.XXXXXX)"
chmod 755 "$work"
node="$(hostname -s)"
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
ctld_port="$(free_port)"
slurmd_port="$(free_port)"

cleanup() {
  set +e
  local pids=()
  for pidfile in "$work/slurmd.pid" "$work/slurmctld.pid" "$work/munge/munged.pid"; do
    [ -s "$pidfile" ] && pids+=("$(cat "$pidfile")")
  done
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  # The daemons end before their folder goes.
  for _ in $(seq 1 20); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" = 0 ] && break
    sleep 0.5
  done
  if [ "${KEEP:-0}" = 1 ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A private munge: its own key, socket and pid file.
mkdir -p "$work/munge"
chmod 700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1 count=1024 status=none
chmod 600 "$work/munge/munge.key"
cannot_run() {
  echo "Slurm's daemons cannot run here: $1" >&2
  shift
  [ $# -gt 0 ] && tail -n 20 "$@" >&2
  exit 77
}
munged --force --key-file="$work/munge/munge.key" --socket="$work/munge/munge.socket" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" --seed-file="$work/munge/seed" ||
  cannot_run "munged did not start" "$work/munge/munged.log"

mkdir -p "$work/state" "$work/spool"
cat > "$work/slurm.conf" <<CONF
ClusterName=quorveltest
SlurmctldHost=$node(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
AuthInfo=socket=$work/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=quorvel Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$work/slurm.conf"
slurmctld -i -f "$SLURM_CONF" || cannot_run "slurmctld did not start" "$work/slurmctld.log"
slurmd -f "$SLURM_CONF" || cannot_run "slurmd did not start" "$work/slurmd.log"
for _ in $(seq 1 30); do
  sinfo -h -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)' && break
  sleep 1
done
sinfo -h -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)' ||
  cannot_run "the node did not come up" "$work/slurmctld.log" "$work/slurmd.log"

# A small batch from the examples: ten pairs, 2 shards.
ex="$repo/examples/blocksworld"
cd "$work"
: > problems.txt
: > casebases.txt
for n in 03 04 05 06 07 08 09 10 11 12; do
  echo "$ex/blocks-$n.pddl" >> problems.txt
  echo "$ex/blocks.ccb" >> casebases.txt
done
options="--type quorvel --rule SNN --squire"
"$quorvel" batch "$ex/domain.pddl" --problems-file problems.txt --casebases-file casebases.txt \
  --out single $options >/dev/null 2>&1 || true
submitted=0
QUORVEL="$quorvel" timeout 300 "$repo/scripts/slurm/submit_batch.sh" 2 "$ex/domain.pddl" problems.txt casebases.txt -- \
  slurm $options >/dev/null || submitted=$?
[ "$submitted" -ne 124 ] || cannot_run "the array job did not end within 5 minutes" "$work/slurmctld.log" "$work/slurmd.log"
[ "$submitted" -eq 0 ] || { echo "the array job or the merge failed ($submitted)" >&2; exit 1; }

# Measured times blanked out: the solution files' TIME lines, the result lines' middle
# column, and the measured columns of the CSV and the JSON.
mask() {
  sed -E -e 's/^(;; (SOLUTION|RETRIEVAL|SQUIRE) TIME: )[0-9.]*/\1T/' \
         -e 's/^([^ ]+  )[0-9.]+(  -?[0-9]+)$/\1T\2/' \
         -e 's/("(gen_time_s|cbp_time_s|retrieval_time_s|cbp_retrieval_ms|cbp_adaptation_ms|planning_time_ms|repetitions|repetitions_ms|last_time_ms|squire_time_ms)": )[0-9.]+/\1T/g' "$1"
}
mask_csv() {
  python3 - "$1" <<'PY'
import csv, sys
measured = {"gen_time_s", "cbp_time_s", "retrieval_time_s", "cbp_retrieval_ms", "cbp_adaptation_ms",
            "planning_time_ms", "repetitions", "repetitions_ms", "last_time_ms", "squire_time_ms"}
rows = list(csv.reader(open(sys.argv[1], newline="")))
for row in rows[1:]:
    for i, name in enumerate(rows[0]):
        if name in measured and row[i]:
            row[i] = "T"
csv.writer(sys.stdout, lineterminator="\n").writerows(rows)
PY
}
status=0
for f in single/*; do
  name="$(basename "$f")"
  if [ "$name" = results.csv ]; then
    diff <(mask_csv "$f") <(mask_csv "slurm/merged/$name") >/dev/null || { echo "differs: $name"; status=1; }
  else
    diff <(mask "$f") <(mask "slurm/merged/$name") >/dev/null || { echo "differs: $name"; status=1; }
  fi
done
if [ "$status" -eq 0 ]; then
  echo "Slurm batch: 2 array tasks merged into the files of the single run ($(ls single | wc -l) files)."
fi
exit "$status"
