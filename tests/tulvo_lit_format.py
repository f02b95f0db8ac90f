# The test format of the lit suites: each test gets its own empty TMPDIR,
# so a test can see which temporary files a run leaves behind.
#
# In a sanitizer run every report goes to a file of the test's own, and a
# test that leaves one fails: the exit status alone cannot show a report
# where the test expects the driver to fail, or where the driver reports a
# child's death as its own error.
import glob
import os
import re
import shutil
import signal

import lit.formats
import lit.Test


SANITIZER_OPTIONS = ("ASAN_OPTIONS", "UBSAN_OPTIONS")

# A signal a test sends to a run's whole process group also ends the
# symbolizer the sanitizer runtime starts in that group, which the runtime
# then notes, in words that depend on how far the symbolizer had come: it
# did not start, or a write to it or a read from it failed. The note says
# nothing of the code under test; a report it was starting for still shows.
SYMBOLIZER_LOST = re.compile(r"^==\d+==WARNING: (external symbolizer didn't start up correctly!"
                             r"|Can't (read from|write to) symbolizer at fd \d+)\n", re.M)


class StagedDriverTest(lit.formats.ShTest):
    def execute(self, test, lit_config):
        env = test.config.environment
        tmp = test.getExecPath() + ".tmpdir"
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(tmp)
        env["TMPDIR"] = tmp
        logs = test.getExecPath() + ".sanitizer"
        shutil.rmtree(logs, ignore_errors=True)
        for name in SANITIZER_OPTIONS:
            if name in os.environ:
                os.makedirs(logs, exist_ok=True)
                env[name] = os.environ[name] + ":log_path=" + os.path.join(logs, "report")
        # lit's workers ignore interrupts, which every process a test starts
        # would inherit (and the driver keeps an inherited "ignore"): a test
        # runs as a command a user starts at a terminal.
        previous = signal.signal(signal.SIGINT, signal.SIG_DFL)
        try:
            result = super().execute(test, lit_config)
        finally:
            signal.signal(signal.SIGINT, previous)
        reports = sorted(glob.glob(os.path.join(logs, "report.*")))
        if not reports:
            return result
        text = "".join(open(path, errors="replace").read() for path in reports)
        text = SYMBOLIZER_LOST.sub("", text)
        if not text.strip():
            return result
        return lit.Test.Result(lit.Test.FAIL, result.output + "\nSanitizer reports:\n" + text)
