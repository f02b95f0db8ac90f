"""Runs links that keep their intermediates (-save-temps, -keep) side by
side in one directory, several rounds, and checks that no run takes
another's: each program does what its own sources say, and every kept file
is one whole file of one run.

usage: kept_temps.py WORKDIR TULVO

Two kinds of round: programs one and two, whose sources share the base
names main and util (in one/ and two/), linked at once under names of
their own; and sixteen programs mI.f90 sharing one source sub.f90. Every
run has a TMPDIR of its own and must leave it empty, succeed without a
message, leave no process in its session and write nothing once it has
ended; the sources stay as they were, and the directory holds nothing but
the sources, the programs and the kept files.
"""
import os
import subprocess
import sys
import time

import runcheck

ROUNDS = 3
PAIR_RUNS = 6  # runs of a round of the two programs, alternating
SHARING = 16   # programs of a round sharing sub.f90
# How long after a round a file could still appear, were a tool left. A
# tool left is a fault of its own, seen at each run's end whatever the
# machine's speed; the look afterwards shows what it wrote.
AFTERWARDS = 1.0

MAIN = "program main\n  call util\n  call mark_%s\n  print '(a)', 'main %s'\nend program main\n" \
       "subroutine mark_%s\nend subroutine mark_%s\n"
UTIL = "subroutine util\n  print '(a)', 'util %s'\nend subroutine util\n" \
       "subroutine tag_%s\nend subroutine tag_%s\n"
SHARING_MAIN = "program m%d\n  call sub(%d)\nend program m%d\n"
SUB = "subroutine sub(i)\n  integer, intent(in) :: i\n  print '(a,i0)', 'sub ', i\nend subroutine sub\n"

# (what, options, suffix of the sources, the kept files of main and util)
PAIR_CASES = [
    ("-save-temps", ["-save-temps"], ".f90", (".o",)),
    ("-save-temps -use-asm", ["-save-temps", "-use-asm"], ".f90", (".s", ".o")),
    ("-keep", ["-keep"], ".F90", (".i90",)),
    ("-save-temps -multiple-processes", ["-save-temps", "-multiple-processes=2"], ".F90", (".i90", ".o")),
]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def fingerprint(path):
    """What identifies a kept file: an object by the symbols it defines
    (its bytes name the temporary it was compiled from), a text by its
    bytes."""
    if path.endswith(".o"):
        nm = subprocess.run(["nm", "--defined-only", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if nm.returncode != 0:
            return "not an object"
        return "defines " + " ".join(sorted(line.split()[-1] for line in nm.stdout.decode().splitlines()))
    return runcheck.md5(path)


class Round:
    """One kind of round: the sources; per run its words, its program and
    what that prints; the kept files; the runs whose kept files, made
    alone, are the whole ones; and the kept files alike to another."""

    def __init__(self, what, sources, runs, kept, alone, alike=None):
        self.what, self.sources, self.runs, self.kept = what, sources, runs, kept
        self.alone, self.alike = alone, alike or {}

    def populate(self, d):
        for name, text in self.sources.items():
            write(os.path.join(d, name), text)


def pair_round(case):
    what, options, suffix, kept = case
    sources = {}
    for p in ("one", "two"):
        sources["%s/main%s" % (p, suffix)] = MAIN % (p, p, p, p)
        sources["%s/util%s" % (p, suffix)] = UTIL % (p, p, p)
    runs = []
    for i in range(PAIR_RUNS):
        p = ("one", "two")[i % 2]
        words = options + ["%s/main%s" % (p, suffix), "%s/util%s" % (p, suffix), "-o", "prog%d" % i]
        runs.append((words, "prog%d" % i, "util %s\nmain %s\n" % (p, p)))
    return Round(what, sources, runs, ["%s%s" % (b, s) for b in ("main", "util") for s in kept], [0, 1])


def sharing_round():
    sources = {"m%d.f90" % i: SHARING_MAIN % (i, i, i) for i in range(1, SHARING + 1)}
    sources["sub.f90"] = SUB
    runs = [(["-save-temps", "m%d.f90" % i, "sub.f90", "-o", "p%d" % i], "p%d" % i, "sub %d\n" % i)
            for i in range(1, SHARING + 1)]
    mains = ["m%d.o" % i for i in range(1, SHARING + 1)]
    return Round("16 programs sharing sub.f90", sources, runs, ["sub.o"] + mains, [0],
                 {name: "m1.o" for name in mains[1:]})


def start(tulvo, d, words, tmp):
    os.makedirs(tmp)
    return runcheck.Run([tulvo] + words, d, runcheck.driver_env(d, tmp))


def references(work, tulvo, rnd, n):
    """The fingerprints each kept file may have: those of the runs alone."""
    accepted = {name: set() for name in rnd.kept}
    for k in rnd.alone:
        d = runcheck.case_dir(work, "alone%d.%d" % (n, k))
        rnd.populate(d)
        r = start(tulvo, d, rnd.runs[k][0], os.path.join(d, "tmp", "run")).wait()
        if r.returncode != 0:
            sys.exit("%s: a run alone failed (%s): %s" % (rnd.what, r.returncode, runcheck.tail(r.err)))
        for name in rnd.kept:
            if os.path.exists(os.path.join(d, name)):
                accepted[name].add(fingerprint(os.path.join(d, name)))
    for name, like in rnd.alike.items():
        accepted[name] = accepted[like]
    return accepted


def run_round(tulvo, d, rnd, accepted, n, sources_before):
    what = "%s, round %d" % (rnd.what, n)
    tmps = [os.path.join(d, "tmp", "r%d.%d" % (n, i)) for i in range(len(rnd.runs))]
    runs = [start(tulvo, d, words, tmp) for (words, _, _), tmp in zip(rnd.runs, tmps)]
    faults = []
    for (words, prog, printed), tmp, r in zip(rnd.runs, tmps, runs):
        r.wait()
        run = "%s: %s" % (what, " ".join(words))
        faults += runcheck.run_faults(run, r, d, tmp)
        if r.returncode != 0 or r.err:
            faults.append("%s: status %s: %s" % (run, r.returncode, runcheck.tail(r.err)))
    at_end = runcheck.snapshot(d)
    time.sleep(AFTERWARDS)
    later = runcheck.snapshot(d)
    faults += ["%s: %.0f s after the runs: %s" % (what, AFTERWARDS, c) for c in runcheck.changes(at_end, later)]
    for words, prog, printed in rnd.runs:
        path = os.path.join(d, prog)
        out = subprocess.run([path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT) if os.path.exists(path) else None
        if out is None:
            faults.append("%s: no %s" % (what, prog))
        elif out.stdout.decode() != printed:
            faults.append("%s: %s prints %r, its sources say %r" % (what, prog, out.stdout.decode(), printed))
    for name in rnd.kept:
        path = os.path.join(d, name)
        if not os.path.isfile(path) or os.path.islink(path):
            faults.append("%s: no kept %s" % (what, name))
        elif fingerprint(path) not in accepted[name]:
            faults.append("%s: kept %s is no whole file of one run (%s)" % (what, name, fingerprint(path)))
    expected = set(sources_before) | set(rnd.kept) | {prog for _, prog, _ in rnd.runs}
    faults += ["%s: left in the directory: %s" % (what, name) for name in sorted(set(later) - expected)]
    sources_now = {name: v for name, v in later.items() if name in sources_before}
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(sources_before, sources_now)]
    for _, prog, _ in rnd.runs:
        if os.path.exists(os.path.join(d, prog)):
            os.unlink(os.path.join(d, prog))
    return faults


def rounds_of(work, tulvo, rnd, n):
    accepted = references(work, tulvo, rnd, n)
    d = runcheck.case_dir(work, "shared%d" % n)
    rnd.populate(d)
    sources_before = runcheck.snapshot(d)
    faults = []
    for k in range(1, ROUNDS + 1):
        faults += run_round(tulvo, d, rnd, accepted, k, sources_before)
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    kinds = [pair_round(c) for c in PAIR_CASES] + [sharing_round()]
    faults = []
    for n, rnd in enumerate(kinds):
        faults += rounds_of(work, tulvo, rnd, n)
    return runcheck.finish(faults, "%d kinds of %d rounds, %d faults" % (len(kinds), ROUNDS, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
