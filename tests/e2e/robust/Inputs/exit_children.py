"""Runs the driver into the exits it takes while children of its own still
run, and checks that each ends them whole, as a signal does: the status and
the message of the failure, the user's files as they were (a job that
finished may leave its object), no process left in the run's session,
nothing in TMPDIR, and nothing written after the run has ended.

usage: exit_children.py WORKDIR TULVO

The cases:
- a compile in the foreground (every slot was busy) whose compiler proper
  fails with a status other than a rejection while a slow job still runs;
- the driver's own fork failing under a process limit while a job runs:
  the limit is set on the driver alone once its jobs' helpers are at work
  and it waits for a slot, so that its next fork fails;
- an -ipo link whose first group run fails beside the second.
A tool acts up through the shims of runcheck (tool_shims).
"""
import collections
import os
import subprocess
import sys
import time

import runcheck

QUICK = "subroutine quick\nend subroutine quick\n"
MAIN = "program m\n  call quick\nend program m\n"
# Statements of a slow source: about 1.4 s alone, where a quick one takes
# a tenth of that; a slower one takes about three times as long.
STATEMENTS = 500
SLOWER = 900
# How long after the run a tool left running could still write: longer
# than a slow compile. A tool left running is a fault of its own, seen at
# the run's end whatever the machine's speed; the look afterwards shows
# what it wrote.
AFTERWARDS = 5.0

# sources: name -> text, or the number of statements of a slow one; acts:
# the shims' variables; may_leave: what a finished job may leave; limited:
# the driver is limited to no further process while it waits, run as a
# user of its own when the test runs as the superuser, whom no process
# limit binds.
Case = collections.namedtuple("Case", "what sources args acts status message may_leave limited")
CASES = [
    Case("foreground crash",
         {"quick.f90": QUICK, "slow.f90": STATEMENTS, "crash.f90": QUICK},
         ["-multiple-processes=2", "-c", "quick.f90", "slow.f90", "crash.f90"],
         {runcheck.CRASH_ON: r"(^|/)crash\.f90$"}, 2, "terminated by 0x2", {"quick.o"}, False),
    Case("fork failure",
         {"slow.f90": STATEMENTS, "slower.f90": SLOWER, "next.f90": QUICK},
         ["-multiple-processes=2", "-c", "slow.f90", "slower.f90", "next.f90"],
         {}, 1, "can't fork process", {"slow.o"}, True),
    Case("ipo group failure",
         # The compiler proper writes the groups' objects itself, no helper
         # of its own: the first group's, kept by -ipo-save as ipo_out1.o
         # here, cannot be written where a directory stands: brenn's own
         # failure, status 1.
         {"quick.f90": QUICK, "m.f90": MAIN, "ipo_out1.o/keep": ""},
         ["-ipo2", "-ipo-jobs2", "-ipo-save", "quick.f90", "m.f90", "-o", "prog"],
         {}, 1, "problem during multi-file optimization compilation (code 1)",
         {"ipo_out.o", "ipo_out2.o"}, False),
]


def free_uid():
    """A user id that no process has."""
    taken = set()
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/status" % entry) as f:
                taken.update(int(line.split()[1]) for line in f if line.startswith("Uid:"))
        except (OSError, ValueError):
            continue
    return next(uid for uid in range(61000, 62000) if uid not in taken)


def limit_when_busy(r, what, popen):
    """Once the compilers of both jobs run, the driver (waiting for a free
    slot) may start no further process: a limit of one, which its own
    process meets. Its jobs keep the limit they started with. The limit is
    set by a process of the driver's user: a process of another may not."""
    end = time.monotonic() + runcheck.GUARD
    while r.p.poll() is None and time.monotonic() < end:
        if sum(" f951 " in m for m in runcheck.session_members(r.sid)) >= 2:
            subprocess.run(["prlimit", "--pid", str(r.p.pid), "--nproc=1:"], check=True, **popen)
            return []
        time.sleep(0.01)
    return ["%s: the jobs' compilers were never seen at work together" % what]


def give_to(d, uid):
    """The case's directory, its TMPDIR included, becomes the user's."""
    for root, dirs, files in os.walk(d):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.lchown(name, uid, uid)


def setup(work, n, case):
    d = runcheck.case_dir(work, "case%d" % n)
    for name, text in case.sources.items():
        path = os.path.join(d, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(text, int):
            runcheck.write_heavy(path, text, name[:-4])
        else:
            with open(path, "w") as f:
                f.write(text)
    return d


# Not the user's: what the snapshots of the case's directory leave out.
AIDS = ("tmp", "shims")


def env_of(d, case):
    """gfortran's shim first on PATH for a case that has it act up."""
    env = runcheck.driver_env(d, **case.acts)
    if case.acts:
        shims = runcheck.tool_shims(os.path.join(d, "shims"), ("gfortran",))
        env[runcheck.TOOL_LOG] = os.path.join(d, "shims", "log")
        env["PATH"] = shims + os.pathsep + env["PATH"]
    if case.limited and "ASAN_OPTIONS" in env:
        # The leak check's tracer is a process the limit forbids.
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    return env


def run_case(work, tulvo, n, case):
    what = case.what
    d = setup(work, n, case)
    env = env_of(d, case)
    popen = {}
    if case.limited and os.geteuid() == 0:
        uid = free_uid()
        popen = dict(user=uid, group=uid, extra_groups=[])
        give_to(d, uid)
    before = runcheck.snapshot(d, AIDS)
    r = runcheck.Run([tulvo] + case.args, d, env, **popen)
    faults = limit_when_busy(r, what, popen) if case.limited else []
    r.wait(end=False)
    faults += runcheck.run_faults(what, r, d)
    at_end = runcheck.snapshot(d, AIDS)
    time.sleep(AFTERWARDS)
    later = runcheck.snapshot(d, AIDS)
    runcheck.end_session(r.sid)
    if not r.hung and r.returncode != case.status:
        faults.append("%s: status %s, expected %d: %s" % (what, r.returncode, case.status, runcheck.tail(r.err)))
    elif not r.hung and not runcheck.driver_said(r.err, case.message):
        faults.append("%s: no message %r in: %s" % (what, case.message, runcheck.tail(r.err)))
    faults += ["%s: %.0f s after the run: %s" % (what, AFTERWARDS, c) for c in runcheck.changes(at_end, later)]
    faults += ["%s: %s appeared" % (what, name) for name in sorted(set(later) - set(before) - case.may_leave)]
    kept = {name: v for name, v in later.items() if name in before}
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, kept)]
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    faults = runcheck.side_by_side(lambda n: run_case(work, tulvo, n, CASES[n]), len(CASES), len(CASES))
    return runcheck.finish(faults, "%d faults" % len(faults))


if __name__ == "__main__":
    sys.exit(main())
