"""Runs compiles as a shell runs a job on a terminal, and kills the
compiler proper while its helper works, and checks that the stand-ins'
helpers belong to the job as a compiler's own programs do.

usage: helper_jobs.py WORKDIR TULVO

On a pseudo-terminal, behind a small shell of this script's that gives the
job the terminal and waits for it (runs in a session of their own):
- with "stty tostop", a compile whose compiler prints a diagnostic ends
  with its status and the message on the terminal;
- a Ctrl-Z while the compiler works stops every process of the job, and no
  object is written while it is stopped; continued, the job ends with
  status 0 and the object.
Without a terminal, the compiler proper killed by SIGKILL or SIGSEGV while
its helper works: the run fails, every process of the run ends, and a
look then finds nothing in TMPDIR, no object and no file written after
the run had ended.

Every case ends with no process left and nothing in TMPDIR, and each wait
is bounded, so a job that hangs is a fault, not a hung test.
"""
import collections
import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time

import runcheck

# Statements of the source the compiler works on for a while: about 1.4 s.
STATEMENTS = 500
# How long any one step of a case may take before it counts as hung.
STEP_SECONDS = runcheck.GUARD
# How long a Ctrl-Z'd job is watched for work.
STOPPED_SECONDS = 1.5
SHELL_SIGNALS = (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU)

SOURCES = {
    "bad.f90": "subroutine bad\n  x = = 1\nend subroutine bad\n",
    "warn.f90": "subroutine warn(a)\n  real :: a(3)\n  a(5) = 1.0\nend subroutine warn\n",
}


def shell(argv, cwd, env, tostop, events, orders):
    """The pseudo-terminal's session leader: starts argv as a job in a
    process group of its own, gives it the terminal, and reports on events
    each time the job stops, continues or ends; it leaves only when told on
    orders, so that the terminal's hang-up cannot end what the job left."""
    try:
        if tostop:
            attrs = termios.tcgetattr(0)
            attrs[3] |= termios.TOSTOP
            termios.tcsetattr(0, termios.TCSANOW, attrs)
        for sig in SHELL_SIGNALS:
            signal.signal(sig, signal.SIG_IGN)

        def take_terminal():
            # In the job, before its exec: the terminal is taken while
            # SIGTTOU is still ignored, then the job's signals act.
            os.setpgid(0, 0)
            os.tcsetpgrp(0, os.getpgrp())
            for sig in SHELL_SIGNALS:
                signal.signal(sig, signal.SIG_DFL)

        job = subprocess.Popen(runcheck.limited(argv), cwd=cwd, env=env,
                               preexec_fn=runcheck.child_setup(then=take_terminal)).pid
        try:
            os.setpgid(job, job)
            os.tcsetpgrp(0, job)
        except OSError:
            pass  # the job has done it itself
        os.write(events, b"job %d\n" % job)
        while True:
            _, status = os.waitpid(job, os.WUNTRACED | os.WCONTINUED)
            if os.WIFSTOPPED(status):
                os.write(events, b"stopped\n")
            elif os.WIFCONTINUED(status):
                os.write(events, b"continued\n")
            else:
                os.write(events, b"ended %d\n" % os.waitstatus_to_exitcode(status))
                break
        os.read(orders, 1)
    finally:
        os._exit(0)


class TerminalJob:
    """A job of the shell above on a pseudo-terminal of its own; screen is
    what the terminal has shown."""

    def __init__(self, argv, cwd, env, tostop=False):
        events_r, events_w = os.pipe()
        orders_r, orders_w = os.pipe()
        pid, master = pty.fork()
        if pid == 0:
            shell(argv, cwd, env, tostop, events_w, orders_r)
        os.close(events_w)
        os.close(orders_r)
        self.shell, self.master, self.events, self.orders = pid, master, events_r, orders_w
        self.screen = b""
        self.pending = b""
        self.status = None
        line = self.event()
        self.job = int(line.split()[1]) if line and line.startswith("job") else None

    def pump(self, seconds):
        """Reads the terminal and the shell's events for at most seconds;
        the next event line, or None when none came."""
        end = time.monotonic() + seconds
        while b"\n" not in self.pending:
            left = end - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.master, self.events], [], [], left)
            if self.master in ready:
                try:
                    self.screen += os.read(self.master, 65536)
                except OSError:
                    pass  # the terminal hung up
            if self.events in ready:
                got = os.read(self.events, 4096)
                if not got:
                    return None
                self.pending += got
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode()

    def event(self, seconds=STEP_SECONDS):
        line = self.pump(seconds)
        if line and line.startswith("ended"):
            self.status = int(line.split()[1])
        return line

    def watch(self, seconds):
        """Reads the terminal for seconds; the events that came meanwhile."""
        end = time.monotonic() + seconds
        seen = []
        while time.monotonic() < end:
            line = self.pump(end - time.monotonic())
            if line:
                seen.append(line)
        return seen

    def wait_end(self, seconds=STEP_SECONDS):
        """The job's status once it has ended, None when it did not end in
        time (the case is then hung)."""
        end = time.monotonic() + seconds
        while self.status is None and time.monotonic() < end:
            self.event(end - time.monotonic())
        return self.status

    def members(self):
        """The processes of the session but the shell."""
        return [m for m in runcheck.session_members(self.shell) if int(m.split()[0]) != self.shell]

    def close(self):
        """Lets the shell go and ends whatever is left of the session (the
        shell too, while its job has not ended); what was left."""
        left = [m for m in runcheck.left_running(self.shell) if int(m.split()[0]) != self.shell]
        if self.status is None:
            runcheck.end_session(self.shell)
        os.write(self.orders, b"x")
        os.waitpid(self.shell, 0)
        runcheck.end_session(self.shell)
        self.read_to_hang_up()
        for fd in (self.master, self.events, self.orders):
            os.close(fd)
        return left

    def read_to_hang_up(self):
        """Reads what the terminal still holds: the terminal hangs up once
        no process of the session holds it and all is read, the sign that
        the screen is whole however late the last words came through."""
        end = time.monotonic() + STEP_SECONDS
        while time.monotonic() < end:
            if not select.select([self.master], [], [], end - time.monotonic())[0]:
                break
            try:
                got = os.read(self.master, 65536)
            except OSError:
                break  # hung up
            if not got:
                break
            self.screen += got

    def text(self):
        return self.screen.decode(errors="replace")


def setup(work, name, sources):
    d = runcheck.case_dir(work, name)
    for source in sources:
        path = os.path.join(d, source)
        if source == "heavy.f90":
            runcheck.write_heavy(path, STATEMENTS)
        else:
            with open(path, "w") as f:
                f.write(SOURCES[source])
    return d


def after_run(what, d, left):
    faults = ["%s: processes left running: %s" % (what, ", ".join(left))] if left else []
    return faults + ["%s: left in TMPDIR: %s" % (what, name) for name in runcheck.tmp_left(d)]


def wait_for_tool(members, name, seconds=STEP_SECONDS):
    """Whether a process of that name shows among members() in time."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if any(m.split()[1] == name for m in members()):
            return True
        time.sleep(0.01)
    return False


# A compile on a terminal with "tostop": the status, the words the terminal
# shows, and the object the run leaves.
Tostop = collections.namedtuple("Tostop", "what source status says object")
TOSTOP_CASES = [
    Tostop("tostop, a rejected source", "bad.f90", 1,
           ["Error:", "compilation aborted for bad.f90 (code 1)"], None),
    # gfortran colours its messages on a terminal: the words come apart.
    Tostop("tostop, a warning", "warn.f90", 0, ["Warning:", "is out of bounds"], "warn.o"),
]


def tostop_case(work, tulvo, n, case):
    what = case.what
    d = setup(work, "tostop%d" % n, [case.source])
    job = TerminalJob([tulvo, "-c", case.source], d, runcheck.driver_env(d), tostop=True)
    status = job.wait_end()
    faults = []
    if status is None:
        faults.append("%s: still running after %d s: %s" % (what, STEP_SECONDS, ", ".join(job.members())))
    elif status != case.status:
        faults.append("%s: status %d, expected %d" % (what, status, case.status))
    faults += after_run(what, d, job.close())
    faults += ["%s: the terminal does not show %r: %s" % (what, s, runcheck.tail(job.text()))
               for s in case.says if s not in job.text()]
    made = sorted(set(os.listdir(d)) - {case.source, "tmp"})
    expected = [case.object] if case.object else []
    if status is not None and made != expected:
        faults.append("%s: the run left %s, expected %s" % (what, made, expected))
    return runcheck.leave_if_faulty(d, faults)


def stopping(member):
    """Whether a process of members() is stopped, or about to stop: a
    loaded machine may not have run it since the stop came."""
    if member.rsplit("(", 1)[1].rstrip(")") == "T":
        return True
    try:
        with open("/proc/%s/status" % member.split()[0]) as f:
            masks = {k: int(v, 16) for k, v in (line.split(":", 1) for line in f) if k in ("SigPnd", "ShdPnd")}
    except OSError:
        return False
    return bool((masks["SigPnd"] | masks["ShdPnd"]) & 1 << (signal.SIGTSTP - 1))


def stop_case(work, tulvo):
    """Ctrl-Z while the compiler works, then the shell's "fg"."""
    what = "Ctrl-Z and continue"
    d = setup(work, "stop", ["heavy.f90"])
    job = TerminalJob([tulvo, "-c", "heavy.f90"], d, runcheck.driver_env(d))
    faults = []
    if not wait_for_tool(job.members, "f951"):
        faults.append("%s: the compiler was never seen at work" % what)
    os.write(job.master, b"\x1a")
    if job.event() != "stopped":
        faults.append("%s: the job did not stop" % what)
    end = time.monotonic() + STEP_SECONDS
    while time.monotonic() < end and not all(stopping(m) for m in job.members()):
        time.sleep(0.01)
    running = [m for m in job.members() if not stopping(m)]
    if running:
        faults.append("%s: running on while the job is stopped: %s" % (what, ", ".join(running)))
    job.watch(STOPPED_SECONDS)
    if os.path.exists(os.path.join(d, "heavy.o")):
        faults.append("%s: the object was written while the job was stopped" % what)
    if job.job is not None:
        os.killpg(job.job, signal.SIGCONT)
    status = job.wait_end()
    if status is None:
        faults.append("%s: still running after %d s" % (what, STEP_SECONDS))
    elif status != 0:
        faults.append("%s: status %d, expected 0: %s" % (what, status, runcheck.tail(job.text())))
    faults += after_run(what, d, job.close())
    if status == 0 and "heavy_" not in nm(os.path.join(d, "heavy.o")):
        faults.append("%s: no whole object" % what)
    return runcheck.leave_if_faulty(d, faults)


def nm(path):
    return subprocess.run(["nm", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True).stdout


def brenn_of(r):
    for m in runcheck.session_members(r.sid):
        if m.split()[1] == "brenn":
            return int(m.split()[0])
    return None


def kill_case(work, tulvo, sig):
    """The compiler proper dies of sig while gfortran's compiler works."""
    what = "brenn killed by %s" % signal.Signals(sig).name
    d = setup(work, "kill.%s" % signal.Signals(sig).name, ["heavy.f90"])
    before = runcheck.snapshot(d)
    env = runcheck.driver_env(d)
    if "ASAN_OPTIONS" in env:
        # The sanitizer's report would take the crash over: brenn must die of it.
        env["ASAN_OPTIONS"] += ":handle_segv=0"
    r = runcheck.Run([tulvo, "-c", "heavy.f90"], d, env)
    faults = []
    brenn = brenn_of(r) if wait_for_tool(lambda: runcheck.session_members(r.sid), "f951") else None
    if brenn is None:
        faults.append("%s: the compiler was never seen at work" % what)
    else:
        os.kill(brenn, sig)
    r.wait(STEP_SECONDS, end=False)
    at_end = runcheck.snapshot(d, skip=())
    if r.hung:
        faults.append("%s: still running after %d s" % (what, STEP_SECONDS))
    elif r.returncode == 0 or not runcheck.driver_said(r.err, "brenn"):
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    # Looked at again once no process of the run can write any more: a
    # helper that went on to finish its compile has left its output by then.
    faults += after_run(what, d, runcheck.gone(r.sid, STEP_SECONDS))
    runcheck.end_session(r.sid)
    # The helper's tree may still be ending, and its keeper removing the
    # run's files, as the driver ends: nothing may be written later.
    later = runcheck.snapshot(d, skip=())
    faults += ["%s: written after the run had ended: %s" % (what, name) for name in sorted(later)
               if later[name] != at_end.get(name, later[name]) or name not in at_end]
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d))]
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    # The terminal's shell is forked from this process: no thread runs then.
    faults = []
    for n, case in enumerate(TOSTOP_CASES):
        faults += tostop_case(work, tulvo, n, case)
    faults += stop_case(work, tulvo)
    kills = (signal.SIGKILL, signal.SIGSEGV)
    faults += runcheck.side_by_side(lambda n: kill_case(work, tulvo, kills[n]), len(kills))
    cases = len(TOSTOP_CASES) + 1 + len(kills)
    return runcheck.finish(faults, "%d cases, %d faults" % (cases, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
