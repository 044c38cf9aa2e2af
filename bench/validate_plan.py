#!/usr/bin/env python3
"""Checks a plan against a STRIPS (+ typing) PDDL domain and problem, independently
of Quorvel's own reader and grounding.

usage: validate_plan.py DOMAIN PROBLEM PLAN

PLAN holds one action a line, "(name arg ...)"; lines starting with ";" are comments.
Standard PDDL semantics: every precondition holds before the action, deletes are
applied before adds, and the goal holds at the end. Prints "valid N" (N actions) and
exits 0, or prints what failed and exits 1 (2 for unreadable input).
"""
import sys


def tokens(text):
    out = []
    for line in text.splitlines():
        line = line.split(";", 1)[0]
        out.extend(line.replace("(", " ( ").replace(")", " ) ").split())
    return out


def parse(text):
    stack, cur = [], []
    for t in tokens(text):
        if t == "(":
            stack.append(cur)
            cur = []
        elif t == ")":
            done = cur
            cur = stack.pop()
            cur.append(done)
        else:
            cur.append(t.lower())
    if stack:
        raise ValueError("unbalanced parentheses")
    return cur


def typed_list(items):
    """[a b - t c] -> [(a, t), (b, t), (c, 'object')]"""
    out, pending = [], []
    i = 0
    while i < len(items):
        if items[i] == "-":
            t = items[i + 1]
            t = t if isinstance(t, str) else "object"
            out.extend((p, t) for p in pending)
            pending = []
            i += 2
        else:
            pending.append(items[i])
            i += 1
    out.extend((p, "object") for p in pending)
    return out


def conj(form):
    if not form:
        return []
    if form[0] == "and":
        res = []
        for f in form[1:]:
            res.extend(conj(f))
        return res
    return [form]


def section(form, key):
    for f in form:
        if isinstance(f, list) and f and f[0] == key:
            return f
    return None


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        dom = parse(open(argv[1]).read())[0]
        prob = parse(open(argv[2]).read())[0]
        plan_lines = open(argv[3]).read().splitlines()
    except (OSError, ValueError, IndexError) as e:
        print("unreadable input:", e)
        return 2

    supers = {}
    types = section(dom, ":types")
    if types:
        for name, parent in typed_list(types[1:]):
            supers[name] = parent

    def is_a(t, want):
        seen = set()
        while t not in seen:
            if t == want or want == "object":
                return True
            seen.add(t)
            t = supers.get(t, "object")
        return t == want

    objects = {}
    for sec in (section(dom, ":constants"), section(prob, ":objects")):
        if sec:
            for name, t in typed_list(sec[1:]):
                objects[name] = t

    actions = {}
    for f in dom:
        if isinstance(f, list) and f and f[0] == ":action":
            name = f[1]
            parts = dict(zip(f[2::2], f[3::2]))
            params = typed_list(parts.get(":parameters", []))
            pre = conj(parts.get(":precondition", []))
            eff = conj(parts.get(":effect", []))
            adds = [e for e in eff if e[0] != "not"]
            dels = [e[1] for e in eff if e[0] == "not"]
            actions[name] = (params, pre, adds, dels)

    state = set(tuple(a) for a in section(prob, ":init")[1:])
    goal_form = section(prob, ":goal")
    goal = [tuple(g) for g in conj(goal_form[1])] if goal_form and len(goal_form) > 1 else []

    steps = 0
    for n, line in enumerate(plan_lines, 1):
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        step = parse(line)
        if len(step) != 1 or not isinstance(step[0], list) or not step[0]:
            print(f"line {n}: not an action: {line}")
            return 1
        name, *args = step[0]
        if name not in actions:
            print(f"line {n}: unknown action {name}")
            return 1
        params, pre, adds, dels = actions[name]
        if len(args) != len(params):
            print(f"line {n}: {name} takes {len(params)} arguments")
            return 1
        bind = {}
        for (var, t), a in zip(params, args):
            if a not in objects or not is_a(objects[a], t):
                print(f"line {n}: {a} is not an object of type {t}")
                return 1
            bind[var] = a

        def ground(atom):
            return tuple([atom[0]] + [bind.get(x, x) for x in atom[1:]])

        for p in pre:
            if ground(p) not in state:
                print(f"line {n}: precondition {ground(p)} of {line} does not hold")
                return 1
        for d in dels:
            state.discard(ground(d))
        for a in adds:
            state.add(ground(a))
        steps += 1
    missing = [g for g in goal if g not in state]
    if missing:
        print("goal not reached:", " ".join("(" + " ".join(g) + ")" for g in missing))
        return 1
    print("valid", steps)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
