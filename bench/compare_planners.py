#!/usr/bin/env python3
"""Whole-process time of `quorvel plan` against another planner, problem by problem.

usage: bench/compare_planners.py [--quorvel BIN] [--other CMD] [--runs N] [--timeout S]
                                 [--bench DIR] [--only DOMAIN ...] [-- quorvel options]

--other is a command template with {domain} and {problem}, for example
    "/work/ff/FF-v2.3/ff -o {domain} -f {problem}"
and the other planner counts as solving a problem when it exits 0 and its output
matches --other-solved (a regular expression, default "found legal plan|Solution found").

Each program runs --runs times on each problem; the best (smallest) time counts: the
process's user + system time by default (--measure cpu, steady on a shared machine),
or the elapsed time (--measure wall).
Prints one row a problem, then a table per domain over the problems both solve:
the geometric mean of both times, their ratio (quorvel / other) and the worst ratio.
"""
import argparse
import math
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def best_time(cmd, runs, timeout, measure):
    """(best seconds, exit code, output of the last run); exit code None on a time-out.
    measure "cpu" counts the process's user + system time (steady on a busy machine),
    "wall" the elapsed time."""
    best, code, out = None, None, ""
    for _ in range(runs):
        with tempfile.TemporaryFile() as sink:
            start = time.perf_counter()
            p = subprocess.Popen(cmd, stdout=sink, stderr=subprocess.STDOUT)
            deadline = start + timeout
            while True:
                pid, status, usage = os.wait4(p.pid, os.WNOHANG)
                if pid:
                    break
                if time.perf_counter() > deadline:
                    p.kill()
                    os.wait4(p.pid, 0)
                    return None, None, ""
                time.sleep(0.001)
            wall = time.perf_counter() - start
            code = os.waitstatus_to_exitcode(status)
            sink.seek(0)
            out = sink.read().decode("utf-8", "replace")
        t = usage.ru_utime + usage.ru_stime if measure == "cpu" else wall
        best = t if best is None else min(best, t)
    return best, code, out


def problems(bench, only):
    for domain in sorted(os.listdir(bench)):
        d = os.path.join(bench, domain)
        dom = os.path.join(d, "domain.pddl")
        if not os.path.isfile(dom) or (only and domain not in only):
            continue
        names = [f for f in os.listdir(d) if f.endswith(".pddl") and f != "domain.pddl"]
        key = lambda s: [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", s)]
        for f in sorted(names, key=key):
            yield domain, dom, os.path.join(d, f)


def geomean(xs):
    return math.exp(sum(math.log(max(x, 1e-6)) for x in xs) / len(xs))


def main():
    argv = sys.argv[1:]
    extra = []
    if "--" in argv:
        i = argv.index("--")
        argv, extra = argv[:i], argv[i + 1:]
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quorvel", default=os.path.join(ROOT, "build", "quorvel"))
    ap.add_argument("--other", required=True)
    ap.add_argument("--other-solved", default=r"found legal plan|Solution found")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--bench", default=os.path.join(ROOT, "..", "shared", "benchmarks"))
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--measure", choices=["cpu", "wall"], default="cpu",
                    help="user + system time of the process (default), or elapsed time")
    a = ap.parse_args(argv)
    solved_re = re.compile(a.other_solved)

    rows = []
    print(f"{'domain':10} {'problem':28} {'quorvel_s':>10} {'other_s':>10} {'ratio':>7}  result")
    for domain, dom, prob in problems(a.bench, a.only):
        qcmd = [a.quorvel, "plan", dom, prob, "-o", os.devnull] + extra
        ocmd = shlex.split(a.other.format(domain=dom, problem=prob))
        qt, qc, _ = best_time(qcmd, a.runs, a.timeout, a.measure)
        ot, oc, out = best_time(ocmd, a.runs, a.timeout, a.measure)
        q_ok = qc == 0
        o_ok = oc == 0 and bool(solved_re.search(out))
        ratio = qt / ot if q_ok and o_ok and ot > 0 else None
        result = ("both" if q_ok and o_ok else "quorvel only" if q_ok else "other only" if o_ok else "neither")
        rows.append((domain, qt, ot, q_ok, o_ok))
        fmt = lambda t: "-" if t is None else f"{t:.4f}"
        print(f"{domain:10} {os.path.basename(prob):28} {fmt(qt):>10} {fmt(ot):>10} "
              f"{'-' if ratio is None else f'{ratio:.2f}':>7}  {result}", flush=True)

    print()
    print(f"{'domain':10} {'both':>5} {'q_only':>6} {'o_only':>6} {'gm_quorvel':>11} {'gm_other':>9} "
          f"{'gm_ratio':>8} {'max_ratio':>9}")
    summary = {}
    for domain, qt, ot, q_ok, o_ok in rows:
        s = summary.setdefault(domain, {"q": [], "o": [], "qo": 0, "oo": 0})
        if q_ok and o_ok:
            s["q"].append(qt)
            s["o"].append(ot)
        elif q_ok:
            s["qo"] += 1
        elif o_ok:
            s["oo"] += 1
    allq, allo = [], []
    for domain, s in summary.items():
        if s["q"]:
            ratios = [q / o for q, o in zip(s["q"], s["o"])]
            print(f"{domain:10} {len(s['q']):5} {s['qo']:6} {s['oo']:6} {geomean(s['q']):11.4f} "
                  f"{geomean(s['o']):9.4f} {geomean(s['q']) / geomean(s['o']):8.2f} {max(ratios):9.2f}")
            allq += s["q"]
            allo += s["o"]
        else:
            print(f"{domain:10} {0:5} {s['qo']:6} {s['oo']:6}")
    if allq:
        ratios = [q / o for q, o in zip(allq, allo)]
        print(f"{'all':10} {len(allq):5} {'':6} {'':6} {geomean(allq):11.4f} {geomean(allo):9.4f} "
              f"{geomean(allq) / geomean(allo):8.2f} {max(ratios):9.2f}")


if __name__ == "__main__":
    main()
