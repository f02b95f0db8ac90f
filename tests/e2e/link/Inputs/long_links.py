"""Long links: usage long_links.py WORKDIR TULVO MAIN_SOURCE.

Makes one empty object and, under a deep directory, hard links of it whose
names take over 2 MB in all, beside a few with the characters a response
file must quote; then links them with the main program in each way of the
table, side by side, and checks that each program runs, that its link ran
as "PROGRAM @FILE", that nothing is left in the run's TMPDIR and, under -K,
that ld links again from the kept ld.arg. The stack limit is fixed at
8 MiB, so that the kernel takes 2 MiB of words for an exec on any machine.
"""
import concurrent.futures
import os
import re
import resource
import shutil
import subprocess
import sys

WORK, TULVO, MAIN = sys.argv[1:4]

# Names the GNU quoting must carry whole; a line break cannot go into the
# compiler proper's argument file of an IPO link, nor into a kept ld.arg.
ODD = ["odd \t'q\"b\\s\\.o"]
LINE_BREAK = ["line\nbreak.o"]

# name, options, extra objects
CASES = [
    ("ipo", [], ODD),
    ("no-ipo", ["-no-ipo"], ODD + LINE_BREAK),
    ("gcc", ["-no-use-ld"], ODD),
    ("kept", ["-no-ipo", "-K"], ODD),
]

LINK_ECHO = re.compile(r"^(\S*/)?(ld|gcc)  \\\n    @\S+arg\n", re.M)


def fixed_stack():
    soft, hard = resource.getrlimit(resource.RLIMIT_STACK)
    want = 8 << 20
    if hard == resource.RLIM_INFINITY or hard >= want:
        resource.setrlimit(resource.RLIMIT_STACK, (want, hard))


def make_objects():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    with open(os.path.join(WORK, "empty.f90"), "w"):
        pass
    subprocess.run(["gfortran", "-c", MAIN, "empty.f90"], cwd=WORK, check=True)
    deep = os.path.join("objs", *(["d" * 240] * 15))
    os.makedirs(os.path.join(WORK, deep))
    names = [os.path.join(deep, "e%04d.o" % i) for i in range(640)]
    for name in names + [os.path.join(deep, n) for n in ODD + LINE_BREAK]:
        os.link(os.path.join(WORK, "empty.o"), os.path.join(WORK, name))
    with open(os.path.join(WORK, "objects.rsp"), "w") as f:
        f.writelines(n + "\n" for n in names)
    return deep


def env_for(tmp):
    env = {k: v for k, v in os.environ.items() if k != "LIBRARY_PATH"}
    env["TMPDIR"] = tmp
    return env


def run_case(case, deep):
    name, options, extra = case
    faults = []
    tmp = os.path.join(WORK, "tmp-" + name)
    os.makedirs(tmp)
    program = "./prog-" + name
    argv = [TULVO, "-#x"] + options + ["hello.o", "@objects.rsp"]
    argv += [os.path.join(deep, n) for n in extra] + ["-o", program]
    run = subprocess.run(argv, cwd=WORK, env=env_for(tmp), preexec_fn=fixed_stack,
                         capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        tail = run.stderr[-300:]
        return ["%s: status %d: %s" % (name, run.returncode, tail)]
    if not LINK_ECHO.search(run.stderr):
        faults.append("%s: the link is not echoed as PROGRAM @FILE" % name)
    if os.listdir(tmp):
        faults.append("%s: left in TMPDIR: %s" % (name, os.listdir(tmp)))
    faults += program_runs(name, program)
    if "-K" in options:
        os.remove(os.path.join(WORK, program))
        ld = subprocess.run(["ld", "@ld.arg"], cwd=WORK, env=env_for(tmp),
                            capture_output=True, text=True)
        if ld.returncode != 0:
            faults.append("%s: ld @ld.arg: %s" % (name, ld.stderr[-300:]))
        else:
            faults += program_runs(name + " from ld.arg", program)
    return faults


def program_runs(name, program):
    out = subprocess.run([program], cwd=WORK, capture_output=True, text=True)
    if out.returncode != 0 or out.stdout != "hello from the link\n":
        return ["%s: the program printed %r, status %d" % (name, out.stdout, out.returncode)]
    return []


def main():
    deep = make_objects()
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(lambda c: run_case(c, deep), CASES))
    faults = [f for r in results for f in r]
    for fault in faults:
        print("FAULT:", fault)
    print("%d links, %d faults" % (len(CASES), len(faults)))


main()
