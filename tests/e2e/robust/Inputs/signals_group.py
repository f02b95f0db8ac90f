"""Sends the signals a terminal sends to the whole foreground process group
of a run, as Ctrl-C, Ctrl-\\ and a hang-up do, at random moments of a
compile, a parallel compile and an -ipo link: the driver and every tool it
runs receive the signal at once, and the tools' helpers, in process groups
of their own, must be ended by their tools. A run whose parent ignores
SIGINT (a background job) gets a group Ctrl-C too and finishes as though
none had come.

usage: signals_group.py WORKDIR TULVO SOURCE...   (the last source is the
main program; a longer source is generated)

What each run is checked for is in signalrun.py; the moments come from the
seed printed first (SIGNALS_SEED replays them).
"""
import concurrent.futures
import sys

import runcheck
import signalrun
from signalrun import Sequence, INT, HUP, QUIT

RUNS_PER_CASE = 4
# A hang-up or a quit ends the driver by that signal; an interrupt means
# status 2.
TABLE = [
    Sequence("group HUP", [HUP], -HUP.value, group=True),
    Sequence("group QUIT", [QUIT], -QUIT.value, group=True),
    Sequence("group INT", [INT], 2, group=True),
    Sequence("group INT, SIGINT ignored", [INT], 0, group=True, ignores_int=True),
]


def main():
    work, tulvo, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    rng = signalrun.seeded()
    cases = signalrun.terminal_cases(signalrun.terminal_sources(work, sources))
    look = signalrun.LookAgain()
    with concurrent.futures.ThreadPoolExecutor(signalrun.WORKERS) as pool:
        faults, stopped, sent = signalrun.run_table(tulvo, work, look, pool, cases, TABLE, RUNS_PER_CASE, rng)
    faults += look.faults()
    faults += runcheck.enough_stopped(stopped, sent)
    summary = ("%d runs sent an ending signal, %d ended by it; %d runs with SIGINT ignored; %d faults"
               % (sent, stopped, len(cases) * RUNS_PER_CASE, len(faults)))
    return runcheck.finish(faults, summary)


if __name__ == "__main__":
    sys.exit(main())
