"""What the robustness scripts check after a run of the driver, shared.

Each run gets a directory of its own with an empty TMPDIR inside it
(case_dir, driver_env) and a session of its own, so that every process the
run started, grandchildren included, can be found after the driver has gone
(session_members). snapshot records every file of a directory with its type,
so that a run can be shown to have left the user's files as they were.
"""
import concurrent.futures
import errno
import hashlib
import json
import os
import re
import resource
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

# How long a run, or a wait for a sign, may take before it counts as hung:
# only a guard against a hang, so generous, longer under the sanitizers
# (the build's tests set TULVO_TEST_GUARD). A case waits for signs, never
# for this.
GUARD = float(os.environ.get("TULVO_TEST_GUARD", "120"))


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


# Signals whose default action ends a process.
ENDING = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGKILL, signal.SIGPIPE, signal.SIGTERM)
PF_EXITING = 0x4


def is_ending(member):
    """Whether a process of session_members can do no more work: it is on
    its way out, or a signal it neither blocks, ignores nor catches is
    pending and ends it as soon as it runs again."""
    pid = member.split()[0]
    try:
        with open("/proc/%s/stat" % pid, "rb") as f:
            flags = int(f.read().decode(errors="replace").rsplit(")", 1)[1].split()[6])
        with open("/proc/%s/status" % pid) as f:
            masks = {k: int(v, 16) for k, v in (line.split(":", 1) for line in f)
                     if k in ("SigPnd", "ShdPnd", "SigBlk", "SigIgn", "SigCgt")}
    except OSError:
        return True  # gone meanwhile
    if flags & PF_EXITING:
        return True
    pending = masks["SigPnd"] | masks["ShdPnd"]
    free = pending & ~(masks["SigBlk"] | masks["SigIgn"] | masks["SigCgt"])
    return bool(pending & 1 << (signal.SIGKILL - 1)) or any(free & 1 << (s - 1) for s in ENDING)


def runs_shim(sid, shim, pattern):
    """Whether a process of session sid runs the shim at path shim on a
    word that the regular expression pattern finds."""
    for member in session_members(sid):
        try:
            with open("/proc/%s/cmdline" % member.split()[0], "rb") as f:
                words = f.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        if shim in words[:2] and any(re.search(pattern, w) for w in words):
            return True
    return False


def left_running(sid, grace=GUARD):
    """The processes of session sid once a run has ended. One that is only
    ending gets up to grace seconds to go: a loaded machine may not have
    run it since the signal came, and a large process takes a while to
    release its memory. Any other is reported at once."""
    end = time.monotonic() + grace
    while True:
        found = session_members(sid)
        if not found or not all(is_ending(m) for m in found) or time.monotonic() > end:
            return found
        time.sleep(0.01)


def gone(sid, seconds=GUARD):
    """What is left of session sid once it has emptied, or after seconds:
    the sign that no process of a run can write any more."""
    end = time.monotonic() + seconds
    while session_members(sid) and time.monotonic() < end:
        time.sleep(0.01)
    return session_members(sid)


def end_session(sid):
    """Kills whatever is left of session sid, so that a faulty run cannot
    disturb the next; returns what was found."""
    left = session_members(sid)
    for member in left:
        try:
            os.kill(int(member.split()[0]), signal.SIGKILL)
        except ProcessLookupError:
            pass
    return left


# The signals a terminal or a supervisor sends, whose actions a run starts
# with as a user's command starts at a terminal.
TERMINAL_SIGNALS = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGTERM)


# The limits a case gives its run, by prlimit's names for them.
PRLIMIT_OPTIONS = {resource.RLIMIT_CORE: "--core", resource.RLIMIT_NOFILE: "--nofile",
                   resource.RLIMIT_FSIZE: "--fsize"}
PRLIMIT = shutil.which("prlimit") or "/usr/bin/prlimit"


def limited(args, limits=None):
    """The words that run args with no core (a crash leaves none in the
    case) and the resource limits of limits (resource.RLIMIT_X -> value):
    prlimit sets them on itself and execs args in the same process, so each
    run has limits of its own and neither this script's process nor the
    child between fork and exec ever changes them."""
    words = [PRLIMIT, "--core=0"]
    words += ["%s=%d" % (PRLIMIT_OPTIONS[kind], value) for kind, value in (limits or {}).items()]
    return words + ["--"] + list(args)


def child_setup(ignoring=(), then=None):
    """The preexec_fn of a case's run: in the child, before its exec, the
    terminal's signals take their default actions whatever this script
    inherited, but those of ignoring, which are ignored, as a shell starts
    a background job; then then() runs. The cases of a script run side by
    side, so none of this is ever done to the script's own process."""
    def setup():
        for sig in TERMINAL_SIGNALS:
            signal.signal(sig, signal.SIG_IGN if sig in ignoring else signal.SIG_DFL)
        if then is not None:
            then()
    return setup


class Run:
    """A command started in a session of its own, its output going to files
    (a pipe would keep the wait going as long as any helper that inherited
    it runs on), unless the caller gives it others; its child is set up by
    child_setup with ignoring, and runs under limits (limited)."""

    def __init__(self, args, cwd, env, stderr=None, stdout=None, ignoring=(), limits=None, **popen):
        self._out = tempfile.TemporaryFile()
        self._err = tempfile.TemporaryFile()
        self.p = subprocess.Popen(limited(args, limits), cwd=cwd, env=env, start_new_session=True,
                                  stdin=subprocess.DEVNULL, stdout=self._out if stdout is None else stdout,
                                  stderr=self._err if stderr is None else stderr,
                                  preexec_fn=child_setup(ignoring, popen.pop("preexec_fn", None)),
                                  **popen)
        self.sid = self.p.pid
        self.returncode = None
        self.hung = False
        self.left = []
        self.out = self.err = ""

    def wait(self, timeout=GUARD, end=True):
        """Waits for the command's end, at most timeout seconds: a command
        still running then is hung, and its session is killed. left is what
        was still running in the session once the command had ended, killed
        unless end is false (the caller then ends the session)."""
        try:
            self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            self.hung = True
            self.left = end_session(self.sid)
            self.p.wait()
        self.left += left_running(self.sid)
        if end:
            end_session(self.sid)
        self.returncode = self.p.returncode
        for f, field in ((self._out, "out"), (self._err, "err")):
            f.seek(0)
            setattr(self, field, f.read().decode(errors="replace"))
            f.close()
        return self


def fifo_object_shim(sign):
    """A gfortran whose object is a FIFO, named by the symbolic link sign
    once made: the stand-in that puts the object in place reads it from the
    case (feed_object), and is held at work, its part made, for as long as
    the case keeps its end open."""
    return "#!/bin/sh\nwhile [ $# -gt 1 ]; do shift; done\nmkfifo \"$1\" && ln -s \"$1\" '%s'\n" % sign


def feed_object(sign, size, r, deadline):
    """Writes size bytes into the FIFO of fifo_object_shim once the
    stand-in of run r has opened it; the write end, left open (the stand-in
    then waits for more), or None when the stand-in never opened it, or
    went, before the deadline."""
    while r.p.poll() is None and time.monotonic() < deadline:
        try:
            fd = os.open(sign, os.O_WRONLY | os.O_NONBLOCK | os.O_CLOEXEC)
            break
        except OSError as e:
            if e.errno not in (errno.ENOENT, errno.ENXIO):
                raise
        time.sleep(0.01)
    else:
        return None
    if not write_zeros(fd, size, deadline):
        os.close(fd)
        return None
    return fd


def write_zeros(fd, size, deadline):
    """Writes size zero bytes into the non-blocking fd before the deadline;
    whether it could (its reader may have gone)."""
    chunk = memoryview(bytes(1 << 20))
    while size > 0:
        wait = deadline - time.monotonic()
        if wait <= 0 or not select.select([], [fd], [], wait)[1]:
            return False
        try:
            size -= os.write(fd, chunk[:min(size, len(chunk))])
        except BlockingIOError:
            pass
        except BrokenPipeError:
            return False
    return True


def leave_if_faulty(d, faults):
    """A case's directory goes when the case found no fault, and stays to be
    looked at when it did; returns the faults."""
    if not faults:
        shutil.rmtree(d)
    return faults


def fresh_dir(path):
    """The script's work directory, emptied."""
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)


def side_by_side(fn, count, workers=4):
    """The faults of fn(0) to fn(count - 1), run side by side."""
    faults = []
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for found in pool.map(fn, range(count)):
            faults += found
    return faults


def run_cases(run_case, cases, workers=4):
    """The main of a script of cases, run as SCRIPT WORKDIR TULVO: the
    faults of run_case(work, tulvo, n, case) for each case, side by side,
    then the summary "N cases, M faults"; the script's exit status."""
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    fresh_dir(work)
    faults = side_by_side(lambda n: run_case(work, tulvo, n, cases[n]), len(cases), workers)
    return finish(faults, "%d cases, %d faults" % (len(cases), len(faults)))


# Where CI collects what the scripts skipped, to say it at its end.
SKIP_LOG = "RUNCHECK_SKIP_LOG"


def say_skipped(line):
    """Prints a line saying what the script skipped and why, and adds it,
    with the script's name, to the file $RUNCHECK_SKIP_LOG names, if any."""
    print(line)
    log = os.environ.get(SKIP_LOG)
    if log:
        # One write of a short line to a file opened for appending: the
        # lines of scripts run side by side do not mix.
        with open(log, "a") as f:
            f.write("%s: %s\n" % (os.path.basename(sys.argv[0]), line))


def run_cases_with_skips(run_one, count):
    """The end of a script of cases that may be skipped: run_one(n) gives
    (faults, lines saying what was skipped) for each case, run side by side;
    the skipped lines are printed in case order, then the faults and the
    summary "N cases, M faults"; the script's exit status."""
    results = [None] * count

    def one(n):
        results[n] = run_one(n)
        return results[n][0]

    faults = side_by_side(one, count)
    for _, skipped in results:
        for line in skipped:
            say_skipped(line)
    return finish(faults, "%d cases, %d faults" % (count, len(faults)))


def finish(faults, summary):
    """Prints the faults, then the summary line FileCheck pins; the
    script's exit status."""
    for f in faults:
        print(f)
    print(summary)
    return 1 if faults else 0


def enough_stopped(stopped, runs):
    """A fault line when too few of the runs sent a signal at a random
    moment were still busy when it came (a run that had already finished
    its work may end with status 0), else none."""
    return [] if stopped >= runs // 3 else ["too few runs were stopped by the signal"]


def driver_said(err, message):
    """Whether the driver itself (not a tool it ran) printed the message."""
    return any(line.startswith("tulvo:") and message in line for line in err.splitlines())


def tail(text, n=400):
    """The end of a tool's output, on one line."""
    return " | ".join(text.strip().splitlines())[-n:]


def run(args, cwd, env, timeout=GUARD, **popen):
    return Run(args, cwd, env, **popen).wait(timeout)


def run_faults(what, r, d, tmp=None, by_signal=False):
    """The faults every run can show: a hang, an end by a signal or a crash
    (unless by_signal, where the caller checks the status), processes left
    in its session and files left in its TMPDIR."""
    faults = []
    if r.hung:
        faults.append("%s: still running after the time allowed" % what)
    elif not by_signal and (r.returncode < 0 or r.returncode >= 128):
        faults.append("%s: ended by a signal or crash (status %d): %s" % (what, r.returncode, tail(r.err)))
    if r.left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(r.left)))
    left = tmp_left(d, tmp)
    if left:
        faults.append("%s: left in TMPDIR: %s" % (what, ", ".join(left)))
    return faults


def case_dir(parent, name):
    """An empty run directory with its own empty TMPDIR, tmp/ inside it."""
    d = os.path.join(parent, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(os.path.join(d, "tmp"))
    return d


def tmp_of(d):
    return os.path.join(d, "tmp")


def driver_env(d, tmp=None, **more):
    """The environment of a run in d. LIBRARY_PATH is cleared: this machine
    sets it, a user's would not, and the link must do without it."""
    env = dict(os.environ, TMPDIR=tmp or tmp_of(d), LIBRARY_PATH="")
    env.update(more)
    return env


def tmp_left(d, tmp=None):
    """What a run left in its TMPDIR, as paths inside it."""
    tmp = tmp or tmp_of(d)
    left = []
    for root, dirs, files in os.walk(tmp):
        for name in dirs + files:
            left.append(os.path.relpath(os.path.join(root, name), tmp))
    return sorted(left)


def tools_left(d, tmp=None):
    """What a run whose driver was killed (and so removed nothing) left in
    its TMPDIR beside the driver's own files: the driver's directory
    (tulvoXXXXXX) and what the driver put in it are its own, but not what
    its tools left in the TMPDIR it gave them there (tulvoXXXXXX/tools)."""
    left = []
    for name in tmp_left(d, tmp):
        parts = name.split(os.sep)
        if not parts[0].startswith("tulvo") or (len(parts) > 2 and parts[1] == "tools"):
            left.append(name)
    return left


def write_heavy(path, statements, name="heavy"):
    """A source that keeps the compiler proper at work for a while: the
    time grows faster than the number of statements."""
    lines = ["subroutine %s(x)" % name, "  real, intent(inout) :: x(:)"]
    for i in range(1, statements + 1):
        lines.append("  x(mod(%d, size(x)) + 1) = x(mod(%d, size(x)) + 1) * 1.0001 + %d.0 / (1.0 + x(1)**2)"
                     % (i, 7 * i, i))
    lines.append("end subroutine %s" % name)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# A default ACL that gives group 100 the access of the owner's group.
DEFAULT_ACL = "u::rw-,g::rw-,g:100:rw-,m::rw-,o::r--"


def give_default_acl(d):
    """Gives directory d DEFAULT_ACL; the reason when it cannot be given
    (no setfacl, or a file system that takes no ACL), else None."""
    if shutil.which("setfacl") is None:
        return "setfacl is not installed"
    done = subprocess.run(["setfacl", "-d", "-m", DEFAULT_ACL, d], stderr=subprocess.PIPE)
    if done.returncode != 0:
        return "no default ACL here: %s" % done.stderr.decode(errors="replace").strip()
    return None


def acl_of(path):
    """A file's access ACL in getfacl's words."""
    return subprocess.run(["getfacl", "-cp", path], capture_output=True, text=True).stdout


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def describe(path):
    """A file as a run must leave it: its type, and what identifies its
    contents. A symbolic link is its target's text and what it points to."""
    st = os.lstat(path)
    mode = st.st_mode
    if stat.S_ISREG(mode):
        return ("file", md5(path), st.st_ino)
    if stat.S_ISLNK(mode):
        try:
            target = describe(os.path.realpath(path))
        except OSError:
            target = ("missing",)
        return ("symlink", os.readlink(path), target)
    if stat.S_ISDIR(mode):
        return ("directory",)
    if stat.S_ISFIFO(mode):
        return ("fifo",)
    if stat.S_ISCHR(mode) or stat.S_ISBLK(mode):
        kind = "character device" if stat.S_ISCHR(mode) else "block device"
        return (kind, os.major(st.st_rdev), os.minor(st.st_rdev))
    return ("other", stat.S_IFMT(mode))


def snapshot(d, skip=("tmp",)):
    """Every entry under d (links not followed), but the top-level names in
    skip, mapped to describe()."""
    found = {}
    for root, dirs, files in os.walk(d):
        if root == d:
            dirs[:] = [n for n in dirs if n not in skip]
            files = [n for n in files if n not in skip]
        for name in dirs + files:
            path = os.path.join(root, name)
            try:
                found[os.path.relpath(path, d)] = describe(path)
            except FileNotFoundError:
                pass  # removed as the look went by (a stand-in's keeper at work): not there
    return found


def changes(before, after):
    """What differs between two snapshots, one line per file."""
    found = []
    for name in sorted(set(before) | set(after)):
        was, now = before.get(name), after.get(name)
        if was == now:
            continue
        if now is None:
            found.append("%s was removed (was %s)" % (name, was[0]))
        elif was is None:
            found.append("%s appeared (%s)" % (name, now[0]))
        else:
            found.append("%s changed: %s, now %s" % (name, was, now))
    return found


# A run that must start no tool is run with tool_shims first on its PATH:
# each shim notes its words in $RUNCHECK_TOOL_LOG and runs the tool of its
# name found further along PATH. The tests of failures have a shim act up:
# a command with a word that the regular expression $RUNCHECK_CRASH_ON
# finds ends by a segmentation fault, one that $RUNCHECK_KILL_ON finds by
# SIGKILL; one with a word that $RUNCHECK_SLOW_ON finds first works for as
# long as a case waits for anything (GUARD; it notes in the log's .slept
# file that it went on after that: slept_out), and one that
# $RUNCHECK_TALK_ON finds first writes TALK on standard error and then
# works on until the case says it has seen the report (told_on), as a tool
# that reports while it works.
TOOL_LOG = "RUNCHECK_TOOL_LOG"
CRASH_ON = "RUNCHECK_CRASH_ON"
KILL_ON = "RUNCHECK_KILL_ON"
SLOW_ON = "RUNCHECK_SLOW_ON"
TALK_ON = "RUNCHECK_TALK_ON"
TALK = "runcheck: the tool is at work\n"
SHIMMED = ("gfortran", "cpp", "as", "ld")


def shimmed_case(parent, name, files, tools, **acts):
    """A case's directory (case_dir) holding files (name -> text), and the
    environment of a run there with the shims of tools first on PATH (in
    shims/, their log there too), acting up as acts ask."""
    d = case_dir(parent, name)
    for file, text in files.items():
        with open(os.path.join(d, file), "w") as f:
            f.write(text)
    shims = tool_shims(os.path.join(d, "shims"), tools)
    env = driver_env(d, **acts)
    env[TOOL_LOG] = os.path.join(shims, "log")
    env["PATH"] = shims + os.pathsep + env["PATH"]
    return d, env


def tool_shims(d, names=SHIMMED):
    os.makedirs(d, exist_ok=True)
    here = os.path.dirname(os.path.abspath(__file__))
    for name in names:
        path = os.path.join(d, name)
        with open(path, "w") as f:
            f.write("#!%s\nimport sys\nsys.path.insert(0, %r)\nimport runcheck\nruncheck.logged_exec()\n"
                    % (sys.executable, here))
        os.chmod(path, 0o755)
    return d


def logged_exec():
    name = os.path.basename(sys.argv[0])
    shims = os.path.dirname(os.path.abspath(sys.argv[0]))
    with open(os.environ[TOOL_LOG], "a") as f:
        f.write(json.dumps([name] + sys.argv[1:]) + "\n")
    act_up(sys.argv[1:])
    rest = [p for p in os.environ["PATH"].split(os.pathsep) if os.path.abspath(p) != shims]
    real = shutil.which(name, path=os.pathsep.join(rest))
    if real is None:
        sys.exit("%s: not found on PATH" % name)
    # The real path as its name: gcc's drivers find their compilers from it.
    os.execv(real, [real] + sys.argv[1:])


def act_up(words):
    """What $RUNCHECK_CRASH_ON, $RUNCHECK_KILL_ON, $RUNCHECK_SLOW_ON and
    $RUNCHECK_TALK_ON ask of this command."""
    def named(var):
        pattern = os.environ.get(var)
        return bool(pattern) and any(re.search(pattern, w) for w in words)

    if named(CRASH_ON):
        # No core: the run's limits (limited) gave the driver, and so its
        # tools, none.
        os.kill(os.getpid(), signal.SIGSEGV)
    if named(KILL_ON):
        os.kill(os.getpid(), signal.SIGKILL)
    if named(SLOW_ON):
        time.sleep(GUARD)
        with open(os.environ[TOOL_LOG] + ".slept", "a") as f:
            f.write(json.dumps(words) + "\n")
    if named(TALK_ON):
        sys.stderr.write(TALK)
        sys.stderr.flush()
        told = os.environ[TOOL_LOG] + ".told"
        end = time.monotonic() + GUARD
        while not os.path.exists(told) and time.monotonic() < end:
            time.sleep(0.01)


def slept_out(env):
    """Whether a slowed shim of the run with environment env worked on for
    the whole GUARD, rather than being ended meanwhile."""
    return os.path.exists(env[TOOL_LOG] + ".slept")


def told_on(env):
    """Tells the talking shim of the run with environment env that its
    report was seen: it ends its work."""
    open(env[TOOL_LOG] + ".told", "w").close()


def tools_run(log):
    """The tool commands noted in log that did work: a question for a
    tool's version or its directories is none."""
    if not os.path.exists(log):
        return []
    ran = []
    with open(log) as f:
        for line in f:
            words = json.loads(line)
            if words[1:] and all(w in ("-v", "-V", "-version", "--version") or w.startswith(("-print", "--print"))
                                 for w in words[1:]):
                continue
            ran.append(" ".join(words))
    return ran
