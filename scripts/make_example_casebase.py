#!/usr/bin/env python3
"""Builds an example case base from solved problems of one domain.

Every problem is planned with `quorvel plan`; each plan becomes one case, made as
the workbench makes a case from a plan:
  Wi = the preconditions of the steps that no earlier step provides,
  Wf = the facts the plan adds that still hold after its last step,
both in the order of the fact table. The case carries its problem (the initial
state and the goal), so the file is extensible. Names are those of the grounding of
BASE, the problem the case base is to be loaded with: a case whose names that
grounding does not know is left out (and said so).

The raw file is then completed by the command line itself:
  quorvel casebase DOMAIN BASE raw.ccb --recalc LIMIT -o OUT --extensible
  quorvel footprint DOMAIN BASE OUT -o OUT --extensible

Usage: make_example_casebase.py QUORVEL DOMAIN BASE OUT PROBLEM... [--limit L]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def run(args):
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({r.returncode}):\n{r.stderr}")
    return r.stdout


def ground_tables(quorvel, domain, problem):
    facts, actions, lists = {}, {}, {}
    names = {}
    for line in run([quorvel, "ground", "--list", domain, problem]).splitlines():
        m = re.match(r"^([FA]) (\d+) (.+)$", line)
        if m:
            table = facts if m.group(1) == "F" else actions
            table[m.group(3).lower()] = int(m.group(2))
            if m.group(1) == "F":
                names[int(m.group(2))] = m.group(3)
            continue
        m = re.match(r"^([PDI]) (\d+):(.*)$", line)
        if m:
            lists[(m.group(1), int(m.group(2)))] = [int(x) for x in m.group(3).split()]
    return facts, names, actions, lists


def tokens(text):
    text = re.sub(r";[^\n]*", "", text)
    return re.findall(r"\(|\)|[^\s()]+", text)


def parse(toks):
    stack = [[]]
    for t in toks:
        if t == "(":
            stack.append([])
        elif t == ")":
            done = stack.pop()
            stack[-1].append(done)
        else:
            stack[-1].append(t)
    return stack[0]


def atoms(expr):
    """The atoms of a conjunction (or a single atom) as fact names."""
    if not expr:
        return []
    if isinstance(expr[0], str) and expr[0].lower() == "and":
        return [a for e in expr[1:] for a in atoms(e)]
    head, args = expr[0], expr[1:]
    return [head.lower() + ("(" + ",".join(a.lower() for a in args) + ")" if args else "")]


def problem_parts(path):
    with open(path) as f:
        tree = parse(tokens(f.read()))
    define = next(e for e in tree if isinstance(e, list) and e and str(e[0]).lower() == "define")
    init, goal = [], []
    for part in define[1:]:
        if isinstance(part, list) and part and isinstance(part[0], str):
            if part[0].lower() == ":init":
                init = [a for e in part[1:] for a in atoms(e)]
            elif part[0].lower() == ":goal":
                goal = atoms(part[1])
    return init, goal


def plan_actions(quorvel, domain, problem):
    steps = []
    for line in run([quorvel, "plan", domain, problem]).splitlines():
        line = line.strip()
        if line.startswith("(") and line.endswith(")"):
            words = line[1:-1].split()
            steps.append(words[0].lower() + ("(" + ",".join(w.lower() for w in words[1:]) + ")" if words[1:] else ""))
    return steps


def make_case(plan_codes, lists):
    needed, produced = set(), set()
    for a in plan_codes:
        for f in lists[("P", a)]:
            if f not in needed and f not in produced:
                needed.add(f)
        for f in lists[("D", a)]:
            produced.discard(f)
        for f in lists[("I", a)]:
            produced.add(f)
    return sorted(needed), sorted(produced)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("quorvel")
    ap.add_argument("domain")
    ap.add_argument("base")
    ap.add_argument("out")
    ap.add_argument("problems", nargs="+")
    ap.add_argument("--limit", type=int, default=1)
    o = ap.parse_args()

    facts, names, actions, lists = ground_tables(o.quorvel, o.domain, o.base)
    action_names = {code: name for name, code in actions.items()}
    with open(o.domain) as f:
        tree = parse(tokens(f.read()))
    define = next(e for e in tree if isinstance(e, list) and e and str(e[0]).lower() == "define")
    domain_name = next(p[1] for p in define[1:] if isinstance(p, list) and p and str(p[0]).lower() == "domain")

    case_lines, problem_lines = [], []
    for problem in o.problems:
        steps = plan_actions(o.quorvel, o.domain, problem)
        init, goal = problem_parts(problem)
        unknown = [s for s in steps if s not in actions] + [g for g in goal if g not in facts]
        if unknown:
            print(f"{problem}: left out, the grounding of {o.base} does not know {unknown[:3]}", file=sys.stderr)
            continue
        plan_codes = [actions[s] for s in steps]
        wi, wf = make_case(plan_codes, lists)
        n = len(case_lines) + 1
        case_lines.append(
            "%;" + "".join(names[f] + ";" for f in wi) + "%;" + "".join(action_names[a] + ";" for a in plan_codes)
            + "%;" + "".join(names[f] + ";" for f in wf) + "%")
        # Facts the grounding dropped (never true, or static) are not part of a state.
        d0 = sorted({facts[f] for f in init if f in facts})
        problem_lines.append(
            f"{n}:%D0:%" + "".join(names[f] + "%" for f in d0) + "%Goal:%" + "".join(names[facts[g]] + "%" for g in goal))
        print(f"{problem}: case {n}, {len(plan_codes)} steps", file=sys.stderr)
    if not case_lines:
        sys.exit("no case")

    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.ccb")
        with open(raw, "w", newline="") as f:
            lines = ["##Domain##" + domain_name.upper()] + case_lines + ["##Extensible##", str(o.limit)] + problem_lines
            f.write("".join(line + "\r\n" for line in lines))
        run([o.quorvel, "casebase", o.domain, o.base, raw, "--recalc", str(o.limit), "-o", o.out, "--extensible"])
    run([o.quorvel, "footprint", o.domain, o.base, o.out, "-o", o.out, "--extensible"])


if __name__ == "__main__":
    main()
