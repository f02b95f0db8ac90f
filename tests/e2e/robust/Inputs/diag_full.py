"""Runs compiles whose diagnostics file takes no more, and checks that no
report is lost without a word: the driver says why the file was given up,
naming it and the cause, and that report and every later one, the
compiler's own among them, reach standard error; a good source compiles
with status 0. What the file took before it filled stays in it, the
compiler's text on standard error goes on from a line start, and the run
leaves nothing in TMPDIR.

usage: diag_full.py WORKDIR TULVO

The file is a link to /dev/full, which refuses every write, or lies on a
small tmpfs, mounted in a mount namespace of the run's own (unshare -m),
that is full before the run or fills during it. Where no tmpfs can be
mounted so, those forms are skipped with a word.
"""
import os
import shutil
import subprocess
import sys

import runcheck

BAD = "program a\n  call\nend program a\n"
GOOD = "program a\n  print '(a)', 'a runs'\nend program a\n"
# A program and a subroutine, each with a warning of the compiler's.
WARNS_A = """program wa
  real :: x(3)
  x = 0.0
  if (x(1) > 1.0) x(5) = 1.0
  call wb(x)
  print '(a)', 'wa runs'
end program wa
"""
WARNS_B = """subroutine wb(x)
  real :: x(3)
  if (x(1) > 1.0) x(4) = 2.0
end subroutine wb
"""
# Some 150 KB of the compiler's warnings under -warn all, read from its
# pipe in many pieces.
UNUSED = "subroutine many\n" + "".join("  real :: v%04d\n" % i for i in range(1000)) + "end subroutine many\n"
SOURCES = {"e1.f90": BAD, "a.f90": GOOD, "wa.f90": WARNS_A, "wb.f90": WARNS_B, "many.f90": UNUSED}

NOTICE = ("tulvo: warning #10058: could not write to file '%s' for diagnostic output: "
          "No space left on device; reverting to stderr")
UNKNOWN = "tulvo: command line warning #10006: ignoring unknown option '%s'"
COMPILER_ERROR = "Error: Syntax error in CALL statement"
ABORTED = "compilation aborted for e1.f90 (code 1)"
OUT_OF_BOUNDS = "Warning: Array reference at (1) is out of bounds"
JOB_FAILED = "tulvo: error #10298: problem during post processing of parallel object compilation"
PAGE = 4096
EARLIER_PAGE = ("the user's earlier notes\n" * 200)[:PAGE - 1] + "\n"
EARLIER_LINE = "the user's earlier notes\n"

# Inside the run's own mount namespace: a tmpfs of $SIZE at $MNT, the
# earlier notes written, then filled; $LEAVE pages are freed again. The
# diagnostics file is copied out to $COPY once the driver has ended.
FILL_AND_RUN = r"""
mount -t tmpfs -o size=$SIZE,mode=0755 tulvo-test "$MNT" || exit 97
if [ -n "$EARLIER" ]; then printf %s "$EARLIER" > "$MNT/notes.diag" || exit 97; fi
dd if=/dev/zero of="$MNT/filler" bs=4096 2>/dev/null
if [ "$LEAVE" -gt 0 ]; then truncate -s -$((LEAVE * 4096)) "$MNT/filler" || exit 97; fi
"$@"
status=$?
if [ -e "$MNT/notes.diag" ]; then cp "$MNT/notes.diag" "$COPY"; fi
exit $status
"""


class Form:
    """Where the diagnostics file lies: how, whether on a tmpfs of its own
    (of 16 pages, or size), the pages left free there, the earlier notes an
    appending run finds, and whether the file fills during the run (it
    takes some of the reports) or refuses every one."""

    def __init__(self, what, mount, leave=0, earlier="", fills=False, size="64k"):
        self.what, self.mount, self.leave, self.earlier, self.fills = what, mount, leave, earlier, fills
        self.size = size


TAKES_ALL = Form("a file that takes every report", False)
DEVICE = Form("a link to /dev/full", False)
FULL_NEW = Form("a full tmpfs", True)
FULL_APPEND = Form("a full tmpfs, an earlier file of one page", True, earlier=EARLIER_PAGE)
FILLS_NEW = Form("a tmpfs with one page left", True, leave=1, fills=True)
# Room for more than the 64 KiB that a read of a pipe may bring at once.
FILLS_LATE = Form("a tmpfs with 100 KiB left", True, leave=25, fills=True, size="256k")
FILLS_APPEND = Form("a full tmpfs, an earlier file with room in its page", True, earlier=EARLIER_LINE,
                    fills=True)

MANY = ["-foo%03d" % i for i in range(150)]  # some 10 KiB of warnings

# what: (the driver's words, the status, what must reach standard error
# after the notice (or the file that takes every report), in this order)
RUNS = {
    "errors": (["-foo", "-c", "e1.f90"], 1, [UNKNOWN % "-foo", COMPILER_ERROR, ABORTED]),
    "the compiler's errors alone": (["-c", "e1.f90"], 1, [COMPILER_ERROR, ABORTED]),
    "a good source": (["-foo", "-c", "a.f90"], 0, [UNKNOWN % "-foo"]),
    "parallel compiles and an IPO link": (
        ["-foo", "-ipo", "-multiple-processes=2", "wa.f90", "wb.f90", "-o", "prog"], 0,
        [UNKNOWN % "-foo"]),
    "many warnings and errors": (MANY + ["-c", "e1.f90"], 1,
                                 [UNKNOWN % w for w in MANY] + [COMPILER_ERROR, ABORTED]),
    # The job's failure is reported after its messages, into the file.
    "a parallel compile with errors": (["-foo", "-multiple-processes=2", "-c", "e1.f90"], 1,
                                       [UNKNOWN % "-foo", COMPILER_ERROR + " at (1)\n", JOB_FAILED]),
    # What the file refused of the compiler's text reaches standard error
    # from a line start.
    "many of the compiler's warnings": (["-foo", "-warn", "all", "-c", "many.f90"], 0, [UNKNOWN % "-foo"]),
}
# The run whose compiler's text after the notice is held to whole lines.
WHOLE_LINES = "many of the compiler's warnings"

# (form, option, run)
CASES = [(form, option, run)
         for form in (DEVICE, FULL_NEW, FULL_APPEND)
         for option in ("-diag-file=", "-diag-file-append=")
         if option == "-diag-file-append=" or not form.earlier
         for run in ("errors", "the compiler's errors alone", "a good source", "parallel compiles and an IPO link")]
CASES += [(FILLS_NEW, "-diag-file=", "many warnings and errors"),
          (FILLS_APPEND, "-diag-file-append=", "many warnings and errors"),
          (FILLS_LATE, "-diag-file=", WHOLE_LINES)]
# Control: a file that takes every report holds each line whole, in order,
# the tools' and the driver's alike.
CASES += [(TAKES_ALL, option, "a parallel compile with errors")
          for option in ("-diag-file=", "-diag-file-append=")]


SKIPPED = "skipped"


def tmpfs_works(work):
    """Whether a tmpfs can be mounted in a mount namespace of its own."""
    if shutil.which("unshare") is None:
        return False
    point = os.path.join(work, "probe")
    os.makedirs(point, exist_ok=True)
    probe = subprocess.run(["unshare", "-m", "sh", "-c", 'mount -t tmpfs -o size=16k tulvo-test "$0"', point],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.rmdir(point)
    return probe.returncode == 0


def ordered(text, lines, where="on standard error"):
    """The faults of a text that does not hold the lines whole, in this
    order."""
    at = 0
    for line in lines:
        found = text.find(line, at)
        if found < 0:
            return ["%r is not %s after what came before it" % (line, where)]
        at = found + len(line)
    return []


def refused_lines(text):
    """The complete lines of a file's text that the driver wrote."""
    lines = text.split("\n")[:-1]
    return [l for l in lines if l.startswith("tulvo:")]


def check_file(form, option, copy, expected):
    """The faults of what the file took: nothing when full from the start
    (the earlier notes kept when appending), else the first of the
    expected lines, whole, with part of the one it refused at most."""
    if form.mount is False:
        return []
    if not os.path.exists(copy):
        return ["the diagnostics file is gone"]
    with open(copy, errors="replace") as f:
        text = f.read()
    earlier = form.earlier if option == "-diag-file-append=" else ""
    if not text.startswith(earlier):
        return ["the earlier notes were not kept: %r" % text[:80]]
    text = text[len(earlier):]
    if not form.fills:
        return [] if text == "" else ["the full file took %r" % text[:80]]
    took = refused_lines(text)
    if not took or took != expected[:len(took)]:
        return ["the file took other lines than the first: %r" % took[:3]]
    return []


def compiler_lines(work, tulvo):
    """The lines of the compiler's text for WHOLE_LINES, from a run that
    writes it on standard error."""
    d = runcheck.case_dir(work, "reference")
    for name, text in SOURCES.items():
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    r = runcheck.run([tulvo] + RUNS[WHOLE_LINES][0], d, runcheck.driver_env(d))
    shutil.rmtree(d)
    return set(r.err.splitlines())


def broken_lines(rest, whole):
    """The faults of standard error's text after the notice that holds a
    piece of a line of the compiler's."""
    pieces = [l for l in rest.splitlines()[1:] if l not in whole]
    return ["the compiler's text goes on in the middle of a line: %r" % pieces[0]] if pieces else []


def run_case(work, tulvo, n, mounts, whole):
    form, option, run = CASES[n]
    words, status, after = RUNS[run]
    what = "%s, %s, %s" % (form.what, option.rstrip("="), run)
    d = runcheck.case_dir(work, "case%02d" % n)
    if form.mount and not mounts:
        shutil.rmtree(d)
        return [SKIPPED]
    for name, text in SOURCES.items():
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    env = runcheck.driver_env(d)
    copy = os.path.join(d, "notes.copy")
    if form.mount:
        point = os.path.join(d, "mnt")
        os.mkdir(point)
        name = os.path.join(point, "notes.diag")
        env.update(MNT=point, EARLIER=form.earlier if option == "-diag-file-append=" else "",
                   LEAVE=str(form.leave), COPY=copy, SIZE=form.size)
        args = ["unshare", "-m", "sh", "-c", FILL_AND_RUN, "sh", tulvo, option + name] + words
    else:
        name = "notes.diag" if form is TAKES_ALL else "full.diag"
        if form is DEVICE:
            os.symlink("/dev/full", os.path.join(d, name))
        args = [tulvo, option + name] + words
    r = runcheck.run(args, d, env)
    faults = runcheck.run_faults(what, r, d)
    if r.returncode == 97:
        faults.append("%s: the tmpfs was not set up: %s" % (what, runcheck.tail(r.err)))
    notice = NOTICE % name
    if form is TAKES_ALL:
        with open(os.path.join(d, name), errors="replace") as taken:
            text = taken.read()
        faults += ["%s: %s" % (what, f) for f in ordered(text, after, "in the file")]
        if notice in r.err:
            faults.append("%s: a file that takes every report was given up" % what)
    elif r.err.count(notice) != 1:
        faults.append("%s: not one notice that the file was given up: %s" % (what, runcheck.tail(r.err)))
    else:
        rest = r.err[r.err.index(notice):]
        expected = after
        if form.fills:
            # The reports the file took are not repeated; the one it
            # refused comes whole.
            took = refused_lines(open(copy, errors="replace").read()) if os.path.exists(copy) else []
            expected = [l for l in after if l not in took]
            if after[0] not in took:
                faults.append("%s: the file took none of the reports" % what)
        faults += ["%s: %s" % (what, f) for f in ordered(rest, expected)]
        if run == WHOLE_LINES:
            faults += ["%s: %s" % (what, f) for f in broken_lines(rest, whole)]
    faults += ["%s: %s" % (what, f) for f in check_file(form, option, copy, after)]
    if r.returncode != status:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if "prog" in words:
        if r.err.count(OUT_OF_BOUNDS) != 2:
            faults.append("%s: not both of the compiler's warnings: %s" % (what, runcheck.tail(r.err)))
        ran = subprocess.run([os.path.join(d, "prog")], capture_output=True, text=True)
        if ran.stdout != "wa runs\n":
            faults.append("%s: the program does not run: %r" % (what, ran.stdout))
    elif status == 0 and not os.path.isfile(os.path.join(d, words[-1].replace(".f90", ".o"))):
        faults.append("%s: no object made" % what)
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    mounts = tmpfs_works(work)
    whole = compiler_lines(work, tulvo)
    found = runcheck.side_by_side(lambda n: run_case(work, tulvo, n, mounts, whole), len(CASES))
    faults = [f for f in found if f is not SKIPPED]
    if len(faults) < len(found):
        runcheck.say_skipped("skipped: %d cases on a tmpfs: no tmpfs can be mounted here (unshare -m)"
                             % (len(found) - len(faults)))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(CASES), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
