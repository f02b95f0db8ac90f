"""Runs the stand-ins with commands too long for a command line of their
helpers and checks what reaches the helpers and what is left.

usage: response_file.py WORKDIR STAGE_BIN INPUTS

The words name a directory whose name holds blanks, a tab, a newline,
quotes and a backslash, so that gfortran, cpp and ld find their files there
only when the response file gives every word back as it was. A fake
gfortran shows a long command handed over as one "@file" of mode 0600, a
short one on the command line without the macros; interrupted or
terminated while the fake runs, brenn ends by the same signal. No case
leaves anything in its TMPDIR.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time

ODD = "odd 'q' \"d\" \\b\tt\nn"
# Include directories that do not exist, some 80 KiB: past the 64 KiB the
# stand-ins put on a command line, short of the 128 KiB that gcc's drivers
# take in all (they hand every option to their compilers in one variable).
PADDING = ["-I/nonexistent/padding-%s-%d" % ("p" * 24, i) for i in range(1600)]
# How long a run, or a wait for its sign, may take before it counts as
# hung (the build's tests set it; longer under the sanitizers).
GUARD = float(os.environ.get("TULVO_TEST_GUARD", "120"))

FAKE_GFORTRAN = """#!%s
import json, os, signal, sys, time
signal.signal(signal.SIGINT, signal.SIG_DFL)
words = sys.argv[1:]
record = {"words": words}
if len(words) == 1 and words[0].startswith("@"):
    record["mode"] = os.stat(words[0][1:]).st_mode & 0o777
with open("fake.part", "w") as f:
    json.dump(record, f)
os.rename("fake.part", "fake.json")
if "-o" in words:
    open(words[words.index("-o") + 1], "w").close()
if os.environ.get("FAKE_WAIT"):
    time.sleep(2 * float(os.environ.get("TULVO_TEST_GUARD", "120")))
"""


def nm(path):
    return subprocess.run(["nm", path], stdout=subprocess.PIPE, text=True).stdout


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


class Case:
    def __init__(self, work, n):
        self.dir = os.path.join(work, "case%d" % n)
        self.tmp = os.path.join(self.dir, "tmp")
        self.odd = os.path.join(self.dir, ODD)
        os.makedirs(self.tmp)
        os.makedirs(self.odd)

    def env(self, path=None, **extra):
        env = dict(os.environ, TMPDIR=self.tmp, **extra)
        if path is not None:
            env["PATH"] = path + os.pathsep + env["PATH"]
        return env

    def left(self):
        return os.listdir(self.tmp)


def compile_case(bin_dir, inputs, case):
    shutil.copy(os.path.join(inputs, "include", "sizes.inc"), case.odd)
    source = os.path.join(case.odd, "uses include.f90")
    shutil.copy(os.path.join(inputs, "uses_include.f90"), source)
    obj = os.path.join(case.odd, "out.o")
    words = PADDING + ["-I" + case.odd, "-mGLOB_obj_output_file=" + obj, source]
    return [os.path.join(bin_dir, "brenn")] + words, lambda: "T uses_include_" in nm(obj)


def preprocess_case(bin_dir, inputs, case):
    shutil.copy(os.path.join(inputs, "include", "sizes.inc"), case.odd)
    source = os.path.join(case.odd, "macros.F90")
    shutil.copy(os.path.join(inputs, "macros.F90"), source)
    out = os.path.join(case.odd, "out.i90")
    words = PADDING + ["-DWITH_SCALE", "-I" + case.odd, source, out]
    return [os.path.join(bin_dir, "cardo")] + words, lambda: "y = x * 3" in read(out)


def join_case(bin_dir, inputs, case):
    """The whole-program run joins its inputs with ld -r: one object with
    code and an empty one named often enough to pass 64 KiB."""
    brenn = os.path.join(bin_dir, "brenn")
    code = os.path.join(case.odd, "code.o")
    empty = os.path.join(case.odd, "empty.o")
    subprocess.run([brenn, "-mGLOB_obj_output_file=" + code, os.path.join(inputs, "free.f90")],
                   env=case.env(), check=True)
    subprocess.run([brenn, "-mIPOPT_this_file_name=x", "-mGLOB_obj_output_file=" + empty],
                   env=case.env(), check=True)
    joined = os.path.join(case.odd, "joined.o")
    words = [code] + [empty] * 1500 + ["-mIPOPT_object_files=" + os.path.join(case.dir, "objs"),
                                       "-mGLOB_obj_output_file=" + joined]
    return [brenn] + words, lambda: "T free_sub_" in nm(joined)


# Long commands that the real helpers must take word for word.
HELPER_CASES = [
    ("brenn compiling with INCLUDE from the odd directory", compile_case),
    ("cardo preprocessing with #include from the odd directory", preprocess_case),
    ("brenn joining objects of the odd directory", join_case),
]


def check_helper_case(work, n, bin_dir, inputs, what, make):
    case = Case(work, n)
    cmd, made = make(bin_dir, inputs, case)
    p = subprocess.run(cmd, env=case.env(), stderr=subprocess.PIPE, text=True)
    faults = []
    if p.returncode != 0:
        faults.append("%s: status %d: %s" % (what, p.returncode, p.stderr[:500]))
    elif not made():
        faults.append("%s: the output lacks what the inputs hold" % what)
    faults += ["%s: left in TMPDIR: %s" % (what, name) for name in case.left()]
    return faults


def fake_gfortran(case):
    fake_dir = os.path.join(case.dir, "fake")
    os.makedirs(fake_dir)
    fake = os.path.join(fake_dir, "gfortran")
    with open(fake, "w") as f:
        f.write(FAKE_GFORTRAN % sys.executable)
    os.chmod(fake, 0o755)
    return fake_dir


def wait_for_record(case, p):
    record = os.path.join(case.dir, "fake.json")
    deadline = time.monotonic() + GUARD
    while not os.path.exists(record) and p.poll() is None and time.monotonic() < deadline:
        time.sleep(0.02)
    if not os.path.exists(record):
        return None
    with open(record) as f:
        return json.load(f)


def check_short_command(work, n, bin_dir):
    """A short command stays on the command line; macros do not reach it.
    gfortran writes a private object of the run, which becomes x.o."""
    what = "short command"
    case = Case(work, n)
    fake_dir = fake_gfortran(case)
    cmd = [os.path.join(bin_dir, "brenn"), "-DM=1", "-I" + case.odd, "-UN",
           "-mGLOB_obj_output_file=x.o", "x.f90"]
    p = subprocess.Popen(cmd, cwd=case.dir, env=case.env(fake_dir))
    record = wait_for_record(case, p)
    p.wait()
    faults = ["%s: left in TMPDIR: %s" % (what, name) for name in case.left()]
    if p.returncode != 0 or record is None:
        return faults + ["%s: status %s, record %r" % (what, p.returncode, record)]
    words = record["words"]
    if ("-I" + case.odd not in words or words[-3:-1] != ["x.f90", "-o"]
            or not words[-1].startswith(case.tmp + "/")):
        faults.append("%s: gfortran got %r" % (what, words))
    if not os.path.exists(os.path.join(case.dir, "x.o")):
        faults.append("%s: no x.o" % what)
    if any(w.startswith(("@", "-D", "-U")) for w in words):
        faults.append("%s: gfortran got a response file or a macro: %r" % (what, words))
    return faults


def check_signal(work, n, bin_dir, sig):
    """Ended while its helper runs, brenn removes the response file, then
    ends by the same signal."""
    what = "brenn ended by %s" % signal.Signals(sig).name
    case = Case(work, n)
    fake_dir = fake_gfortran(case)
    cmd = [os.path.join(bin_dir, "brenn")] + PADDING + ["-mGLOB_obj_output_file=x.o", "x.f90"]
    p = subprocess.Popen(cmd, cwd=case.dir, env=case.env(fake_dir, FAKE_WAIT="1"))
    record = wait_for_record(case, p)
    if p.poll() is None:
        p.send_signal(sig)
    try:
        p.wait(timeout=GUARD)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    faults = ["%s: left in TMPDIR: %s" % (what, name) for name in case.left()]
    if record is None:
        return faults + ["%s: the fake gfortran did not start" % what]
    words = record["words"]
    if len(words) != 1 or not words[0].startswith("@" + case.tmp + "/"):
        faults.append("%s: no response file in TMPDIR: %r" % (what, words[:3]))
    elif record.get("mode") != 0o600:
        faults.append("%s: response file of mode %o" % (what, record.get("mode", 0)))
    if p.returncode != -sig:
        faults.append("%s: status %d" % (what, p.returncode))
    return faults


def main():
    work, bin_dir, inputs = (os.path.abspath(a) for a in sys.argv[1:4])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    faults = []
    for n, (what, make) in enumerate(HELPER_CASES):
        faults += check_helper_case(work, n, bin_dir, inputs, what, make)
    n = len(HELPER_CASES)
    faults += check_short_command(work, n, bin_dir)
    for sig in (signal.SIGINT, signal.SIGTERM):
        n += 1
        faults += check_signal(work, n, bin_dir, sig)
    for f in faults:
        print(f)
    print("%d cases, %d faults" % (n + 1, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
