"""Runs rejected compiles whose -o names something of the user's that no
step writes, and checks that each leaves it exactly as it was: a failed
step removes only a regular file that it made or changed itself.

usage: removals.py WORKDIR TULVO

Each case runs in a directory of its own holding bad.f90 (a source the
compiler proper rejects), good.f90, the object u.o (it calls a routine no
one defines), and what the case names as the output.
"""
import concurrent.futures
import os
import shutil
import stat
import subprocess
import sys

import runcheck

SOURCES = {
    "bad.f90": "subroutine bad\n  x = = 1\nend subroutine bad\n",
    "good.f90": "subroutine good\nend subroutine good\n",
}
ABORTED = "compilation aborted for bad.f90 (code 1)"
PARALLEL = "problem during post processing of parallel object compilation"
OLD_PROGRAM = b"the user's earlier program\n"


def make_chardev(path):
    # The node of the null device, made here: the system's own is no
    # file for a test to risk.
    os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 3))


def make_fifo(path):
    os.mkfifo(path)


def make_dir(path):
    os.mkdir(path)


def make_stale(path):
    with open(path, "w") as f:
        f.write("stale\n")


def make_symlink(path):
    with open(os.path.join(os.path.dirname(path), "precious"), "w") as f:
        f.write("precious\n")
    os.symlink("precious", path)


# What -o names: (kind, its name, how it is made)
TARGETS = [
    ("character device", "null", make_chardev),
    ("FIFO", "fifo", make_fifo),
    ("empty directory", "emptydir", make_dir),
    ("stale object", "keep.o", make_stale),
    ("symbolic link", "link.o", make_symlink),
]
# The steps that fail: (options, the message)
STEPS = [
    (["-c"], ABORTED),
    (["-S"], ABORTED),
    (["-ipo", "-c"], ABORTED),
    (["-multiple-processes=2", "-c"], PARALLEL),
]


def cases(notes):
    table = []
    for kind, name, make in TARGETS:
        if make is make_chardev and os.geteuid() != 0:
            notes.append("note: not the superuser, the character device cases are skipped")
            continue
        for options, message in STEPS:
            table.append(("%s %s -o %s" % (kind, " ".join(options), name), make, name,
                          options + ["bad.f90", "-o", name], message))
    table.append(("empty directory -c -o emptydir/", make_dir, "emptydir",
                  ["-c", "bad.f90", "-o", "emptydir/"], ABORTED))
    return table


def fixture(work, tulvo):
    d = runcheck.case_dir(work, "fixture")
    for name, text in SOURCES.items():
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    with open(os.path.join(d, "u.f90"), "w") as f:
        f.write("program u\n  call nowhere\nend program u\n")
    subprocess.run([tulvo, "-c", "u.f90"], cwd=d, env=runcheck.driver_env(d), check=True)
    os.unlink(os.path.join(d, "u.f90"))
    return d


def case_files(work, source, n):
    d = runcheck.case_dir(work, "case%02d" % n)
    for name in os.listdir(source):
        if name != "tmp":
            shutil.copy(os.path.join(source, name), d)
    return d


def is_object(path):
    with open(path, "rb") as f:
        head = f.read(18)
    return head[:4] == b"\x7fELF" and head[16] == 1  # ET_REL


def failed_compile(work, tulvo, source, n, case):
    what, make, name, args, message = case
    d = case_files(work, source, n)
    try:
        make(os.path.join(d, name))
    except PermissionError:
        shutil.rmtree(d)
        return ["note: %s: cannot be made here, skipped" % what], 0
    before = runcheck.snapshot(d)
    r = runcheck.run([tulvo] + args, d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    if not r.hung and r.returncode != 1:
        faults.append("%s: status %s, expected 1" % (what, r.returncode))
    elif not r.hung and message not in r.err:
        faults.append("%s: no message %r in: %s" % (what, message, runcheck.tail(r.err)))
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, runcheck.snapshot(d))]
    return runcheck.leave_if_faulty(d, faults), 1


def controls(work, tulvo, source, n):
    """A compile that succeeds makes its object; a link that fails leaves
    the program it never finished as it was, or none: never a part."""
    faults = []
    d = case_files(work, source, n)
    before = runcheck.snapshot(d)
    what = "control -c good.f90 -o fresh.o"
    r = runcheck.run([tulvo, "-c", "good.f90", "-o", "fresh.o"], d, runcheck.driver_env(d))
    faults += runcheck.run_faults(what, r, d)
    fresh = os.path.join(d, "fresh.o")
    if r.returncode != 0 or not os.path.isfile(fresh) or not is_object(fresh):
        faults.append("%s: status %s, no object: %s" % (what, r.returncode, runcheck.tail(r.err)))
    after = runcheck.snapshot(d)
    after.pop("fresh.o", None)
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, after)]

    what = "control: a failing link -o prog"
    prog = os.path.join(d, "prog")
    with open(prog, "wb") as f:
        f.write(OLD_PROGRAM)
    before = runcheck.snapshot(d)
    r = runcheck.run([tulvo, "u.o", "-o", "prog"], d, runcheck.driver_env(d))
    faults += runcheck.run_faults(what, r, d)
    if r.returncode != 1 or "undefined reference" not in r.err:
        faults.append("%s: status %s, expected 1 and the undefined reference: %s"
                      % (what, r.returncode, runcheck.tail(r.err)))
    after = runcheck.snapshot(d)
    if "prog" not in after:
        before.pop("prog")  # removed: the link may have begun writing it
    faults += ["%s: %s" % (what, c) for c in runcheck.changes(before, after)]
    return runcheck.leave_if_faulty(d, faults), 2


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    notes = []
    table = cases(notes)
    source = fixture(work, tulvo)
    faults = []
    ran = 0
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = [pool.submit(failed_compile, work, tulvo, source, n, c) for n, c in enumerate(table)]
        jobs.append(pool.submit(controls, work, tulvo, source, len(table)))
        for job in jobs:
            found, counted = job.result()
            notes += [f for f in found if f.startswith("note:")]
            faults += [f for f in found if not f.startswith("note:")]
            ran += counted
    for line in sorted(set(notes)):
        runcheck.say_skipped(line)
    return runcheck.finish(faults, "%d cases, %d faults" % (ran, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
