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

RUNS_PER_CASE = 8
WORKERS = 4
# Statements of the generated source: enough that the compiler proper runs
# for a good part of a compile, so that many signals find it at work.
HEAVY_STATEMENTS = 120


def write_heavy(path):
    lines = ["subroutine heavy(x)", "  real, intent(inout) :: x(:)"]
    for i in range(1, HEAVY_STATEMENTS + 1):
        lines.append("  x(mod(%d, size(x)) + 1) = x(mod(%d, size(x)) + 1) * 1.0001 + %d.0 / (1.0 + x(1)**2)"
                     % (i, 7 * i, i))
    lines.append("end subroutine heavy")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def session_members(sid):
    """The processes still running in session sid, whatever process group a
    tool gave its helpers. A zombie has ended: an orphan waits there for
    init to reap it. The sanitizer build's symbolizer is no tool of the run:
    a sanitized process starts it to print its exit report, and it ends by
    itself once that process has gone."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            # A program's name may be any bytes (another test runs one
            # named with bytes that are no UTF-8).
            with open("/proc/%s/stat" % entry, "rb") as f:
                head, tail = f.read().decode(errors="replace").rsplit(")", 1)
        except OSError:
            continue
        fields = tail.split()
        name = head.split("(", 1)[1]
        if int(fields[3]) == sid and fields[0] != "Z" and name != "llvm-symbolizer":
            found.append("%s %s (%s)" % (entry, name, fields[0]))
    return found


class Case:
    def __init__(self, name, args, output):
        self.name = name
        self.args = args
        self.output = output  # the user's file the run makes
        self.reference = None  # its bytes after a whole run
        self.seconds = 0.0  # how long a whole run takes


def run_dir(work, case, tag):
    d = os.path.join(work, "%s.%s" % (case.name, tag))
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(os.path.join(d, "tmp"))
    for name in os.listdir(work):
        if name.endswith(".o") or name.endswith(".f90"):
            shutil.copy(os.path.join(work, name), d)
    return d


def start(tulvo, case, d):
    env = dict(os.environ, TMPDIR=os.path.join(d, "tmp"), LIBRARY_PATH="")
    return subprocess.Popen([tulvo] + case.args, cwd=d, env=env, start_new_session=True,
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
    left = session_members(p.pid)
    if left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(left)))
        for member in left:
            os.kill(int(member.split()[0]), signal.SIGKILL)
    # A signal that comes before the driver has set its handlers ends it
    # as it ends any program; nothing has started then.
    ended_by_signal = p.returncode in (sig.value, -sig.value)
    if not ended_by_signal and p.returncode != 0:
        faults.append("%s: exit status %d, expected %d: %s"
                      % (what, p.returncode, sig.value, err.decode()))
    tmp = os.path.join(d, "tmp")
    for root, dirs, files in os.walk(tmp):
        for name in dirs + files:
            faults.append("%s: left in TMPDIR: %s" % (what, os.path.join(root, name)[len(tmp):]))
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
    write_heavy(os.path.join(work, "heavy.f90"))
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
    for f in faults:
        print(f)
    print("%d runs, %d ended by the signal, %d faults" % (len(jobs), stopped, len(faults)))
    # Most signals land while the run is still busy; a run that had already
    # finished its work may end with status 0.
    if stopped < len(jobs) // 3:
        print("too few runs were stopped by the signal")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
