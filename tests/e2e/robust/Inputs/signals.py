"""Interrupts and terminates the driver at random moments of a run, many
times, and checks after each run what the signal must leave behind.

usage: signals.py WORKDIR TULVO SOURCE...   (the last source is the main
program; a longer source is generated)

Each run gets an empty TMPDIR of its own and a session of its own, so that
every process the run started, grandchildren included, can be found after
the driver has gone. After a signal the driver must exit with the
signal's number, leave no process of its run behind, nothing in TMPDIR, and
no partial object or executable: an output the run leaves is byte for byte
the one a whole run makes.
"""
import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import time

import runcheck
from runcheck import case_dir, driver_env, end_session, tmp_left, write_heavy

RUNS_PER_CASE = 8
WORKERS = 4
# Statements of the generated source: enough that the compiler proper runs
# for a good part of a compile, so that many signals find it at work.
HEAVY_STATEMENTS = 120


class Case:
    def __init__(self, name, args, output):
        self.name = name
        self.args = args
        self.output = output  # the user's file the run makes
        self.reference = None  # its bytes after a whole run
        self.seconds = 0.0  # how long a whole run takes


def run_dir(work, case, tag):
    d = case_dir(work, "%s.%s" % (case.name, tag))
    for name in os.listdir(work):
        if name.endswith(".o") or name.endswith(".f90"):
            shutil.copy(os.path.join(work, name), d)
    return d


def start(tulvo, case, d):
    return subprocess.Popen([tulvo] + case.args, cwd=d, env=driver_env(d), start_new_session=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def whole_run(tulvo, work, case):
    d = run_dir(work, case, "whole")
    began = time.monotonic()
    p = start(tulvo, case, d)
    _, err = p.communicate()
    case.seconds = time.monotonic() - began
    if p.returncode != 0:
        sys.exit("%s: a whole run failed (%d): %s" % (case.name, p.returncode, err.decode()))
    with open(os.path.join(d, case.output), "rb") as f:
        case.reference = f.read()


def signalled_run(tulvo, work, case, sig, n):
    """Returns (faults, whether the signal arrived before the run ended)."""
    d = run_dir(work, case, "%s.%d" % (sig.name, n))
    p = start(tulvo, case, d)
    time.sleep(random.uniform(0.0, 0.8 * case.seconds))
    sent = p.poll() is None
    if sent:
        os.kill(p.pid, sig)
    _, err = p.communicate()
    faults = []
    what = "%s %s run %d" % (case.name, sig.name, n)
    left = end_session(p.pid)
    if left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(left)))
    # A signal that comes before the driver has set its handlers ends it
    # as it ends any program; nothing has started then.
    ended_by_signal = p.returncode in (sig.value, -sig.value)
    if not ended_by_signal and p.returncode != 0:
        faults.append("%s: exit status %d, expected %d: %s"
                      % (what, p.returncode, sig.value, err.decode()))
    for name in tmp_left(d):
        faults.append("%s: left in TMPDIR: %s" % (what, name))
    out = os.path.join(d, case.output)
    if os.path.exists(out):
        with open(out, "rb") as f:
            if f.read() != case.reference:
                faults.append("%s: a partial %s is left" % (what, case.output))
    elif not ended_by_signal:
        faults.append("%s: status 0 but no %s" % (what, case.output))
    if not faults:
        shutil.rmtree(d)
    return faults, ended_by_signal


def main():
    work, tulvo, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(work, exist_ok=True)
    names = []
    for s in sources:
        shutil.copy(s, work)
        names.append(os.path.basename(s))
    write_heavy(os.path.join(work, "heavy.f90"), HEAVY_STATEMENTS)
    names.insert(0, "heavy.f90")
    objects = [n[:-4] + ".o" for n in names]
    subprocess.run([tulvo, "-c"] + names, cwd=work, check=True,
                   env=dict(os.environ, LIBRARY_PATH=""))
    cases = [
        Case("compile", ["-c", names[0]], objects[0]),
        Case("parallel", ["-multiple-processes=4", "-c"] + names, objects[-1]),
        Case("link", objects + ["-o", "prog"], "prog"),
    ]
    for case in cases:
        whole_run(tulvo, work, case)
    jobs = [(case, sig, n) for case in cases for sig in (signal.SIGINT, signal.SIGTERM)
            for n in range(RUNS_PER_CASE)]
    faults = []
    stopped = 0
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        for found, by_signal in pool.map(lambda j: signalled_run(tulvo, work, *j), jobs):
            faults += found
            stopped += by_signal
    summary = "%d runs, %d ended by the signal, %d faults" % (len(jobs), stopped, len(faults))
    return runcheck.finish(faults + runcheck.enough_stopped(stopped, len(jobs)), summary)


if __name__ == "__main__":
    sys.exit(main())
