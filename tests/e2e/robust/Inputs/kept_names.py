"""Runs -save-temps on sources whose kept intermediates have names of 240
to 255 bytes (the longest a directory takes), and checks that each is kept:
status 0, the file under its name, and no part of it left beside it. A
kept name that a directory holds still fails, and says why.

usage: kept_names.py WORKDIR TULVO
"""
import os
import sys

import runcheck

FREE = "program a\n  print '(a)', 'a runs'\nend program a\n"
FIXED = "      program a\n      print '(a)', 'a runs'\n      end\n"
LENGTHS = range(240, 256)
# (the kept file's suffix, the source's suffix and text, the options)
KINDS = [
    (".i90", ".F90", FREE, ["-save-temps", "-c"]),
    (".o", ".f", FIXED, ["-save-temps"]),
    (".s", ".f", FIXED, ["-save-temps", "-use-asm", "-c"]),
]
CASES = [(kind, n) for kind in KINDS for n in LENGTHS]
NOT_WRITTEN = "could not write to '%s', check disk space and permissions"
CAUSE = "'%s' was not written: Is a directory"


def start(work, n, stem, source_suffix, text):
    d = runcheck.case_dir(work, "case%02d" % n)
    source = stem + source_suffix
    with open(os.path.join(d, source), "w") as f:
        f.write(text)
    return d, source


def kept_case(work, tulvo, n):
    (suffix, source_suffix, text, options), length = CASES[n]
    what = "%s of %d bytes" % (suffix, length)
    stem = "k" * (length - len(suffix))
    d, source = start(work, n, stem, source_suffix, text)
    r = runcheck.run([tulvo] + options + [source], d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 0:
        faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
    if not os.path.isfile(os.path.join(d, stem + suffix)):
        faults.append("%s: not kept" % what)
    left = [e for e in os.listdir(d) if e.startswith(".") or e.startswith(stem + suffix + ".")]
    if left:
        faults.append("%s: parts left: %s" % (what, ", ".join(left)))
    return runcheck.leave_if_faulty(d, faults)


def taken_case(work, tulvo, n):
    """The kept name is a directory's: the run fails, names the file and
    the cause, and leaves no part."""
    what = "a kept .i90 over a directory"
    d, source = start(work, n, "b", ".F90", FREE)
    os.mkdir(os.path.join(d, "b.i90"))
    r = runcheck.run([tulvo, "-save-temps", "-c", source], d, runcheck.driver_env(d))
    faults = runcheck.run_faults(what, r, d)
    if r.returncode != 1:
        faults.append("%s: status %d, expected 1: %s" % (what, r.returncode, runcheck.tail(r.err)))
    for message in (NOT_WRITTEN % "b.i90", CAUSE % "b.i90"):
        if not runcheck.driver_said(r.err, message):
            faults.append("%s: no message %r in: %s" % (what, message, runcheck.tail(r.err)))
    left = [e for e in os.listdir(d) if e.startswith(".")]
    if left:
        faults.append("%s: parts left: %s" % (what, ", ".join(left)))
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    faults = runcheck.side_by_side(lambda n: kept_case(work, tulvo, n), len(CASES))
    faults += taken_case(work, tulvo, len(CASES))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(CASES) + 1, len(faults)))


if __name__ == "__main__":
    sys.exit(main())
