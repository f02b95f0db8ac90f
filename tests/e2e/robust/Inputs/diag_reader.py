"""Runs compiles whose diagnostics file is a FIFO with a reader that comes
and goes, or none, and compiles short of descriptors:
- a reader that takes 100 bytes and closes, a compile with warnings only
  and eight parallel ones: the file is a broken one, not a signal; the
  driver warns once that it reverts to standard error and the rest of the
  text is there whole (a foreground tool's from a line start, each job's
  complete), and the run ends as it would without the file: status 0,
  every object made;
- the same reader, and a SIGPIPE sent to the driver from outside once it
  has reverted: the run still ends by that signal, the step it cut short
  leaving no object;
- no reader: a TERM or an INT once the driver is seen waiting in its open
  of the FIFO ends the run by that signal, with no word of a file that
  could not be opened;
- a limit of 4 to 8 open files with the file, each with and without
  -diag-disable 10059: a temporary name that cannot be made names the
  cause, and the pipe for the tools' output that cannot be made is the
  driver's error #10059, blaming no file, which -diag-disable 10059
  silences.

usage: diag_reader.py WORKDIR TULVO
"""
import os
import re
import signal
import sys
import threading
import time

import runcheck

VARIABLES = 1500  # some 200 KB of text, more than a FIFO holds unread
FIRST = 100
JOBS = 8
NOTICE = "tulvo: warning #10058: could not write to file 'x.diag' for diagnostic output: Broken pipe; reverting to stderr\n"
UNOPENED = "#13008"
CAUSE = "Too many open files"
NO_PIPE = "tulvo: error #10059: cannot make a pipe for the tools' output: " + CAUSE
TEMP_NAME = "error generating temporary file name"


def warnings_source(d, name):
    """A source that compiles with VARIABLES warnings of unused variables."""
    unit = name[:-4]
    lines = ["subroutine %s" % unit] + ["  real :: v%d" % i for i in range(VARIABLES)] + ["end subroutine %s" % unit]
    with open(os.path.join(d, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def take_and_close(fifo, got):
    """The FIFO's reader: opens it (waiting for the driver), takes FIRST
    bytes and closes. got.set() once it has closed."""
    def read():
        fd = os.open(fifo, os.O_RDONLY)
        taken = b""
        while len(taken) < FIRST:
            chunk = os.read(fd, FIRST - len(taken))
            if not chunk:
                break
            taken += chunk
        os.close(fd)
        got.set()
    t = threading.Thread(target=read, daemon=True)
    t.start()
    return t


def file_text(path):
    with open(path, errors="replace") as f:
        return f.read()


def after_notice(what, err):
    """The faults of the notice (once) and what standard error holds after it."""
    if err.count("#10058") != 1:
        return ["%s: the notice %d times, not once: %s" % (what, err.count("#10058"), runcheck.tail(err))], ""
    if NOTICE not in err:
        return ["%s: no notice of the broken pipe: %s" % (what, runcheck.tail(err))], ""
    return [], err.split(NOTICE, 1)[1]


def control_text(work, tulvo, n, name):
    """What the compile of one source says on standard error without the file."""
    d = runcheck.case_dir(work, "control%d" % n)
    warnings_source(d, name)
    r = runcheck.run([tulvo, "-warn", "all", "-c", name], d, runcheck.driver_env(d))
    runcheck.leave_if_faulty(d, [])
    return r.err


def reader_closes(work, tulvo, n, sources):
    what = "a reader that closes, %d source%s" % (len(sources), "s" if len(sources) > 1 else "")
    expected = control_text(work, tulvo, n, "w1.f90")
    d = runcheck.case_dir(work, "case%d" % n)
    for name in sources:
        warnings_source(d, name)
    fifo = os.path.join(d, "x.diag")
    os.mkfifo(fifo)
    closed = threading.Event()
    reader = take_and_close(fifo, closed)
    jobs = ["-multiple-processes=%d" % JOBS] if len(sources) > 1 else []
    r = runcheck.run([tulvo, "-diag-file=x.diag", "-warn", "all"] + jobs + ["-c"] + sources, d, runcheck.driver_env(d))
    reader.join(runcheck.GUARD)
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %d, where without the file it is 0: %s" % (what, r.returncode, runcheck.tail(r.err)))
    missing = [s for s in sources if not os.path.isfile(os.path.join(d, s[:-4] + ".o"))]
    if missing:
        faults.append("%s: no object of %s" % (what, ", ".join(missing)))
    found, rest = after_notice(what, r.err)
    faults += found
    if not found and len(sources) == 1:
        # The foreground tool's text goes on as it comes, a line at a time.
        at = expected.find(rest) if rest else -1
        if not rest or at < 0 or at + len(rest) != len(expected) or (at > 0 and expected[at - 1] != "\n"):
            faults.append("%s: standard error does not hold the rest of the text whole from a line start: %s"
                          % (what, runcheck.tail(rest)))
    elif not found:
        # Each job's text is handed on whole: what follows the notice is
        # whole texts of jobs, each once.
        texts = {s: expected.replace("w1.f90", s) for s in sources}
        seen = []
        while rest:
            whole = [s for s, t in texts.items() if s not in seen and rest.startswith(t)]
            if not whole:
                faults.append("%s: a job's text is not whole after %s: %s" % (what, seen, runcheck.tail(rest[:400])))
                break
            seen.append(whole[0])
            rest = rest[len(texts[whole[0]]):]
        if not seen:
            faults.append("%s: no job's text on standard error" % what)
    return runcheck.leave_if_faulty(d, faults)


def sigpipe_from_outside(work, tulvo, n):
    """A SIGPIPE that another process sends still ends the run, also once
    the file has been given up for its broken pipe."""
    what = "a SIGPIPE from outside after the broken pipe"
    d, env = runcheck.shimmed_case(work, "case%d" % n, {"s.f90": "subroutine s\nend subroutine s\n"},
                                   ("gfortran",), RUNCHECK_SLOW_ON=r"s\.f90$")
    warnings_source(d, "w.f90")
    fifo = os.path.join(d, "x.diag")
    os.mkfifo(fifo)
    closed = threading.Event()
    reader = take_and_close(fifo, closed)
    err_path = os.path.join(d, "stderr")
    with open(err_path, "w") as err:
        r = runcheck.Run([tulvo, "-diag-file=x.diag", "-warn", "all", "-c", "w.f90", "s.f90"], d, env, stderr=err)
        shim = os.path.join(d, "shims", "gfortran")
        end = time.monotonic() + runcheck.GUARD
        # The sign: the notice given, and the slowed compile of s.f90 at work.
        while time.monotonic() < end and r.p.poll() is None and not (
                "#10058" in file_text(err_path) and runcheck.runs_shim(r.sid, shim, r"s\.f90$")):
            time.sleep(0.01)
        signalled = r.p.poll() is None
        if signalled:
            os.kill(r.p.pid, signal.SIGPIPE)
        r.wait()
    reader.join(runcheck.GUARD)
    said = file_text(err_path)
    if not signalled:
        return runcheck.leave_if_faulty(d, ["%s: the run ended before the sign (status %d): %s"
                                            % (what, r.returncode, runcheck.tail(said))])
    faults = runcheck.run_faults(what, r, d, by_signal=True)
    if not r.hung and r.returncode != -signal.SIGPIPE:
        faults.append("%s: status %d, not the end by SIGPIPE: %s" % (what, r.returncode, runcheck.tail(said)))
    if os.path.exists(os.path.join(d, "s.o")):
        faults.append("%s: the object of the step cut short is there" % what)
    return runcheck.leave_if_faulty(d, faults)


def waits_in_open(pid):
    """Whether process pid sleeps in an open: syscall 2 or 257 on x86-64,
    or, where /proc/PID/syscall cannot be read, the FIFO's wait in wchan."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()
        return state == "S" and call[:1] in (["2"], ["257"])
    except PermissionError:
        with open("/proc/%d/wchan" % pid) as f:
            return f.read() in ("wait_for_partner", "fifo_open")
    except (OSError, IndexError):
        return False


def no_reader(work, tulvo, n, sig):
    what = "no reader, %s in the open" % signal.Signals(sig).name
    d = runcheck.case_dir(work, "case%d" % n)
    warnings_source(d, "w.f90")
    os.mkfifo(os.path.join(d, "x.diag"))
    r = runcheck.Run([tulvo, "-diag-file=x.diag", "-c", "w.f90"], d, runcheck.driver_env(d))
    end = time.monotonic() + runcheck.GUARD
    while time.monotonic() < end and r.p.poll() is None and not waits_in_open(r.p.pid):
        time.sleep(0.01)
    waited = r.p.poll() is None and waits_in_open(r.p.pid)
    if waited:
        os.kill(r.p.pid, sig)
    r.wait()
    if not waited:
        return runcheck.leave_if_faulty(d, ["%s: never seen waiting in its open (status %s): %s"
                                            % (what, r.returncode, runcheck.tail(r.err))])
    faults = runcheck.run_faults(what, r, d, by_signal=True)
    if not r.hung and r.returncode not in (sig, -sig):
        faults.append("%s: status %d, not the signal's: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if UNOPENED in r.err:
        faults.append("%s: the signal taken for a file that cannot be opened: %s" % (what, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults)


def short_of_descriptors(work, tulvo, n, limit):
    """The faults at one limit, and what the driver said: the temporary
    name's cause, the pipe's error."""
    d = runcheck.case_dir(work, "case%d" % n)
    warnings_source(d, "w.f90")
    runs = {}
    for disabled in (False, True):
        words = ["prlimit", "--nofile=%d:%d" % (limit, limit), tulvo, "-diag-file=x.diag"]
        words += ["-diag-disable", "10059"] if disabled else []
        r = runcheck.run(words + ["-c", "w.f90"], d, runcheck.driver_env(d))
        path = os.path.join(d, "x.diag")
        runs[disabled] = (r, (file_text(path) if os.path.exists(path) else "") + r.err)
    what = "ulimit -n %d with the file" % limit
    (r, said), (quiet, quiet_said) = runs[False], runs[True]
    faults = [] if not r.hung else ["%s: still running after the time allowed" % what]
    if TEMP_NAME in said and TEMP_NAME + ", check disk space and permissions: " + CAUSE not in said:
        faults.append("%s: the temporary name's error does not name its cause: %s" % (what, runcheck.tail(said)))
    if "cannot make a pipe" in said and NO_PIPE not in said:
        faults.append("%s: the pipe's error is not the driver's error #10059: %s" % (what, runcheck.tail(said)))
    if "cannot make a pipe" in said and "unable to open" in said:
        faults.append("%s: the pipe that could not be made blames a file: %s" % (what, runcheck.tail(said)))
    if NO_PIPE in said and ("cannot make a pipe" in quiet_said or quiet.returncode == 0):
        faults.append("%s: -diag-disable 10059 does not silence it, or the run succeeds (status %d): %s"
                      % (what, quiet.returncode, runcheck.tail(quiet_said)))
    runcheck.leave_if_faulty(d, faults)
    return faults, TEMP_NAME in said, NO_PIPE in said


LIMITS = range(4, 9)
CASES = ([("reader", ["w1.f90"]), ("reader", ["w%d.f90" % i for i in range(1, JOBS + 1)]), ("sigpipe", None),
          ("no reader", signal.SIGTERM), ("no reader", signal.SIGINT)] +
         [("limit", limit) for limit in LIMITS])


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    sanitized = any(name in os.environ for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"))
    said = {"temp": False, "pipe": False}

    def run_one(n):
        kind, arg = CASES[n]
        if kind == "reader":
            return reader_closes(work, tulvo, n, arg), []
        if kind == "sigpipe":
            return sigpipe_from_outside(work, tulvo, n), []
        if kind == "no reader":
            return no_reader(work, tulvo, n, arg), []
        if sanitized:
            # The sanitizer runtime takes descriptors of its own, and at
            # these limits finds none.
            return [], ["SKIP: ulimit -n %d: the sanitizer runtime needs descriptors of its own" % arg]
        faults, temp, pipe = short_of_descriptors(work, tulvo, n, arg)
        said["temp"] |= temp
        said["pipe"] |= pipe
        return faults, []

    status = runcheck.run_cases_with_skips(run_one, len(CASES))
    if not sanitized and not (said["temp"] and said["pipe"]):
        print("at no limit did the driver say %s" % ("its temporary name's cause" if not said["temp"] else "#10059"))
        return 1
    return status


if __name__ == "__main__":
    sys.exit(main())
