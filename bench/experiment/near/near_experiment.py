#!/usr/bin/env python3
"""Does case-based planning pay off where problems recur with small differences?

For each size, a logistics problem of the benchmark domain is generated
(logistics_problem.py); its stored problems are that problem and problems 8 changes
away from it (`quorvel states --near`), built into a case base (`quorvel casebase
build --complete --no-capacity-limits`). The test problems are 0, 1, 2, 4 and 8
changes away from a stored case (`states --near CCB --changes K`) and fresh random
problems over the same objects (`states`). Every test problem is planned by the four
methods (generative, quorvel, cbp, adaptive) as whole `quorvel plan` processes, timed
with a steady clock at microsecond resolution.

usage: near_experiment.py [--quick] --out DIR [--quorvel BIN] [--benchmarks DIR]
                          [--problems N] [--sizes S,S,...] [--workload DIR] [--jobs N]

  full run (default)  sizes small, medium, large, xlarge; test problems a cell per
                      size as PROBLEMS below says (--problems N: N for every size)
  --quick             size small only, 2 problems a cell, 2 stored problems
  --workload DIR      keep the case bases and test problems there and reuse the ones
                      made before (default: DIR/workload of --out)
  --jobs N            N plannings side by side (default 1); each is timed apart

Each planning is timed twice: CPU time (user + system of the process, from the
kernel's accounting of that child, microseconds) and wall time (steady clock). The
speed-ups and verdicts use CPU time, which the other jobs of a shared machine
disturb little; wall time is in the CSV beside it. A planning that runs past the
size's time limit is stopped and counts as unsolved.

Writes DIR/results.csv (one row a planning), DIR/near-report.md (tables and the
verdicts of the aims) and DIR/speedup.svg (median speed-up against distance, one
line a size). Every seed is fixed: the same program gives the same problems.
"""
import argparse
import csv
import os
import re
import statistics
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
RELATION = os.path.join(HERE, "..", "domains", "logistics.rsd")
GENERATOR = os.path.join(HERE, "logistics_problem.py")
# name: packages, cities, airplanes
SIZES = {"small": (10, 4, 1), "medium": (20, 6, 2), "large": (40, 10, 3), "xlarge": (80, 10, 3)}
# Test problems a cell in the full run: as many as the time of one run allows.
PROBLEMS = {"small": 20, "medium": 12, "large": 6, "xlarge": 4}
# Wall-clock limit of one planning, seconds (generous: the machine may be shared).
TIME_LIMIT = {"small": 60, "medium": 120, "large": 150, "xlarge": 300}
# Sizes whose verdict is the large-size aim's.
LARGE = ("large", "xlarge")
DISTANCES = ["0", "1", "2", "4", "8", "fresh"]
METHODS = ["generative", "quorvel", "cbp", "adaptive"]
OPTIONS = ["--no-capacity-limits"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def must(cmd):
    r = run(cmd)
    if r.returncode != 0:
        sys.exit(f"near_experiment: {' '.join(cmd)} failed ({r.returncode}):\n{r.stderr}")
    return r


def make_workload(q, domain, size, folder, stored, problems):
    """The case base and the test problems of one size; a list of (distance, file).
    Files made before (same folder, same seeds) are used again."""
    os.makedirs(folder, exist_ok=True)
    packages, cities, planes = SIZES[size]
    base = os.path.join(folder, "base.pddl")
    if not os.path.exists(base):
        with open(base, "w") as f:
            f.write(must([sys.executable, GENERATOR, str(packages), str(cities), str(planes), "1"]).stdout)
    seed_cb = os.path.join(folder, "seed.ccb")
    if not os.path.exists(seed_cb):
        must([q, "casebase", "build", domain, "--problems", base, "--limit", "5", "--complete", *OPTIONS,
              "-o", seed_cb])
    stored_files = [base]
    for s in range(1, stored + 1):
        out = os.path.join(folder, f"stored-{s}.pddl")
        if not os.path.exists(out):
            must([q, "states", domain, base, RELATION, "--near", seed_cb, "--changes", "8", "--seed", str(s),
                  *OPTIONS, "-o", out])
        stored_files.append(out)
    cb = os.path.join(folder, "cases.ccb")
    if not os.path.exists(cb):
        must([q, "casebase", "build", domain, "--problems", *stored_files, "--grounding", base, "--limit", "5",
              "--no-competence", "--complete", *OPTIONS, "-o", cb])
    tests = []
    for d in DISTANCES:
        for i in range(1, problems + 1):
            out = os.path.join(folder, f"test-{d}-{i}.pddl")
            seed = str(100 * (DISTANCES.index(d) + 1) + i)
            if d == "fresh":
                cmd = [q, "states", domain, base, RELATION, "--seed", seed, "--relevant-only", *OPTIONS, "-o", out]
            else:
                cmd = [q, "states", domain, base, RELATION, "--near", cb, "--changes", d, "--seed", seed,
                       *OPTIONS, "-o", out]
            if os.path.exists(out) or run(cmd).returncode == 0:
                tests.append((d, out))
    return cb, tests


def timed_run(cmd, limit):
    """Runs cmd; (exit status, stderr, CPU microseconds of the process, wall microseconds).
    The CPU time is the kernel's account of this child alone (wait4), so that plannings
    run side by side (--jobs) are timed apart. Past limit seconds the process is killed
    (exit -9)."""
    t0 = time.perf_counter_ns()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    timer = threading.Timer(limit, p.kill)
    timer.start()
    err = p.stderr.read().decode(errors="replace")
    p.stderr.close()
    _, status, usage = os.wait4(p.pid, 0)
    timer.cancel()
    wall_us = (time.perf_counter_ns() - t0) // 1000
    p.returncode = os.waitstatus_to_exitcode(status)
    cpu_us = round((usage.ru_utime + usage.ru_stime) * 1e6)
    return p.returncode, err, cpu_us, wall_us


def plan_once(q, domain, problem, method, cb, limit):
    cmd = [q, "plan", domain, problem, "--type", method, "--timings", *OPTIONS, "-o", os.devnull]
    if method != "generative":
        cmd += ["--casebase", cb]
    code, err, cpu_us, wall_us = timed_run(cmd, limit)
    r = subprocess.CompletedProcess(cmd, code, "", err)
    row = {"method": method, "wall_us": wall_us, "cpu_us": cpu_us, "exit": r.returncode}
    m = re.search(r"steps=(-?\d+).*result=(\S+)", r.stderr)
    row["steps"] = int(m.group(1)) if m else -1
    row["solved"] = 1 if m and m.group(2) == "solved" else 0
    m = re.search(r"CBP result: case (-?\d+) position (-?\d+) .*retrieval-ms (-?\d+) adaptation-ms (-?\d+)", r.stderr)
    row["case"] = int(m.group(1)) if m else ""
    m = re.search(r"way (.+?) retrieval-us (-?\d+) adaptation-us (-?\d+) given-up (\d+) shortened-by (\d+)",
                  r.stderr)
    row["way"] = m.group(1) if m else ""
    row["retrieval_us"] = int(m.group(2)) if m else ""
    row["adaptation_us"] = int(m.group(3)) if m else ""
    m = re.search(r"reading-us (-?\d+)", r.stderr)
    row["reading_us"] = int(m.group(1)) if m else ""
    return row


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def cell_figures(rows):
    """Per (size, distance, method): figures against generative on the same problems.
    Speed-ups are of CPU time."""
    by_problem = {}
    for r in rows:
        by_problem.setdefault((r["size"], r["distance"], r["problem"]), {})[r["method"]] = r
    out = {}
    for (size, dist, _), methods in by_problem.items():
        g = methods.get("generative")
        for name, r in methods.items():
            c = out.setdefault((size, dist, name), {"n": 0, "solved": 0, "wall": [], "cpu": [], "speedup": [],
                                                    "rel": []})
            c["n"] += 1
            c["solved"] += r["solved"]
            c["wall"].append(r["wall_us"])
            c["cpu"].append(r["cpu_us"])
            if g and r["solved"]:
                c["speedup"].append(g["cpu_us"] / max(r["cpu_us"], 1))
            if g and r["solved"] and g["solved"] and g["steps"] > 0:
                c["rel"].append(100.0 * (r["steps"] - g["steps"]) / g["steps"])
    return out


def fmt(x, digits=1):
    return "-" if x != x else f"{x:.{digits}f}"


def speedup_svg(path, figures, sizes):
    w, h, left, bottom = 640, 360, 60, 40
    xs = [d for d in DISTANCES]
    ymax = max([1.0] + [median(figures.get((s, d, "adaptive"), {}).get("speedup", [])) or 1 for s in sizes
                        for d in xs if figures.get((s, d, "adaptive"), {}).get("speedup")])
    colours = {"small": "#1f77b4", "medium": "#ff7f0e", "large": "#2ca02c", "xlarge": "#d62728"}
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" font-family="sans-serif" '
             f'font-size="12"><rect width="{w}" height="{h}" fill="white"/>',
             f'<text x="{w / 2}" y="16" text-anchor="middle">Adaptive: median speed-up over generative '
             f'(whole process) against distance</text>']
    px = lambda i: left + i * (w - left - 20) / (len(xs) - 1)
    py = lambda v: h - bottom - v / ymax * (h - bottom - 30)
    parts.append(f'<line x1="{left}" y1="{py(1)}" x2="{w - 20}" y2="{py(1)}" stroke="#999" stroke-dasharray="4"/>')
    for i, d in enumerate(xs):
        parts.append(f'<text x="{px(i)}" y="{h - bottom + 16}" text-anchor="middle">{d}</text>')
    for v in (0, ymax / 2, ymax):
        parts.append(f'<text x="{left - 6}" y="{py(v) + 4}" text-anchor="end">{v:.1f}</text>')
    for k, s in enumerate(sizes):
        pts = [(px(i), py(median(figures[(s, d, "adaptive")]["speedup"]))) for i, d in enumerate(xs)
               if figures.get((s, d, "adaptive"), {}).get("speedup")]
        if pts:
            parts.append(f'<polyline fill="none" stroke="{colours[s]}" stroke-width="2" points="'
                         + " ".join(f"{x:.1f},{y:.1f}" for x, y in pts) + '"/>')
        parts.append(f'<text x="{w - 120}" y="{40 + 16 * k}" fill="{colours[s]}">{s}</text>')
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def verdicts(figures, sizes):
    lines = ["| aim | figure | verdict |", "|---|---|---|"]
    for big in [s for s in sizes if s in LARGE] or sizes[-1:]:
        sp, rel, ok_solved = [], [], True
        for d in ("0", "1", "2"):
            a = figures.get((big, d, "adaptive"))
            g = figures.get((big, d, "generative"))
            if a and g:
                sp += a["speedup"]
                rel += a["rel"]
                ok_solved = ok_solved and a["solved"] >= g["solved"]
        med_sp, med_rel = median(sp), median(rel)
        worst = max(rel) if rel else float("nan")
        met = med_sp >= 25 and ok_solved and med_rel <= 1 and worst <= 5
        packages = SIZES[big][0]
        lines.append(f"| adaptive, {big} ({packages} packages), within 2 changes: median speed-up >= 25, no fewer "
                     f"solved, median length <= +1 %, worst <= +5 % | speed-up {fmt(med_sp)} (CPU time), solved "
                     f"{'ok' if ok_solved else 'fewer'}, length median {fmt(med_rel)} %, worst {fmt(worst)} % | "
                     f"{'met' if met else 'not met'} |")
    ratios, ok_fresh = [], True
    for s in sizes:
        a, g = figures.get((s, "fresh", "adaptive")), figures.get((s, "fresh", "generative"))
        if a and g:
            ratios.append((median(a["cpu"]) / max(median(g["cpu"]), 1), s))
            ok_fresh = ok_fresh and a["solved"] >= g["solved"]
    worst_ratio, worst_size = max(ratios) if ratios else (float("nan"), "-")
    met = worst_ratio <= 1.1 and ok_fresh
    lines.append(f"| adaptive, fresh problems, every size: median time <= 1.1 x generative, no fewer solved | "
                 f"worst size {worst_size}: {fmt(worst_ratio, 2)} x (median CPU time), solved "
                 f"{'ok' if ok_fresh else 'fewer'} | {'met' if met else 'not met'} |")
    lines.append("| shortlist retrieval over 5000 cases under 1 ms | measured apart: see "
                 "[bench/results/large_casebases.md](../../results/large_casebases.md) | see there |")
    lines.append("| competence model of 5000 cases in under 10 s on two cores | measured apart: see "
                 "[bench/results/large_casebases.md](../../results/large_casebases.md) | see there |")
    return lines


def report(folder, rows, sizes, problems):
    figures = cell_figures(rows)
    counts = ", ".join(f"{s} {problems[s]}" for s in sizes)
    out = ["# Near problems: does case-based planning pay off?", "",
           f"Sizes {', '.join(f'{s} ({SIZES[s][0]} packages, {SIZES[s][1]} cities)' for s in sizes)}; "
           f"test problems a cell: {counts}. Times are whole `quorvel plan` processes: CPU time (user + system, "
           "microseconds, from the kernel's accounting) for the speed-ups and verdicts, wall time (steady clock) "
           "beside it; speed-up and plan length per problem against the generative planner, then the median.",
           "", "## Verdicts", ""]
    out += verdicts(figures, sizes)
    out += ["", "## Cells", "",
            "| size | distance | method | solved | median CPU (ms) | median wall (ms) | median speed-up | "
            "median length vs generative (%) | worst (%) |", "|---|---|---|---|---|---|---|---|---|"]
    for s in sizes:
        for d in DISTANCES:
            for m in METHODS:
                c = figures.get((s, d, m))
                if not c:
                    continue
                worst = max(c["rel"]) if c["rel"] else float("nan")
                out.append(f"| {s} | {d} | {m} | {c['solved']}/{c['n']} | {fmt(median(c['cpu']) / 1000, 1)} | "
                           f"{fmt(median(c['wall']) / 1000, 1)} | {fmt(median(c['speedup']), 2)} | "
                           f"{fmt(median(c['rel']))} | {fmt(worst)} |")
    split = [r for r in rows if r["method"] == "adaptive" and r["retrieval_us"] != ""]
    out += ["", "## Adaptive: where the time goes (microseconds, inside the process)", "",
            "Reading the case base, retrieval (the shortlist and ADG) and adaptation (completing cases, "
            "fallbacks, shortening); the whole process's CPU time beside them.", "",
            "| size | distance | median reading (us) | median retrieval (us) | median adaptation (us) | "
            "median process CPU (us) | ways |", "|---|---|---|---|---|---|---|"]
    for s in sizes:
        for d in DISTANCES:
            rs = [r for r in split if r["size"] == s and r["distance"] == d]
            if not rs:
                continue
            ways = {}
            for r in rs:
                ways[r["way"]] = ways.get(r["way"], 0) + 1
            reading = [r["reading_us"] for r in rs if r["reading_us"] != ""]
            out.append(f"| {s} | {d} | {fmt(median(reading), 0)} | "
                       f"{fmt(median([r['retrieval_us'] for r in rs]), 0)} | "
                       f"{fmt(median([r['adaptation_us'] for r in rs]), 0)} | "
                       f"{fmt(median([r['cpu_us'] for r in rs]), 0)} | "
                       + ", ".join(f"{k} {v}" for k, v in sorted(ways.items())) + " |")
    out += ["", "![speed-up against distance](speedup.svg)", ""]
    speedup_svg(os.path.join(folder, "speedup.svg"), figures, sizes)
    with open(os.path.join(folder, "near-report.md"), "w") as f:
        f.write("\n".join(out))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--out", required=True)
    ap.add_argument("--quorvel", default=os.environ.get("QUORVEL", os.path.join(REPO, "build", "quorvel")))
    ap.add_argument("--benchmarks", default=os.path.join(REPO, "..", "shared", "benchmarks"))
    ap.add_argument("--problems", type=int)
    ap.add_argument("--sizes")
    ap.add_argument("--workload")
    ap.add_argument("--jobs", type=int, default=1)
    a = ap.parse_args()
    domain = os.path.join(a.benchmarks, "logistics", "domain.pddl")
    if not os.path.isfile(domain):
        sys.exit(f"near_experiment: {domain} is missing (--benchmarks DIR)")
    if os.path.exists(a.out):
        sys.exit(f"near_experiment: {a.out} exists already: give a fresh folder")
    sizes = ["small"] if a.quick else list(SIZES)
    if a.sizes:
        sizes = [s for s in a.sizes.split(",") if s]
        unknown = [s for s in sizes if s not in SIZES]
        if unknown:
            sys.exit(f"near_experiment: unknown size {unknown[0]} (sizes: {', '.join(SIZES)})")
    problems = {s: a.problems or (2 if a.quick else PROBLEMS[s]) for s in sizes}
    if any(n < 1 for n in problems.values()):
        sys.exit("near_experiment: --problems needs a whole number from 1")
    if a.jobs < 1:
        sys.exit("near_experiment: --jobs needs a whole number from 1")
    stored = 2 if a.quick else 8
    workload = a.workload or os.path.join(a.out, "workload")
    os.makedirs(a.out)
    rows = []
    for s in sizes:
        cb, tests = make_workload(a.quorvel, domain, s, os.path.join(workload, s), stored, problems[s])

        def one(job, s=s, cb=cb):
            d, t, m = job
            r = plan_once(a.quorvel, domain, t, m, cb, TIME_LIMIT[s])
            r.update({"size": s, "distance": d, "problem": os.path.basename(t)})
            return r

        jobs = [(d, t, m) for d, t in tests for m in METHODS]
        with ThreadPoolExecutor(max_workers=a.jobs) as pool:
            rows += list(pool.map(one, jobs))
        print(f"near_experiment: {s} done ({len(tests)} problems)", file=sys.stderr)
    fields = ["size", "distance", "problem", "method", "exit", "solved", "steps", "wall_us", "case", "way",
              "retrieval_us", "adaptation_us", "cpu_us", "reading_us"]
    with open(os.path.join(a.out, "results.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=fields)
        w.writeheader()
        for r in rows:
            w.writerow({k: r.get(k, "") for k in fields})
    report(a.out, rows, sizes, problems)


if __name__ == "__main__":
    main()
