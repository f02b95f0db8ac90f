"""Kills the driver by SIGKILL while a stand-in's helper works, and checks
that the stand-in ends with it: the helper is ended before its work is
done, and a look once every process of the run has gone finds no output,
nothing of the stand-ins' in TMPDIR and nothing written after the run had
ended.

usage: driver_killed.py WORKDIR TULVO

A shim of runcheck's first on PATH keeps the helper at work for as long
as a case waits for anything (runcheck.tool_shims): gfortran under brenn's compile, cpp
under cardo's preprocessing, ld under brenn's join of the whole-program
run. The driver, killed so, removes nothing: its own directory in TMPDIR
stays, and nothing else may.
"""
import collections
import os
import signal
import sys
import time

import runcheck

SOURCES = {
    "a.f90": "subroutine s\nend subroutine s\n",
    "m.f90": "program m\n  call s\nend program m\n",
    "p.F90": "#define X 1\nsubroutine s\n  i = X\nend subroutine s\n",
}
# How long any one step of a case may take before it counts as hung.
STEP_SECONDS = runcheck.GUARD

# tool: the shim that is slow; slow_on: the word that makes it slow.
Case = collections.namedtuple("Case", "what tool slow_on args")
CASES = [
    Case("brenn's gfortran", "gfortran", r"^a\.f90$", ["-c", "a.f90"]),
    Case("cardo's cpp", "cpp", r"^p\.F90$", ["-c", "p.F90"]),
    Case("brenn's ld -r", "ld", r"^-r$", ["-ipo-c", "a.f90", "m.f90"]),
]
# Not the user's, nor the run's: left out of the looks at the case.
AIDS = ("shims",)


def slow_shim_of(r, shims, case):
    """Whether the shim runs in the run's session on the word that slows
    it (not on a question the driver asks first), waiting at most
    STEP_SECONDS."""
    shim = os.path.join(shims, case.tool)
    end = time.monotonic() + STEP_SECONDS
    while time.monotonic() < end and r.p.poll() is None:
        if runcheck.runs_shim(r.sid, shim, case.slow_on):
            return True
        time.sleep(0.01)
    return False


def run_case(work, tulvo, n, case):
    what = case.what
    d, env = runcheck.shimmed_case(work, "case%d" % n, SOURCES, (case.tool,), **{runcheck.SLOW_ON: case.slow_on})
    before = runcheck.snapshot(d, AIDS)
    r = runcheck.Run([tulvo] + case.args, d, env)
    faults = []
    if slow_shim_of(r, os.path.join(d, "shims"), case):
        os.kill(r.p.pid, signal.SIGKILL)
    else:
        faults.append("%s: the helper was never seen at work" % what)
    r.p.wait()
    at_end = runcheck.snapshot(d, AIDS)
    # Looked at again once no process of the run can write any more.
    left = runcheck.gone(r.sid, STEP_SECONDS)
    runcheck.end_session(r.sid)
    later = runcheck.snapshot(d, AIDS)
    if left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(left)))
    if runcheck.slept_out(env):
        faults.append("%s: the helper went on with its work after the driver's death" % what)
    faults += ["%s: left in TMPDIR: %s" % (what, name) for name in runcheck.tools_left(d)]
    # The stand-in's files may still be going as the driver ends.
    faults += ["%s: written after the run had ended: %s" % (what, c) for c in runcheck.changes(at_end, later)
               if " was removed " not in c]
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, later) if not c.startswith("tmp")]
    return runcheck.leave_if_faulty(d, faults)


if __name__ == "__main__":
    sys.exit(runcheck.run_cases(run_case, CASES, len(CASES)))
