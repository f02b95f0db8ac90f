"""Compiles sources with some 300 KB of errors whose diagnostics file is a
FIFO whose reader takes its first 100 bytes and then takes no more, and
signals the driver once the FIFO is full, so that the driver waits for the
file: the run must still end at once, as a signal ends it elsewhere, with
the signal's status, no process left in its session and nothing in TMPDIR;
the driver gives the file up with no warning, and pours none of the tools'
text on standard error: what the file cannot take is dropped with the run.
A foreground compile and parallel ones are stopped; an interrupt lets the
compiler proper finish first, and it must not wait for the file either.

usage: diag_stall.py WORKDIR TULVO
"""
import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

import runcheck

ERRORS = 3000  # gfortran's text for them is some 300 KB
FIRST = 100
# The reader never reads again while the case runs; a driver still running
# this long after the signal waits for the file.
END_WITHIN = runcheck.GUARD
SIGN_WITHIN = runcheck.GUARD
FULL = 48 * 1024  # unread in the FIFO: the driver's writes wait


def errors_source(path):
    lines = ["program p"] + ["  x%d = = 1" % i for i in range(ERRORS)] + ["end program p"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def unread(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]


def wait_for_full(fd, r):
    """Reads the first bytes, then waits, reading no more, until the FIFO
    holds FULL unread bytes; whether it came to that."""
    got = b""
    end = time.monotonic() + SIGN_WITHIN
    while len(got) < FIRST and time.monotonic() < end and r.p.poll() is None:
        # The case holds the FIFO open for writing too: a read would wait
        # for ever once the driver has gone.
        if select.select([fd], [], [], 0.1)[0]:
            got += os.read(fd, FIRST - len(got))
    while unread(fd) < FULL and time.monotonic() < end and r.p.poll() is None:
        time.sleep(0.01)
    return len(got) == FIRST and unread(fd) >= FULL


CASES = [
    ("a compile, TERM", signal.SIGTERM, ["-c", "a.f90"]),
    ("a compile, INT", signal.SIGINT, ["-c", "a.f90"]),
    ("parallel compiles, TERM", signal.SIGTERM, ["-multiple-processes=3", "-c", "a.f90", "b.f90", "c.f90"]),
]


def run_case(work, tulvo, n, case):
    what, sig, args = case
    d = runcheck.case_dir(work, "case%d" % n)
    for name in ("a", "b", "c"):
        errors_source(os.path.join(d, name + ".f90"))
    fifo = os.path.join(d, "x.diag")
    os.mkfifo(fifo)
    # Read and write: the driver's open does not wait for a reader, and the
    # case's reads wait for data.
    fd = os.open(fifo, os.O_RDWR)
    try:
        r = runcheck.Run([tulvo, "-diag-file=x.diag"] + args, d, runcheck.driver_env(d))
        if not wait_for_full(fd, r):
            r.wait(SIGN_WITHIN)
            return ["%s: the file never filled (status %s): %s" % (what, r.returncode, runcheck.tail(r.err))]
        os.kill(r.p.pid, sig)
        r.wait(END_WITHIN)
    finally:
        os.close(fd)
    faults = runcheck.run_faults(what, r, d, by_signal=True)
    if not r.hung and r.returncode not in (sig, -sig):
        faults.append("%s: status %d, not the signal's: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if "#10058" in r.err:
        faults.append("%s: the file was given up: %s" % (what, runcheck.tail(r.err)))
    if "Error:" in r.err:
        faults.append("%s: the tools' text went to standard error: %s" % (what, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults)


if __name__ == "__main__":
    sys.exit(runcheck.run_cases(run_case, CASES))
