"""Compiles into output names of every kind and checks that each output is
put in place as the assembler puts an object: a name that is a regular
file, a link or nothing is replaced by a new file and never written
through, and any other name is written where it is or refused at once.

usage: object_places.py WORKDIR TULVO

The outputs: an object (-c), a preprocessed file (-P), an assembly file
(-S) and the joined object of the whole-program run (-ipo-c). The names:
a hard link (its other name keeps the old content), a symbolic link (the
link is replaced, its target keeps the old content), a dangling symbolic
link, a read-only object in a directory its owner may write (rebuilt, with
the mode the umask gives a new file), an object in a directory its owner
may not write (written where it is, as the assembler writes it then), a
FIFO without a reader (the compile fails at once, the FIFO stays), a
directory (refused), /dev/null (written, never replaced), and standard
output that is a pipe or a file (-o /dev/stdout: written, the system's
link never replaced). The cases of a user's own run as
an ordinary user (the superuser writes everywhere), or print "skipped"
where that cannot be.

Every case: its status and message, no process left, nothing in its
private TMPDIR, no file of the stand-ins' own left beside the name, and
each wait bounded, so that a compile that hangs is a fault.
"""
import collections
import os
import pwd
import shutil
import stat
import sys
import threading

import runcheck

SOURCES = {
    "a.f90": "subroutine s\nend subroutine s\n",
    "m.f90": "program m\n  call s\nend program m\n",
    "p.F90": "#define X 1\nsubroutine s\n  i = X\nend subroutine s\n",
}
OLD = b"old\n"
# A compile that would hang on its output is stopped after this long.
LIMIT = runcheck.GUARD
# The umask of the runs as a user: a new file's mode shows it.
UMASK = 0o027

# setup(d) makes the case's names in d (the sources are there); check(d,
# out) the faults of what the run left, out being what it wrote on
# standard output; fails: the message of a refused output, None when the
# run succeeds; user: run as an ordinary user, who owns d; cwd: where in
# d the run starts; pipe: standard output is a pipe, not a file.
Case = collections.namedtuple("Case", "what setup args fails check user cwd pipe",
                              defaults=(False, ".", False))


def write(path, data=OLD, mode=None):
    with open(path, "wb") as f:
        f.write(data)
    if mode is not None:
        os.chmod(path, mode)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def hard_link(name, other):
    def setup(d):
        write(os.path.join(d, name))
        os.link(os.path.join(d, name), os.path.join(d, other))
    return setup


def symbolic_link(name, target):
    def setup(d):
        if not target.startswith("missing/"):
            write(os.path.join(d, target))
        os.symlink(target, os.path.join(d, name))
    return setup


def fifo(name):
    return lambda d: os.mkfifo(os.path.join(d, name))


def directory(name):
    return lambda d: os.mkdir(os.path.join(d, name))


def nothing(d):
    pass


def is_elf(path):
    return os.path.isfile(path) and read(path)[:4] == b"\x7fELF"


def faults_of(*pairs):
    """The messages of the pairs whose condition is false."""
    return [message for ok, message in pairs if not ok]


def new_output(name, looks_right):
    """The name is a regular file of its own, and what the run made."""
    def check(d, out):
        path = os.path.join(d, name)
        return faults_of((not os.path.islink(path) and looks_right(path), "%s is not the new output" % name))
    return check


def replaced_keeping(name, other, looks_right):
    """The name is the new output; other still holds the old content."""
    def check(d, out):
        return new_output(name, looks_right)(d, out) + faults_of(
            (read(os.path.join(d, other)) == OLD, "%s was written through %s" % (other, name)))
    return check


def has_text(text):
    return lambda path: os.path.isfile(path) and text in read(path)


def is_kind(name, test, kind):
    def check(d, out):
        path = os.path.join(d, name)
        return faults_of((test(os.lstat(path).st_mode), "%s is no longer a %s" % (name, kind)))
    return check


def fresh_mode(name):
    """A rebuilt read-only object: the new object, with a new file's mode."""
    def check(d, out):
        path = os.path.join(d, name)
        mode = stat.S_IMODE(os.lstat(path).st_mode)
        return new_output(name, is_elf)(d, out) + faults_of(
            (mode == 0o666 & ~UMASK, "%s has mode %o, not %o" % (name, mode, 0o666 & ~UMASK)))
    return check


def read_only_dir(d):
    """ro/, a directory its owner may not write, with a writable object
    that has a second name."""
    ro = os.path.join(d, "ro")
    os.mkdir(ro)
    shutil.copy(os.path.join(d, "a.f90"), ro)
    write(os.path.join(ro, "a.o"))
    os.link(os.path.join(ro, "a.o"), os.path.join(ro, "other.o"))


def in_place(d, out):
    """The object written where it is: both names hold it."""
    ro = os.path.join(d, "ro")
    return faults_of((is_elf(os.path.join(ro, "a.o")) and read(os.path.join(ro, "a.o")) == read(os.path.join(ro, "other.o")),
                      "ro/a.o was not written where it is"))


def null_device(d, out):
    st = os.stat("/dev/null")
    return faults_of((stat.S_ISCHR(st.st_mode) and os.major(st.st_rdev) == 1 and os.minor(st.st_rdev) == 3,
                      "/dev/null is no longer the null device"))


def into_file(looks_right):
    """Standard output is a file: it got the output, and /dev/stdout is
    still the system's link to it."""
    def check(d, out):
        return printed(looks_right)(d, out) + faults_of(
            (os.path.islink("/dev/stdout") and os.readlink("/dev/stdout") == "/proc/self/fd/1",
             "/dev/stdout is no longer the link to the descriptor"))
    return check


def is_elf_text(out):
    return out[:4] == b"\x7fELF"


def printed(looks_right):
    def check(d, out):
        return faults_of((looks_right(out), "standard output got %r" % out[:40]))
    return check


NO_READER = "No such device or address"
CASES = [
    Case("object over a hard link", hard_link("a.o", "other.o"), ["-c", "a.f90"], None,
         replaced_keeping("a.o", "other.o", is_elf)),
    Case("object over a symbolic link", symbolic_link("a.o", "target.o"), ["-c", "a.f90"], None,
         replaced_keeping("a.o", "target.o", is_elf)),
    Case("object over a dangling symbolic link", symbolic_link("a.o", "missing/a.o"), ["-c", "a.f90"], None,
         new_output("a.o", is_elf)),
    Case("read-only object, its directory writable", lambda d: write(os.path.join(d, "a.o"), mode=0o444),
         ["-c", "a.f90"], None, fresh_mode("a.o"), user=True),
    Case("object in a directory its owner may not write", read_only_dir, ["-c", "a.f90"], None, in_place,
         user=True, cwd="ro"),
    Case("object named by a FIFO without a reader", fifo("a.o"), ["-c", "a.f90"],
         "brenn: can't create a.o: " + NO_READER, is_kind("a.o", stat.S_ISFIFO, "FIFO")),
    Case("object named by a directory", directory("a.o"), ["-c", "a.f90"],
         "brenn: can't create a.o: Is a directory", is_kind("a.o", stat.S_ISDIR, "directory")),
    Case("object to /dev/null", nothing, ["-c", "a.f90", "-o", "/dev/null"], None, null_device),
    Case("object to standard output, a pipe", nothing, ["-c", "a.f90", "-o", "/dev/stdout"], None,
         printed(is_elf_text), pipe=True),
    Case("object to standard output, a file", nothing, ["-c", "a.f90", "-o", "/dev/stdout"], None,
         into_file(is_elf_text)),
    Case("preprocessed file over a hard link", hard_link("p.i90", "other.i90"), ["-P", "p.F90"], None,
         replaced_keeping("p.i90", "other.i90", has_text(b"i = 1"))),
    Case("preprocessed file over a symbolic link", symbolic_link("q.i90", "target.i90"),
         ["-P", "p.F90", "-o", "q.i90"], None, replaced_keeping("q.i90", "target.i90", has_text(b"i = 1"))),
    Case("preprocessed file named by a FIFO without a reader", fifo("q.i90"), ["-P", "p.F90", "-o", "q.i90"],
         "cardo: can't create q.i90: " + NO_READER, is_kind("q.i90", stat.S_ISFIFO, "FIFO")),
    Case("preprocessed file to standard output, a pipe", nothing, ["-P", "p.F90", "-o", "/dev/stdout"], None,
         printed(lambda out: b"i = 1" in out), pipe=True),
    Case("assembly file over a hard link", hard_link("a.s", "other.s"), ["-S", "a.f90"], None,
         replaced_keeping("a.s", "other.s", has_text(b".text"))),
    Case("joined object of the whole-program run over a hard link", hard_link("ipo_out.o", "other.o"),
         ["-ipo-c", "a.f90", "m.f90"], None, replaced_keeping("ipo_out.o", "other.o", is_elf)),
]


def user_ids():
    """An ordinary user's ids for the cases of a user's own, or None when
    this script cannot run as one (not the superuser: it is one)."""
    if os.geteuid() != 0:
        return {}
    try:
        nobody = pwd.getpwnam("nobody")
    except KeyError:
        return None
    return dict(user=nobody.pw_uid, group=nobody.pw_gid, extra_groups=[])


def give_to(d, uid, gid):
    for root, dirs, files in os.walk(d):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.lchown(name, uid, gid)


class Pipe:
    """Standard output as a pipe, read to its end by a thread."""

    def __init__(self):
        self.read_fd, self.write_fd = os.pipe()
        self.data = b""
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        with os.fdopen(self.read_fd, "rb") as f:
            self.data = f.read()

    def started(self):
        os.close(self.write_fd)

    def collected(self):
        self.reader.join(LIMIT)
        return self.data


def ours_left(d):
    """Files the stand-ins made beside an output and left."""
    return sorted(os.path.relpath(os.path.join(root, n), d) for root, dirs, files in os.walk(d)
                  for n in dirs + files if n.startswith((".brenn", ".cardo")))


def run_case(work, tulvo, n, case, ids):
    what = case.what
    if case.user and ids is None:
        return [], ["skipped: %s (no ordinary user to run as)" % what]
    d = runcheck.case_dir(work, "case%d" % n)
    for name, text in SOURCES.items():
        write(os.path.join(d, name), text.encode())
    case.setup(d)
    popen = {}
    if case.user:
        popen = dict(ids, umask=UMASK)
        if ids:
            give_to(d, ids["user"], ids["group"])
        if case.cwd != ".":
            os.chmod(os.path.join(d, case.cwd), 0o555)
    pipe = Pipe() if case.pipe else None
    if pipe:
        popen["stdout"] = pipe.write_fd
    r = runcheck.Run([tulvo] + case.args, os.path.join(d, case.cwd), runcheck.driver_env(d), **popen)
    if pipe:
        pipe.started()
    r.wait(LIMIT)
    out = pipe.collected() if pipe else r.out.encode()
    faults = runcheck.run_faults(what, r, d)
    if not r.hung:
        if case.fails is None and r.returncode != 0:
            faults.append("%s: status %d: %s" % (what, r.returncode, runcheck.tail(r.err)))
        elif case.fails is not None and (r.returncode == 0 or case.fails not in r.err):
            faults.append("%s: status %d, no %r in: %s" % (what, r.returncode, case.fails, runcheck.tail(r.err)))
        faults += ["%s: %s" % (what, f) for f in case.check(d, out)]
    faults += ["%s: %s was left" % (what, name) for name in ours_left(d)]
    if case.cwd != ".":
        os.chmod(os.path.join(d, case.cwd), 0o755)
    return runcheck.leave_if_faulty(d, faults), []


def main():
    work, tulvo = sys.argv[1], os.path.abspath(sys.argv[2])
    runcheck.fresh_dir(work)
    ids = user_ids()
    return runcheck.run_cases_with_skips(lambda n: run_case(work, tulvo, n, CASES[n], ids), len(CASES))


if __name__ == "__main__":
    sys.exit(main())
