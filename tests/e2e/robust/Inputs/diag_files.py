"""Runs a compile whose diagnostics file cannot be opened, in each form a
user meets, and checks that the run goes on as one without the file: the
engine's message that it reverts to standard error, the object made,
status 0, and no message of a tool that could not open the file either.
A source with an error then shows the compiler's own message on standard
error. A control run with a file that opens keeps the diagnostics there.

usage: diag_files.py WORKDIR TULVO

Mode bits do not stop root: run as root, the forms that rest on them run
as the user nobody (through setpriv), and are skipped where that cannot be
done.
"""
import os
import re
import shutil
import subprocess
import sys

import runcheck

GOOD = "program a\n  print '(a)', 'a runs'\nend program a\n"
BAD = "program a\n  call\nend program a\n"
REVERTS = "could not open file '%s' for diagnostic output, reverting to stderr"
NOBODY = 65534


def a_directory(d):
    os.mkdir(os.path.join(d, "out.diag"))
    return "out.diag"


def under_a_plain_file(d):
    with open(os.path.join(d, "plain"), "w") as f:
        f.write("a plain file\n")
    return "plain/out.diag"


def read_only_file(d):
    path = os.path.join(d, "out.diag")
    with open(path, "w") as f:
        f.write("the user's old diagnostics\n")
    os.chmod(path, 0o444)
    return "out.diag"


def in_read_only_directory(d):
    os.mkdir(os.path.join(d, "ro"))
    os.chmod(os.path.join(d, "ro"), 0o555)
    return "ro/out.diag"


def writable_file(d):
    return "out.diag"


# (what, the file's form: makes it in the directory and returns its name,
#  whether the form rests on mode bits)
FORMS = [
    ("a directory", a_directory, False),
    ("a path under a plain file", under_a_plain_file, False),
    ("a file of mode 444", read_only_file, True),
    ("a new file in a directory of mode 555", in_read_only_directory, True),
]
OPTIONS = ["-diag-file=", "-diag-file-append="]
# (what, form, mode bits, option, source, the file opens)
CASES = [(what, form, bits, option, GOOD, False) for what, form, bits in FORMS for option in OPTIONS]
CASES += [
    ("a directory, a source with an error", a_directory, False, "-diag-file=", BAD, False),
    ("control: a file that opens", writable_file, False, "-diag-file=", GOOD, True),
]


def other_user_works():
    if os.geteuid() != 0 or shutil.which("setpriv") is None:
        return False
    probe = subprocess.run(["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "true"])
    return probe.returncode == 0


def as_nobody(d, env, args):
    """The command and environment of a run as nobody in d, which nobody
    then owns; a sanitizer writes its reports into d/sanitizer."""
    for root, dirs, files in os.walk(d):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.chown(name, NOBODY, NOBODY, follow_symlinks=False)
    reports = os.path.join(d, "sanitizer")
    os.mkdir(reports)
    os.chown(reports, NOBODY, NOBODY)
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in env:
            env[name] = re.sub(r"log_path=[^:]*", "log_path=" + os.path.join(reports, "report"), env[name])
    return ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + args, env


def run_case(work, tulvo, n, other_user):
    what, form, bits, option, source, opens = CASES[n]
    what = "%s (%s)" % (what, option.rstrip("="))
    d = runcheck.case_dir(work, "case%02d" % n)
    with open(os.path.join(d, "a.f90"), "w") as f:
        f.write(source)
    name = form(d)
    args, env = [tulvo, option + name, "-c", "a.f90"], runcheck.driver_env(d)
    if bits and os.geteuid() == 0:
        if not other_user:
            runcheck.say_skipped("skipped: %s: no other user to run as" % what)
            shutil.rmtree(d)
            return []
        args, env = as_nobody(d, env, args)
    r = runcheck.run(args, d, env)
    faults = runcheck.run_faults(what, r, d)
    reports = os.path.join(d, "sanitizer")
    if os.path.isdir(reports) and os.listdir(reports):
        faults.append("%s: sanitizer reports in %s" % (what, reports))
    said_reverts = (REVERTS % name) in r.err
    if opens:
        if said_reverts or r.returncode != 0:
            faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
        if not os.path.isfile(os.path.join(d, name)):
            faults.append("%s: no diagnostics file" % what)
    elif not said_reverts:
        faults.append("%s: no message that the engine reverts: %s" % (what, runcheck.tail(r.err)))
    if "unable to open" in r.err:
        faults.append("%s: a tool could not open the file: %s" % (what, runcheck.tail(r.err)))
    if source is GOOD:
        if r.returncode != 0:
            faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
        if not os.path.isfile(os.path.join(d, "a.o")):
            faults.append("%s: no object made" % what)
    else:
        if r.returncode != 1 or "compilation aborted for a.f90" not in r.err:
            faults.append("%s: status %d, not the abort: %s" % (what, r.returncode, runcheck.tail(r.err)))
        if "Error:" not in r.err:
            faults.append("%s: the compiler's message is not on standard error: %s" % (what, runcheck.tail(r.err)))
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    other_user = other_user_works()
    faults = runcheck.side_by_side(lambda n: run_case(work, tulvo, n, other_user), len(CASES))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(CASES), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
