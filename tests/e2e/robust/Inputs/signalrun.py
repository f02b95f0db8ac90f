"""The random signal tests' machinery, shared: cases measured by a whole
run, runs sent a table's signals at random moments, and what is checked
after each.

Every random moment comes from one seed, $SIGNALS_SEED when it is set and a
fresh one otherwise, printed first: a failed run is replayed with the same
moments, as fractions of a whole run's time (which the replay measures
again), by setting SIGNALS_SEED to the seed it printed.

After each run: its status, no process left in its session, nothing in its
TMPDIR, every file of the user's as it was and each output the run leaves
byte for byte the one a whole run makes. Once every run has ended the runs
are looked at again: a process left of a run (its session is ended only
then) shows by a file it wrote after the run had ended.
"""
import collections
import concurrent.futures
import os
import random
import shutil
import signal
import sys
import time

import runcheck

SEED_VARIABLE = "SIGNALS_SEED"
# The probe that found objects written after a run saw them 6 to 15
# seconds later.
LOOK_AGAIN = 10
WORKERS = 4
# Statements of the generated source: enough that the compiler proper runs
# for a good part of a compile, so that many signals find it at work.
HEAVY_STATEMENTS = 120
# Runs of a row that may end before their first signal, one after another,
# before the row's run counts as one the signals did not end.
TRIES = 5

INT, TERM, HUP, QUIT = signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT


def seeded():
    """The random source of the whole script, its seed printed."""
    text = os.environ.get(SEED_VARIABLE, "")
    seed = int(text) if text else random.SystemRandom().randrange(1 << 32)
    print("seed %d (replay with %s=%d)" % (seed, SEED_VARIABLE, seed), flush=True)
    return random.Random(seed)


class Case:
    def __init__(self, name, args):
        self.name = name
        self.args = args
        self.made = {}  # the files a whole run makes: name -> md5
        self.seconds = 0.0  # how long a whole run takes


# A row of a table of signals: sent in this order (each after the first 0.2
# to 0.5 s after the one before), to the driver alone or, as a terminal
# sends them, to the run's whole foreground process group (the driver's,
# which the tools it starts share); the driver's status once the first has
# reached it; whether the run's parent ignores SIGINT, so that the run must
# finish (status 0) as though no interrupt had come.
Sequence = collections.namedtuple("Sequence", "label signals status group ignores_int",
                                  defaults=(False, False))


def terminal_sources(work, sources):
    """work/sources with the sources and a generated heavy.f90 (first of
    the names returned), for the cases of terminal_cases. The runs get the
    default signal actions whatever this script inherited, and a quit
    dumps no core into a run's directory (runcheck.child_setup, runcheck.limited)."""
    src = os.path.join(work, "sources")
    runcheck.fresh_dir(src)
    names = ["heavy.f90"]
    for s in sources:
        shutil.copy(s, src)
        names.append(os.path.basename(s))
    runcheck.write_heavy(os.path.join(src, "heavy.f90"), HEAVY_STATEMENTS)
    return names


def terminal_cases(names):
    """A compile, a parallel compile and an -ipo link of the sources of
    terminal_sources (the last the main program)."""
    return [
        Case("compile", ["-c", names[0]]),
        Case("parallel", ["-multiple-processes=4", "-c"] + names),
        Case("ipo-link", ["-ipo"] + names + ["-o", "prog"]),
    ]


def run_dir(work, name):
    """A run's directory, holding a copy of every file of work/sources."""
    d = runcheck.case_dir(work, name)
    src = os.path.join(work, "sources")
    for entry in os.listdir(src):
        shutil.copy(os.path.join(src, entry), d)
    return d


def whole_run(tulvo, work, case):
    d = run_dir(work, "%s.whole" % case.name)
    before = stamped(d, skip=("tmp",))
    began = time.monotonic()
    r = runcheck.run([tulvo] + case.args, d, runcheck.driver_env(d))
    case.seconds = time.monotonic() - began
    if r.returncode != 0:
        sys.exit("%s: a whole run failed (%s): %s" % (case.name, r.returncode, runcheck.tail(r.err)))
    # What it writes, new files and files it writes again alike.
    case.made = {name: now[0][1] for name, now in stamped(d, skip=("tmp",)).items()
                 if now != before.get(name) and now[0][0] == "file"}
    shutil.rmtree(d)


def user_file_faults(what, case, before, d, status):
    """Every file that was there as it was, but those a whole run writes:
    each of them the whole one, or gone or as it was; after status 0 each
    the whole one."""
    before, after = dict(before), runcheck.snapshot(d)
    faults = []
    for name, md5 in sorted(case.made.items()):
        before.pop(name, None)
        now = after.pop(name, None)
        if now is None:
            if status == 0:
                faults.append("%s: status 0 but no %s" % (what, name))
        elif now[:2] != ("file", md5):
            faults.append("%s: a partial %s is left" % (what, name))
    return faults + ["%s: %s" % (what, c) for c in runcheck.changes(before, after)]


def send(r, sig, group):
    """Sends sig while the run goes on: to the driver, or to its group;
    whether it was sent."""
    if r.p.poll() is not None:
        return False
    if group:
        os.killpg(r.sid, sig)  # the session's leader leads the driver's group
    else:
        r.p.send_signal(sig)
    return True


def stamped(d, skip=()):
    """runcheck.snapshot with each file's modification time (a file written
    again with the same bytes shows); by default the run's TMPDIR too."""
    found = {}
    for name, kind in runcheck.snapshot(d, skip).items():
        try:
            found[name] = (kind, os.lstat(os.path.join(d, name)).st_mtime_ns if kind[0] == "file" else None)
        except FileNotFoundError:
            pass  # removed as the look went by: not there
    return found


class LookAgain:
    """The runs looked at again once every run has ended."""

    def __init__(self):
        self.runs = []

    def note(self, what, r, d, faulty):
        self.runs.append((what, r.sid, d, faulty, stamped(d)))

    def faults(self, seconds=LOOK_AGAIN):
        if self.runs:
            time.sleep(seconds)
        found = []
        for what, sid, d, faulty, seen in self.runs:
            later = ["%s: written after the run had ended: %s" % (what, c)
                     for c in runcheck.changes(seen, stamped(d))]
            runcheck.end_session(sid)
            found += later
            if not faulty and not later:
                shutil.rmtree(d)
        return found


def signalled_run(tulvo, work, look, case, sequence, n, rng):
    """Returns (faults, whether the signals ended the run). A run that
    ended before its first signal came was sent none: it is a whole run
    under the load of this moment, and the run is made again with a moment
    drawn within its time (a loaded machine's pace changes as it goes)."""
    seconds = case.seconds
    for attempt in range(TRIES):
        faults, stopped, took = signalled_attempt(tulvo, work, look, case, sequence, n, rng, attempt, seconds)
        if took is None or faults:
            break
        seconds = took
    return faults, stopped


def signalled_attempt(tulvo, work, look, case, sequence, n, rng, attempt, seconds):
    """Returns (faults, whether the signals ended the run, None or, when
    the run ended before its first signal came, how long it took)."""
    what = "%s %s run %d" % (case.name, sequence.label, n) + (" (try %d)" % (attempt + 1) if attempt else "")
    d = run_dir(work, "%s.%s.%d" % (case.name, sequence.label.replace(" ", "_"), n)
                + (".%d" % attempt if attempt else ""))
    before = runcheck.snapshot(d)
    began = time.monotonic()
    r = runcheck.Run([tulvo] + case.args, d, runcheck.driver_env(d),
                     ignoring=(INT,) if sequence.ignores_int else ())
    time.sleep(rng.uniform(0.0, 0.8 * seconds))
    sent = False
    for i, sig in enumerate(sequence.signals):
        if i:
            time.sleep(rng.uniform(0.2, 0.5))
        sent = send(r, sig, sequence.group) or sent
    r.wait(end=False)
    took = None if sent else time.monotonic() - began
    faults = runcheck.run_faults(what, r, d, by_signal=True)
    first = sequence.signals[0].value
    if sequence.ignores_int:
        stopped, allowed = False, (0,)
    else:
        # Before the driver has set its handlers the first signal ends it
        # as it ends any program; a run that had finished its work ends
        # with 0.
        stopped = r.returncode in (sequence.status, -first)
        allowed = (0, sequence.status, -first)
    if not r.hung and r.returncode not in allowed:
        faults.append("%s: status %d, expected one of %s: %s"
                      % (what, r.returncode, allowed, runcheck.tail(r.err)))
    faults += user_file_faults(what, case, before, d, r.returncode)
    look.note(what, r, d, bool(faults))
    return faults, stopped, took


def jobs(cases, table, runs_per_case, rng):
    """Every case with every row, runs_per_case times, each run with a
    random source of its own drawn here in order, so that a replay gives
    each run its moments whichever thread runs it."""
    return [(case, sequence, n, random.Random(rng.getrandbits(64)))
            for case in cases for sequence in table for n in range(runs_per_case)]


def run_table(tulvo, work, look, pool, cases, table, runs_per_case, rng):
    """Measures each case by a whole run, then runs every row of the table
    on it runs_per_case times on pool. Returns (faults, how many runs their
    signals ended, how many were sent signals meant to end them)."""
    for case in cases:
        whole_run(tulvo, work, case)
    runs = jobs(cases, table, runs_per_case, rng)
    faults = []
    stopped = 0
    for found, by_signal in pool.map(lambda job: signalled_run(tulvo, work, look, *job), runs):
        faults += found
        stopped += by_signal
    return faults, stopped, sum(1 for job in runs if not job[1].ignores_int)
