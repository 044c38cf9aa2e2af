#!/usr/bin/env python3
"""Checks of bench/scaling.py: reading another planner's printed plan, checking it, the
classification of a run, and the verdicts the summary computes from a table."""
import argparse
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(HERE, "..", "..", "bench"))
import scaling  # noqa: E402

DOMAIN = """(define (domain hand) (:requirements :strips)
  (:predicates (clear ?x) (ontable ?x) (handempty) (holding ?x) (on ?x ?y))
  (:action pick-up :parameters (?x)
    :precondition (and (clear ?x) (ontable ?x) (handempty))
    :effect (and (not (ontable ?x)) (not (clear ?x)) (not (handempty)) (holding ?x)))
  (:action stack :parameters (?x ?y)
    :precondition (and (holding ?x) (clear ?y))
    :effect (and (not (holding ?x)) (not (clear ?y)) (clear ?x) (handempty) (on ?x ?y))))
"""
PROBLEM = """(define (problem two) (:domain hand) (:objects a b)
  (:init (clear a) (clear b) (ontable a) (ontable b) (handempty))
  (:goal (on a b)))
"""
# The shape of FF's output: progress lines with numbers and colons that are no plan.
FF_OUTPUT = """
ff: parsing domain file
Cueing down from goal distance:    2 into depth [1]
                                   1            [1]
                                   0

ff: found legal plan as follows

step    0: PICK-UP A
        1: STACK A B

time spent:    0.00 seconds instantiating 6 easy, 0 hard action templates
               0.00 seconds reachability analysis, yielding 9 facts and 6 actions
"""


def row(domain, size, options, result, steps="-", cpu="-", kb="-"):
    return {"domain": domain, "size": str(size), "options": options, "facts": "-", "actions": "-",
            "result": result, "steps": str(steps), "secs": cpu, "cpu": str(cpu), "kb": str(kb)}


def verdicts(rows, limit=120):
    return {aim.split(" (")[0].split(",")[0]: (figure, holds)
            for aim, figure, holds in scaling.aims(rows, "large", "FF", limit)}


class PrintedPlan(unittest.TestCase):
    def test_only_the_numbered_actions_are_the_plan(self):
        self.assertEqual(scaling.printed_plan(FF_OUTPUT), ["(PICK-UP A)", "(STACK A B)"])

    def test_bracketed_actions_are_kept_as_they_are(self):
        self.assertEqual(scaling.printed_plan("0: (pick-up a)\n1: (stack a b)\n"), ["(pick-up a)", "(stack a b)"])


@unittest.skipUnless(shutil.which("prlimit") and os.access("/usr/bin/time", os.X_OK), "needs GNU time and prlimit")
class Runs(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.domain = os.path.join(self.tmp.name, "domain.pddl")
        self.problem = os.path.join(self.tmp.name, "problem.pddl")
        with open(self.domain, "w") as f:
            f.write(DOMAIN)
        with open(self.problem, "w") as f:
            f.write(PROBLEM)
        self.a = argparse.Namespace(timeout=1, wall_limit=30, validate=True)

    def tearDown(self):
        self.tmp.cleanup()

    def other(self, output, code=0):
        printed = os.path.join(self.tmp.name, "printed.txt")
        with open(printed, "w") as f:
            f.write(output)
        return scaling.run_other(["sh", "-c", f"cat {printed}; exit {code}"], self.domain, self.problem, self.a)

    def test_a_printed_plan_is_checked(self):
        cases = [  # output, exit code, result, steps, facts
            (FF_OUTPUT, 0, "solved", 2, "9"),
            (FF_OUTPUT.replace("STACK A B", "STACK B A"), 0, "invalid", "-", "9"),  # b is not held
            (FF_OUTPUT.replace("        1: STACK A B\n", ""), 0, "invalid", "-", "9"),  # goal not reached
            ("ff: goal can be simplified to FALSE. No plan will solve it\nproblem proven unsolvable\n", 1,
             "no-plan", "-", "-"),
            (FF_OUTPUT, 1, "exit(1)", "-", "9"),
        ]
        for output, code, result, steps, facts in cases:
            with self.subTest(result=result, code=code):
                r = self.other(output, code)
                self.assertEqual((r["result"], r["steps"], r["facts"]), (result, steps, facts))

    def test_the_cpu_limit_ends_a_run_as_a_time_out(self):
        r = scaling.run_other(["sh", "-c", "while :; do :; done"], self.domain, self.problem, self.a)
        self.assertEqual(r["result"], "time-out")
        self.assertGreater(float(r["cpu"]), 0.5)


class Aims(unittest.TestCase):
    def test_ratio_lengths_and_slower_problems(self):
        rows = [row("blocks-large", 20, "large", "solved", 100, 0.5, 1000),
                row("blocks-large", 20, "FF", "solved", 100, 2.0, 1000),
                row("ferry-large", 40, "large", "solved", 50, 1.0, 1000),
                row("ferry-large", 40, "FF", "solved", 40, 1.0, 1000)]
        v = verdicts(rows)
        # sqrt(0.25 * 1) = 0.5: at the bound, which holds; 1.0 s against 1.0 s is not slower.
        self.assertEqual(v["geometric mean of the CPU time over FF's"], ("0.50 over 2", True))
        self.assertEqual(v["problems slower than FF"], ("none", True))
        # 150 steps against 140: 7.1 % longer.
        self.assertEqual(v["total plan length against FF's"], ("150 against 140: +7.1%", False))

    def test_a_problem_only_ff_solves_is_slower_and_counts_at_the_limit(self):
        rows = [row("ferry-large", 40, "large", "solved", 10, 0.2, 1000),
                row("ferry-large", 40, "FF", "solved", 10, 0.4, 1000),
                row("ferry-large", 80, "large", "time-out", cpu=120.0, kb=5000),
                row("ferry-large", 80, "FF", "solved", 20, 30.0, 1000),
                row("ferry-large", 120, "large", "skipped"),
                row("ferry-large", 120, "FF", "time-out", cpu=120.0)]
        v = verdicts(rows)
        self.assertEqual(v["geometric mean of the CPU time over FF's"], ("0.50 over 1", False))
        # 0.5 and 120 / 30 = 4: sqrt(2) = 1.41.
        self.assertEqual(v["the same"], ("1.41 over 2", False))
        self.assertEqual(v["problems slower than FF"], ("1: ferry 80 (not solved; 30.00 s)", False))

    def test_times_below_the_clock_grain_count_as_equal(self):
        rows = [row("miconic-large", 40, "large", "solved", 5, 0.00, 1000),
                row("miconic-large", 40, "FF", "solved", 5, 0.004, 1000)]
        self.assertEqual(verdicts(rows)["geometric mean of the CPU time over FF's"], ("1.00 over 1", False))

    def test_blocks_and_logistics_within_60_s_and_1_gb(self):
        gib = 1024 * 1024
        every = ([row("blocks-large", n, "large", "solved", 1, 1.0, 10) for n in (20, 30, 40, 50, 60)]
                 + [row("logistics-large", n, "large", "solved", 1, 1.0, 10) for n in range(20, 141, 20)])

        def but(changed, dropped=()):
            kept = [r for r in every if (r["domain"], int(r["size"])) not in changed and
                    (r["domain"], int(r["size"])) not in dropped]
            return kept + [row(d, n, "large", *rest) for (d, n), rest in changed.items()]

        aim = "every blocks to 60 and logistics to 140 solved within 60 s CPU and 1 GB"
        cases = [  # the rows of large, the figure, whether it holds
            (but({("blocks-large", 60): ("solved", 1, 60.0, 10), ("logistics-large", 140): ("solved", 1, 1.0, gib)}),
             "all", True),  # both at the bound
            (but({("blocks-large", 60): ("solved", 1, 60.01, 10 * 1024),
                  ("logistics-large", 140): ("solved", 1, 1.0, gib + 1)}),
             "missed: blocks 60 (60.01 s, 10 MiB), logistics 140 (1.00 s, 1024 MiB)", False),
            (but({("blocks-large", 50): ("time-out", "-", 120.0, 10),
                  ("logistics-large", 160): ("time-out", "-", 120.0, 10)},  # beyond the bound
                 dropped={("blocks-large", 60)}),
             "missed: blocks 50 (time-out), blocks 60 (not run)", False),
            ([r for r in every if r["domain"] == "blocks-large"], "missed: logistics (none in the table)", False),
        ]
        for rows, figure, holds in cases:
            rows = rows + [dict(r, options="FF") for r in rows]
            with self.subTest(figure=figure):
                self.assertEqual(verdicts(rows)[aim], (figure, holds))

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
