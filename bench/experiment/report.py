#!/usr/bin/env python3
"""Writes report.md (and figures/*.svg with gnuplot) from a folder of run.sh.

usage: bench/experiment/report.py OUT

OUT is the folder run.sh wrote: environment.txt, seeds.tsv, timings.tsv, faults.tsv
and, for every domain, <domain>/batches/<batch>/results.csv and the reports of the
case-base commands. Every batch the run promises must be there with one record per
test problem; otherwise the report is not written and the exit code is 1.

Figures: times are the average planning time of a test (repetitions_ms over
repetitions for generative planning and Quorvel, cbp_time_s -- whole milliseconds --
for only CBP; case-based times include retrieval), medians over the solved
problems, totals over all problems; plan lengths are the steps of
the plan as found (before SQUIRE); retrieval times come from the "only CBP" runs
that repeat the retrieval ("Show Retrieval Time", retrieval_time_s).
"""
import csv
import os
import re
import shutil
import statistics
import subprocess
import sys

RULES = ["ADG", "SNN", "Prody"]
TYPES = ["quorvel", "cbp"]
RETRIEVALS = ["all", "footprint"]
CASEBASES = ["full", "mi"]
TYPE_NAME = {"generative": "generative", "quorvel": "Quorvel", "cbp": "only CBP"}
RETRIEVAL_NAME = {"all": "all cases", "footprint": "footprint + related"}
CB_NAME = {"full": "seeded", "mi": "min-injury 40 %"}
DOMAIN_ORDER = ["blocks", "logistics", "ferry", "miconic"]


class Refused(Exception):
    pass


def read_kv(path):
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if ":" in line:
                k, v = line.split(":", 1)
                out[k.strip()] = v.strip()
    return out


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def number(text):
    if text is None or text == "":
        return None
    try:
        return float(text)
    except ValueError:
        return None


class Test:
    """One record of results.csv, reduced to what the tables need."""

    def __init__(self, row, generative):
        self.problem = row["problem"]
        self.status = row["status"]
        self.solved = self.status == "solved"
        # The repeated run's total over its repetitions is finer than its average, which
        # is rounded to whole milliseconds. An only-CBP record holds its second run (the
        # one that repeats the retrieval), so there only the rounded average is left.
        reps, reps_ms = number(row.get("repetitions")), number(row.get("repetitions_ms"))
        seconds = number(row["gen_time_s"] if generative else row["cbp_time_s"])
        if row.get("type") != "cbp" and reps and reps_ms is not None:
            self.time_ms = reps_ms / reps
        elif seconds is not None:
            self.time_ms = seconds * 1000.0
        else:
            self.time_ms = number(row["planning_time_ms"])
        steps = number(row["found_steps"])
        self.steps = int(steps) if steps is not None and steps >= 0 else None
        r = number(row.get("retrieval_time_s"))
        self.retrieval_ms = r * 1000.0 if r is not None else None
        self.cbp_retrieval_ms = number(row.get("cbp_retrieval_ms"))
        self.adaptation_ms = number(row.get("cbp_adaptation_ms"))
        case = number(row.get("cbp_case"))
        self.case = int(case) if case is not None else -1
        position = number(row.get("cbp_position"))
        self.position = int(position) if position is not None else -1
        visited = number(row.get("cbp_visited"))
        self.visited = int(visited) if visited is not None else None
        self.reason = row.get("reason", "")


def read_batch(path, problems, generative):
    csv_path = os.path.join(path, "results.csv")
    if not os.path.isfile(csv_path):
        raise Refused(f"{csv_path} is missing")
    with open(csv_path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    if len(rows) != problems:
        raise Refused(f"{csv_path} holds {len(rows)} records, {problems} expected")
    return {row["problem"]: Test(row, generative) for row in rows}


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def fmt(value, digits=1):
    if value is None:
        return "-"
    if isinstance(value, int):
        return str(value)
    return f"{value:.{digits}f}"


def pct(part, whole):
    return "-" if not whole else f"{100.0 * part / whole:.1f} %"


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    for row in rows:
        assert len(row) == len(header)
        lines.append("| " + " | ".join(str(c) if str(c) != "" else "-" for c in row) + " |")
    return lines


def count_cases(report_path):
    """Cases and footprint cases from the condition report of a case-base command."""
    cases = footprint = None
    if os.path.isfile(report_path):
        with open(report_path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        m = re.search(r"Total of Cases\s*=\s*(\d+)", text)
        if m:
            cases = int(m.group(1))
        m = re.search(r"Number of Footprint Cases\s*=\s*(\d+)", text)
        if m:
            footprint = int(m.group(1))
    return cases, footprint


def seed_summary(path):
    """What the seeding report says about the problems and the time it took."""
    out = {}
    if not os.path.isfile(path):
        return out
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    m = re.search(r"Time to create the cases in case-base:\s*(\d+)", text)
    if m:
        out["creation_ms"] = int(m.group(1))
    m = re.search(r"Problems generated:\s*(\d+)\s*\(not solved:\s*(\d+), empty plans:\s*(\d+), "
                  r"dropped by the competence test:\s*(\d+)\)", text)
    if m:
        out["generated"], out["not_solved"], out["empty"], out["dropped"] = (int(g) for g in m.groups())
    m = re.search(r"generation (\d+) %, planning (\d+) %, competence (\d+) %", text)
    if m:
        out["shares"] = "/".join(m.groups())
    return out


class Domain:
    def __init__(self, out, name, problems):
        self.name = name
        self.dir = os.path.join(out, name)
        self.problems = problems
        self.inputs = {r["what"]: r["path"] for r in read_tsv(os.path.join(self.dir, "inputs.tsv"))} \
            if os.path.isfile(os.path.join(self.dir, "inputs.tsv")) else {}
        b = os.path.join(self.dir, "batches")
        self.gen = read_batch(os.path.join(b, "generative"), problems, True)
        self.cb = {}
        for cb in CASEBASES:
            for t in TYPES:
                for rule in RULES:
                    for ret in RETRIEVALS:
                        self.cb[(cb, t, rule, ret)] = read_batch(os.path.join(b, f"{cb}-{t}-{rule}-{ret}"),
                                                                 problems, False)
        self.full_cases, self.full_fp = count_cases(os.path.join(self.dir, "full-report.txt"))
        self.mi_cases, self.mi_fp = count_cases(os.path.join(self.dir, "mi-report.txt"))
        self.seeding = seed_summary(os.path.join(self.dir, "seed-report.txt"))


def solved_set(batch):
    return {p for p, t in batch.items() if t.solved}


def method_rows(d):
    """(label columns, tests) for every batch of the domain, generative first."""
    yield ["generative", "-", "-", "-"], d.gen
    for cb in CASEBASES:
        for t in TYPES:
            for rule in RULES:
                for ret in RETRIEVALS:
                    yield [TYPE_NAME[t], rule, CB_NAME[cb], RETRIEVAL_NAME[ret]], d.cb[(cb, t, rule, ret)]


def section_solved(d):
    rows = []
    for labels, batch in method_rows(d):
        solved = [t for t in batch.values() if t.solved]
        total = sum(t.time_ms for t in batch.values() if t.time_ms is not None) / 1000.0
        rows.append([d.name] + labels + [f"{len(solved)}/{len(batch)}", fmt(median(t.time_ms for t in solved), 2),
                                         fmt(total, 2), fmt(median(t.steps for t in solved), 1)])
    return table(["domain", "method", "rule", "case base", "retrieval", "solved", "median ms", "total s",
                  "median steps"], rows)


def speedups(d):
    """Case-based against generative on the problems both solved (seeded case base)."""
    out = []
    for t in TYPES:
        for rule in RULES:
            for ret in RETRIEVALS:
                batch = d.cb[("full", t, rule, ret)]
                both = [p for p in batch if batch[p].solved and d.gen[p].solved]
                close = [p for p in both if batch[p].case > 0]
                gen_med = median(d.gen[p].time_ms for p in both)
                cb_med = median(batch[p].time_ms for p in both)
                close_gen = median(d.gen[p].time_ms for p in close)
                close_cb = median(batch[p].time_ms for p in close)
                out.append(dict(type=t, rule=rule, ret=ret, both=len(both), gen=gen_med, cb=cb_med,
                                ratio=(gen_med / cb_med) if gen_med and cb_med else None, close=len(close),
                                close_ratio=(close_gen / close_cb) if close_gen and close_cb else None,
                                solved=len(solved_set(batch)), gen_solved=len(solved_set(d.gen))))
    return out


def section_speedup(d):
    rows = []
    for s in speedups(d):
        rows.append([d.name, TYPE_NAME[s["type"]], s["rule"], RETRIEVAL_NAME[s["ret"]],
                     f"{s['solved']}/{s['gen_solved']}", s["both"], fmt(s["gen"], 2), fmt(s["cb"], 2),
                     fmt(s["ratio"], 2), s["close"], fmt(s["close_ratio"], 2)])
    return table(["domain", "method", "rule", "retrieval", "solved (CBP/gen)", "both solved", "gen median ms",
                  "CBP median ms", "speed-up", "a case completed", "speed-up there"], rows)


def mean(values):
    values = [v for v in values if v is not None]
    return statistics.fmean(values) if values else None


def retrieval_rows(d):
    """All cases against footprint + related sets, from the only-CBP batches.

    The system measures a retrieval in whole milliseconds (a rounded reading of the
    tick counter), so the time is the mean of those readings over the problems, which
    resolves below a millisecond only on average; the similarity evaluations (the
    cases the retrieval looked at) are exact and tell the same story without a clock."""
    out = []
    for cb in CASEBASES:
        cases = d.full_cases if cb == "full" else d.mi_cases
        for rule in RULES:
            a = d.cb[(cb, "cbp", rule, "all")]
            f = d.cb[(cb, "cbp", rule, "footprint")]
            ma = mean(t.retrieval_ms for t in a.values())
            mf = mean(t.retrieval_ms for t in f.values())
            visited = mean(t.visited for t in f.values())
            sa, sf = solved_set(a), solved_set(f)
            time_saving = (1 - mf / ma) if ma and mf is not None else None
            eval_saving = (1 - visited / cases) if cases and visited is not None else None
            # The faster one by time when the clock resolved it, else by evaluations.
            fp_faster = time_saving > 0 if time_saving is not None else (eval_saving or 0) > 0
            if fp_faster:
                faster, lost, base = "footprint", len(sa - sf), len(sa)
            else:
                faster, lost, base = "all cases", len(sf - sa), len(sf)
            out.append(dict(cb=cb, rule=rule, all=ma, fp=mf, saving=time_saving, visited=visited,
                            eval_saving=eval_saving, solved_all=len(sa), solved_fp=len(sf), faster=faster,
                            lost=lost, base=base, cases=cases))
    return out


def section_retrieval(d):
    rows = []
    for r in retrieval_rows(d):
        rows.append([d.name, CB_NAME[r["cb"]], r["rule"], fmt(r["cases"]) if r["cases"] is not None else "-",
                     fmt(r["visited"], 1),
                     "-" if r["eval_saving"] is None else f"{100 * r['eval_saving']:.1f} %",
                     fmt(r["all"], 2), fmt(r["fp"], 2),
                     "-" if r["saving"] is None else f"{100 * r['saving']:.1f} %",
                     f"{r['solved_all']}", f"{r['solved_fp']}", r["faster"], f"{r['lost']}",
                     pct(r["lost"], r["base"])])
    return table(["domain", "case base", "rule", "cases (all-cases evaluations)", "footprint evaluations",
                  "fewer evaluations", "all cases ms", "footprint ms", "faster by", "solved all",
                  "solved footprint", "faster", "lost by the faster", "share lost"], rows)


def competence_rows(d):
    out = []
    for rule in RULES:
        before = solved_set(d.cb[("full", "cbp", rule, "all")])
        for label, key in (("min-injury 40 %, all cases", ("mi", "cbp", rule, "all")),
                           ("footprint + related sets", ("full", "cbp", rule, "footprint")),
                           ("min-injury 40 %, footprint + related", ("mi", "cbp", rule, "footprint"))):
            after = solved_set(d.cb[key])
            out.append(dict(rule=rule, reduction=label, before=len(before), after=len(after),
                            kept=len(before & after), gained=len(after - before)))
    return out


def section_competence(d):
    rows = []
    for r in competence_rows(d):
        rows.append([d.name, r["rule"], r["reduction"], r["before"], r["after"], r["kept"],
                     pct(r["kept"], r["before"]), r["gained"]])
    return table(["domain", "rule", "reduction", "solved before", "solved after", "kept", "competence kept",
                  "newly solved"], rows)


def section_length(d):
    rows = []
    for cb in CASEBASES:
        for t in TYPES:
            for rule in RULES:
                for ret in RETRIEVALS:
                    batch = d.cb[(cb, t, rule, ret)]
                    both = [p for p in batch if batch[p].solved and d.gen[p].solved
                            and batch[p].steps is not None and d.gen[p].steps is not None]
                    diff = [batch[p].steps - d.gen[p].steps for p in both]
                    shorter = sum(1 for x in diff if x < 0)
                    longer = sum(1 for x in diff if x > 0)
                    rows.append([d.name, TYPE_NAME[t], rule, CB_NAME[cb], RETRIEVAL_NAME[ret], len(both),
                                 f"{shorter} ({pct(shorter, len(both))})",
                                 f"{len(both) - shorter - longer} ({pct(len(both) - shorter - longer, len(both))})",
                                 f"{longer} ({pct(longer, len(both))})", fmt(median(diff), 1)])
    return table(["domain", "method", "rule", "case base", "retrieval", "both solved", "CBP shorter", "equal",
                  "CBP longer", "median difference (steps)"], rows)


def section_time_split(d):
    rows = []
    for t in TYPES:
        for rule in RULES:
            for ret in RETRIEVALS:
                batch = d.cb[("full", t, rule, ret)]
                tests = list(batch.values())
                solved = [x for x in tests if x.solved]
                by_case = [x for x in solved if x.case > 0]
                fallback = [x for x in solved if x.case <= 0]
                retr = [x.cbp_retrieval_ms for x in tests if x.cbp_retrieval_ms is not None]
                adapt = [x.adaptation_ms for x in by_case if x.adaptation_ms is not None and x.adaptation_ms >= 0]
                mean_total = statistics.fmean([x.time_ms for x in tests if x.time_ms is not None] or [0])
                mean_retr = statistics.fmean(retr) if retr else None
                rows.append([d.name, TYPE_NAME[t], rule, RETRIEVAL_NAME[ret], fmt(mean_total, 2), fmt(mean_retr, 2),
                             "-" if not mean_total or mean_retr is None else f"{100 * mean_retr / mean_total:.0f} %",
                             fmt(statistics.fmean(adapt), 2) if adapt else "-", len(by_case),
                             len(fallback) if t == "quorvel" else "-",
                             fmt(statistics.fmean([x.position for x in by_case]), 2) if by_case else "-"])
    return table(["domain", "method", "rule", "retrieval", "mean ms a test", "mean retrieval ms", "retrieval share",
                  "mean adaptation ms", "solved by a case", "solved by the fallback", "mean position of the case"],
                 rows)


def hopes(domains):
    """The three hopes of the experiment, domain by domain, against the figures."""
    rows = []
    for d in domains:
        s = {(x["type"], x["rule"], x["ret"]): x for x in speedups(d)}
        for rule in RULES:
            x = s[("quorvel", rule, "all")]
            met = x["ratio"] is not None and x["ratio"] >= 2 and x["solved"] >= x["gen_solved"]
            rows.append([d.name, f"Quorvel ({rule}, all cases) at least 2x faster, no fewer solved",
                         f"speed-up {fmt(x['ratio'], 2)}, solved {x['solved']} against {x['gen_solved']}",
                         "met" if met else "not met"])
        for r in retrieval_rows(d):
            if r["cb"] != "full":
                continue
            lost_share = r["lost"] / r["base"] if r["base"] else 0.0
            # Whole-millisecond readings averaged below one millisecond are noise.
            if r["saving"] is None or r["all"] < 1.0:
                verdict = "not measured (retrievals under the clock's millisecond)"
            else:
                met = r["saving"] >= 0.75 and r["faster"] == "footprint" and lost_share <= 0.02
                verdict = "met" if met else "not met"
            rows.append([d.name, f"footprint retrieval ({r['rule']}) at least 75 % faster, at most 2 % lost",
                         ("time under 1 ms" if r["saving"] is None or r["all"] < 1.0
                          else f"faster by {100 * r['saving']:.1f} %")
                         + (", evaluations -" if r["eval_saving"] is None
                            else f", {100 * r['eval_saving']:.1f} % fewer evaluations")
                         + f", lost {pct(r['lost'], r['base'])}", verdict])
        for c in competence_rows(d):
            if c["reduction"] != "min-injury 40 %, all cases":
                continue
            kept = c["kept"] / c["before"] if c["before"] else None
            met = kept is not None and kept >= 0.95
            rows.append([d.name, f"min-injury to 40 % keeps at least 95 % of only CBP ({c['rule']})",
                         f"kept {pct(c['kept'], c['before'])}", "met" if met else "not met"])
    return table(["domain", "hope", "figures", "verdict"], rows)


def section_faults(out, domains):
    lines = []
    faults = read_tsv(os.path.join(out, "faults.tsv")) if os.path.isfile(os.path.join(out, "faults.tsv")) else []
    odd = []
    for d in domains:
        for labels, batch in method_rows(d):
            for p, t in sorted(batch.items()):
                if t.status in ("failed", "refused"):
                    odd.append([d.name, " ".join(x for x in labels if x != "-"), p, t.status, t.reason or "-"])
    if not faults and not odd:
        return ["Every batch ended cleanly; no test was refused and every plan passed its check."]
    if faults:
        lines += table(["domain", "batch", "exit code of quorvel batch"],
                       [[f["domain"], f["batch"], f["exit"]] for f in faults])
        lines.append("")
    if odd:
        lines += table(["domain", "batch", "problem", "status", "reason"], odd)
    return lines


def section_cases(domains, env, seeds):
    rows = []
    for d in domains:
        seed = next((s["seed"] for s in seeds if s["domain"] == d.name and s["what"] == "seeding"), "-")
        rows.append([d.name, os.path.basename(d.inputs.get("base_problem", "-")),
                     os.path.basename(d.inputs.get("relation", "-")), seed, fmt(d.full_cases), fmt(d.full_fp),
                     fmt(d.mi_cases), fmt(d.mi_fp), fmt(d.seeding.get("generated")),
                     fmt(d.seeding.get("not_solved")), fmt(d.seeding.get("dropped")),
                     fmt(d.seeding.get("creation_ms")), d.seeding.get("shares", "-")])
    return table(["domain", "objects from", "relation", "seeding seed", "cases", "footprint cases",
                  "cases after min-injury", "their footprint cases", "problems generated", "not solved",
                  "dropped by the competence test", "seeding ms", "generation/planning/competence %"], rows)


def section_timings(out):
    path = os.path.join(out, "timings.tsv")
    if not os.path.isfile(path):
        return ["(no timings.tsv)"]
    rows = read_tsv(path)
    sums = {}
    for r in rows:
        step = "batches" if r["step"].startswith("batch") else r["step"]
        sums.setdefault(r["domain"], {}).setdefault(step, 0.0)
        sums[r["domain"]][step] += float(r["seconds"])
    steps = ["problems", "seed", "footprint", "min-injury", "min-injury-footprint", "batches"]
    body = []
    grand = 0.0
    for dom, s in sums.items():
        total = sum(s.values())
        grand += total
        body.append([dom] + [fmt(s.get(k), 1) for k in steps] + [fmt(total, 1)])
    body.append(["all"] + ["" for _ in steps] + [fmt(grand, 1)])
    return table(["domain"] + [f"{k} s" for k in steps] + ["total s"], body)


def gnuplot_bars(path_svg, title, ylabel, columns, rows, logscale=False):
    """A clustered bar chart: one cluster a row, one bar a column."""
    dat = path_svg[:-4] + ".dat"
    with open(dat, "w", encoding="utf-8") as f:
        f.write("label " + " ".join(f'"{c}"' for c in columns) + "\n")
        for label, values in rows:
            f.write(f'"{label}" ' + " ".join("NaN" if v is None else f"{v:.6g}" for v in values) + "\n")
    plots = ", ".join(f"'{dat}' using {i + 2}:xtic(1) title columnhead({i + 2})" for i in range(len(columns)))
    script = (f"set terminal svg size 1400,560 dynamic font 'sans,11'\nset output '{path_svg}'\n"
              f"set title '{title}'\nset ylabel '{ylabel}'\nset style data histograms\n"
              "set style histogram clustered gap 1\nset style fill solid 0.85 border -1\nset boxwidth 0.9\n"
              "set key outside right top\nset grid ytics\nset xtics nomirror font ',9'\n"
              "set yrange [0:*]\n"
              + ("set logscale y\nset yrange [*:*]\n" if logscale else "") + f"plot {plots}\n")
    result = subprocess.run(["gnuplot"], input=script.encode(), capture_output=True, check=False)
    return result.returncode == 0 and os.path.isfile(path_svg)


def figures(out, domains):
    fig = os.path.join(out, "figures")
    os.makedirs(fig, exist_ok=True)
    if not shutil.which("gnuplot"):
        return ["gnuplot is not installed: no figures were drawn (the tables hold every figure)."]
    drawn = []
    cols = ["generative"] + [f"{TYPE_NAME[t]} {r}" for t in TYPES for r in RULES]
    time_rows, solved_rows = [], []
    for d in domains:
        tm = [median(t.time_ms for t in d.gen.values() if t.solved)]
        sv = [len(solved_set(d.gen))]
        for t in TYPES:
            for r in RULES:
                b = d.cb[("full", t, r, "all")]
                tm.append(median(x.time_ms for x in b.values() if x.solved))
                sv.append(len(solved_set(b)))
        time_rows.append((d.name, tm))
        solved_rows.append((d.name, sv))
    if gnuplot_bars(os.path.join(fig, "time.svg"), "Median planning time (seeded case base, all cases)",
                    "ms (log scale)", cols, time_rows, logscale=True):
        drawn.append(("Median planning time per domain and method (seeded case base, all cases; only-CBP "
                      "times are whole milliseconds, so a 0 leaves no bar on the log scale)", "time.svg"))
    if gnuplot_bars(os.path.join(fig, "solved.svg"), "Solved test problems (seeded case base, all cases)",
                    "problems", cols, solved_rows):
        drawn.append(("Solved test problems per domain and method", "solved.svg"))
    ret_rows = []
    for d in domains:
        for r in retrieval_rows(d):
            if r["cb"] == "full":
                ret_rows.append((f"{d.name} {r['rule']}", [r["cases"], r["visited"]]))
    if gnuplot_bars(os.path.join(fig, "retrieval.svg"), "Cases evaluated by one retrieval (seeded case base)",
                    "cases", ["all cases", "footprint + related sets"], ret_rows):
        drawn.append(("Retrieval time over all cases against footprint cases and related sets", "retrieval.svg"))
    comp_rows = []
    for d in domains:
        for rule in RULES:
            vals = [len(solved_set(d.cb[("full", "cbp", rule, "all")]))]
            vals += [len(solved_set(d.cb[k])) for k in (("mi", "cbp", rule, "all"), ("full", "cbp", rule, "footprint"),
                                                         ("mi", "cbp", rule, "footprint"))]
            comp_rows.append((f"{d.name} {rule}", vals))
    if gnuplot_bars(os.path.join(fig, "competence.svg"), "Problems solved by only CBP before and after reduction",
                    "problems", ["seeded, all cases", "min-injury 40 %", "footprint + related",
                                 "min-injury 40 %, footprint"], comp_rows):
        drawn.append(("Problems solved by only CBP before and after each reduction", "competence.svg"))
    for name in os.listdir(fig):
        if name.endswith(".dat"):
            os.remove(os.path.join(fig, name))
    return [f"![{title}](figures/{name})\n" for title, name in drawn]


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    out = sys.argv[1]
    env_path = os.path.join(out, "environment.txt")
    if not os.path.isfile(env_path):
        print(f"report.py: {env_path} is missing: {out} is no folder of run.sh", file=sys.stderr)
        return 1
    env = read_kv(env_path)
    problems = int(env.get("problems", "0"))
    seeds = read_tsv(os.path.join(out, "seeds.tsv"))
    names = [n for n in DOMAIN_ORDER if os.path.isdir(os.path.join(out, n))]
    names += sorted(n for n in os.listdir(out) if os.path.isdir(os.path.join(out, n, "batches")) and n not in names)
    if not names:
        print(f"report.py: {out} holds no domain", file=sys.stderr)
        return 1
    try:
        domains = [Domain(out, n, problems) for n in names]
    except Refused as e:
        print(f"report.py: {e}", file=sys.stderr)
        return 1

    test_seeds = [int(s["seed"]) for s in seeds if s["what"].startswith("test_problem")]
    L = ["# Does case-based planning pay off?", ""]
    L.append(f"Generated by `bench/experiment/report.py` from a run of `bench/experiment/run.sh` "
             f"({env.get('mode', '?')}: {env.get('cases', '?')} seeded cases and {problems} held-out test problems "
             f"a domain) on {env.get('date_utc', '?')} UTC.")
    L.append("")
    L.append("## How to reproduce")
    L.append("")
    L.append("```")
    flag = " --quick" if env.get("mode") == "quick" else ""
    L.append(f"bench/experiment/run.sh{flag} --cases {env.get('cases')} --problems {problems} "
             f"--domains \"{' '.join(names)}\"")
    L.append("```")
    L.append("")
    L += table(["what", "value"], [
        ["quorvel", env.get("quorvel_version", "?")],
        ["repository commit", env.get("repository_commit", "?") + (" (with local changes)"
                                                                 if env.get("repository_dirty") == "yes" else "")],
        ["machine", env.get("machine", "?")], ["processor", env.get("cpu", "?")], ["cores", env.get("cores", "?")],
        ["memory", env.get("memory", "?")], ["load average at the start", env.get("load_average_at_start", "?")],
        ["batches ran on", f"{env.get('jobs', '?')} processes ({env.get('parallelism', '?')})"],
        ["python", env.get("python", "?")], ["gnuplot", env.get("gnuplot", "?")],
        ["seeding", f"competence considered, similarity limit {env.get('similarity_limit', '?')}, "
                    f"{env.get('cases', '?')} cases, no reduction; then the footprint set"],
        ["test problems", f"`quorvel states ... --relevant-only --seed N`, N = "
                          + (f"{min(test_seeds)} to {max(test_seeds)}" if test_seeds else "-") + " in every domain"],
        ["reductions", "`quorvel min-injury ... TARGET --compact` with TARGET 40 % of the seeded cases "
                       "(rounded), then `quorvel footprint` of the result; the footprint set of the seeded "
                       "case base (`quorvel footprint`), used through footprint retrieval"],
        ["retrieval", f"{env.get('retrieved_cases', '5')} retrieved cases, ADG, SNN and Prody"],
    ])
    L.append("")
    L.append("Seeds, one a line, with what they made: `seeds.tsv` of the run's folder.")
    L.append("")
    L.append("## The case bases")
    L.append("")
    L += section_cases(domains, env, seeds)
    L.append("")
    asked = int(env.get("cases", "0") or 0)
    for d in domains:
        if d.full_cases is not None and d.full_cases < asked:
            L.append(f"{d.name}: seeding made {d.full_cases} of the {asked} cases asked for: it stops once 1000 "
                     f"problems in a row gave no new case (the competence test found a stored case within an ADG "
                     f"distance of 1 of each).")
            L.append("")
    L.append("## What we hoped to see, against what came out")
    L.append("")
    L += hopes(domains)
    L.append("")
    L.append("## Solved problems, time and plan length")
    L.append("")
    L.append("Median time and median plan length over the solved problems; total time over all problems. "
             "Times are average planning times of one run (case-based: retrieval, adaptation and, for Quorvel, "
             "the generative fallback).")
    L.append("")
    for d in domains:
        L.append(f"### {d.name}")
        L.append("")
        L += section_solved(d)
        L.append("")
    L.append("## Case-based against generative planning")
    L.append("")
    L.append("Seeded case base. Medians over the problems both solved; \"a case completed\" counts the problems "
             "solved by completing a retrieved case (no generative fallback), with the speed-up on those alone.")
    L.append("")
    L += [line for d in domains for line in section_speedup(d)[(0 if d is domains[0] else 2):]]
    L.append("")
    L.append("## Retrieval: all cases against footprint cases and related sets")
    L.append("")
    L.append("Only-CBP runs. Evaluations: the cases a retrieval computes the rule for (all cases, or the "
             "footprint cases plus the related-set cases walked; mean over the problems). Time: the mean of the "
             "retrieval times the runs measure (\"Show Retrieval Time\", one retrieval, in whole milliseconds, so "
             "only the mean resolves below a millisecond). The problems lost are those the slower retrieval "
             "solves and the faster does not.")
    L.append("")
    L += [line for d in domains for line in section_retrieval(d)[(0 if d is domains[0] else 2):]]
    L.append("")
    L.append("## Competence kept by each reduction")
    L.append("")
    L.append("Held-out problems solved by only CBP with the seeded case base over all cases (before) and after "
             "the reduction; \"kept\" counts the problems solved both before and after.")
    L.append("")
    L += [line for d in domains for line in section_competence(d)[(0 if d is domains[0] else 2):]]
    L.append("")
    L.append("## Plan length: case-based against generative")
    L.append("")
    L += [line for d in domains for line in section_length(d)[(0 if d is domains[0] else 2):]]
    L.append("")
    L.append("## Where the time of case-based planning goes")
    L.append("")
    L.append("Seeded case base. Retrieval and adaptation as the case-based report measures them (whole "
             "milliseconds of the tick counter); the rest of a test's time is spent on the cases that could not "
             "be completed and, for Quorvel, on the generative fallback.")
    L.append("")
    L += [line for d in domains for line in section_time_split(d)[(0 if d is domains[0] else 2):]]
    L.append("")
    discussion = os.path.join(os.path.dirname(os.path.abspath(__file__)), "discussion.md")
    if os.path.isfile(discussion):
        L.append("## Discussion")
        L.append("")
        with open(discussion, encoding="utf-8") as f:
            L += f.read().rstrip("\n").split("\n")
        L.append("")
    L.append("## Figures")
    L.append("")
    L += figures(out, domains)
    L.append("")
    L.append("## Faults")
    L.append("")
    L += section_faults(out, domains)
    L.append("")
    L.append("## Duration of the run")
    L.append("")
    L += section_timings(out)
    L.append("")
    with open(os.path.join(out, "report.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(L))
    return 0


if __name__ == "__main__":
    sys.exit(main())
