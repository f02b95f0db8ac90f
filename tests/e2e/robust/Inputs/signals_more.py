"""Sends the driver the signals a terminal sends, alone and one after
another, at random moments of a compile, a parallel compile and an -ipo
link, and in the moments that are easy to get wrong: a compile blocked on
its source, a parent that ignores interrupts, a standard error that goes
away early or is closed from the start.

usage: signals_more.py WORKDIR TULVO SOURCE...   (the last source is the
main program; a longer source is generated)

After each run: its status, no process of its session left, nothing in
TMPDIR, and no partial output: an output the run leaves is byte for byte
the one a whole run makes.
"""
import concurrent.futures
import os
import random
import resource
import shutil
import signal
import subprocess
import sys
import time

import runcheck

RUNS_PER_CASE = 4
WORKERS = 4
HEAVY_STATEMENTS = 120
# A compile long enough to be found at work by polling for its tools.
SLOW_STATEMENTS = 300
PIPED_RUNS = 20
# Diagnostics of many times what a pipe holds, so that the driver and its
# tools are still writing when the reader has gone.
BAD_LINES = 3000
# After the last signal, a run ends within this or is hung.
ENDS_WITHIN = 15

INT, TERM, HUP, QUIT = signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT
# (name, the signals in the order sent, the driver's status once the first
# has reached it: an interrupt first means status 2, whatever follows; a
# hang-up or a quit ends the driver by that signal)
SEQUENCES = [
    ("INT then TERM", [INT, TERM], 2),
    ("INT then INT", [INT, INT], 2),
    ("HUP", [HUP], -HUP.value),
    ("QUIT", [QUIT], -QUIT.value),
]


class Case:
    def __init__(self, name, args, output):
        self.name = name
        self.args = args
        self.output = output
        self.reference = None
        self.seconds = 0.0


def run_dir(work, name):
    d = runcheck.case_dir(work, name)
    for entry in os.listdir(os.path.join(work, "sources")):
        shutil.copy(os.path.join(work, "sources", entry), d)
    return d


def whole_run(tulvo, work, case):
    d = run_dir(work, "%s.whole" % case.name)
    began = time.monotonic()
    r = runcheck.run([tulvo] + case.args, d, runcheck.driver_env(d))
    case.seconds = time.monotonic() - began
    if r.returncode != 0:
        sys.exit("%s: a whole run failed (%s): %s" % (case.name, r.returncode, runcheck.tail(r.err)))
    with open(os.path.join(d, case.output), "rb") as f:
        case.reference = f.read()


def output_faults(what, d, name, reference, status):
    out = os.path.join(d, name)
    if os.path.exists(out):
        with open(out, "rb") as f:
            if f.read() != reference:
                return ["%s: a partial %s is left" % (what, name)]
    elif status == 0:
        return ["%s: status 0 but no %s" % (what, name)]
    return []


def signalled_run(tulvo, work, case, sequence, n):
    """Returns (faults, whether the signals ended the run)."""
    label, signals, status = sequence
    what = "%s %s run %d" % (case.name, label, n)
    d = run_dir(work, "%s.%s.%d" % (case.name, label.replace(" ", "_"), n))
    r = runcheck.Run([tulvo] + case.args, d, runcheck.driver_env(d))
    time.sleep(random.uniform(0.0, 0.8 * case.seconds))
    for i, sig in enumerate(signals):
        if i:
            time.sleep(random.uniform(0.2, 0.5))
        r.p.send_signal(sig)  # sent only while the run goes on
    r.wait()
    faults = runcheck.run_faults(what, r, d, by_signal=True)
    # Before the driver has set its handlers the first signal ends it as it
    # ends any program; a run that had finished its work ends with 0.
    stopped = r.returncode in (status, -signals[0].value)
    if not r.hung and not stopped and r.returncode != 0:
        faults.append("%s: status %d, expected %d: %s" % (what, r.returncode, status, runcheck.tail(r.err)))
    faults += output_faults(what, d, case.output, case.reference, r.returncode)
    return runcheck.leave_if_faulty(d, faults), stopped


def wait_for_tool(r, name, seconds=20):
    """Whether the tool name runs in the run's session within seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end and r.p.poll() is None:
        if any(" %s " % name in m for m in runcheck.session_members(r.sid)):
            return True
        time.sleep(0.01)
    return False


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
    time.sleep(1.0)
    if r.p.poll() is not None:
        faults.append("%s: the driver ended (status %s) before the compiler proper had"
                      % (what, r.p.returncode))
    else:
        r.p.send_signal(second)
    r.wait(ENDS_WITHIN)
    faults += runcheck.run_faults(what, r, d)
    if not r.hung and r.returncode != 2:
        faults.append("%s: status %s, expected 2: %s" % (what, r.returncode, runcheck.tail(r.err)))
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d))]
    return faults


def ignored_interrupt(tulvo, work, reference):
    """A parent that ignores interrupts (a background job) runs the driver
    with them ignored: an interrupt then changes nothing."""
    what = "SIGINT ignored by the parent"
    d = run_dir(work, "ignored")
    previous = signal.signal(INT, signal.SIG_IGN)
    try:
        r = runcheck.Run([tulvo, "-c", "slow.f90"], d, runcheck.driver_env(d))
    finally:
        signal.signal(INT, previous)
    faults = []
    if wait_for_tool(r, "f951"):
        r.p.send_signal(INT)
    else:
        faults.append("%s: the compile was never found at work" % what)
    r.wait()
    faults += runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %s, expected 0: %s" % (what, r.returncode, runcheck.tail(r.err)))
    faults += output_faults(what, d, "slow.o", reference, r.returncode)
    return faults


def piped_run(tulvo, work, n):
    """The reader of standard error goes away after ten bytes."""
    what = "stderr through head -c 10, run %d" % n
    d = run_dir(work, "piped.%d" % n)
    before = runcheck.snapshot(d)
    r = runcheck.run(["sh", "-c", '"$0" -c bad.f90 2>&1 | head -c 10', tulvo], d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d))]
    return runcheck.leave_if_faulty(d, faults)


def closed_stderr(tulvo, work, source, status, reference):
    """Standard error closed from the start: no file the driver opens may
    take its place and receive the diagnostics."""
    what = "stderr closed, -c %s" % source
    d = run_dir(work, "closed.%s" % source)
    before = runcheck.snapshot(d)
    r = runcheck.run([tulvo, "-c", source], d, runcheck.driver_env(d), stderr=subprocess.DEVNULL,
                     preexec_fn=lambda: os.close(2))
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != status:
        faults.append("%s: status %s, expected %d" % (what, r.returncode, status))
    after = runcheck.snapshot(d)
    obj = source[:-4] + ".o"
    if reference is not None:
        faults += output_faults(what, d, obj, reference, r.returncode)
        after.pop(obj, None)
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, after)]
    return faults


def main():
    work, tulvo, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "sources"))
    # A quit dumps no core into the run's directory.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    # The children get the default actions, whatever this script inherited.
    for sig in (TERM, HUP, QUIT):
        signal.signal(sig, signal.SIG_DFL)
    signal.signal(INT, signal.default_int_handler)
    names = []
    for s in sources:
        shutil.copy(s, os.path.join(work, "sources"))
        names.append(os.path.basename(s))
    src = os.path.join(work, "sources")
    runcheck.write_heavy(os.path.join(src, "heavy.f90"), HEAVY_STATEMENTS)
    runcheck.write_heavy(os.path.join(src, "slow.f90"), SLOW_STATEMENTS, "slow")
    with open(os.path.join(src, "bad.f90"), "w") as f:
        f.write("subroutine bad\n%s\nend subroutine bad\n"
                % "\n".join("  x%d = = %d" % (i, i) for i in range(BAD_LINES)))
    names.insert(0, "heavy.f90")
    cases = [
        Case("compile", ["-c", "heavy.f90"], "heavy.o"),
        Case("parallel", ["-multiple-processes=4", "-c"] + names, names[-1][:-4] + ".o"),
        Case("ipo-link", ["-ipo"] + names + ["-o", "prog"], "prog"),
        Case("slow", ["-c", "slow.f90"], "slow.o"),
    ]
    for case in cases:
        whole_run(tulvo, work, case)
    slow = cases.pop()
    jobs = [(case, seq, n) for case in cases for seq in SEQUENCES for n in range(RUNS_PER_CASE)]
    faults = []
    stopped = 0
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        blocked = [pool.submit(blocked_source, tulvo, work, second) for second in (TERM, INT)]
        for found, by_signal in pool.map(lambda j: signalled_run(tulvo, work, *j), jobs):
            faults += found
            stopped += by_signal
        for found in pool.map(lambda n: piped_run(tulvo, work, n), range(PIPED_RUNS)):
            faults += found
        for job in blocked:
            faults += job.result()
    # One at a time, no other thread running: these change this process's
    # signal actions, or run code between fork and exec.
    faults += ignored_interrupt(tulvo, work, slow.reference)
    faults += closed_stderr(tulvo, work, "heavy.f90", 0, cases[0].reference)
    faults += closed_stderr(tulvo, work, "bad.f90", 1, None)
    # The blocked sources, the piped runs, the ignored interrupt, the closed stderr.
    others = 2 + PIPED_RUNS + 1 + 2
    summary = ("%d random runs, %d ended by the signals; %d other runs; %d faults"
               % (len(jobs), stopped, others, len(faults)))
    return runcheck.finish(faults + runcheck.enough_stopped(stopped, len(jobs)), summary)


if __name__ == "__main__":
    sys.exit(main())
