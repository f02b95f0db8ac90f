"""What each step of CI ran: its tests run, passed, failed and skipped
(ctest's results file), the lit suites' own counts and unsupported tests
(their output in that file), and the cases that skipped themselves (the
file the robustness scripts add them to, runcheck.say_skipped).

usage: summary.py TARGET:BUILD_DIR...   (the steps in the order they ran)
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

RESULTS = "ctest-results.xml"
SKIPPED_CASES = "skipped-cases.log"
LIT_COUNT = re.compile(r"^\s+(\w[\w ]*?)\s*:\s*(\d+)\s*$")
LIT_NOT_RUN = re.compile(r"^(UNSUPPORTED|SKIPPED): tulvo-(\w+) :: (\S+)")
TESTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests")


def not_run_line(line):
    """A test lit did not run, with what its file says it needs and where
    it does not run: the reason."""
    found = LIT_NOT_RUN.match(line)
    if found is None:
        return line
    try:
        with open(os.path.join(TESTS, found.group(2), found.group(3))) as f:
            why = [w.strip() for w in f if w.startswith(("REQUIRES:", "UNSUPPORTED:"))]
    except OSError:
        return line
    return "%s (%s)" % (found.group(0), "; ".join(why)) if why else line


def lit_lines(name, output):
    """A lit suite's counts from the end of its output, then each test it
    did not run."""
    counts = []
    if "Testing Time:" in output:
        for line in output.split("Testing Time:", 1)[1].splitlines()[1:]:
            found = LIT_COUNT.match(line)
            if found:
                counts.append("%s %s" % (found.group(1).lower(), found.group(2)))
    lines = ["  %s: %s" % (name, ", ".join(counts) or "no counts in its output")]
    lines += ["    " + not_run_line(line) for line in output.splitlines()
              if line.startswith(("UNSUPPORTED:", "SKIPPED:"))]
    return lines


def step_lines(target, build):
    results = os.path.join(build, RESULTS)
    if not os.path.exists(results):
        return ["make %s (%s): did not reach its tests" % (target, build)]
    cases = ET.parse(results).getroot().iter("testcase")
    tally = {"run": [], "fail": [], "notrun": []}
    lines = []
    for case in cases:
        tally.setdefault(case.get("status"), []).append(case)
        output = case.findtext("system-out") or ""
        if case.get("name").startswith("lit."):
            lines += lit_lines(case.get("name"), output)
    for case in tally["notrun"]:
        skipped = case.find("skipped")
        why = skipped.get("message") if skipped is not None else ""
        first = (case.findtext("system-out") or "").strip().splitlines()[:1]
        lines.append("  not run: %s (%s)%s" % (case.get("name"), why, ": " + first[0] if first else ""))
    ran = sum(len(v) for v in tally.values())
    head = ("make %s (%s): %d tests, %d passed, %d failed, %d skipped"
            % (target, build, ran, len(tally["run"]), len(tally["fail"]), len(tally["notrun"])))
    log = os.path.join(build, SKIPPED_CASES)
    if os.path.exists(log):
        with open(log) as f:
            lines += ["  case skipped: " + line.rstrip("\n") for line in sorted(f)]
    return [head] + lines


def main():
    print("== What CI ran ==")
    for step in sys.argv[1:]:
        target, build = step.split(":", 1)
        for line in step_lines(target, build):
            print(line)


if __name__ == "__main__":
    main()
