"""Runs the driver on commands whose output is one of their inputs, one
case of the table at a time, and checks that each is refused before any
tool runs: the command line error naming the input, status 1, every file
as it was, no tool started, nothing in TMPDIR and no process left.

usage: outputs.py WORKDIR TULVO

Every case directory holds the same files: the sources a.f90 (a program)
and b.f90, the object a.o (of another source), the response file opts.rsp
and the archive libx.a; a case may add links to them.
"""
import os
import shutil
import subprocess
import sys

import runcheck

PROGRAM = "program a\n  print '(a)', 'a runs'\nend program a\n"
FILES = {
    "a.f90": PROGRAM,
    "b.f90": "subroutine b\nend subroutine b\n",
    "opts.rsp": "-O2\n",
}
MESSAGE = "input file '%s' is the same as output file"

# (what, links to make: (kind, existing, new), arguments, the input named)
REFUSED = [
    ("program over its source", [], ["a.f90", "-o", "a.f90"], "a.f90"),
    ("program over ./source", [], ["a.f90", "-o", "./a.f90"], "a.f90"),
    ("program over the source by absolute name", [], ["a.f90", "-o", "{d}/a.f90"], "a.f90"),
    ("shared library over its source", [], ["-shared", "-fPIC", "a.f90", "-o", "a.f90"], "a.f90"),
    ("-ipo program over its source", [], ["-ipo", "a.f90", "-o", "a.f90"], "a.f90"),
    ("program over the second source", [], ["a.f90", "b.f90", "-o", "b.f90"], "b.f90"),
    ("object over its source", [], ["-c", "a.f90", "-o", "a.f90"], "a.f90"),
    ("assembly over its source", [], ["-S", "a.f90", "-o", "a.f90"], "a.f90"),
    ("-save-temps object over an object named", [], ["-save-temps", "a.f90", "a.o"], "a.o"),
    ("object over a hard link to its source", [("link", "a.f90", "h.f90")],
     ["-c", "a.f90", "-o", "h.f90"], "a.f90"),
    ("program over a symbolic link to its source", [("symlink", "a.f90", "out")],
     ["a.f90", "-o", "out"], "a.f90"),
    ("program over its response file", [], ["@opts.rsp", "a.f90", "-o", "opts.rsp"], "opts.rsp"),
    ("program over its library", [], ["a.f90", "libx.a", "-o", "libx.a"], "libx.a"),
]


def make_fixture(work, tulvo):
    """a.o and libx.a, made once: objects of sources no case holds."""
    d = runcheck.case_dir(work, "fixture")
    for name, text in dict(FILES, **{"c.f90": "subroutine c\nend subroutine c\n",
                                     "x.f90": "subroutine x\nend subroutine x\n"}).items():
        with open(os.path.join(d, name), "w") as f:
            f.write(text)
    env = runcheck.driver_env(d)
    subprocess.run([tulvo, "-c", "c.f90", "-o", "a.o"], cwd=d, env=env, check=True)
    subprocess.run([tulvo, "-c", "x.f90"], cwd=d, env=env, check=True)
    subprocess.run(["ar", "rc", "libx.a", "x.o"], cwd=d, check=True)
    for name in ("c.f90", "x.f90", "x.o"):
        os.unlink(os.path.join(d, name))
    return d


def case_files(work, fixture, n, links):
    d = runcheck.case_dir(work, "case%02d" % n)
    for name in os.listdir(fixture):
        if name != "tmp":
            shutil.copy(os.path.join(fixture, name), d)
    for kind, existing, new in links:
        if kind == "link":
            os.link(os.path.join(d, existing), os.path.join(d, new))
        else:
            os.symlink(existing, os.path.join(d, new))
    return d


def run_case(work, tulvo, shims, fixture, n, case):
    what, links, args, named = case
    d = case_files(work, fixture, n, links)
    args = [a.format(d=d) for a in args]
    log = os.path.join(work, "case%02d.tools" % n)
    env = runcheck.driver_env(d, PATH=shims + os.pathsep + os.environ["PATH"], **{runcheck.TOOL_LOG: log})
    before = runcheck.snapshot(d)
    r = runcheck.run([tulvo] + args, d, env)
    faults = runcheck.run_faults(what, r, d)
    after = runcheck.snapshot(d)
    if named is None:
        # The control: the program is made and runs.
        prog = os.path.join(d, "prog")
        if r.returncode != 0 or not os.path.isfile(prog):
            faults.append("%s: status %s, no program: %s" % (what, r.returncode, runcheck.tail(r.err)))
        else:
            ran = subprocess.run([prog], stdout=subprocess.PIPE)
            if b"a runs" not in ran.stdout:
                faults.append("%s: the program printed %r" % (what, ran.stdout))
        if not any(t.startswith("ld ") for t in runcheck.tools_run(log)):
            faults.append("%s: the tool log shows no link: the logging tools are not in use" % what)
        after.pop("prog", None)
    else:
        if r.returncode != 1:
            faults.append("%s: status %s, expected 1" % (what, r.returncode))
        wanted = MESSAGE % named
        if not runcheck.driver_said(r.err, wanted):
            faults.append("%s: no message %r from the driver in: %s" % (what, wanted, runcheck.tail(r.err)))
        ran = runcheck.tools_run(log)
        if ran:
            faults.append("%s: tools ran: %s" % (what, ", ".join(t.split()[0] for t in ran)))
    for change in runcheck.changes(before, after):
        faults.append("%s: %s" % (what, change))
    return runcheck.leave_if_faulty(d, faults)


def main():
    work, tulvo = sys.argv[1], sys.argv[2]
    runcheck.fresh_dir(work)
    fixture = make_fixture(work, tulvo)
    shims = runcheck.tool_shims(os.path.join(work, "tools"))
    cases = REFUSED + [("control: a program of its own name", [], ["a.f90", "-o", "prog"], None)]
    faults = runcheck.side_by_side(lambda n: run_case(work, tulvo, shims, fixture, n, cases[n]), len(cases))
    return runcheck.finish(faults, "%d cases, %d faults" % (len(cases), len(faults)))


if __name__ == "__main__":
    sys.exit(main())
