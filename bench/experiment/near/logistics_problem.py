#!/usr/bin/env python3
"""A logistics problem of the benchmark domain at a chosen size, for the near-problem
experiment: C cities, each with one airport, one other location and one truck; A
airplanes at airports; P packages at random places with random destinations.
The same arguments give the same file (Python's random with the given seed).

usage: logistics_problem.py PACKAGES CITIES AIRPLANES SEED > problem.pddl
"""
import random
import sys


def main():
    packages, cities, planes, seed = (int(a) for a in sys.argv[1:5])
    rnd = random.Random(seed)
    apt = [f"apt{c}" for c in range(1, cities + 1)]
    pos = [f"pos{c}" for c in range(1, cities + 1)]
    places = apt + pos
    out = [f"(define (problem logistics-{packages}-{cities}-{seed})", "(:domain logistics)", "(:objects"]
    out.append("    " + " ".join(f"apn{a}" for a in range(1, planes + 1)) + " - airplane")
    out.append("    " + " ".join(apt) + " - airport")
    out.append("    " + " ".join(pos) + " - location")
    out.append("    " + " ".join(f"cit{c}" for c in range(1, cities + 1)) + " - city")
    out.append("    " + " ".join(f"tru{c}" for c in range(1, cities + 1)) + " - truck")
    out.append("    " + " ".join(f"obj{p}" for p in range(1, packages + 1)) + " - package)")
    out.append("(:init")
    for a in range(1, planes + 1):
        out.append(f"    (at apn{a} {rnd.choice(apt)})")
    for c in range(1, cities + 1):
        out.append(f"    (at tru{c} {rnd.choice([apt[c - 1], pos[c - 1]])})")
        out.append(f"    (in-city apt{c} cit{c})")
        out.append(f"    (in-city pos{c} cit{c})")
    for p in range(1, packages + 1):
        out.append(f"    (at obj{p} {rnd.choice(places)})")
    out.append(")")
    out.append("(:goal (and")
    for p in range(1, packages + 1):
        out.append(f"    (at obj{p} {rnd.choice(places)})")
    out.append(")))")
    print("\n".join(out))


if __name__ == "__main__":
    main()
