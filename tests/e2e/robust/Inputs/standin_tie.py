"""The stand-ins' tie to their driver where it cannot be checked as on a
plain machine: each run compiles as gfortran's would, and no stand-in says
its driver is gone while the driver lives.

usage: standin_tie.py WORKDIR TULVO

- A pid namespace that shares its parent's /proc (unshare -p -f without
  --mount-proc, as some build sandboxes and CI runners make one), the
  driver not its first process: a compile and a preprocessed source's link
  succeed, and the program runs. Where no pid namespace may be made here
  the cases print "skipped" with the reason.
- Runs at a limit of 4 to 6 open files, where a stand-in has no descriptor
  to spare for its tie: the run may fail for want of descriptors, but it
  says so ("Too many open files"), and no stand-in says its driver is gone.
  Skipped under the sanitizers, whose runtime needs descriptors of its own.
"""
import functools
import os
import re
import resource
import shutil
import subprocess
import sys

import runcheck

SOURCE = "subroutine s\nend subroutine s\n"
PROGRAM = "#define GREETING 'tied'\nprogram p\n  print *, GREETING\nend program p\n"
GONE = re.compile(r"stopped: its driver, process [0-9]+, is gone")
# The first process of the namespace runs the driver as its child, as a
# shell or a job runner does, so that the driver has an id of 2 or more.
FIRST = [sys.executable, "-c", "import subprocess, sys; sys.exit(subprocess.call(sys.argv[1:]))"]


def pid_namespace_command():
    """The words that run a command in a new pid namespace sharing this
    /proc, or None with the reason when none may be made here."""
    if shutil.which("unshare") is None:
        return None, "no unshare on PATH"
    # The superuser's own rights suffice; another user needs a user
    # namespace around it that maps it to itself.
    tried = []
    for words in (["unshare", "-p", "-f"], ["unshare", "-U", "--map-current-user", "-p", "-f"]):
        done = subprocess.run(words + ["true"], capture_output=True, text=True, timeout=runcheck.GUARD)
        if done.returncode == 0:
            return words, None
        tried.append(done.stderr.strip().splitlines()[-1] if done.stderr.strip() else "status %d" % done.returncode)
    return None, "; ".join(tried)


def source_in(d, name, text):
    with open(os.path.join(d, name), "w") as f:
        f.write(text)


def gone_lines(what, err):
    return ["%s: a stand-in took its living driver for gone: %s" % (what, line)
            for line in err.splitlines() if GONE.search(line)]


def in_namespace(work, tulvo, name, words, check):
    """The faults of the driver run with words in a pid namespace of its
    own, then check(d) (the faults of what it made)."""
    unshare, why = pid_namespace_command()
    if unshare is None:
        return [], ["skipped: %s in a pid namespace (%s)" % (name, why)]
    d = runcheck.case_dir(work, name)
    source_in(d, "a.f90", SOURCE)
    source_in(d, "m.F90", PROGRAM)
    r = runcheck.run(unshare + FIRST + [tulvo] + words, d, runcheck.driver_env(d), timeout=runcheck.GUARD)
    what = "%s (%s)" % (name, " ".join(words))
    faults = runcheck.run_faults(what, r, d) + gone_lines(what, r.err)
    if r.returncode != 0:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    else:
        faults += check(d)
    return runcheck.leave_if_faulty(d, faults), []


def namespace_compile(work, tulvo):
    def made(d):
        return [] if os.path.isfile(os.path.join(d, "a.o")) else ["namespace compile: no a.o"]
    return in_namespace(work, tulvo, "namespace-compile", ["-c", "a.f90"], made)


def namespace_link(work, tulvo):
    def runs(d):
        done = subprocess.run(["./m"], cwd=d, capture_output=True, text=True, timeout=runcheck.GUARD)
        if done.returncode != 0 or done.stdout.strip() != "tied":
            return ["namespace link: the program gave status %d and %r" % (done.returncode, done.stdout)]
        return []
    return in_namespace(work, tulvo, "namespace-link", ["m.F90", "-o", "m"], runs)


def short_of_descriptors(work, tulvo, n, words):
    """A run at a limit of n open files."""
    name = "nofile-%d-%s" % (n, words[-1])
    if any(var in os.environ for var in ("ASAN_OPTIONS", "UBSAN_OPTIONS")):
        # The sanitizer runtime takes descriptors of its own to check memory
        # and print its reports, and at these limits finds none.
        return [], ["skipped: %s: the sanitizer runtime needs descriptors of its own" % name]
    d = runcheck.case_dir(work, name)
    source_in(d, "a.f90", SOURCE)
    source_in(d, "m.F90", PROGRAM)
    r = runcheck.Run([tulvo] + words, d, runcheck.driver_env(d),
                     limits={resource.RLIMIT_NOFILE: n}).wait(runcheck.GUARD)
    what = "--nofile %d %s" % (n, " ".join(words))
    faults = runcheck.run_faults(what, r, d) + gone_lines(what, r.err)
    if r.returncode != 0 and "Too many open files" not in r.err:
        faults.append("%s: status %d without its cause: %s" % (what, r.returncode, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults), []


CASES = [namespace_compile, namespace_link] + [
    functools.partial(short_of_descriptors, n=n, words=words)
    for n, words in ((4, ["-c", "a.f90"]), (5, ["-c", "a.f90"]), (6, ["-c", "a.f90"]),
                     (4, ["-c", "m.F90"]))]


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    return runcheck.run_cases_with_skips(lambda n: CASES[n](work, tulvo), len(CASES))


if __name__ == "__main__":
    sys.exit(main())
