"""Runs eight compiles with -K at once in one directory, three rounds, and
checks that each compiled its own source: the compiler proper reads the
run's private argument file, and brenn.arg, the copy kept for the user, is
always one whole file of one run.

usage: kept_argfiles.py WORKDIR TULVO
"""
import os
import re
import subprocess
import sys

import runcheck

RUNS = 8
ROUNDS = 3
SOURCE = "subroutine sub_%d\n  print *, %d\nend subroutine sub_%d\n"
KEPT = "brenn.arg"


def write_sources(d):
    for i in range(1, RUNS + 1):
        with open(os.path.join(d, "s%d.f90" % i), "w") as f:
            f.write(SOURCE % (i, i, i))


def reference_lines(work, tulvo):
    """The lines of the kept file of a run alone."""
    d = runcheck.case_dir(work, "alone")
    write_sources(d)
    subprocess.run([tulvo, "-K", "-c", "s1.f90"], cwd=d, env=runcheck.driver_env(d), check=True)
    with open(os.path.join(d, KEPT)) as f:
        return len(f.read().splitlines())


def defined_routines(path):
    nm = subprocess.run(["nm", "--defined-only", path], stdout=subprocess.PIPE, check=True)
    return sorted(set(int(n) for n in re.findall(r"\bsub_(\d+)_\b", nm.stdout.decode())))


def kept_file_faults(path, lines_alone):
    """brenn.arg must be one run's whole file: as many lines as a run alone
    writes, every name of a source in it that of the same source."""
    with open(path) as f:
        lines = f.read().splitlines()
    faults = []
    if len(lines) != lines_alone:
        faults.append("%d lines, a run alone writes %d" % (len(lines), lines_alone))
    if not lines or not re.fullmatch(r"s\d+\.f90", lines[-1]):
        faults.append("its last line %r names no source" % (lines[-1] if lines else ""))
    named = set(re.findall(r"\bs(\d+)\.(?:f90|o|diag)\b", "\n".join(lines)))
    if len(named) > 1:
        faults.append("it names the files of several sources: %s" % ", ".join(sorted(named)))
    return faults


def one_round(work, tulvo, d, n, lines_alone):
    what = "round %d" % n
    tmps = [os.path.join(work, "tmp%d.%d" % (n, i)) for i in range(1, RUNS + 1)]
    for t in tmps:
        os.makedirs(t)
    runs = [runcheck.Run([tulvo, "-K", "-c", "s%d.f90" % i], d, runcheck.driver_env(d, tmps[i - 1]))
            for i in range(1, RUNS + 1)]
    faults = []
    for i, r in enumerate(runs, 1):
        r.wait()
        run = "%s, s%d.f90" % (what, i)
        faults += runcheck.run_faults(run, r, d, tmps[i - 1])
        if r.returncode != 0:
            faults.append("%s: status %s: %s" % (run, r.returncode, runcheck.tail(r.err)))
    for i in range(1, RUNS + 1):
        obj = os.path.join(d, "s%d.o" % i)
        if not os.path.exists(obj):
            faults.append("%s: no s%d.o" % (what, i))
        elif defined_routines(obj) != [i]:
            faults.append("%s: s%d.o defines sub_%s" % (what, i, ", sub_".join(map(str, defined_routines(obj)))))
    kept = os.path.join(d, KEPT)
    if not os.path.isfile(kept):
        faults.append("%s: no %s" % (what, KEPT))
    else:
        faults += ["%s: %s: %s" % (what, KEPT, f) for f in kept_file_faults(kept, lines_alone)]
    expected = {"s%d.%s" % (i, s) for i in range(1, RUNS + 1) for s in ("f90", "o")} | {KEPT}
    for name in sorted(set(os.listdir(d)) - expected):
        faults.append("%s: left in the directory: %s" % (what, name))
    for i in range(1, RUNS + 1):
        obj = os.path.join(d, "s%d.o" % i)
        if os.path.exists(obj):
            os.unlink(obj)
    return faults


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    lines_alone = reference_lines(work, tulvo)
    d = os.path.join(work, "shared")
    os.makedirs(d)
    write_sources(d)
    faults = []
    for n in range(1, ROUNDS + 1):
        faults += one_round(work, tulvo, d, n, lines_alone)
    return runcheck.finish(faults, "%d rounds of %d runs, %d faults" % (ROUNDS, RUNS, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
