"""Runs the driver on bad input, one case of the table at a time, and
checks what each leaves: the status (never a crash), the message, an empty
TMPDIR, and the user's file under the output name.

usage: bad_input.py WORKDIR TULVO HELLO_SOURCE

A case that should fail must fail with its message and must leave the file
already under its output name as it was, or make none where there was none;
one that should succeed must make a program that runs. Big inputs are made here, never kept.
"""
import concurrent.futures
import os
import resource
import shutil
import subprocess
import sys

import runcheck

HELLO = "Hello from tulvo"
SENTINEL = b"the user's earlier file\n"
LONG = "v" * 10000


def text(s):
    return s.encode()


# Response files and option values.
def rsp_cases():
    return [
        ("binary response file", {"bin.rsp": b"\x7fELF\x02\x01\x01\x00" + bytes(range(256))},
         ["@bin.rsp", "-c", "hello.f90"], "ok",
         "ignoring argument file 'bin.rsp'; appears to be non-text"),
        ("UTF-16 response file", {"u16.rsp": "-O2\n".encode("utf-16")},
         ["@u16.rsp", "-c", "hello.f90"], "ok",
         "ignoring argument file 'u16.rsp'; appears to be Unicode"),
        ("response file naming itself", {"rec.rsp": b"-O2 @rec.rsp\n"},
         ["@rec.rsp", "-c", "hello.f90"], "fail",
         "maximum argument file nesting (16 files) exceeded"),
        ("response files naming each other", {"a.rsp": b"@b.rsp\n", "b.rsp": b"-w @a.rsp\n"},
         ["@a.rsp", "-c", "hello.f90"], "fail",
         "maximum argument file nesting (16 files) exceeded"),
        ("10 MB response file", {"big.rsp": text(("-O2 #" + "c" * 1018 + "\n") * 10240)},
         ["@big.rsp", "-c", "hello.f90"], "ok", None),
        ("100,000 words", {"words.rsp": text("-w\n" * 100000)},
         ["@words.rsp", "-c", "hello.f90"], "ok", None),
        ("100,000 macros", {"macros.rsp": text("".join("-DM%d=%d\n" % (i, i) for i in range(100000)))},
         ["@macros.rsp", "hello.f90", "-o", "hello"], "ok", None),
        ("10,000-character macro value", {}, ["-DLONG=" + LONG, "-c", "hello.f90"], "ok", None),
        ("10,000-character include directory", {}, ["-I" + LONG, "-c", "hello.f90"], "ok", None),
        ("10,000-character unknown option", {}, ["-" + "q" * 10000, "-c", "hello.f90"], "ok",
         "ignoring unknown option '-qqqq"),
        ("10,000-character response file name", {}, ["@" + LONG, "-c", "hello.f90"], "fail",
         "unable to open argument file 'vvvv"),
        ("10,000-character output name", {}, ["hello.f90", "-o", LONG], "fail",
         "File name too long"),
    ]


# Odd source names: compiled, linked and run.
def name_cases():
    cases = []
    for name in ["a b.f90", "it's \"q\".f90", os.fsdecode(b"caf\xe9 \xff.f90")]:
        cases.append(("source named %r" % name, {name: None}, [name, "-o", name[:-4]], "ok", None))
        cases.append(("object of %r" % name, {name: None}, ["-c", name], "ok", None))
    return cases


# Outputs that cannot be written.
def output_cases():
    cases = [
        ("output in a missing directory", {}, ["hello.f90", "-o", "nodir/prog"], "fail",
         "cannot open output file nodir/prog"),
        ("object in a missing directory", {}, ["-c", "hello.f90", "-o", "nodir/hello.o"], "fail",
         "can't create nodir/hello.o"),
        ("output under a plain file", {"plain": b"x"}, ["hello.f90", "-o", "plain/prog"], "fail",
         "cannot open output file plain/prog"),
    ]
    if os.geteuid() != 0:  # the superuser writes everywhere
        cases.append(("output in a read-only directory", {"ro/": None}, ["hello.f90", "-o", "ro/prog"],
                      "fail", "cannot open output file ro/prog"))
    else:
        runcheck.say_skipped("skipped: output in a read-only directory (the superuser writes everywhere)")
    return cases


def output_of(args):
    if "-o" in args:
        return args[args.index("-o") + 1]
    if "-c" in args:
        source = [a for a in args if a.endswith(".f90")][0]
        return source[:-4] + ".o"
    return "a.out"


def make_files(d, hello, files):
    """The case's files; a name ending in / is a directory, made read-only
    by seal_dirs once the case has put what it needs there."""
    shutil.copy(hello, os.path.join(d, "hello.f90"))
    for name, content in files.items():
        path = os.path.join(d, name)
        if name.endswith("/"):
            os.makedirs(path)
        elif content is None:
            shutil.copy(hello, path)
        else:
            with open(path, "wb") as f:
                f.write(content)


def seal_dirs(d, files):
    for name in files:
        if name.endswith("/"):
            os.chmod(os.path.join(d, name), 0o555)


def remove_case(d):
    """A case that passed leaves nothing, its big files least of all."""
    for root, dirs, _ in os.walk(d):
        for name in dirs:
            os.chmod(os.path.join(root, name), 0o755)
    shutil.rmtree(d)


def run_driver(tulvo, d, args, file_size_limit=None):
    env = dict(os.environ, TMPDIR=os.path.join(d, "tmp"), LIBRARY_PATH="")
    limits = {resource.RLIMIT_FSIZE: file_size_limit} if file_size_limit is not None else None
    return subprocess.run(runcheck.limited([tulvo] + args, limits), cwd=d, env=env,
                          preexec_fn=runcheck.child_setup(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def common_faults(what, d, p):
    faults = []
    if p.returncode < 0 or p.returncode >= 128:
        faults.append("%s: ended by a signal or crash (status %d)" % (what, p.returncode))
    tmp = os.path.join(d, "tmp")
    for name in os.listdir(tmp):
        faults.append("%s: left in TMPDIR: %s" % (what, name))
    return faults


def check_case(work, tulvo, hello, n, case):
    what, files, args, expect, message = case
    d = os.path.join(work, "case%d" % n)
    os.makedirs(os.path.join(d, "tmp"))
    make_files(d, hello, files)
    out = os.path.join(d, output_of(args))
    # The earlier file stands where the output could be made; a read-only
    # directory is empty, and must stay so.
    sentinel = (expect == "fail" and os.path.isdir(os.path.dirname(out)) and len(os.path.basename(out)) < 255
                and not any(n.endswith("/") and out.startswith(os.path.join(d, n)) for n in files))
    if sentinel:
        with open(out, "wb") as f:
            f.write(SENTINEL)
    seal_dirs(d, files)
    p = run_driver(tulvo, d, args)
    err = p.stderr.decode(errors="replace")
    faults = common_faults(what, d, p)
    if expect == "ok" and p.returncode != 0:
        faults.append("%s: status %d: %s" % (what, p.returncode, err[:500]))
    if expect == "fail" and p.returncode == 0:
        faults.append("%s: status 0" % what)
    if message is not None and message not in err:
        faults.append("%s: no message %r in: %s" % (what, message, err[:500]))
    if expect == "fail" and sentinel and not os.path.isfile(out):
        faults.append("%s: the earlier %s was removed" % (what, output_of(args)))
    elif expect == "fail" and sentinel:
        with open(out, "rb") as f:
            if f.read() != SENTINEL:
                faults.append("%s: the earlier %s was changed" % (what, output_of(args)))
    elif expect == "fail" and os.path.lexists(out):
        faults.append("%s: %s was made" % (what, output_of(args)))
    if expect == "ok" and "-c" not in args and not os.path.isfile(out):
        faults.append("%s: no program %s" % (what, output_of(args)))
    elif expect == "ok" and "-c" not in args:
        run = subprocess.run([out], stdout=subprocess.PIPE)
        if HELLO not in run.stdout.decode():
            faults.append("%s: the program printed %r" % (what, run.stdout))
    if expect == "ok" and "-c" in args and not os.path.isfile(out):
        faults.append("%s: no object %s" % (what, output_of(args)))
    if not faults:
        remove_case(d)
    return faults


def reference_object(work, tulvo, hello):
    d = os.path.join(work, "reference")
    os.makedirs(os.path.join(d, "tmp"))
    make_files(d, hello, {})
    run_driver(tulvo, d, ["-c", "hello.f90"])
    with open(os.path.join(d, "hello.o"), "rb") as f:
        return f.read()


# File-size limits that stop the driver's or the tools' writes.
LIMITS_KIB = (1, 2, 4, 8, 64)


def check_limit(work, tulvo, hello, kib, reference):
    """A run under the limit that fails says so, leaves nothing in TMPDIR and
    no partial object. Returns (faults, whether it failed)."""
    what = "file-size limit of %d KiB" % kib
    d = os.path.join(work, "limit%d" % kib)
    os.makedirs(os.path.join(d, "tmp"))
    make_files(d, hello, {})
    obj = os.path.join(d, "hello.o")
    with open(obj, "wb") as f:
        f.write(SENTINEL)
    p = run_driver(tulvo, d, ["-c", "hello.f90"], kib * 1024)
    faults = common_faults(what, d, p)
    if p.returncode != 0 and b"error" not in p.stderr:
        faults.append("%s: status %d without an error message" % (what, p.returncode))
    if os.path.exists(obj):
        with open(obj, "rb") as f:
            if f.read() not in (SENTINEL, reference):
                faults.append("%s: a partial object is left" % what)
    elif p.returncode == 0:
        faults.append("%s: status 0 but no object" % what)
    if not faults:
        remove_case(d)
    return faults, p.returncode != 0


def main():
    work, tulvo, hello = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    cases = rsp_cases() + name_cases() + output_cases()
    reference = reference_object(work, tulvo, hello)
    faults = []
    failed_limits = 0
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        limits = [pool.submit(check_limit, work, tulvo, hello, kib, reference) for kib in LIMITS_KIB]
        for found in pool.map(lambda n: check_case(work, tulvo, hello, n, cases[n]), range(len(cases))):
            faults += found
        for limit in limits:
            found, failed = limit.result()
            faults += found
            failed_limits += failed
    if failed_limits == 0:
        faults.append("no file-size limit made the compile fail")
    for f in faults:
        print(f)
    print("%d cases and the file-size limits, %d faults" % (len(cases), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
