"""Runs eight parallel compiles with a diagnostics file under low limits on
open files (ulimit -n, set by prlimit for the run alone), each beside the
same run without the file:
- where the run without the file succeeds, the run with it succeeds too,
  every object made: out of descriptors for the tools' pipes, the driver
  runs fewer jobs at once;
- where it fails because the driver has no pipe for a single job, the
  driver says so and why, as it says its other errors: in the file, and
  blames no file for it; some limit comes to that.

usage: diag_descriptors.py WORKDIR TULVO
"""
import os
import sys

import runcheck

SOURCES = ["s%d.f90" % i for i in range(1, 9)]
LIMITS = range(4, 17)
NO_PIPE = "tulvo: error #10059: cannot make a pipe for the tools' output: Too many open files"
UNOPENED = "#10104: unable to open 'x.diag'"


def file_text(path):
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as f:
        return f.read()


def compile_all(work, tulvo, n, with_file):
    d = runcheck.case_dir(work, "n%d-%s" % (n, "file" if with_file else "stderr"))
    for name in SOURCES:
        with open(os.path.join(d, name), "w") as f:
            f.write("subroutine %s\nend subroutine %s\n" % (name[:-4], name[:-4]))
    args = ["prlimit", "--nofile=%d:%d" % (n, n), tulvo] + (["-diag-file=x.diag"] if with_file else [])
    r = runcheck.run(args + ["-multiple-processes=8", "-c"] + SOURCES, d, runcheck.driver_env(d))
    made = all(os.path.isfile(os.path.join(d, name[:-4] + ".o")) for name in SOURCES)
    return d, r, made


def run_limit(work, tulvo, n):
    """The faults at limit n, and whether the driver said it had no pipe."""
    d0, without, made0 = compile_all(work, tulvo, n, False)
    d, r, made = compile_all(work, tulvo, n, True)
    what = "ulimit -n %d with -diag-file" % n
    # Not TMPDIR: a stand-in that cannot start its own tool at these limits
    # may leave its scratch directory there, with the file or without it.
    faults = ["%s: still running after the time allowed" % what] if r.hung else []
    if r.left:
        faults.append("%s: processes left running: %s" % (what, ", ".join(r.left)))
    if without.returncode == 0 and made0 and (r.returncode != 0 or not made):
        faults.append("%s: status %d and %s, where the run without the file succeeds: %s"
                      % (what, r.returncode, "objects made" if made else "objects missing", runcheck.tail(r.err)))
    said = file_text(os.path.join(d, "x.diag")) + r.err
    if NO_PIPE in said and UNOPENED in said:
        faults.append("%s: no pipe for the tools, and a file is blamed for it: %r"
                      % (what, runcheck.tail(said)))
    runcheck.leave_if_faulty(d0, [])
    return runcheck.leave_if_faulty(d, faults), NO_PIPE in said


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    summary = "%d limits, %d faults"
    if any(name in os.environ for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS")):
        # The sanitizer runtime takes descriptors of its own to check memory
        # and print its reports, and at these limits finds none.
        runcheck.say_skipped("SKIP: low limits on open files: the sanitizer runtime needs descriptors of its own")
        return runcheck.finish([], summary % (len(LIMITS), 0))
    results = [None] * len(LIMITS)

    def one(i):
        results[i] = run_limit(work, tulvo, LIMITS[i])
        return results[i][0]

    faults = runcheck.side_by_side(one, len(LIMITS))
    if not any(said for _, said in results):
        faults.append("at no limit did the driver say it could not make a pipe: %s" % NO_PIPE)
    return runcheck.finish(faults, summary % (len(LIMITS), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
