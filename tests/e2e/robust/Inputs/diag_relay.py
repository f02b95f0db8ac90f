"""Runs compiles whose tools' messages go to a diagnostics file, and checks
that the driver passes them on as the tools write them, keeping none of
them in TMPDIR:
- a TMPDIR with room for the compile but not for its 46 KB of warnings (a
  tmpfs of 64 KiB, mounted in a mount namespace of the run's own; skipped
  with a word where none can be mounted so): the compile succeeds and the
  file holds every warning;
- a tool that reports, then works on until the report is seen: the file
  holds the report while the tool still works;
- parallel compiles of two sources, each with many warnings: each source's
  warnings stand in the file whole, never interleaved with the other's.

usage: diag_relay.py WORKDIR TULVO
"""
import os
import re
import sys
import time

import diag_full
import runcheck

WARNINGS = 300  # some 46 KB of gfortran's text under -warn all


def unused_variables(unit, prefix, n=WARNINGS):
    """A subroutine declaring n variables it never uses."""
    lines = ["subroutine %s" % unit]
    lines += ["  real :: %s%03d" % (prefix, i) for i in range(n)]
    lines.append("end subroutine %s" % unit)
    return "\n".join(lines) + "\n"


def unused_named(text):
    """The variables the warnings of text name, in order."""
    return re.findall(r"Unused variable \W*(\w+)", text)


def file_text(path):
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as f:
        return f.read()


# The run with its TMPDIR on a tmpfs of 64 KiB of its own.
SMALL_TMPDIR = r"""
mount -t tmpfs -o size=64k,mode=0777 tulvo-test "$TMPDIR" || exit 97
"$@"
status=$?
ls -A "$TMPDIR" > "$LEFT"
exit $status
"""


def small_tmpdir(work, tulvo, mounts):
    what = "a TMPDIR too small for the warnings"
    d = runcheck.case_dir(work, "small-tmpdir")
    if not mounts:
        runcheck.say_skipped("SKIP: %s: no tmpfs can be mounted here (unshare -m)" % what)
        return runcheck.leave_if_faulty(d, [])
    with open(os.path.join(d, "warns.f90"), "w") as f:
        f.write(unused_variables("warns", "v"))
    left = os.path.join(d, "left")
    env = runcheck.driver_env(d, LEFT=left)
    r = runcheck.run(["unshare", "-m", "sh", "-c", SMALL_TMPDIR, "sh", tulvo, "-diag-file=x.diag",
                      "-warn", "all", "-c", "warns.f90"], d, env)
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    named = unused_named(file_text(os.path.join(d, "x.diag")))
    if named != ["v%03d" % i for i in range(WARNINGS)]:
        faults.append("%s: the file holds %d of the %d warnings" % (what, len(named), WARNINGS))
    if file_text(left).strip():
        faults.append("%s: left in TMPDIR: %s" % (what, file_text(left).split()))
    if not os.path.isfile(os.path.join(d, "warns.o")):
        faults.append("%s: no object made" % what)
    return runcheck.leave_if_faulty(d, faults)


def while_working(work, tulvo):
    what = "a tool that reports, then works on"
    d, env = runcheck.shimmed_case(work, "while-working", {"a.f90": "subroutine s\nend subroutine s\n"},
                                   ("gfortran",), **{runcheck.TALK_ON: r"^a\.f90$"})
    diag = os.path.join(d, "x.diag")
    r = runcheck.Run([tulvo, "-diag-file=x.diag", "-c", "a.f90"], d, env)
    seen_early = False
    end = time.monotonic() + runcheck.GUARD
    while r.p.poll() is None and time.monotonic() < end and not seen_early:
        if runcheck.TALK in file_text(diag):
            # The shim that talked still works: it waits for the word that
            # the report was seen.
            seen_early = runcheck.runs_shim(r.sid, os.path.join(d, "shims", "gfortran"), r"^a\.f90$")
            break
        time.sleep(0.05)
    runcheck.told_on(env)
    r.wait()
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if not seen_early:
        faults.append("%s: the file held nothing of the report while the tool worked" % what)
    if file_text(diag) != runcheck.TALK:
        faults.append("%s: the file holds %r" % (what, file_text(diag)[:200]))
    return runcheck.leave_if_faulty(d, faults)


def parallel_whole(work, tulvo):
    what = "parallel compiles of two sources with many warnings"
    d = runcheck.case_dir(work, "parallel")
    for unit in ("a", "b"):
        with open(os.path.join(d, unit + ".f90"), "w") as f:
            f.write(unused_variables(unit, unit))
    r = runcheck.run([tulvo, "-diag-file=x.diag", "-multiple-processes=2", "-warn", "all", "-c", "a.f90",
                      "b.f90"], d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    named = unused_named(file_text(os.path.join(d, "x.diag")))
    blocks = [["%s%03d" % (unit, i) for i in range(WARNINGS)] for unit in ("a", "b")]
    if named not in (blocks[0] + blocks[1], blocks[1] + blocks[0]):
        faults.append("%s: the warnings are not each source's whole: %s" % (what, named[:10]))
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    mounts = diag_full.tmpfs_works(work)
    cases = [lambda: small_tmpdir(work, tulvo, mounts), lambda: while_working(work, tulvo),
             lambda: parallel_whole(work, tulvo)]
    faults = runcheck.side_by_side(lambda n: cases[n](), len(cases))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(cases), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
