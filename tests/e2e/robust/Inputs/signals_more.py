"""Sends the driver the signals a terminal sends, alone and one after
another, at random moments of a compile, a parallel compile and an -ipo
link, and in the moments that are easy to get wrong: a compile blocked on
its source, a parent that ignores interrupts, a standard error that goes
away early or is closed from the start.

usage: signals_more.py WORKDIR TULVO SOURCE...   (the last source is the
main program; a longer source is generated)

After each run: its status, no process of its session left, nothing in
TMPDIR, and no partial output: an output the run leaves is byte for byte
the one a whole run makes. Nothing of a random run is written after it has
ended. The random moments come from the seed printed first (signalrun.py:
SIGNALS_SEED replays them).
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import time

import runcheck
import signalrun
from signalrun import Case, Sequence, INT, TERM, HUP, QUIT

RUNS_PER_CASE = 4
# A compile long enough to be found at work by polling for its tools.
SLOW_STATEMENTS = 300
PIPED_RUNS = 20
# Diagnostics of many times what a pipe holds, so that the driver and its
# tools are still writing when the reader has gone.
BAD_LINES = 3000
# After the last signal, a run ends within this or is hung.
ENDS_WITHIN = runcheck.GUARD

# Sent to the driver alone: an interrupt first means status 2, whatever
# follows; a hang-up or a quit ends the driver by that signal.
TABLE = [
    Sequence("INT then TERM", [INT, TERM], 2),
    Sequence("INT then INT", [INT, INT], 2),
    Sequence("HUP", [HUP], -HUP.value),
    Sequence("QUIT", [QUIT], -QUIT.value),
]


def output_faults(what, d, name, md5, status):
    out = os.path.join(d, name)
    if os.path.exists(out):
        if runcheck.md5(out) != md5:
            return ["%s: a partial %s is left" % (what, name)]
    elif status == 0:
        return ["%s: status 0 but no %s" % (what, name)]
    return []


def wait_for_tool(r, name, seconds=runcheck.GUARD):
    """Whether the tool name runs in the run's session within seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end and r.p.poll() is None:
        if any(" %s " % name in m for m in runcheck.session_members(r.sid)):
            return True
        time.sleep(0.01)
    return False


def took_signal(pid, sig):
    """Whether process pid has taken sig (it is no longer pending) and
    sleeps again: whatever it does at the signal, before it waits on, it
    has done. Sending a signal wakes the process it is sent to."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            state = f.read().decode(errors="replace").rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/status" % pid) as f:
            pending = [int(v, 16) for k, v in (line.split(":", 1) for line in f) if k in ("SigPnd", "ShdPnd")]
    except OSError:
        return False  # gone: the caller's poll says so
    return state == "S" and not any(p & 1 << (sig - 1) for p in pending)


def compiler_at_work(r):
    """Whether the compiler proper of the run still runs and is not on its
    way out."""
    return any(" f951 " in m and not runcheck.is_ending(m) for m in runcheck.session_members(r.sid))


def blocked_source(tulvo, work, second):
    """A compile blocked on a FIFO no one writes: after an interrupt the
    driver waits for the compiler proper; the next signal ends that wait
    and the run."""
    what = "FIFO source, INT then %s" % second.name
    d = runcheck.case_dir(work, "fifo.%s" % second.name)
    os.mkfifo(os.path.join(d, "f.f90"))
    before = runcheck.snapshot(d)
    r = runcheck.Run([tulvo, "-c", "f.f90"], d, runcheck.driver_env(d))
    faults = []
    if not wait_for_tool(r, "f951"):
        faults.append("%s: the compile never reached the compiler" % what)
    r.p.send_signal(INT)
    end = time.monotonic() + runcheck.GUARD
    while r.p.poll() is None and not took_signal(r.p.pid, INT) and time.monotonic() < end:
        time.sleep(0.01)
    if r.p.poll() is not None:
        faults.append("%s: the driver ended (status %s) before the compiler proper had"
                      % (what, r.p.returncode))
    else:
        if not took_signal(r.p.pid, INT):
            faults.append("%s: the driver never went back to waiting after the interrupt" % what)
        elif not compiler_at_work(r):
            faults.append("%s: the compiler proper was stopped by an interrupt sent to the driver" % what)
        r.p.send_signal(second)
    r.wait(ENDS_WITHIN)
    faults += runcheck.run_faults(what, r, d)
    if not r.hung and r.returncode != 2:
        faults.append("%s: status %s, expected 2: %s" % (what, r.returncode, runcheck.tail(r.err)))
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d))]
    return faults


def ignored_interrupt(tulvo, work, md5):
    """A parent that ignores interrupts (a background job) runs the driver
    with them ignored: an interrupt then changes nothing."""
    what = "SIGINT ignored by the parent"
    d = signalrun.run_dir(work, "ignored")
    r = runcheck.Run([tulvo, "-c", "slow.f90"], d, runcheck.driver_env(d), ignoring=(INT,))
    faults = []
    if wait_for_tool(r, "f951"):
        r.p.send_signal(INT)
    else:
        faults.append("%s: the compile was never found at work" % what)
    r.wait()
    faults += runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %s, expected 0: %s" % (what, r.returncode, runcheck.tail(r.err)))
    faults += output_faults(what, d, "slow.o", md5, r.returncode)
    return faults


def piped_run(tulvo, work, n):
    """The reader of standard error goes away after ten bytes."""
    what = "stderr through head -c 10, run %d" % n
    d = signalrun.run_dir(work, "piped.%d" % n)
    before = runcheck.snapshot(d)
    r = runcheck.run(["sh", "-c", '"$0" -c bad.f90 2>&1 | head -c 10', tulvo], d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d))]
    return runcheck.leave_if_faulty(d, faults)


def closed_stderr(tulvo, work, source, status, md5):
    """Standard error closed from the start: no file the driver opens may
    take its place and receive the diagnostics."""
    what = "stderr closed, -c %s" % source
    d = signalrun.run_dir(work, "closed.%s" % source)
    before = runcheck.snapshot(d)
    r = runcheck.run([tulvo, "-c", source], d, runcheck.driver_env(d), stderr=subprocess.DEVNULL,
                     preexec_fn=lambda: os.close(2))
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != status:
        faults.append("%s: status %s, expected %d" % (what, r.returncode, status))
    after = runcheck.snapshot(d)
    obj = source[:-4] + ".o"
    if md5 is not None:
        faults += output_faults(what, d, obj, md5, r.returncode)
        after.pop(obj, None)
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, after)]
    return faults


def main():
    work, tulvo, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    rng = signalrun.seeded()
    shutil.rmtree(work, ignore_errors=True)
    names = signalrun.terminal_sources(work, sources)
    src = os.path.join(work, "sources")
    runcheck.write_heavy(os.path.join(src, "slow.f90"), SLOW_STATEMENTS, "slow")
    with open(os.path.join(src, "bad.f90"), "w") as f:
        f.write("subroutine bad\n%s\nend subroutine bad\n"
                % "\n".join("  x%d = = %d" % (i, i) for i in range(BAD_LINES)))
    cases = signalrun.terminal_cases(names)
    slow = Case("slow", ["-c", "slow.f90"])
    signalrun.whole_run(tulvo, work, slow)
    look = signalrun.LookAgain()
    with concurrent.futures.ThreadPoolExecutor(signalrun.WORKERS) as pool:
        blocked = [pool.submit(blocked_source, tulvo, work, second) for second in (TERM, INT)]
        faults, stopped, sent = signalrun.run_table(tulvo, work, look, pool, cases, TABLE, RUNS_PER_CASE, rng)
        for found in pool.map(lambda n: piped_run(tulvo, work, n), range(PIPED_RUNS)):
            faults += found
        for job in blocked:
            faults += job.result()
    faults += look.faults()
    # One at a time, no other thread running: these change this process's
    # signal actions, or run code between fork and exec.
    faults += ignored_interrupt(tulvo, work, slow.made["slow.o"])
    faults += closed_stderr(tulvo, work, "heavy.f90", 0, cases[0].made["heavy.o"])
    faults += closed_stderr(tulvo, work, "bad.f90", 1, None)
    # Counted in the summary with the others: a script that fails says why.
    faults += runcheck.enough_stopped(stopped, sent)
    # The blocked sources, the piped runs, the ignored interrupt, the closed stderr.
    others = 2 + PIPED_RUNS + 1 + 2
    summary = ("%d random runs, %d ended by the signals; %d other runs; %d faults"
               % (sent, stopped, others, len(faults)))
    return runcheck.finish(faults, summary)


if __name__ == "__main__":
    sys.exit(main())
