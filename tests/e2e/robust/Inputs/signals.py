"""Interrupts and terminates the driver at random moments of a run, many
times, and checks after each run what the signal must leave behind.

usage: signals.py WORKDIR TULVO SOURCE...   (the last source is the main
program; a longer source is generated)

Each run gets an empty TMPDIR of its own and a session of its own, so that
every process the run started, grandchildren included, can be found after
the driver has gone. After a signal the driver must exit with the
signal's number, leave no process of its run behind, nothing in TMPDIR, and
no partial object or executable: an output the run leaves is byte for byte
the one a whole run makes. Nothing of a run is written after it has ended.
The moments come from the seed printed first (signalrun.py: SIGNALS_SEED
replays them).
"""
import concurrent.futures
import os
import subprocess
import sys

import runcheck
import signalrun
from signalrun import Case, Sequence, INT, TERM

RUNS_PER_CASE = 8
TABLE = [
    Sequence("SIGINT", [INT], INT.value),
    Sequence("SIGTERM", [TERM], TERM.value),
]


def main():
    work, tulvo, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    rng = signalrun.seeded()
    names = signalrun.terminal_sources(work, sources)
    src = os.path.join(work, "sources")
    objects = [n[:-4] + ".o" for n in names]
    subprocess.run([tulvo, "-c"] + names, cwd=src, check=True,
                   env=dict(os.environ, LIBRARY_PATH=""))
    cases = signalrun.terminal_cases(names)[:2] + [Case("link", objects + ["-o", "prog"])]
    look = signalrun.LookAgain()
    with concurrent.futures.ThreadPoolExecutor(signalrun.WORKERS) as pool:
        faults, stopped, sent = signalrun.run_table(tulvo, work, look, pool, cases, TABLE, RUNS_PER_CASE, rng)
    faults += look.faults()
    faults += runcheck.enough_stopped(stopped, sent)
    summary = "%d runs, %d ended by the signal, %d faults" % (sent, stopped, len(faults))
    return runcheck.finish(faults, summary)


if __name__ == "__main__":
    sys.exit(main())
