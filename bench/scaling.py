#!/usr/bin/env python3
"""Scaling study: generated problems of growing size, planned by `quorvel plan`.

usage: bench/scaling.py [--quorvel BIN] [--out DIR] [--timeout S] [--seed N]
                        [--domains blocks logistics ferry miconic logistics-large ferry-large miconic-large
                                   blocks-large]
                        [--options default complete+standard no-limits no-limits+complete large]
                        [--name NAME]
                        [--other "CMD {domain} {problem}" [--other-name NAME]]

For every domain and size it writes the problem to DIR/problems, plans it under two
option sets (the defaults, and --complete --standard-grounding), and records the wall
time, CPU time (user + system) and peak memory of the whole process (GNU time), the
grounded facts and actions, the plan length and the result: solved, no plan, refused (beyond a capacity) or
time-out. The table goes to DIR/scaling.tsv; with gnuplot it also draws
DIR/scaling_time.svg and DIR/scaling_memory.svg.

Sizes: blocks 10 to 60 blocks; logistics 5 to 60 packages (3 cities of 3 places,
3 trucks, 2 airplanes); logistics-large 20 to 120 packages (8 cities of an airport
and 2 locations, a truck a city, 3 airplanes: beyond the table sizes from about 60
packages, so it is for the option "no-limits") and on to 140; blocks-large 20 to 60
blocks in steps of 10; ferry 5 to 60 cars over 5 ports;
miconic 5 to 60 passengers over half as many floors plus 2; ferry-large and
miconic-large the same up to 200 objects (195 cars; 132 passengers on 68 floors). Generation is seeded,
so the problems are the same at every run.

--other runs another planner on the same problems (whole process, the same time and
memory measurement, "solved" when it exits 0 and prints a plan); its rows have the
option set NAME (default "other"). The option set "large" is --large (the search for
large problems, reachable grounding, no capacity limits, the complete search).
--name NAME writes DIR/scaling_NAME.tsv and scaling_NAME_{time,memory}.svg instead.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "..", "shared", "benchmarks")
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


def field(name, text):
    m = re.search(rf"\b{name}=(\S+)", text)
    return m.group(1) if m else "-"


def times(timefile):
    """Wall seconds, CPU seconds (user + system) and peak memory (KiB) from GNU time."""
    wall, user, system, kb = open(timefile).read().split()[-4:]
    return wall, f"{float(user) + float(system):.2f}", kb


def run_killing_group(cmd, stdout, stderr, timeout):
    """subprocess.run in a session of its own: at the time-out the whole group goes, not
    only GNU time (whose planner would otherwise run on and take the cores)."""
    with subprocess.Popen(cmd, stdout=stdout, stderr=stderr, start_new_session=True) as p:
        try:
            out, err = p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, 9)
            p.communicate()
            raise
        return subprocess.CompletedProcess(cmd, p.returncode, out, err)


def run(quorvel, domain, problem, options, timeout):
    with tempfile.TemporaryDirectory() as tmp:
        timefile = os.path.join(tmp, "time")
        cmd = ["/usr/bin/time", "-f", "%e %U %S %M", "-o", timefile, quorvel, "plan", domain, problem,
               "--timings", "-o", os.path.join(tmp, "plan.sol")] + options
        try:
            p = run_killing_group(cmd, subprocess.DEVNULL, subprocess.PIPE, timeout)
        except subprocess.TimeoutExpired:
            return {"result": "time-out", "secs": "-", "cpu": "-", "kb": "-", "facts": "-", "actions": "-",
                    "steps": "-"}
        err = p.stderr.decode("utf-8", "replace")
        secs, cpu, kb = times(timefile)
        result = {0: "solved", 12: "no-plan", 31: "refused"}.get(p.returncode, f"error({p.returncode})")
        return {"result": result, "secs": secs, "cpu": cpu, "kb": kb, "facts": field("facts", err),
                "actions": field("actions", err), "steps": field("steps", err)}


def run_other(template, domain, problem, timeout):
    with tempfile.TemporaryDirectory() as tmp:
        timefile = os.path.join(tmp, "time")
        cmd = ["/usr/bin/time", "-f", "%e %U %S %M", "-o", timefile, "sh", "-c",
               template.format(domain=domain, problem=problem)]
        try:
            p = run_killing_group(cmd, subprocess.PIPE, subprocess.DEVNULL, timeout)
        except subprocess.TimeoutExpired:
            return {"result": "time-out", "secs": "-", "cpu": "-", "kb": "-", "facts": "-", "actions": "-",
                    "steps": "-"}
        out = p.stdout.decode("utf-8", "replace")
        secs, cpu, kb = times(timefile)
        steps = len(re.findall(r"^\s*(?:step\s+)?\d+:\s", out, re.M))
        solved = p.returncode == 0 and steps > 0
        return {"result": "solved" if solved else f"exit({p.returncode})", "secs": secs, "cpu": cpu, "kb": kb,
                "facts": "-", "actions": "-", "steps": steps if solved else "-"}


def plot(out, rows, suffix=""):
    if not shutil.which("gnuplot"):
        print("gnuplot not found: no plots", file=sys.stderr)
        return
    series = []
    for dom in sorted({r["domain"] for r in rows}):
        for opt in sorted({r["options"] for r in rows}):
            # CPU time (user + system): on a shared machine the wall time also counts
            # the waiting for a core.
            pts = [(r["size"], r["cpu"], r["kb"]) for r in rows
                   if r["domain"] == dom and r["options"] == opt and r["result"] == "solved"]
            if not pts:
                continue
            path = os.path.join(out, f"series-{dom}-{opt}.dat")
            with open(path, "w") as f:
                for s, t, k in pts:
                    f.write(f"{s} {t} {int(k) / 1024:.1f}\n")
            series.append((dom, opt, path))
    for what, col, label in (("time", 2, "CPU time (s)"), ("memory", 3, "peak memory (MiB)")):
        plots = ", ".join(f"'{p}' using 1:{col} with linespoints title '{d} {o}'" for d, o, p in series)
        script = (f"set terminal svg size 900,600 dynamic\nset output '{os.path.join(out, f'scaling{suffix}_{what}.svg')}'\n"
                  f"set xlabel 'size (blocks, packages, cars, passengers)'\nset ylabel '{label}'\n"
                  f"set key outside right\nset logscale y\nplot {plots}\n")
        subprocess.run(["gnuplot"], input=script.encode(), check=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quorvel", default=os.path.join(ROOT, "build", "quorvel"))
    ap.add_argument("--out", default=os.path.join(ROOT, "bench", "results"))
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--domains", nargs="*", default=["blocks", "logistics", "ferry", "miconic"])
    ap.add_argument("--options", nargs="*", default=DEFAULT_OPTIONS, choices=list(OPTION_SETS))
    ap.add_argument("--other", help='another planner: a command with {domain} and {problem}')
    ap.add_argument("--other-name", default="other")
    ap.add_argument("--name", default="", help="suffix of the table and picture names")
    a = ap.parse_args()
    probdir = os.path.join(a.out, "problems")
    os.makedirs(probdir, exist_ok=True)
    rows = []
    cols = ["domain", "size", "options", "facts", "actions", "result", "steps", "secs", "cpu", "kb"]
    print("\t".join(cols), flush=True)
    for dom in a.domains:
        gen, sizes = GENERATORS[dom]
        domain_file = os.path.join(BENCH, DOMAIN_FOLDER.get(dom, dom), "domain.pddl")
        for n in sizes:
            rng = random.Random(a.seed * 1000 + n)
            problem = os.path.join(probdir, f"{dom}-{n}.pddl")
            with open(problem, "w") as f:
                f.write(gen(n, rng))
            for opt in a.options:
                r = run(a.quorvel, domain_file, problem, OPTION_SETS[opt], a.timeout)
                r.update(domain=dom, size=n, options=opt)
                rows.append(r)
                print("\t".join(str(r[c]) for c in cols), flush=True)
            if a.other:
                r = run_other(a.other, domain_file, problem, a.timeout)
                r.update(domain=dom, size=n, options=a.other_name)
                rows.append(r)
                print("\t".join(str(r[c]) for c in cols), flush=True)
    suffix = f"_{a.name}" if a.name else ""
    with open(os.path.join(a.out, f"scaling{suffix}.tsv"), "w") as f:
        f.write("\t".join(cols) + "\n")
        for r in rows:
            f.write("\t".join(str(r[c]) for c in cols) + "\n")
    plot(a.out, rows, suffix)


if __name__ == "__main__":
    main()
