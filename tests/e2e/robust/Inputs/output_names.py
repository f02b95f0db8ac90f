"""Runs the driver on output names that name no file, and on saved
intermediates whose names a symbolic link already holds, and checks that
each is refused with its message and leaves every file as it was.

usage: output_names.py WORKDIR TULVO

A case runs in src/ of a directory of its own, beside victim, a file of
the user's that a planted link points to.
"""
import os
import sys

import runcheck

SOURCES = {
    "a.f90": "program a\n  print '(a)', 'a runs'\nend program a\n",
    "b.f90": "subroutine b\nend subroutine b\n",
    "b.F90": "#define N 2\nsubroutine b\n  print *, N\nend subroutine b\n",
}
VICTIM = b"the user's precious file\n"
NO_FILE = "names no file"
PLANTED = "kept intermediate file '%s' is a symbolic link"
PLANTED_ARGFILE = "could not open internal argument file '%s'"

# (what, the link planted in src/ to ../victim or None, arguments,
#  the message or None where the run succeeds)
CASES = [
    ("object named /", None, ["-c", "a.f90", "-o", "/"], NO_FILE),
    ("program named /", None, ["a.f90", "-o", "/"], NO_FILE),
    ("object named \\", None, ["-c", "a.f90", "-o", "\\"], NO_FILE),
    ("program named \\", None, ["a.f90", "-o", "\\"], NO_FILE),
    ("-save-temps over a planted b.i90", "b.i90", ["-save-temps", "-c", "b.F90"], PLANTED % "b.i90"),
    ("-keep over a planted b.i90", "b.i90", ["-keep", "-c", "b.F90"], PLANTED % "b.i90"),
    ("-save-temps -use-asm over a planted b.s", "b.s", ["-save-temps", "-use-asm", "-c", "b.f90"],
     PLANTED % "b.s"),
    ("-save-temps link over a planted a.o", "a.o", ["-save-temps", "a.f90"], PLANTED % "a.o"),
    ("-K over a planted brenn.arg", "brenn.arg", ["-K", "-c", "b.f90"], PLANTED_ARGFILE % "brenn.arg"),
    ("control: -save-temps -c b.F90", None, ["-save-temps", "-c", "b.F90"], None),
]
CONTROL_KEEPS = ("b.i90", "b.o")


def run_case(work, tulvo, n, case):
    what, planted, args, message = case
    d = runcheck.case_dir(work, "case%02d" % n)
    src = os.path.join(d, "src")
    os.mkdir(src)
    for name, text in SOURCES.items():
        with open(os.path.join(src, name), "w") as f:
            f.write(text)
    with open(os.path.join(d, "victim"), "wb") as f:
        f.write(VICTIM)
    if planted:
        os.symlink("../victim", os.path.join(src, planted))
    before = runcheck.snapshot(d)
    root_before = set(os.listdir("/"))
    r = runcheck.run([tulvo] + args, src, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    if "internal error" in r.err:
        faults.append("%s: %s" % (what, runcheck.tail(r.err)))
    after = runcheck.snapshot(d)
    if message is None:
        if r.returncode != 0:
            faults.append("%s: status %s: %s" % (what, r.returncode, runcheck.tail(r.err)))
        for name in CONTROL_KEEPS:
            if after.pop(os.path.join("src", name), ("none",))[0] != "file":
                faults.append("%s: no %s kept" % (what, name))
    elif r.returncode != 1:
        faults.append("%s: status %s, expected 1: %s" % (what, r.returncode, runcheck.tail(r.err)))
    elif not runcheck.driver_said(r.err, message):
        faults.append("%s: no message %r from the driver in: %s" % (what, message, runcheck.tail(r.err)))
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, after)]
    # An output named / must not land in the root directory either.
    for name in sorted(set(os.listdir("/")) - root_before if "/" in args else []):
        faults.append("%s: /%s appeared" % (what, name))
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    faults = runcheck.side_by_side(lambda n: run_case(work, tulvo, n, CASES[n]), len(CASES))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(CASES), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
