#!/usr/bin/env python3
"""The speed-up of the competence model's ADG computation on several threads.

Runs the `computeAll` benchmarks of casebase_bench (the whole competence model with
every ADG value computed, wall-clock time) with a few repetitions and prints one row a
domain and case-base size: the best time on 1 and on 2 threads and their ratio. The
best of several runs is taken because other work on the machine only ever slows a
run down.

Usage: bench/competence_speedup.py [BENCH] [--repetitions N]
  BENCH defaults to build/bench/casebase_bench (scripts/build.sh bench builds it).
"""
import argparse
import json
import re
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("bench", nargs="?", default="build/bench/casebase_bench")
    ap.add_argument("--repetitions", type=int, default=10)
    a = ap.parse_args()
    out = subprocess.run(
        [a.bench, "--benchmark_filter=computeAll", "--benchmark_format=json",
         f"--benchmark_repetitions={a.repetitions}"],
        capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"{a.bench} failed:\n{out.stderr}")
    times = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        m = re.match(r"computeAll/(\w+)/cases:(\d+)/threads:(\d+)", b["run_name"])
        if m:
            key = (m.group(1), int(m.group(2)), int(m.group(3)))
            times[key] = min(times.get(key, float("inf")), b["real_time"])
    print("| domain | cases | 1 thread (ms) | 2 threads (ms) | speed-up |")
    print("|---|---:|---:|---:|---:|")
    for (domain, cases, threads), t1 in sorted(times.items()):
        if threads != 1 or (domain, cases, 2) not in times:
            continue
        t2 = times[(domain, cases, 2)]
        print(f"| {domain} | {cases} | {t1:.1f} | {t2:.1f} | {t1 / t2:.2f}x |")


if __name__ == "__main__":
    main()
