"""Keeps files (-save-temps, and -K's argument file) in a directory with a
default ACL that gives a group access, under umask 077, and checks that
every file the run leaves has the mode and the access ACL of the files
gfortran -save-temps leaves in a directory of the same kind: a kept file
is made as a new file is made, and the group keeps its access. Skipped
with a line where setfacl is missing or the file system takes no ACL.

usage: kept_acl.py WORKDIR TULVO
"""
import os
import stat
import sys

import runcheck

SOURCE = "program p\n#ifdef SHOWN\n  print *, 1\n#endif\nend program p\n"
RUNS = [
    ("tulvo -save-temps", ["TULVO", "-DSHOWN", "-save-temps", "-c", "c.F90"]),
    ("tulvo -K", ["TULVO", "-K", "-c", "c.F90"]),
    ("gfortran -save-temps", ["gfortran", "-DSHOWN", "-save-temps", "-c", "c.F90"]),
]


def access(path):
    """A file's mode bits and access ACL."""
    return oct(stat.S_IMODE(os.stat(path).st_mode)), runcheck.acl_of(path)


def left_files(work, tulvo, n):
    """The files a run leaves beside its source, with their access; or the
    reason the case is skipped."""
    what, args = RUNS[n]
    d = runcheck.case_dir(work, "run%d" % n)
    files = os.path.join(d, "files")
    os.mkdir(files)
    why = runcheck.give_default_acl(files)
    if why:
        return what, None, why
    with open(os.path.join(files, "c.F90"), "w") as f:
        f.write(SOURCE)
    before = set(os.listdir(files))
    args = [tulvo if a == "TULVO" else a for a in args]
    r = runcheck.Run(args, files, runcheck.driver_env(d), umask=0o077).wait()
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    left = {name: access(os.path.join(files, name)) for name in set(os.listdir(files)) - before}
    return what, left, runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    results = [left_files(work, tulvo, n) for n in range(len(RUNS))]
    summary = "%d runs of tulvo, %d faults"
    skipped = [why for _, left, why in results if left is None]
    if skipped:
        runcheck.say_skipped("SKIP: kept files under a default ACL: %s" % skipped[0])
        return runcheck.finish([], summary % (len(RUNS) - 1, 0))
    faults = [f for _, _, found in results for f in found]
    references = set(results[-1][1].values())
    if len(references) != 1:
        faults.append("gfortran's files differ among themselves: %s" % results[-1][1])
    reference = sorted(references)[0] if references else None
    for what, left, _ in results[:-1]:
        if not left:
            faults.append("%s: no file kept" % what)
        for name, found in sorted(left.items()):
            if found != reference:
                faults.append("%s: %s has mode %s and ACL %s, gfortran's files %s and %s"
                              % (what, name, found[0], found[1], reference[0], reference[1]))
    return runcheck.finish(faults, summary % (len(RUNS) - 1, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
