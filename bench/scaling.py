#!/usr/bin/env python3
"""Scaling study: generated problems of growing size, planned by `quorvel plan` and, if
asked, by another planner on the same problems.

usage: bench/scaling.py [--quorvel BIN] [--out DIR] [--timeout S] [--wall-limit S] [--seed N]
                        [--domains blocks logistics ferry miconic logistics-large ferry-large miconic-large
                                   blocks-large]
                        [--options default complete+standard no-limits no-limits+complete large]
                        [--set NAME="QUORVEL OPTIONS" ...] [--name NAME] [--jobs N]
                        [--ff PATH | --other "CMD {domain} {problem}" [--other-name NAME]]
                        [--skip-after-time-out] [--all-sizes] [--no-validate] [--reuse FILE]
       bench/scaling.py --from-tsv FILE [--out DIR] [--name NAME] [--timeout S]

For every domain and size it writes the problem to DIR/problems, plans it under each
option set (by default: the defaults, and --complete --standard-grounding), and records
the wall time, the CPU time (user + system) and the peak memory (maximum resident set)
of the whole process, the grounded facts and actions, the plan length and the result:
solved, no-plan, refused (beyond a capacity), time-out or invalid (a plan that
bench/validate_plan.py, a checker independent of quorvel, rejects; every plan is checked
unless --no-validate). The time limit (--timeout, default 60 s) counts CPU time, so that
a loaded machine does not turn a run into a time-out; --wall-limit (default twice the
limit plus 10 s) ends a run that waits too long for a core. A domain stops at the first
size where every method timed out (--all-sizes runs every size); with
--skip-after-time-out a method that timed out is not run on the larger sizes of that
domain ("skipped").

The table goes to DIR/scaling.tsv, a summary to DIR/scaling.md; with gnuplot it also
draws DIR/scaling_time.svg and DIR/scaling_memory.svg (one panel a domain, one line an
option set or planner). --name NAME writes DIR/scaling_NAME.tsv, scaling_NAME.md and
scaling_NAME_{time,memory}.svg instead. --from-tsv writes the summary and the curves
again from a table, without running anything.

Sizes: blocks 10 to 60 blocks; logistics 5 to 60 packages (3 cities of 3 places,
3 trucks, 2 airplanes); logistics-large 20 to 140 packages in steps of 20 (8 cities of
an airport and 2 locations, a truck a city, 3 airplanes: beyond the table sizes from
about 60 packages, so it is for the options without capacity limits); blocks-large 20
to 60 blocks in steps of 10; ferry 5 to 60 cars over 5 ports; miconic 5 to 60
passengers over half as many floors plus 2; ferry-large and miconic-large the same up
to 200 objects (195 cars; 132 passengers on 68 floors). Generation is seeded, so the
problems are the same at every run.

Option sets: default (none), complete+standard (--complete --standard-grounding),
no-limits (--no-capacity-limits), no-limits+complete (--no-capacity-limits --complete),
large (--large: the search for large problems, reachable grounding, no capacity limits,
the complete search); --set NAME="OPTIONS" adds one of its own (and runs it).

--ff PATH runs FF 2.3 beside quorvel (PATH -o DOMAIN -f PROBLEM; option set "FF"), its
plans checked as quorvel's, and makes these the defaults: --domains blocks-large
logistics-large ferry-large miconic-large, --options no-limits+complete large,
--timeout 120, --name ff. The summary then says, from the data, which aims hold for each
option set: geometric mean of the CPU time over FF's at most 0.5 on these domains, no
problem slower than FF, total plan length within 5 % of FF's, and every blocks problem
to 60 and logistics problem to 140 solved within 60 s of CPU time and 1 GB.
--other runs any other planner the same way ("solved" when it exits 0 and prints a plan
as "N: ACTION ARGS" lines, which are checked too); its rows have the option set NAME
(default "other").
--reuse FILE takes the rows of an earlier table (a domain, size and option set or planner
of this run) instead of running them again, and says so in the summary.
--jobs N runs N domains at a time (default 1; each run is measured alone, but runs
side by side share the memory bandwidth).
"""
import argparse
import concurrent.futures
import datetime
import math
import os
import random
import re
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "..", "shared", "benchmarks")
VALIDATOR = os.path.join(ROOT, "bench", "validate_plan.py")
SIZES = list(range(5, 61, 5))


def blocks(n, rng):
    names = [f"b{i}" for i in range(n)]

    def towers():
        order = names[:]
        rng.shuffle(order)
        result, i = [], 0
        while i < len(order):
            k = rng.randint(1, max(1, min(6, len(order) - i)))
            result.append(order[i:i + k])
            i += k
        return result

    init = ["(handempty)"]
    for t in towers():
        init.append(f"(ontable {t[0]})")
        init += [f"(on {t[j]} {t[j - 1]})" for j in range(1, len(t))]
        init.append(f"(clear {t[-1]})")
    goal = []
    for t in towers():
        goal += [f"(on {t[j]} {t[j - 1]})" for j in range(1, len(t))]
    return (f"(define (problem blocks-{n}) (:domain BLOCKS)\n(:objects {' '.join(names)})\n"
            f"(:init {' '.join(init)})\n(:goal (and {' '.join(goal)})))\n")


def logistics(n, rng):
    cities = [f"cit{i}" for i in range(3)]
    airports = [f"apt{i}" for i in range(3)]
    places = {c: [airports[i]] + [f"pos{i}{j}" for j in range(2)] for i, c in enumerate(cities)}
    locations = [p for c in cities for p in places[c][1:]]
    trucks = [f"tru{i}" for i in range(3)]
    planes = ["apn0", "apn1"]
    pkgs = [f"obj{i}" for i in range(n)]
    allplaces = [p for c in cities for p in places[c]]
    init = [f"(in-city {p} {c})" for c in cities for p in places[c]]
    init += [f"(at {t} {places[cities[i]][1]})" for i, t in enumerate(trucks)]
    init += [f"(at {a} {airports[i]})" for i, a in enumerate(planes)]
    init += [f"(at {p} {rng.choice(allplaces)})" for p in pkgs]
    goal = [f"(at {p} {rng.choice(allplaces)})" for p in pkgs]
    return (f"(define (problem logistics-{n}) (:domain logistics)\n(:objects "
            f"{' '.join(planes)} - airplane {' '.join(airports)} - airport {' '.join(locations)} - location "
            f"{' '.join(cities)} - city {' '.join(trucks)} - truck {' '.join(pkgs)} - package)\n"
            f"(:init {' '.join(init)})\n(:goal (and {' '.join(goal)})))\n")


def logistics_large(n, rng):
    ncity = 8
    cities = [f"cit{i}" for i in range(ncity)]
    airports = [f"apt{i}" for i in range(ncity)]
    places = {c: [airports[i]] + [f"pos{i}{j}" for j in range(2)] for i, c in enumerate(cities)}
    locations = [p for c in cities for p in places[c][1:]]
    trucks = [f"tru{i}" for i in range(ncity)]
    planes = [f"apn{i}" for i in range(3)]
    pkgs = [f"obj{i}" for i in range(n)]
    allplaces = [p for c in cities for p in places[c]]
    init = [f"(in-city {p} {c})" for c in cities for p in places[c]]
    init += [f"(at {t} {places[cities[i]][1]})" for i, t in enumerate(trucks)]
    init += [f"(at {a} {airports[i]})" for i, a in enumerate(planes)]
    init += [f"(at {p} {rng.choice(allplaces)})" for p in pkgs]
    goal = [f"(at {p} {rng.choice(allplaces)})" for p in pkgs]
    return (f"(define (problem logistics-large-{n}) (:domain logistics)\n(:objects "
            f"{' '.join(planes)} - airplane {' '.join(airports)} - airport {' '.join(locations)} - location "
            f"{' '.join(cities)} - city {' '.join(trucks)} - truck {' '.join(pkgs)} - package)\n"
            f"(:init {' '.join(init)})\n(:goal (and {' '.join(goal)})))\n")


def ferry(n, rng):
    locs = [f"l{i}" for i in range(5)]
    cars = [f"c{i}" for i in range(n)]
    init = [f"(location {l})" for l in locs] + [f"(car {c})" for c in cars]
    init += [f"(not-eq {a} {b})" for a in locs for b in locs if a != b]
    init += ["(empty-ferry)", f"(at-ferry {locs[0]})"]
    init += [f"(at {c} {rng.choice(locs)})" for c in cars]
    goal = [f"(at {c} {rng.choice(locs)})" for c in cars]
    return (f"(define (problem ferry-{n}) (:domain ferry)\n(:objects {' '.join(locs + cars)})\n"
            f"(:init {' '.join(init)})\n(:goal (and {' '.join(goal)})))\n")


def miconic(n, rng):
    floors = [f"f{i}" for i in range(n // 2 + 2)]
    people = [f"p{i}" for i in range(n)]
    init = [f"(passenger {p})" for p in people] + [f"(floor {f})" for f in floors]
    init += [f"(above {floors[i]} {floors[j]})" for i in range(len(floors)) for j in range(i + 1, len(floors))]
    for p in people:
        o, d = rng.sample(floors, 2)
        init += [f"(origin {p} {o})", f"(destin {p} {d})"]
    init.append(f"(lift-at {floors[0]})")
    goal = [f"(served {p})" for p in people]
    return (f"(define (problem miconic-{n}) (:domain miconic)\n(:objects {' '.join(people + floors)})\n"
            f"(:init {' '.join(init)})\n(:goal (and {' '.join(goal)})))\n")


GENERATORS = {"blocks": (blocks, list(range(10, 61, 5))), "logistics": (logistics, SIZES),
              "ferry": (ferry, SIZES), "miconic": (miconic, SIZES),
              "logistics-large": (logistics_large, list(range(20, 141, 20))),
              "blocks-large": (blocks, list(range(20, 61, 10))),
              "ferry-large": (ferry, [40, 80, 120, 160, 195]),
              "miconic-large": (miconic, [40, 66, 100, 132])}
DOMAIN_FOLDER = {"logistics-large": "logistics", "blocks-large": "blocks", "ferry-large": "ferry", "miconic-large": "miconic"}
OPTION_SETS = {"default": [], "complete+standard": ["--complete", "--standard-grounding"],
               "no-limits": ["--no-capacity-limits"],
               "no-limits+complete": ["--no-capacity-limits", "--complete"],
               "large": ["--large"]}
DEFAULT_OPTIONS = ["default", "complete+standard"]
FF_DOMAINS = ["blocks-large", "logistics-large", "ferry-large", "miconic-large"]
FF_OPTIONS = ["no-limits+complete", "large"]
SIZE_UNIT = {"blocks": "blocks", "logistics": "packages", "ferry": "cars", "miconic": "passengers"}

# The aims the summary checks against the other planner.
AIM_CPU_RATIO = 0.5      # geometric mean of the CPU time over the other planner's
AIM_LENGTH = 0.05        # total plan length at most this much above the other's
AIM_CPU_SECONDS = 60     # every problem of AIM_SOLVED solved within this CPU time ...
AIM_KIB = 1024 * 1024    # ... and this peak memory (1 GiB)
AIM_SOLVED = {"blocks": 60, "logistics": 140}  # the families and their largest size
TIME_FLOOR = 0.01        # CPU times below this count as this in ratios (the clock's grain)

COLS = ["domain", "size", "options", "facts", "actions", "result", "steps", "secs", "cpu", "kb"]


def family(domain):
    return DOMAIN_FOLDER.get(domain, domain)


def field(name, text):
    m = re.search(rf"\b{name}=(\S+)", text)
    return m.group(1) if m else "-"


class Measured:
    """One finished process: its exit status, time, peak memory and output."""

    def __init__(self, code, timed_out, wall, cpu, kb, out, err):
        self.code, self.timed_out = code, timed_out
        self.wall, self.cpu, self.kb = wall, cpu, kb
        self.out, self.err = out, err

    def figures(self):
        if self.cpu is None:
            return {"secs": f"{self.wall:.2f}", "cpu": "-", "kb": "-"}
        return {"secs": f"{self.wall:.2f}", "cpu": f"{self.cpu:.2f}", "kb": str(self.kb)}


def measure(cmd, tmp, cpu_limit, wall_limit):
    """Runs cmd in a session of its own, stdout and stderr to files of tmp, under GNU time
    and prlimit: the CPU limit is the kernel's (RLIMIT_CPU: SIGXCPU, then SIGKILL 5 s
    later) and past wall_limit seconds a timer kills the whole group. GNU time reports the
    process's user + system time and maximum resident set from its wait4. (It forks the
    program from its own small image: a process forked from this script would count the
    interpreter's resident set as its peak, which the kernel keeps across exec.)"""
    out_path, err_path = os.path.join(tmp, "stdout"), os.path.join(tmp, "stderr")
    timefile = os.path.join(tmp, "time")
    limit = max(1, math.ceil(cpu_limit))
    full = ["/usr/bin/time", "-f", "%e %U %S %M", "-o", timefile,
            "prlimit", f"--cpu={limit}:{limit + 5}", "--"] + cmd
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        start = time.perf_counter()
        p = subprocess.Popen(full, stdin=subprocess.DEVNULL, stdout=out, stderr=err, start_new_session=True)
        killed = threading.Event()

        def kill():
            killed.set()
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

        timer = threading.Timer(wall_limit, kill)
        timer.start()
        try:
            # Blocked in wait4, not polling on the cores the program runs on.
            _, status, _ = os.wait4(p.pid, 0)
        finally:
            timer.cancel()
        p.returncode = os.waitstatus_to_exitcode(status)  # reaped here, not by Popen
        wall = time.perf_counter() - start
    try:
        os.killpg(p.pid, signal.SIGKILL)  # anything the program left running
    except (ProcessLookupError, PermissionError):
        pass
    with open(out_path, "rb") as f:
        out_text = f.read().decode("utf-8", "replace")
    with open(err_path, "rb") as f:
        err_text = f.read().decode("utf-8", "replace")
    report = ""
    if os.path.exists(timefile):
        with open(timefile) as f:
            report = f.read()
    figures = report.split()[-4:]
    if killed.is_set() or len(figures) != 4:
        return Measured(None, True, wall, None, None, out_text, err_text)
    secs, user, system, kb = figures
    cpu = float(user) + float(system)
    signalled = re.search(r"terminated by signal (\d+)", report)
    timed_out = cpu > cpu_limit or (signalled is not None and
                                    int(signalled.group(1)) in (signal.SIGXCPU, signal.SIGKILL))
    code = 128 + int(signalled.group(1)) if signalled else p.returncode
    return Measured(code, timed_out, float(secs), cpu, int(kb), out_text, err_text)


def validate(domain, problem, plan):
    """The number of actions of a plan that the independent checker accepts, or None."""
    p = subprocess.run([sys.executable, VALIDATOR, domain, problem, plan], capture_output=True, text=True)
    m = re.match(r"valid (\d+)", p.stdout)
    return int(m.group(1)) if p.returncode == 0 and m else None


def run(quorvel, domain, problem, options, a):
    with tempfile.TemporaryDirectory() as tmp:
        sol = os.path.join(tmp, "plan.sol")
        m = measure([quorvel, "plan", domain, problem, "--timings", "-o", sol] + options, tmp, a.timeout,
                    a.wall_limit)
        row = {"facts": field("facts", m.err), "actions": field("actions", m.err), "steps": field("steps", m.err)}
        row.update(m.figures())
        if m.timed_out:
            row.update(result="time-out", steps="-")
            return row
        row["result"] = {0: "solved", 12: "no-plan", 31: "refused"}.get(m.code, f"error({m.code})")
        if row["result"] == "solved" and a.validate:
            n = validate(domain, problem, sol) if os.path.exists(sol) else None
            if n is None:
                row["result"] = "invalid"
            else:
                row["steps"] = n
        return row


PLAN_LINE = re.compile(r"^\s*(?:step\s+)?\d+:\s+(\S.*?)\s*$", re.M)


def printed_plan(out):
    """The actions of a plan printed as "step 0: ACTION ARGS" / "1: ACTION ARGS" lines."""
    plan = []
    for action in PLAN_LINE.findall(out):
        plan.append(action if action.startswith("(") else f"({action})")
    return plan


def run_other(cmd, domain, problem, a):
    with tempfile.TemporaryDirectory() as tmp:
        m = measure(cmd, tmp, a.timeout, a.wall_limit)
        row = {"facts": "-", "actions": "-", "steps": "-"}
        row.update(m.figures())
        grounded = re.search(r"yielding (\d+) facts and (\d+) actions", m.out)
        if grounded:
            row.update(facts=grounded.group(1), actions=grounded.group(2))
        if m.timed_out:
            row["result"] = "time-out"
            return row
        plan = printed_plan(m.out)
        empty = re.search(r"empty plan solves it", m.out, re.I) is not None
        if m.code == 0 and (plan or empty):
            row.update(result="solved", steps=len(plan))
        elif re.search(r"unsolvable", m.out, re.I):
            row["result"] = "no-plan"
        else:
            row["result"] = f"exit({m.code})"
        if row["result"] == "solved" and a.validate:
            path = os.path.join(tmp, "plan.sol")
            with open(path, "w") as f:
                f.write("".join(step + "\n" for step in plan))
            n = validate(domain, problem, path)
            if n is None:
                row.update(result="invalid", steps="-")
        return row


# ---------------------------------------------------------------- summary and curves

def number(value):
    try:
        return float(value)
    except (TypeError, ValueError):
        return None


def methods_of(rows):
    seen = []
    for r in rows:
        if r["options"] not in seen:
            seen.append(r["options"])
    return seen


def domains_of(rows):
    seen = []
    for r in rows:
        if r["domain"] not in seen:
            seen.append(r["domain"])
    return seen


def cell(r, limit):
    if r is None:
        return "not run"
    mib = f"{int(r['kb']) / 1024:.0f} MiB" if number(r["kb"]) is not None else ""
    if r["result"] == "solved":
        return f"{r['steps']} steps, {float(r['cpu']):.2f} s, {mib}"
    if r["result"] == "time-out":
        return f"time-out ({limit:g} s), {mib}" if mib else "time-out"
    if r["result"] == "skipped":
        return "skipped (timed out on a smaller one)"
    return r["result"]


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def aims(rows, method, other, limit):
    """The aims, checked for one option set against the other planner. Each entry:
    (aim, figure, holds)."""
    by = {}
    for r in rows:
        by.setdefault((r["domain"], int(r["size"])), {})[r["options"]] = r
    problems = sorted(by, key=lambda k: (domains_of(rows).index(k[0]), k[1]))

    def cpu(r):
        return max(TIME_FLOOR, float(r["cpu"])) if r and r["result"] == "solved" else None

    both, penalised, slower, only_other = [], [], [], []
    own_steps = other_steps = 0
    for key in problems:
        mine, theirs = by[key].get(method), by[key].get(other)
        if mine is None or theirs is None:
            continue
        c_mine, c_theirs = cpu(mine), cpu(theirs)
        name = f"{family(key[0])} {key[1]}"
        if c_mine is not None and c_theirs is not None:
            both.append(c_mine / c_theirs)
            penalised.append(c_mine / c_theirs)
            own_steps += int(mine["steps"])
            other_steps += int(theirs["steps"])
            if round(c_mine, 2) > round(c_theirs, 2):
                slower.append(f"{name} ({c_mine:.2f} s against {c_theirs:.2f} s)")
        elif c_theirs is not None:
            penalised.append(max(limit, c_theirs) / c_theirs)
            slower.append(f"{name} (not solved; {c_theirs:.2f} s)")
            only_other.append(name)
        elif c_mine is not None:
            penalised.append(c_mine / limit)
    out = []
    g = geomean(both)
    out.append((f"geometric mean of the CPU time over {other}'s, problems both solve (at most {AIM_CPU_RATIO:g})",
                f"{g:.2f} over {len(both)}" if g is not None else "none both solve",
                g is not None and g <= AIM_CPU_RATIO and not only_other))
    g2 = geomean(penalised)
    out.append(("the same, a problem only one solves counted at the time limit",
                f"{g2:.2f} over {len(penalised)}" if g2 is not None else "-",
                g2 is not None and g2 <= AIM_CPU_RATIO))
    out.append((f"problems slower than {other} (none)",
                f"{len(slower)}: " + "; ".join(slower) if slower else "none", not slower))
    if other_steps:
        d = own_steps / other_steps - 1
        out.append((f"total plan length against {other}'s, problems both solve (at most +{AIM_LENGTH:.0%})",
                    f"{own_steps} against {other_steps}: {d:+.1%}", d <= AIM_LENGTH))
    else:
        out.append((f"total plan length against {other}'s", "none both solve", False))
    missed = []
    for dom in domains_of(rows):
        fam = family(dom)
        if fam not in AIM_SOLVED:
            continue
        # Every size the domain has up to the bound, run or not.
        for size in sorted(set(GENERATORS.get(dom, (None, []))[1]) | {k[1] for k in by if k[0] == dom}):
            if size > AIM_SOLVED[fam]:
                continue
            r = by.get((dom, size), {}).get(method)
            if r is None or r["result"] in ("skipped", "-"):
                missed.append(f"{fam} {size} (not run)")
            elif r["result"] != "solved":
                missed.append(f"{fam} {size} ({r['result']})")
            elif float(r["cpu"]) > AIM_CPU_SECONDS or int(r["kb"]) > AIM_KIB:
                missed.append(f"{fam} {size} ({float(r['cpu']):.2f} s, {int(r['kb']) / 1024:.0f} MiB)")
    missed += [f"{f} (none in the table)" for f in AIM_SOLVED if not any(family(k[0]) == f for k in problems)]
    families = " and ".join(f"{f} to {n}" for f, n in AIM_SOLVED.items())
    out.append((f"every {families} solved within {AIM_CPU_SECONDS} s CPU and 1 GB (1024 MiB)",
                ("missed: " + ", ".join(missed)) if missed else "all", not missed))
    return out


def summary(path, rows, a, stopped, started, load_before):
    methods = methods_of(rows)
    limit = a.timeout
    lines = [f"# Generated problems of growing size: {', '.join(methods)}", ""]
    lines.append(f"Written by `bench/scaling.py` ({datetime.datetime.now():%Y-%m-%d %H:%M}"
                 + (f", started {started}" if started else "") + f") on {socket.gethostname()}, "
                 f"{os.cpu_count()} cores" + (f", load average {load_before} at the start and "
                                              f"{os.getloadavg()[0]:.1f} at the end" if load_before else "") + ".")
    if a.command_line:
        lines.append(f"Command: `{a.command_line}`.")
    if getattr(a, "reused", ""):
        lines.append(a.reused)
    lines.append("")
    lines.append(f"Each cell: plan length, CPU time (user + system of the whole process, as "
                 f"GNU time reports them: waiting for a core is not counted) and peak memory (maximum resident set). "
                 f"Time limit {limit:g} s of CPU time. "
                 + ("Every plan was checked by bench/validate_plan.py." if a.validate else "Plans not checked."))
    if a.sets_described:
        lines.append("")
        lines += [f"- `{name}`: {text}" for name, text in a.sets_described]
    for dom in domains_of(rows):
        fam = family(dom)
        lines += ["", f"## {fam} ({dom}, size in {SIZE_UNIT.get(fam, 'objects')})", "",
                  "| size | " + " | ".join(methods) + " |", "|---" * (len(methods) + 1) + "|"]
        sizes = sorted({int(r["size"]) for r in rows if r["domain"] == dom})
        for n in sizes:
            at = {r["options"]: r for r in rows if r["domain"] == dom and int(r["size"]) == n}
            lines.append(f"| {n} | " + " | ".join(cell(at.get(m), limit) for m in methods) + " |")
        if dom in stopped:
            lines += ["", f"Stopped after size {stopped[dom]}: every method timed out there, the larger "
                      f"sizes were not run."]
    other = a.other_name if a.other_name in methods else None
    if other and len(methods) > 1:
        lines += ["", "## Which aims hold (computed from the table above)", ""]
        mine = [m for m in methods if m != other]
        checked = {m: aims(rows, m, other, limit) for m in mine}
        lines += ["| aim | " + " | ".join(f"`{m}`" for m in mine) + " |", "|---" * (len(mine) + 1) + "|"]
        for i, (aim, _, _) in enumerate(checked[mine[0]]):
            lines.append(f"| {aim} | " + " | ".join(
                f"{'**holds**' if checked[m][i][2] else 'no'}: {checked[m][i][1]}" for m in mine) + " |")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def plot(out, rows, suffix="", limit=None):
    """One panel a domain, one line a method over the problems it solved; a time-out is a
    cross of the method's colour at the time limit (and at the memory it had reached)."""
    if not shutil.which("gnuplot"):
        print("gnuplot not found: no plots", file=sys.stderr)
        return
    methods = methods_of(rows)
    with tempfile.TemporaryDirectory() as tmp:
        panels = []
        for dom in domains_of(rows):
            series = []
            for opt in methods:
                # CPU time (user + system): on a shared machine the wall time also counts
                # the waiting for a core.
                mine = sorted((r for r in rows if r["domain"] == dom and r["options"] == opt), key=lambda r: int(r["size"]))
                # A size not solved breaks the line (a blank line for gnuplot).
                solved = [(r["size"], max(TIME_FLOOR, float(r["cpu"])), int(r["kb"]) / 1024)
                          if r["result"] == "solved" else None for r in mine]
                solved = solved if any(solved) else []
                stopped = [(r["size"], limit, int(r["kb"]) / 1024 if number(r["kb"]) is not None else "NaN")
                           for r in mine if r["result"] == "time-out" and limit]
                paths = []
                for kind, pts in (("solved", solved), ("time-out", stopped)):
                    path = os.path.join(tmp, f"series-{dom}-{methods.index(opt)}-{kind}.dat")
                    with open(path, "w") as f:
                        f.write("".join(f"{p[0]} {p[1]} {p[2]}\n" if p else "\n" for p in pts))
                    paths.append(path if pts else None)
                if any(paths):
                    series.append((methods.index(opt) + 1, opt, paths[0], paths[1]))
            if series:
                panels.append((dom, series))
        if not panels:
            return
        cols = 2 if len(panels) > 1 else 1
        layout = f"{math.ceil(len(panels) / cols)},{cols}"
        for what, col, label in (("time", 2, "CPU time (s)"), ("memory", 3, "peak memory (MiB)")):
            title = f"{label} against size" + (f" (x: time-out at {limit:g} s)" if limit else "")
            script = [f"set terminal svg size 1000,{360 * math.ceil(len(panels) / cols)} dynamic",
                      f"set output '{os.path.join(out, f'scaling{suffix}_{what}.svg')}'",
                      f"set multiplot layout {layout} title '{title}'",
                      "set logscale y", "set key top left", "set grid"]
            for dom, series in panels:
                fam = family(dom)
                curves = []
                for lt, o, solved, stopped in series:
                    if solved:
                        curves.append(f"'{solved}' using 1:{col} with linespoints lt {lt} pt 7 ps 0.6 title '{o}'")
                    if stopped:
                        curves.append(f"'{stopped}' using 1:{col} with points lt {lt} pt 2 ps 1.5 "
                                      + ("notitle" if solved else f"title '{o}'"))
                script += [f"set title '{fam} ({dom})'", f"set xlabel '{SIZE_UNIT.get(fam, 'objects')}'",
                           f"set ylabel '{label}'", "plot " + ", ".join(curves)]
            script.append("unset multiplot")
            subprocess.run(["gnuplot"], input="\n".join(script).encode(), check=False)


# ---------------------------------------------------------------- running

def write_tsv(path, rows):
    with open(path + ".tmp", "w") as f:
        f.write("\t".join(COLS) + "\n")
        for r in rows:
            f.write("\t".join(str(r[c]) for c in COLS) + "\n")
    os.replace(path + ".tmp", path)


def read_tsv(path):
    with open(path) as f:
        head = f.readline().rstrip("\n").split("\t")
        return [dict(zip(head, line.rstrip("\n").split("\t"))) for line in f if line.strip()]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quorvel", default=os.path.join(ROOT, "build", "quorvel"))
    ap.add_argument("--out", default=os.path.join(ROOT, "bench", "results"))
    ap.add_argument("--timeout", type=float, help="CPU seconds a run (default 60; 120 with --ff)")
    ap.add_argument("--wall-limit", type=float, help="wall seconds a run (default twice --timeout plus 10)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--domains", nargs="*", choices=list(GENERATORS))
    ap.add_argument("--options", nargs="*")
    ap.add_argument("--set", action="append", default=[], metavar="NAME=OPTIONS",
                    help="an option set of its own, run after --options")
    ap.add_argument("--ff", metavar="PATH", help="FF 2.3 beside quorvel")
    ap.add_argument("--other", help='another planner: a command with {domain} and {problem}')
    ap.add_argument("--other-name", help='the option-set name of its rows (default "other", "FF" with --ff)')
    ap.add_argument("--name", help="suffix of the table and picture names (default none; ff with --ff)")
    ap.add_argument("--jobs", type=int, default=1, help="domains run at a time")
    ap.add_argument("--skip-after-time-out", action="store_true")
    ap.add_argument("--all-sizes", action="store_true")
    ap.add_argument("--no-validate", dest="validate", action="store_false")
    ap.add_argument("--from-tsv", metavar="FILE", help="only the summary and curves, from this table")
    ap.add_argument("--reuse", metavar="FILE", help="rows of an earlier table taken instead of running them")
    a = ap.parse_args()
    if a.ff and a.other:
        ap.error("--ff and --other exclude each other")
    if a.jobs < 1:
        ap.error("--jobs must be at least 1")
    rows = read_tsv(a.from_tsv) if a.from_tsv else []
    a.other_name = a.other_name or ("FF" if a.ff or any(r["options"] == "FF" for r in rows) else "other")
    a.timeout = a.timeout if a.timeout is not None else (120.0 if a.ff else 60.0)
    if a.timeout <= 0:
        ap.error("--timeout must be positive")
    a.wall_limit = a.wall_limit if a.wall_limit is not None else 2 * a.timeout + 10
    name = a.name if a.name is not None else ("ff" if a.ff else "")
    domains = a.domains if a.domains is not None else (FF_DOMAINS if a.ff else ["blocks", "logistics", "ferry", "miconic"])
    options = a.options if a.options is not None else (FF_OPTIONS if a.ff else DEFAULT_OPTIONS)
    sets = dict(OPTION_SETS)
    for s in a.set:
        key, eq, text = s.partition("=")
        if not eq or not key or key == a.other_name:
            ap.error(f"--set wants NAME=OPTIONS, not {s!r}")
        sets[key] = shlex.split(text)
        if key not in options:
            options = options + [key]
    for o in options:
        if o not in sets:
            ap.error(f"unknown option set {o!r} (known: {', '.join(sets)})")
    if a.ff:
        other_cmd = lambda d, p: [a.ff, "-o", d, "-f", p]  # noqa: E731
    elif a.other:
        other_cmd = lambda d, p: ["sh", "-c", a.other.format(domain=shlex.quote(d), problem=shlex.quote(p))]  # noqa: E731
    else:
        other_cmd = None
    a.sets_described = [(o, "`" + " ".join(sets[o]) + "`" if sets[o] else "the defaults") for o in options]
    if a.ff:
        a.sets_described.append((a.other_name, f"FF 2.3, `{a.ff} -o DOMAIN -f PROBLEM`"))
    elif a.other:
        a.sets_described.append((a.other_name, f"`{a.other}`"))
    suffix = f"_{name}" if name else ""
    os.makedirs(a.out, exist_ok=True)
    tsv = os.path.join(a.out, f"scaling{suffix}.tsv")
    md = os.path.join(a.out, f"scaling{suffix}.md")
    if a.from_tsv:
        a.command_line = ""
        a.sets_described = [(o, "`" + " ".join(sets[o]) + "`" if sets.get(o) else "the defaults")
                            for o in methods_of(rows) if o in sets]
        summary(md, rows, a, {}, "", None)
        plot(a.out, rows, suffix, a.timeout)
        return
    if not (os.path.isfile(a.quorvel) and os.access(a.quorvel, os.X_OK)):
        ap.error(f"no program {a.quorvel} (--quorvel)")
    version = subprocess.run([a.quorvel, "--version"], capture_output=True, text=True).stdout.strip()
    a.command_line = "bench/scaling.py " + " ".join(shlex.quote(x) for x in sys.argv[1:])
    a.sets_described.insert(0, ("quorvel", f"`{a.quorvel}` ({version})"))
    started = f"{datetime.datetime.now():%H:%M}"
    load_before = f"{os.getloadavg()[0]:.1f}"
    probdir = os.path.join(a.out, "problems")
    os.makedirs(probdir, exist_ok=True)
    methods = options + ([a.other_name] if other_cmd else [])
    earlier = {}
    if a.reuse:
        earlier = {(r["domain"], int(r["size"]), r["options"]): r for r in read_tsv(a.reuse)}
        taken = sorted({k[2] for k in earlier if k[2] in methods and k[0] in domains}, key=methods.index)
        a.reused = f"The rows of {', '.join(f'`{m}`' for m in taken)} come from `{a.reuse}`, an earlier run." \
            if taken else ""
    results = {}  # (domain, size, method) -> row
    stopped = {}
    lock = threading.Lock()

    def ordered():
        return [results[k] for k in sorted(results, key=lambda k: (domains.index(k[0]), k[1], methods.index(k[2])))]

    def record(row):
        with lock:
            results[(row["domain"], row["size"], row["options"])] = row
            print("\t".join(str(row[c]) for c in COLS), flush=True)
            write_tsv(tsv, ordered())

    def one_domain(dom):
        gen, sizes = GENERATORS[dom]
        domain_file = os.path.join(BENCH, family(dom), "domain.pddl")
        timed_out = set()
        for n in sizes:
            rng = random.Random(a.seed * 1000 + n)
            problem = os.path.join(probdir, f"{dom}-{n}.pddl")
            with open(problem, "w") as f:
                f.write(gen(n, rng))
            outcomes = []
            for m in methods:
                if (dom, n, m) in earlier:
                    r = dict(earlier[(dom, n, m)])
                elif a.skip_after_time_out and m in timed_out:
                    r = {"facts": "-", "actions": "-", "result": "skipped", "steps": "-", "secs": "-", "cpu": "-",
                         "kb": "-"}
                elif m == a.other_name and other_cmd:
                    r = run_other(other_cmd(domain_file, problem), domain_file, problem, a)
                else:
                    r = run(a.quorvel, domain_file, problem, sets[m], a)
                if r["result"] == "time-out":
                    timed_out.add(m)
                outcomes.append(r["result"])
                r.update(domain=dom, size=n, options=m)
                record(r)
            if not a.all_sizes and all(o in ("time-out", "skipped") for o in outcomes):
                stopped[dom] = n
                print(f"{dom}: every method timed out at size {n}; the larger sizes are not run", file=sys.stderr)
                break

    print("\t".join(COLS), flush=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        for f in [pool.submit(one_domain, d) for d in domains]:
            f.result()
    rows = ordered()
    write_tsv(tsv, rows)
    summary(md, rows, a, stopped, started, load_before)
    plot(a.out, rows, suffix, a.timeout)


if __name__ == "__main__":
    main()
