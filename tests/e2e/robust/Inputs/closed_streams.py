"""Runs a compile, a link and a link with -v with every combination of
standard input, output and error closed, and checks each run as one with
all three open: status 0, an object or program that works, no error on
standard error (when it is open), nothing left in TMPDIR or running.

usage: closed_streams.py WORKDIR TULVO
"""
import itertools
import os
import sys

import runcheck

SOURCE = "program hello\n  print '(a)', 'hello from a.f90'\nend program hello\n"
OUTPUT = "hello from a.f90\n"
# What -v prints first.
VERSION_LINE = "Version "
# The driver started with the descriptors of argv[1] (such as "02") closed.
CLOSE_THEN_EXEC = ("import os, sys\n"
                   "for fd in sys.argv[1]: os.close(int(fd))\n"
                   "os.execv(sys.argv[2], sys.argv[2:])\n")
# What each kind of run is given, and the file it must make.
KINDS = [
    ("compile", ["-c", "a.f90"], "a.o"),
    ("link", ["a.f90", "-o", "a"], "a"),
    ("link -v", ["-v", "a.f90", "-o", "a"], "a"),
]
STREAMS = "012"
CLOSED = [c for n in range(len(STREAMS) + 1) for c in itertools.combinations(STREAMS, n)]
CASES = [(kind, closed) for kind in KINDS for closed in CLOSED]


def program_output(d, made, tulvo):
    """What the program made from the run's file prints, or why there is
    none. An object is linked first, with every stream open."""
    program = os.path.join(d, made)
    if made.endswith(".o"):
        r = runcheck.run([tulvo, made, "-o", "from_object"], d, runcheck.driver_env(d))
        if r.returncode != 0:
            return "the object does not link (%d): %s" % (r.returncode, runcheck.tail(r.err))
        program = os.path.join(d, "from_object")
    r = runcheck.run([program], d, runcheck.driver_env(d))
    return r.out if r.returncode == 0 else "status %d: %s" % (r.returncode, runcheck.tail(r.err))


def closed_run(work, tulvo, n):
    (kind, words, made), closed = CASES[n]
    what = "%s with %s closed" % (kind, ", ".join(closed) or "nothing")
    d = runcheck.case_dir(work, "case%d" % n)
    with open(os.path.join(d, "a.f90"), "w") as f:
        f.write(SOURCE)
    r = runcheck.run([sys.executable, "-c", CLOSE_THEN_EXEC, "".join(closed), tulvo] + words,
                     d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %s: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if "2" not in closed:
        if any(text in r.err for text in ("error", "unable to", "could not")):
            faults.append("%s: errors reported: %s" % (what, runcheck.tail(r.err)))
        if "-v" in words and not r.err.startswith(VERSION_LINE):
            faults.append("%s: no version line first: %s" % (what, runcheck.tail(r.err)))
    if not os.path.exists(os.path.join(d, made)):
        faults.append("%s: %s not made" % (what, made))
    else:
        out = program_output(d, made, tulvo)
        if out != OUTPUT:
            faults.append("%s: the program printed %r, expected %r" % (what, out, OUTPUT))
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    faults = runcheck.side_by_side(lambda n: closed_run(work, tulvo, n), len(CASES))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(CASES), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
