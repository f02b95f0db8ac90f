"""Has a stand-in's helper killed by a signal and checks that the stand-in
names it: cardo's cpp killed by SIGKILL or a segmentation fault, brenn's
gfortran killed by SIGKILL, each through the driver. The run fails with
the stand-in's message, leaves no process, nothing in TMPDIR and no
output.

usage: helper_killed.py WORKDIR TULVO

The helper is a shim of runcheck's first on PATH (runcheck.tool_shims)
that kills itself when it is given the source.
"""
import collections
import sys

import runcheck

SOURCES = {
    "a.f90": "subroutine s\nend subroutine s\n",
    "p.F90": "#define X 1\nsubroutine s\n  i = X\nend subroutine s\n",
}
AIDS = ("tmp", "shims")

# how: the shim's variable that ends it on a word of the source.
Case = collections.namedtuple("Case", "what tool how source args says")
CASES = [
    Case("cpp killed by SIGKILL", "cpp", runcheck.KILL_ON, r"^p\.F90$", ["-c", "p.F90"],
         "cardo: cpp was killed by signal 9"),
    Case("cpp killed by a segmentation fault", "cpp", runcheck.CRASH_ON, r"^p\.F90$", ["-P", "p.F90"],
         "cardo: cpp was killed by signal 11"),
    Case("gfortran killed by SIGKILL", "gfortran", runcheck.KILL_ON, r"^a\.f90$", ["-c", "a.f90"],
         "brenn: gfortran was killed by signal 9"),
]


def run_case(work, tulvo, n, case):
    what = case.what
    d, env = runcheck.shimmed_case(work, "case%d" % n, SOURCES, (case.tool,), **{case.how: case.source})
    before = runcheck.snapshot(d, AIDS)
    r = runcheck.run([tulvo] + case.args, d, env)
    faults = runcheck.run_faults(what, r, d)
    if not r.hung and (r.returncode == 0 or case.says not in r.err.splitlines()):
        faults.append("%s: status %d, no line %r in: %s" % (what, r.returncode, case.says, runcheck.tail(r.err)))
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d, AIDS))]
    return runcheck.leave_if_faulty(d, faults)


if __name__ == "__main__":
    sys.exit(runcheck.run_cases(run_case, CASES, len(CASES)))
