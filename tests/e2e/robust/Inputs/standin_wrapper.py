"""The stand-ins behind a wrapper that runs them as its child, and at the
ends of placing an object: what a run leaves when brenn, or its keeper
alone, is killed there.

usage: standin_wrapper.py WORKDIR TULVO

- brenn and cardo behind shell scripts that run them without exec (named
  by -Qlocation): a preprocessed compile and a link succeed, and the
  program runs.
- The same wrapper with its driver killed by SIGKILL while gfortran works:
  brenn ends, says so in one line, and leaves no process, no object and
  nothing in TMPDIR.
- brenn killed by SIGKILL as soon as its rename has put a large object in
  place: nothing in TMPDIR and no process left, the run failed or
  succeeded as the driver saw brenn end.
- brenn's keeper alone killed by SIGKILL while brenn places a large
  object: the compile succeeds, the object whole, nothing in TMPDIR.

The moments are signs, not delays: gfortran's object is a FIFO that the
case fills and holds open, so that brenn, its part made, waits placing
until the case closes it (runcheck.feed_object); an inotify watch on the
object's directory sees the rename.
"""
import ctypes
import os
import select
import signal
import struct
import sys
import time

import runcheck

PROGRAM = '#define GREETING "behind a wrapper"\nprogram p\n  print "(a)", GREETING\nend program p\n'
SOURCE = "subroutine s\nend subroutine s\n"
# How long a compile may take before it counts as hung.
LIMIT = runcheck.GUARD
# How large an object brenn puts in place; a gfortran that writes one at
# once (left_behind.py's).
LARGE = 64 << 20
LARGE_OBJECT_SHIM = '#!/bin/sh\nwhile [ $# -gt 1 ]; do shift; done\nhead -c %d /dev/zero > "$1"\n' % LARGE

IN_MOVED_TO = 0x80
IN_CREATE = 0x100
_libc = ctypes.CDLL(None, use_errno=True)


class Watch:
    """An inotify watch on a directory for the names made in it."""

    def __init__(self, d, mask):
        self.fd = _libc.inotify_init1(os.O_CLOEXEC)
        if self.fd < 0 or _libc.inotify_add_watch(self.fd, d.encode(), mask) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + d)
        self.events = []

    def next(self, deadline):
        """The next (mask, name), or None once the deadline has passed."""
        while not self.events:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            buf = os.read(self.fd, 65536)
            at = 0
            while at < len(buf):
                _, mask, _, length = struct.unpack_from("iIII", buf, at)
                name = buf[at + 16:at + 16 + length].rstrip(b"\0").decode()
                self.events.append((mask, name))
                at += 16 + length
        return self.events.pop(0)

    def close(self):
        os.close(self.fd)


def children(pid, name):
    """The children of pid that run the program called name."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            pids = [int(p) for p in f.read().split()]
    except OSError:
        return []
    found = []
    for child in pids:
        try:
            with open("/proc/%d/comm" % child) as f:
                if f.read().strip() == name:
                    found.append(child)
        except OSError:
            pass
    return found


def write(path, text, mode=0o644):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def wrappers(d, names):
    """Shell scripts in d/tools that note their name and run the real tool
    of the stage as their child (no exec)."""
    tools = os.path.join(d, "tools")
    os.mkdir(tools)
    log = os.path.join(tools, "log")
    for name in names:
        real = os.path.join(STAGE_BIN, name)
        write(os.path.join(tools, name), "#!/bin/sh\necho %s >> '%s'\n'%s' \"$@\"\n" % (name, log, real), 0o755)
    return tools, log


def shimmed_env(d, gfortran):
    """The run's environment with gfortran a shell script of the text given."""
    shims = os.path.join(d, "shims")
    os.mkdir(shims)
    write(os.path.join(shims, "gfortran"), gfortran, 0o755)
    env = runcheck.driver_env(d)
    env["PATH"] = shims + os.pathsep + env["PATH"]
    return env


def session_ended(sid):
    """Waits until no process of the session is left (a keeper may still be
    removing what its stand-in left), then kills what is left; returns it."""
    runcheck.gone(sid)
    return runcheck.end_session(sid)


def behind_wrappers(work, tulvo):
    """A preprocessed compile and a link with brenn and cardo behind shell
    scripts that run them as their child."""
    d = runcheck.case_dir(work, "wrapped")
    tools, log = wrappers(d, ("brenn", "cardo"))
    write(os.path.join(d, "p.F90"), PROGRAM)
    r = runcheck.run([tulvo, "-Qlocation,f," + tools, "-Qlocation,cpp," + tools, "p.F90", "-o", "p"], d,
                     runcheck.driver_env(d), timeout=LIMIT)
    faults = runcheck.run_faults("behind wrappers", r, d)
    if r.returncode != 0:
        faults.append("behind wrappers: status %d: %s" % (r.returncode, runcheck.tail(r.err)))
    else:
        ran = runcheck.run([os.path.join(d, "p")], d, runcheck.driver_env(d))
        if ran.out != "behind a wrapper\n":
            faults.append("behind wrappers: the program printed %r" % ran.out)
    with open(log) as f:
        noted = sorted(set(f.read().split()))
    if noted != ["brenn", "cardo"]:
        faults.append("behind wrappers: the wrappers that ran: %s" % noted)
    return runcheck.leave_if_faulty(d, faults)


def driver_killed_behind_wrapper(work, tulvo):
    """The driver killed by SIGKILL while brenn, behind a wrapper that lives
    on, has gfortran at work."""
    d = runcheck.case_dir(work, "wrapkill")
    tools, _ = wrappers(d, ("brenn",))
    sign = os.path.join(d, "gfortran-started")
    env = shimmed_env(d, "#!/bin/sh\n: > '%s'\nexec sleep %d\n" % (sign, 2 * LIMIT))
    write(os.path.join(d, "a.f90"), SOURCE)
    r = runcheck.Run([tulvo, "-Qlocation,f," + tools, "-c", "a.f90"], d, env)
    end = time.monotonic() + LIMIT
    while not os.path.exists(sign) and r.p.poll() is None and time.monotonic() < end:
        time.sleep(0.02)
    if not os.path.exists(sign):
        r.wait()
        return runcheck.leave_if_faulty(d, ["driver killed behind a wrapper: gfortran never started: %s"
                                            % runcheck.tail(r.err)])
    driver = r.p.pid
    os.kill(driver, signal.SIGKILL)
    r.p.wait()
    faults = []
    left = session_ended(r.sid)
    r.wait()
    if left:
        faults.append("driver killed behind a wrapper: processes left running: %s" % ", ".join(left))
    # The wrapper's shell names the signal its child ended by; brenn's own
    # word is one line.
    said = ["brenn: stopped: its driver, process %d, is gone" % driver]
    if [line for line in r.err.splitlines() if line.startswith("brenn")] != said:
        faults.append("driver killed behind a wrapper: standard error %r, not %r" % (r.err, said[0]))
    if os.path.exists(os.path.join(d, "a.o")):
        faults.append("driver killed behind a wrapper: an object was written")
    # The driver's own files stay: nothing removes what a SIGKILL left.
    faults += ["driver killed behind a wrapper: left in TMPDIR: %s" % n for n in runcheck.tools_left(d)]
    return runcheck.leave_if_faulty(d, faults)


def placing_case(work, tulvo, name):
    """A compile whose brenn places a large object, started under a watch
    of its directory, gfortran's object a FIFO that the case fills:
    (directory, run, watch, the FIFO's sign)."""
    d = runcheck.case_dir(work, name)
    fifo = os.path.join(d, "fifo")
    env = shimmed_env(d, runcheck.fifo_object_shim(fifo))
    write(os.path.join(d, "a.f90"), SOURCE)
    watch = Watch(d, IN_MOVED_TO)
    return d, runcheck.Run([tulvo, "-c", "a.f90"], d, env), watch, fifo


def brenn_held(d, r, fifo):
    """Fills the FIFO brenn reads its object from and keeps it open: brenn,
    its part made, waits there, placing, until the case closes it. (brenn's
    id, the FIFO's open end), or None when brenn was never seen so."""
    held = runcheck.feed_object(fifo, LARGE, r, time.monotonic() + LIMIT)
    if held is None:
        return None
    found = children(r.p.pid, "brenn")
    if found and any(n.startswith(".brenn") for n in os.listdir(d)):
        return found[0], held
    os.close(held)
    return None


def killed_after_rename(work, tulvo):
    """brenn killed by SIGKILL as soon as the object is in place: once
    brenn is found placing, the case lets it end its object and kills it
    when the rename is seen."""
    d, r, watch, fifo = placing_case(work, tulvo, "renamed")
    deadline = time.monotonic() + LIMIT
    found = brenn_held(d, r, fifo)
    faults = []
    killed = False
    if found is None:
        faults.append("killed after the rename: brenn was never seen placing the object")
    else:
        brenn, held = found
        os.close(held)
        while not killed:
            event = watch.next(deadline)
            if event is None:
                break
            if event[0] & IN_MOVED_TO and event[1] == "a.o":
                signalled(brenn, signal.SIGKILL)
                killed = True
        if not killed:
            faults.append("killed after the rename: the object was never seen put in place")
    watch.close()
    r.p.wait()
    left = session_ended(r.sid)
    r.wait()
    if left:
        faults.append("killed after the rename: processes left running: %s" % ", ".join(left))
    faults += ["killed after the rename: left in TMPDIR: %s" % n for n in runcheck.tmp_left(d)]
    faults += ["killed after the rename: %s was left" % n for n in os.listdir(d) if n.startswith(".brenn")]
    if not killed:
        return runcheck.leave_if_faulty(d, faults)
    # brenn may have ended before the signal came; the driver's verdict
    # follows how it ended.
    killed_brenn = "terminated by kill signal" in r.err
    if killed_brenn and r.returncode == 0:
        faults.append("killed after the rename: the run succeeded though brenn was killed")
    if not killed_brenn and (r.returncode != 0 or os.path.getsize(os.path.join(d, "a.o")) != LARGE):
        faults.append("killed after the rename: status %d: %s" % (r.returncode, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults)


def signalled(pid, sig):
    """Sends sig to pid; whether pid was still there to take it (a loaded
    machine may have let it end first)."""
    try:
        os.kill(pid, sig)
        return True
    except ProcessLookupError:
        return False


def stopped(pid, seconds=runcheck.GUARD):
    """Stops pid by SIGSTOP; whether it was seen stopped. A process that
    has ended (a zombie its stopped parent cannot reap) never stops: it is
    not waited for."""
    if not signalled(pid, signal.SIGSTOP):
        return False
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            with open("/proc/%d/stat" % pid) as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return False
        if state == "T":
            return True
        if state in ("Z", "X"):
            return False
        time.sleep(0.001)
    return False


def keeper_killed_alone(work, tulvo):
    """brenn's keeper alone killed by SIGKILL while brenn, held reading the
    rest of its object, places it; then brenn ends its object."""
    d, r, watch, fifo = placing_case(work, tulvo, "keeper")
    watch.close()
    found = brenn_held(d, r, fifo)
    killed = False
    if found is not None:
        brenn, held = found
        # Before its object is placed, brenn's only child of its name is
        # its keeper (a sanitized brenn's leak check starts one at its end).
        keepers = children(brenn, "brenn")
        killed = bool(keepers) and signalled(keepers[0], signal.SIGKILL)
        os.close(held)
    r.wait(LIMIT)
    if not killed:
        return runcheck.leave_if_faulty(d, ["keeper killed alone: brenn's keeper was never seen standing by"])
    faults = runcheck.run_faults("keeper killed alone", r, d)
    if r.returncode != 0:
        faults.append("keeper killed alone: status %d: %s" % (r.returncode, runcheck.tail(r.err)))
    elif os.path.getsize(os.path.join(d, "a.o")) != LARGE:
        faults.append("keeper killed alone: the object is not whole")
    faults += ["keeper killed alone: %s was left" % n for n in os.listdir(d) if n.startswith(".brenn")]
    return runcheck.leave_if_faulty(d, faults)


CASES = [behind_wrappers, driver_killed_behind_wrapper, killed_after_rename, keeper_killed_alone]
STAGE_BIN = None


def main():
    global STAGE_BIN
    STAGE_BIN = os.path.dirname(os.path.abspath(sys.argv[2]))
    return runcheck.run_cases(lambda work, tulvo, n, case: case(work, tulvo), CASES)


if __name__ == "__main__":
    sys.exit(main())
