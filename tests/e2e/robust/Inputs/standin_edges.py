"""The stand-ins in shared trees and at the edges of their tie to the
driver: how they make a file, whom they end with, and what a stand-in
killed while it puts an output in place leaves.

usage: standin_edges.py WORKDIR TULVO

- A directory with a default ACL (a team's tree) under umask 077: the
  object's mode and ACL are those gfortran's object gets there.
- A sticky shared directory holding another user's group-writable object:
  a member of the group (umask 002) rebuilds it, written where it is, as
  gfortran does.
- A symbolic link to a directory named as the object: replaced by it.
- A stand-in whose start is delayed (bin/brenn a wrapper that waits for
  the case's word, then runs the real one) with its driver killed
  meanwhile: every process of the run ends, and no object is written.
- brenn and cardo run by hand in the background of a shell that ends at
  once: each writes its output, as cpp does.
- brenn killed by SIGKILL while it copies a large object into place: no
  part beside the object and nothing in TMPDIR.

Cases that need the superuser (to act as other users) or setfacl print
"skipped" with the reason where they cannot run.
"""
import os
import shutil
import signal
import stat
import subprocess
import sys
import time

import runcheck

SOURCE = "subroutine s\nend subroutine s\n"
PREPROCESSED = "#define X 1\nsubroutine s\n  i = X\nend subroutine s\n"
# How long a compile may take before it counts as hung.
LIMIT = runcheck.GUARD
# Ids of users and a group that the cases act as; none needs an entry in
# the system's tables.
OWNER, MEMBER, TEAM = 64101, 64102, 64100


def source_in(d, name="a.f90", text=SOURCE):
    with open(os.path.join(d, name), "w") as f:
        f.write(text)
    return name


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def default_acl(work, tulvo):
    """The object's mode and ACL against gfortran's, under umask 077."""
    d = runcheck.case_dir(work, "acl")
    shared = os.path.join(d, "shared")
    os.mkdir(shared)
    why = runcheck.give_default_acl(shared)
    if why:
        shutil.rmtree(d)
        return [], ["skipped: a default ACL (%s)" % why]
    source_in(d)
    r = runcheck.run([tulvo, "-c", "a.f90", "-o", "shared/t.o"], d, runcheck.driver_env(d), timeout=LIMIT,
                     umask=0o077)
    subprocess.run(["gfortran", "-c", "a.f90", "-o", "shared/g.o"], cwd=d, check=True, umask=0o077)
    faults = runcheck.run_faults("default ACL", r, d)
    if r.returncode != 0:
        return runcheck.leave_if_faulty(d, faults + ["default ACL: status %d: %s" % (r.returncode, runcheck.tail(r.err))]), []
    ours, theirs = (os.path.join(shared, n) for n in ("t.o", "g.o"))
    if stat.S_IMODE(os.stat(ours).st_mode) != stat.S_IMODE(os.stat(theirs).st_mode):
        faults.append("default ACL: the object has mode %o, gfortran's %o"
                      % (stat.S_IMODE(os.stat(ours).st_mode), stat.S_IMODE(os.stat(theirs).st_mode)))
    if runcheck.acl_of(ours) != runcheck.acl_of(theirs):
        faults.append("default ACL: the object's ACL %r, gfortran's %r" % (runcheck.acl_of(ours), runcheck.acl_of(theirs)))
    return runcheck.leave_if_faulty(d, faults), []


def sticky_directory(work, tulvo):
    """Another user's group-writable object in a sticky directory."""
    if os.geteuid() != 0:
        return [], ["skipped: a sticky shared directory (not the superuser, who acts as the users)"]
    d = runcheck.case_dir(work, "sticky")
    # The member reads the case's directory and source whatever the umask.
    os.chmod(d, 0o755)
    os.chmod(runcheck.tmp_of(d), 0o1777)
    st = os.path.join(d, "st")
    os.mkdir(st)
    os.chmod(st, 0o1777)
    os.chmod(os.path.join(d, source_in(d)), 0o644)
    obj = os.path.join(st, "t.o")
    with open(obj, "wb") as f:
        f.write(b"old\n")
    os.chown(obj, OWNER, TEAM)
    os.chmod(obj, 0o664)
    r = runcheck.run([tulvo, "-c", "a.f90", "-o", "st/t.o"], d, runcheck.driver_env(d), timeout=LIMIT,
                     user=MEMBER, group=MEMBER, extra_groups=[TEAM], umask=0o002)
    faults = runcheck.run_faults("sticky directory", r, d)
    if r.returncode != 0:
        faults.append("sticky directory: status %d: %s" % (r.returncode, runcheck.tail(r.err)))
    elif not is_elf(obj) or os.stat(obj).st_uid != OWNER or stat.S_IMODE(os.stat(obj).st_mode) != 0o664:
        faults.append("sticky directory: st/t.o was not rebuilt where it is")
    faults += ["sticky directory: %s was left" % n for n in os.listdir(st) if n.startswith(".brenn")]
    return runcheck.leave_if_faulty(d, faults), []


def link_to_directory(work, tulvo):
    """A symbolic link to a directory named as the object."""
    d = runcheck.case_dir(work, "dirlink")
    os.mkdir(os.path.join(d, "objs"))
    os.symlink("objs", os.path.join(d, "a.o"))
    source_in(d)
    r = runcheck.run([tulvo, "-c", "a.f90"], d, runcheck.driver_env(d), timeout=LIMIT)
    faults = runcheck.run_faults("link to a directory", r, d)
    obj = os.path.join(d, "a.o")
    if r.returncode != 0:
        faults.append("link to a directory: status %d: %s" % (r.returncode, runcheck.tail(r.err)))
    elif os.path.islink(obj) or not is_elf(obj) or os.listdir(os.path.join(d, "objs")):
        faults.append("link to a directory: a.o is not the object, or objs/ was written")
    return runcheck.leave_if_faulty(d, faults), []


# A brenn whose start waits: the wrapper says it waits (the file waiting),
# and runs the real brenn once the case says go (the file go), or after
# the guard.
DELAYING_WRAPPER = """#!/bin/sh
: > waiting
i=0
while [ ! -e go ] && [ $i -lt %d ]; do sleep 0.01; i=$((i + 1)); done
exec %s "$@"
"""


def waits_in_wrapper(r, d):
    """Whether the wrapper says it waits: brenn has not started yet."""
    end = time.monotonic() + LIMIT
    while r.p.poll() is None and time.monotonic() < end:
        if os.path.exists(os.path.join(d, "waiting")):
            return True
        time.sleep(0.01)
    return False


def delayed_start(work, tulvo):
    """The driver killed while its brenn has not yet started; brenn starts
    once the driver is gone."""
    d = runcheck.case_dir(work, "delayed")
    tools = os.path.join(d, "tools")
    os.mkdir(tools)
    wrapper = os.path.join(tools, "brenn")
    real = os.path.join(os.path.dirname(tulvo), "brenn")
    with open(wrapper, "w") as f:
        f.write(DELAYING_WRAPPER % (100 * LIMIT, real))
    os.chmod(wrapper, 0o755)
    source_in(d)
    r = runcheck.Run([tulvo, "-Qlocation,f," + tools, "-c", "a.f90"], d, runcheck.driver_env(d))
    faults = []
    waited = waits_in_wrapper(r, d)
    # A driver that has ended (and been reaped by the wait for the sign)
    # is no longer there to be killed.
    if r.p.poll() is None:
        os.kill(r.p.pid, signal.SIGKILL)
    r.p.wait()
    open(os.path.join(d, "go"), "w").close()
    # Once the wrapper has run brenn, and all has ended.
    left = runcheck.gone(r.sid, LIMIT)
    runcheck.end_session(r.sid)
    if left:
        faults.append("delayed start: processes left running: %s" % ", ".join(left))
    if os.path.exists(os.path.join(d, "a.o")):
        faults.append("delayed start: the object was written after the run had ended")
    faults += ["delayed start: left in TMPDIR: %s" % n for n in runcheck.tools_left(d)]
    r.wait()
    if not waited:
        faults.insert(0, "delayed start: the wrapper was never seen waiting (driver status %d): %s"
                      % (r.returncode, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults), []


def by_hand(work, tulvo):
    """brenn and cardo in the background of a shell that ends at once."""
    bin_dir = os.path.dirname(tulvo)
    d = runcheck.case_dir(work, "byhand")
    source_in(d)
    source_in(d, "p.F90", PREPROCESSED)
    commands = {
        "bg.o": [os.path.join(bin_dir, "brenn"), "-mGLOB_obj_output_file=bg.o", "a.f90"],
        "bg.i90": [os.path.join(bin_dir, "cardo"), "-P", "p.F90", "bg.i90"],
    }
    env = runcheck.driver_env(d)
    sessions = []
    for command in commands.values():
        line = " ".join("'%s'" % w for w in command) + " >/dev/null 2>&1 &"
        shell = subprocess.Popen(["sh", "-c", line], cwd=d, env=env, start_new_session=True)
        if shell.wait() != 0:
            sys.exit("run by hand: the shell failed (%d)" % shell.returncode)
        sessions.append(shell.pid)
    faults = []
    # Each command ends after its output is in place and its files gone.
    left = [m for sid in sessions for m in runcheck.gone(sid, LIMIT)]
    for sid in sessions:
        runcheck.end_session(sid)
    if left:
        faults.append("run by hand: processes left running: %s" % ", ".join(left))
    faults += ["run by hand: %s was never written" % n for n in commands if not os.path.exists(os.path.join(d, n))]
    faults += ["run by hand: left in TMPDIR: %s" % n for n in runcheck.tmp_left(d)]
    return runcheck.leave_if_faulty(d, faults), []


# How large an object brenn copies into place.
LARGE = 200000000


def killed_while_placing(work, tulvo):
    """brenn killed by SIGKILL while it puts a large object in place. Its
    gfortran's object is a FIFO that the case fills, then holds open:
    brenn, its part made and filled, waits there for the rest, and cannot
    be done placing when the signal comes."""
    d = runcheck.case_dir(work, "placing")
    shims = os.path.join(d, "shims")
    os.mkdir(shims)
    fifo = os.path.join(d, "fifo")
    with open(os.path.join(shims, "gfortran"), "w") as f:
        f.write(runcheck.fifo_object_shim(fifo))
    os.chmod(os.path.join(shims, "gfortran"), 0o755)
    source_in(d)
    env = runcheck.driver_env(d)
    env["PATH"] = shims + os.pathsep + env["PATH"]
    brenn = os.path.join(os.path.dirname(tulvo), "brenn")
    r = runcheck.Run([brenn, "-mGLOB_obj_output_file=" + os.path.join(d, "big.o"), "a.f90"], d, env)
    faults = []
    held = runcheck.feed_object(fifo, LARGE, r, time.monotonic() + LIMIT)
    if held is not None and any(n.startswith(".brenn") for n in os.listdir(d)):
        os.kill(r.p.pid, signal.SIGKILL)
    else:
        faults.append("killed while placing: brenn was never seen placing the object")
    if held is not None:
        os.close(held)
    r.p.wait()
    # The keeper removes what brenn left, a large file among it.
    left = runcheck.gone(r.sid, LIMIT)
    runcheck.end_session(r.sid)
    if left:
        faults.append("killed while placing: processes left running: %s" % ", ".join(left))
    faults += ["killed while placing: %s was left" % n for n in os.listdir(d) if n.startswith(".brenn")]
    faults += ["killed while placing: left in TMPDIR: %s" % n for n in runcheck.tmp_left(d)]
    return runcheck.leave_if_faulty(d, faults), []


CASES = [default_acl, sticky_directory, link_to_directory, delayed_start, by_hand, killed_while_placing]


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    os.chmod(work, 0o755)
    return runcheck.run_cases_with_skips(lambda n: CASES[n](work, tulvo), len(CASES))


if __name__ == "__main__":
    sys.exit(main())
