#!/usr/bin/env python3
"""Whole-process time of `quorvel plan` against another planner, problem by problem.

usage: bench/compare_planners.py [--quorvel BIN] [--base BIN] [--other CMD] [--runs N]
                                 [--timeout S] [--bench DIR] [--only DOMAIN ...]
                                 [--flag-above R] [-- quorvel options]

--other is a command template with {domain} and {problem}, for example
    "/work/ff/FF-v2.3/ff -o {domain} -f {problem}"
and the other planner counts as solving a problem when it exits 0 and its output
matches --other-solved (a regular expression, default "found legal plan|Solution found").

Each program runs --runs times on each problem, the programs taking turns (so that a
change in the machine's load falls on all of them alike); the best (smallest) time
counts: the process's user + system time by default (--measure cpu), or the elapsed
time (--measure wall). quorvel writes its solution to a temporary file.
--base times a second quorvel build (an earlier one) in the same turns, for a
before/after column.
Prints one row a problem, then a table per domain over the problems both solve:
the geometric mean of both times, their ratio (quorvel / other) and the worst ratio,
and last the problems whose ratio is above --flag-above (default 1.5).
"""
import argparse
import math
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def timed_run(cmd, timeout, measure):
    """(seconds, exit code, output); exit code None on a time-out.
    measure "cpu" counts the process's user + system time, "wall" the elapsed time.
    The parent waits blocked, a timer thread killing a run that passes the time-out,
    so that it does not wake up to poll on the CPUs the child runs on."""
    with tempfile.TemporaryFile() as sink:
        start = time.perf_counter()
        p = subprocess.Popen(cmd, stdout=sink, stderr=subprocess.STDOUT)
        killed = threading.Event()

        def kill():
            killed.set()
            p.kill()

        timer = threading.Timer(timeout, kill)
        timer.start()
        try:
            _, status, usage = os.wait4(p.pid, 0)
        finally:
            timer.cancel()
        p.returncode = os.waitstatus_to_exitcode(status)  # reaped here, not by Popen
        wall = time.perf_counter() - start
        if killed.is_set():
            return None, None, ""
        sink.seek(0)
        out = sink.read().decode("utf-8", "replace")
    t = usage.ru_utime + usage.ru_stime if measure == "cpu" else wall
    return t, os.waitstatus_to_exitcode(status), out


def best_times(cmds, runs, timeout, measure):
    """Per command (best seconds, exit code, output of the last run), the commands run in
    turn runs times; (None, None, "") for a command that timed out (it is not run again)."""
    best = [None] * len(cmds)
    last = [(None, "")] * len(cmds)
    timed_out = [False] * len(cmds)
    for _ in range(runs):
        for i, cmd in enumerate(cmds):
            if timed_out[i]:
                continue
            t, code, out = timed_run(cmd, timeout, measure)
            if code is None:
                timed_out[i] = True
                continue
            best[i] = t if best[i] is None else min(best[i], t)
            last[i] = (code, out)
    return [(None, None, "") if timed_out[i] else (best[i], last[i][0], last[i][1]) for i in range(len(cmds))]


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
    ap.add_argument("--base", default=None, help="an earlier quorvel build timed alike")
    ap.add_argument("--flag-above", type=float, default=1.5)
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

    rows, flagged = [], []
    base_rows = []
    head = f"{'domain':10} {'problem':28} {'quorvel_s':>10} {'other_s':>10} {'ratio':>7}"
    if a.base:
        head += f" {'base_s':>10} {'q/base':>7}"
    print(head + "  result")
    scratch = tempfile.mkdtemp(prefix="compare_planners_")
    # The solution goes to a file of its own (never to a device such as /dev/null).
    solution = os.path.join(scratch, "solution.txt")
    for domain, dom, prob in problems(a.bench, a.only):
        qcmd = [a.quorvel, "plan", dom, prob, "-o", solution] + extra
        ocmd = shlex.split(a.other.format(domain=dom, problem=prob))
        cmds = [qcmd, ocmd] + ([[a.base, "plan", dom, prob, "-o", solution] + extra] if a.base else [])
        timed = best_times(cmds, a.runs, a.timeout, a.measure)
        (qt, qc, _), (ot, oc, out) = timed[0], timed[1]
        q_ok = qc == 0
        o_ok = oc == 0 and bool(solved_re.search(out))
        ratio = qt / ot if q_ok and o_ok and ot > 0 else None
        result = ("both" if q_ok and o_ok else "quorvel only" if q_ok else "other only" if o_ok else "neither")
        rows.append((domain, qt, ot, q_ok, o_ok))
        fmt = lambda t: "-" if t is None else f"{t:.4f}"
        line = (f"{domain:10} {os.path.basename(prob):28} {fmt(qt):>10} {fmt(ot):>10} "
                f"{'-' if ratio is None else f'{ratio:.2f}':>7}")
        if a.base:
            bt, bc, _ = timed[2]
            b_ok = bc == 0
            line += f" {fmt(bt):>10} {f'{qt / bt:.2f}' if q_ok and b_ok and bt > 0 else '-':>7}"
            if q_ok and b_ok:
                base_rows.append((qt, bt))
        print(f"{line}  {result}", flush=True)
        if ratio is not None and ratio > a.flag_above:
            flagged.append((domain, os.path.basename(prob), ratio))
    shutil.rmtree(scratch, ignore_errors=True)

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
    if base_rows:
        gq = geomean([q for q, _ in base_rows])
        gb = geomean([b for _, b in base_rows])
        print(f"\nagainst the base build over {len(base_rows)} problems both solve: "
              f"{gq:.4f} s / {gb:.4f} s = {gq / gb:.2f}")
    print(f"\nproblems above {a.flag_above}x the other planner's time: {len(flagged)}")
    for domain, prob, ratio in flagged:
        print(f"  {domain:10} {prob:28} {ratio:.2f}")


if __name__ == "__main__":
    main()
