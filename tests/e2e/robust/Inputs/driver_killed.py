"""Kills the driver by SIGKILL while a stand-in's helper works, and checks
that the stand-in ends with it: a look once the helper would have finished
finds no process of the run, no output, nothing of the stand-ins' in
TMPDIR and nothing written after the run had ended.

usage: driver_killed.py WORKDIR TULVO

A shim of runcheck's first on PATH keeps the helper at work for
SLOW_SECONDS (runcheck.tool_shims): gfortran under brenn's compile, cpp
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
STEP_SECONDS = 30
# How long after the helper's slow start the compile would surely be done.
DONE_SECONDS = runcheck.SLOW_SECONDS + 2.0
# How long after the driver's death the run's processes may take to end.
ENDED_SECONDS = runcheck.SLOW_SECONDS - 1.0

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


def not_the_drivers(d):
    """What TMPDIR holds beside the driver's own directory."""
    return [name for name in runcheck.tmp_left(d) if not name.startswith("tulvo")]


def gone(sid, seconds):
    """What is left of session sid once it has emptied, or after seconds."""
    end = time.monotonic() + seconds
    while runcheck.session_members(sid) and time.monotonic() < end:
        time.sleep(0.01)
    return runcheck.session_members(sid)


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
    killed = time.monotonic()
    r.p.wait()
    at_end = runcheck.snapshot(d, AIDS)
    # Ended well before the helper would have: it was ended, not finished.
    left = gone(r.sid, ENDED_SECONDS)
    # Looked at again once the helper would have finished had it gone on.
    time.sleep(max(0.0, killed + DONE_SECONDS - time.monotonic()))
    later = runcheck.snapshot(d, AIDS)
    left += runcheck.end_session(r.sid)
    if left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(sorted(set(left)))))
    faults += ["%s: left in TMPDIR: %s" % (what, name) for name in not_the_drivers(d)]
    # The stand-in's files may still be going as the driver ends.
    faults += ["%s: written after the run had ended: %s" % (what, c) for c in runcheck.changes(at_end, later)
               if " was removed " not in c]
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, later) if not c.startswith("tmp")]
    return runcheck.leave_if_faulty(d, faults)


if __name__ == "__main__":
    sys.exit(runcheck.run_cases(run_case, CASES, len(CASES)))
