"""Runs a parallel compile in which one source fails at once while three
others are still compiling, and checks that the driver ends them all
before it returns: no tool of its run left, nothing in TMPDIR, and no object
written after the run has reported its failure.

usage: parallel_failure.py WORKDIR TULVO
"""
import concurrent.futures
import os
import sys
import time

import runcheck

SLOW = ["slow1.f90", "slow2.f90", "slow3.f90"]
BAD = "subroutine bad\n  x = = 1\nend subroutine bad\n"
# Statements of each slow source: a compile of about 1.4 s alone, where
# bad.f90 fails in 0.03 s (0.2 s in the sanitizer build), so that bad.f90
# has failed long before any of them ends.
STATEMENTS = 500
RUNS = 2
# How long after the run objects could still appear, were its tools left.
# A tool left is a fault of its own, seen at the run's end whatever the
# machine's speed; the look afterwards shows what it wrote.
AFTERWARDS = 3.0
MESSAGE = "problem during post processing of parallel object compilation"


def write_sources(d):
    for name in SLOW:
        runcheck.write_heavy(os.path.join(d, name), STATEMENTS, name[:-4])
    with open(os.path.join(d, "bad.f90"), "w") as f:
        f.write(BAD)


def references(work, tulvo):
    """The whole objects of the slow sources."""
    d = runcheck.case_dir(work, "whole")
    write_sources(d)
    with concurrent.futures.ThreadPoolExecutor(len(SLOW)) as pool:
        runs = list(pool.map(lambda name: runcheck.run([tulvo, "-c", name], d, runcheck.driver_env(d)), SLOW))
    for name, r in zip(SLOW, runs):
        if r.returncode != 0:
            sys.exit("%s: a whole compile failed (%s): %s" % (name, r.returncode, runcheck.tail(r.err)))
    return {name[:-4] + ".o": runcheck.md5(os.path.join(d, name[:-4] + ".o")) for name in SLOW}


def failed_run(work, tulvo, whole, n):
    what = "run %d" % n
    d = runcheck.case_dir(work, "run%d" % n)
    write_sources(d)
    before = runcheck.snapshot(d)
    r = runcheck.Run([tulvo, "-multiple-processes=4", "-c", "bad.f90"] + SLOW, d, runcheck.driver_env(d))
    r.wait(end=False)
    # Right at its end: what the run left running, in TMPDIR, and written.
    faults = runcheck.run_faults(what, r, d)
    at_end = runcheck.snapshot(d)
    time.sleep(AFTERWARDS)
    later = runcheck.snapshot(d)
    runcheck.end_session(r.sid)
    if not r.hung and r.returncode != 1:
        faults.append("%s: status %s, expected 1" % (what, r.returncode))
    elif not r.hung and MESSAGE not in r.err:
        faults.append("%s: no message %r in: %s" % (what, MESSAGE, runcheck.tail(r.err)))
    faults += ["%s: %.0f s after the run: %s" % (what, AFTERWARDS, c) for c in runcheck.changes(at_end, later)]
    # The one output a run may leave is a whole object of a slow source.
    for name in sorted(set(later) - set(before)):
        if name not in whole:
            faults.append("%s: %s appeared" % (what, name))
        elif later[name][:2] != ("file", whole[name]):
            faults.append("%s: a partial %s is left" % (what, name))
    kept = {name: v for name, v in later.items() if name in before}
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, kept)]
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    whole = references(work, tulvo)
    faults = runcheck.side_by_side(lambda n: failed_run(work, tulvo, whole, n), RUNS, RUNS)
    return runcheck.finish(faults, "%d runs, %d faults" % (RUNS, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
