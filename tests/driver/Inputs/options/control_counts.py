"""The driver's work on long lists of diagnostic-control options, counted
in instructions, which are the same on every machine however loaded.

usage: control_counts.py TULVO WORKDIR

Runs the driver under callgrind on response files of N "-wd" words and N/10
unknown options (each reported), for N = 0, 1,000 and 10,000, and compares
what the two lists cost beyond the run without them. Work that grows
linearly with the lists costs ten times as much for ten times the words; a
scan of every list for every report costs a hundred times as much.
"""
import os
import re
import subprocess
import sys

SIZES = (0, 1000, 10000)
# Between the factor of linear work (10) and that of quadratic work (100),
# with room for work that grows as N log N (about 13).
MOST = 20
# A run under callgrind takes some fifty times as long as without: its hang
# guard is so many of the tests' (TULVO_TEST_GUARD).
GUARD = 5 * float(os.environ.get("TULVO_TEST_GUARD", "120"))


def response_file(work, n):
    words = ["-wd%d" % (20000 + i) for i in range(n)]
    words += ["-wd10006", "-diag-enable", "10006", "-wd10156"]
    words += ["-foo%d" % i for i in range(n // 10)]
    path = os.path.join(work, "words%d.rsp" % n)
    with open(path, "w") as f:
        f.write(" ".join(words) + "\n")
    return path


def instructions(tulvo, rsp):
    """The instructions of the driver's own process for tulvo @rsp."""
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                           tulvo, "@" + rsp], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, timeout=GUARD)
    found = re.search(r"^==\d+== Collected : (\d+)$", done.stderr, re.M)
    if found is None:
        sys.exit("no count from callgrind (status %d): %s" % (done.returncode, done.stderr[-400:]))
    return int(found.group(1))


def main():
    tulvo, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    base, small, large = (instructions(tulvo, response_file(work, n)) for n in SIZES)
    factor = (large - base) / (small - base)
    print("instructions: %d without the lists, %d with 1,000 words, %d with 10,000" % (base, small, large))
    if factor > MOST:
        print("ten times the words cost %.1f times the work, more than %d" % (factor, MOST))
        return 1
    print("ten times the words cost at most %d times the work" % MOST)
    return 0


if __name__ == "__main__":
    sys.exit(main())
