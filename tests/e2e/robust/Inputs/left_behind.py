"""What a stand-in's run leaves when a process of it dies under it: its
wrapper, or brenn and its keeper together.

usage: left_behind.py WORKDIR TULVO

- A copy of the stage whose bin/brenn is a shell script that runs the real
  brenn as its child (no exec), in a serial compile of two sources: the
  wrapper killed by SIGKILL while brenn's gfortran works on the first. The
  driver reports the death and compiles the second; when it says the
  first source's compile aborted, its object is not there, nor after the
  run, though the gfortran under the orphaned brenn then finishes its
  work; nothing of the run runs on, nothing is left in TMPDIR.
- The same wrapper killed as brenn's part of a large object appears
  beside the object's name, and as the part is renamed into place: once
  the driver has reported the death, no object and no part, then or
  after.
- brenn and its keeper (both named brenn, as one `pkill -9 brenn` finds
  them) killed together, at the part's appearance and at the rename:
  nothing in TMPDIR, no part beside the object, no process left.

The moments are signs (a file the gfortran shim makes, an inotify watch on
the object's directory, the driver's own words on standard error), not
delays.
"""
import os
import shutil
import signal
import sys
import time

import runcheck
from standin_wrapper import IN_CREATE, IN_MOVED_TO, LARGE, LARGE_OBJECT_SHIM, Watch, children, signalled, \
    stopped, write

SOURCE = "subroutine s\nend subroutine s\n"
# A gfortran that says it is at work, then waits until the case lets it
# finish, and writes an object.
WAITING_SHIM = """#!/bin/sh
while [ $# -gt 1 ]; do shift; done
: > "$SHIM_STARTED.$$"
while [ ! -e "$SHIM_GO" ]; do sleep 0.01; done
printf 'object\\n' > "$1"
"""
# Five tries for a moment a loaded machine can let pass unseen.
TRIES = 5


def stage_copy(d, tulvo):
    """A copy of the stage in d/stage whose bin/brenn is a shell script
    that runs the real one as its child; the copy's tulvo."""
    stage = os.path.dirname(os.path.dirname(tulvo))
    bin_dir = os.path.join(d, "stage", "bin")
    os.makedirs(bin_dir)
    for name in os.listdir(stage):
        if name != "bin":
            os.symlink(os.path.join(stage, name), os.path.join(d, "stage", name))
    for name in os.listdir(os.path.dirname(tulvo)):
        if name not in ("brenn", "tulvo"):
            os.symlink(os.path.join(stage, "bin", name), os.path.join(bin_dir, name))
    # A copy, not a link: the driver finds its tools beside the file its
    # own name leads to.
    shutil.copy2(tulvo, os.path.join(bin_dir, "tulvo"))
    write(os.path.join(bin_dir, "brenn"), "#!/bin/sh\n'%s' \"$@\"\n" % os.path.join(stage, "bin", "brenn"), 0o755)
    return os.path.join(bin_dir, "tulvo")


def case_env(d, shim):
    """The run's environment with gfortran a shell script of the text given."""
    shims = os.path.join(d, "shims")
    os.mkdir(shims)
    write(os.path.join(shims, "gfortran"), shim, 0o755)
    env = runcheck.driver_env(d, SHIM_STARTED=os.path.join(d, "started"), SHIM_GO=os.path.join(d, "go"))
    env["PATH"] = shims + os.pathsep + env["PATH"]
    return env


def err_so_far(r):
    """What the driver has written on standard error so far."""
    return os.pread(r._err.fileno(), 1 << 20, 0).decode(errors="replace")


def wait_for_words(r, words, deadline):
    """Whether the driver says words on standard error before it ends."""
    while time.monotonic() < deadline:
        if words in err_so_far(r):
            return True
        if r.p.poll() is not None:
            return words in err_so_far(r)
        time.sleep(0.01)
    return False


def parts_beside(d):
    return [n for n in os.listdir(d) if n.startswith(".brenn")]


def after_run(what, d, r, faults):
    """The faults of a run's end: processes left once its session has had
    time to empty, what its TMPDIR holds, parts beside the objects."""
    r.p.wait(runcheck.GUARD)
    left = runcheck.gone(r.sid, runcheck.GUARD)
    runcheck.end_session(r.sid)
    r.wait()
    if left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(left)))
    faults += ["%s: left in TMPDIR: %s" % (what, n) for n in runcheck.tmp_left(d)]
    faults += ["%s: %s was left beside the object" % (what, n) for n in parts_beside(d)]
    return faults


def wrapper_killed_at_work(work, tulvo):
    """The wrapper killed while brenn's gfortran works on the first of two
    sources of a serial compile."""
    what = "wrapper killed at work"
    d = runcheck.case_dir(work, "atwork")
    copy = stage_copy(d, tulvo)
    env = case_env(d, WAITING_SHIM)
    for name in ("a.f90", "b.f90"):
        write(os.path.join(d, name), SOURCE)
    r = runcheck.Run([copy, "-O2", "-c", "a.f90", "b.f90"], d, env)
    deadline = time.monotonic() + runcheck.GUARD
    faults = []
    while r.p.poll() is None and time.monotonic() < deadline:
        if any(n.startswith("started.") for n in os.listdir(d)):
            break
        time.sleep(0.01)
    wrapper = children(r.p.pid, "brenn")
    if not wrapper or not signalled(wrapper[0], signal.SIGKILL):
        faults.append("%s: brenn's wrapper was never seen at work" % what)
    elif not wait_for_words(r, "compilation aborted for a.f90", deadline):
        faults.append("%s: the driver never said the compile aborted: %s" % (what, runcheck.tail(err_so_far(r))))
    elif os.path.exists(os.path.join(d, "a.o")):
        faults.append("%s: a.o is there as the driver says the compile aborted" % what)
    # gfortran may finish now, under an orphaned brenn if one ran on.
    write(os.path.join(d, "go"), "")
    faults = after_run(what, d, r, faults)
    if "terminated by kill signal" not in r.err or r.returncode != 1:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if os.path.exists(os.path.join(d, "a.o")):
        faults.append("%s: a.o was put in place for the aborted compile" % what)
    if not os.path.exists(os.path.join(d, "b.o")):
        faults.append("%s: b.o was not compiled" % what)
    return runcheck.leave_if_faulty(d, faults)


def placing_run(d, tulvo):
    """A compile whose brenn places a large object, under a watch of the
    object's directory: (run, watch)."""
    env = case_env(d, LARGE_OBJECT_SHIM)
    write(os.path.join(d, "a.f90"), SOURCE)
    watch = Watch(d, IN_CREATE | IN_MOVED_TO)
    return runcheck.Run([tulvo, "-c", "a.f90"], d, env), watch


def at_moment(watch, moment, deadline):
    """Whether the watch sees the moment: the part made, or the object
    renamed into place."""
    while True:
        event = watch.next(deadline)
        if event is None:
            return False
        mask, name = event
        if moment == "part" and mask & IN_CREATE and name.startswith(".brenn"):
            return True
        if moment == "rename" and mask & IN_MOVED_TO and name == "a.o":
            return True


def wrapper_killer(r):
    """Kills the driver's child, the wrapper; whether it was still there."""
    wrapper = children(r.p.pid, "brenn")
    return bool(wrapper) and signalled(wrapper[0], signal.SIGKILL)


def brenn_and_keeper_killer(r):
    """Kills brenn and its keeper together: both stopped first, so that
    neither acts on the other's death; whether both were still there."""
    brenn = children(r.p.pid, "brenn")
    if not brenn or not stopped(brenn[0]):
        return False
    keeper = children(brenn[0], "brenn")
    if not keeper or not stopped(keeper[0]):
        signalled(brenn[0], signal.SIGCONT)
        return False
    signalled(keeper[0], signal.SIGKILL)
    return signalled(brenn[0], signal.SIGKILL)


def killed_at(work, tulvo, what, name, wrapped, moment, kill):
    """brenn's run cut short by kill at the moment; tried again where the
    moment passed before the kill could come."""
    for attempt in range(TRIES):
        d = runcheck.case_dir(work, "%s%d" % (name, attempt))
        driver = stage_copy(d, tulvo) if wrapped else tulvo
        r, watch = placing_run(d, driver)
        deadline = time.monotonic() + runcheck.GUARD
        killed = at_moment(watch, moment, deadline) and kill(r)
        watch.close()
        if killed:
            break
        r.wait(runcheck.GUARD)
        shutil.rmtree(d)
    else:
        return ["%s: never killed at the moment" % what]
    faults = []
    reported = wait_for_words(r, "compilation aborted for a.f90", deadline)
    if reported and (os.path.exists(os.path.join(d, "a.o")) or parts_beside(d)):
        faults.append("%s: the object or its part is there as the driver says the compile aborted: %s"
                      % (what, os.listdir(d)))
    faults = after_run(what, d, r, faults)
    # brenn may have ended before the kill came: the driver's verdict
    # follows how its child ended.
    if "terminated by kill signal" in r.err:
        if r.returncode != 1 or os.path.exists(os.path.join(d, "a.o")):
            faults.append("%s: status %d, a.o there: %s: %s" % (what, r.returncode,
                                                                 os.path.exists(os.path.join(d, "a.o")),
                                                                 runcheck.tail(r.err)))
    elif r.returncode != 0 or os.path.getsize(os.path.join(d, "a.o")) != LARGE:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults)


CASES = [
    wrapper_killed_at_work,
    lambda work, tulvo: killed_at(work, tulvo, "wrapper killed at the part", "wpart", True, "part",
                                  wrapper_killer),
    lambda work, tulvo: killed_at(work, tulvo, "wrapper killed at the rename", "wrename", True, "rename",
                                  wrapper_killer),
    lambda work, tulvo: killed_at(work, tulvo, "brenn and keeper killed at the part", "bpart", False, "part",
                                  brenn_and_keeper_killer),
    lambda work, tulvo: killed_at(work, tulvo, "brenn and keeper killed at the rename", "brename", False,
                                  "rename", brenn_and_keeper_killer),
]


if __name__ == "__main__":
    sys.exit(runcheck.run_cases(lambda work, tulvo, n, case: case(work, tulvo), CASES))
