# Shared lit configuration of the driver and end-to-end suites.
import os
import shutil

import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tulvo_lit_format import StagedDriverTest  # noqa: E402


config.name = "tulvo-" + os.path.basename(config.test_source_root)
config.test_format = StagedDriverTest(execute_external=False)
config.suffixes = [".test", ".f", ".f90", ".F", ".F90", ".s"]
config.excludes = ["Inputs"]

# A cleared environment: nothing of the developer's machine leaks into a run.
config.environment = {
    "PATH": os.pathsep.join([os.path.join(config.tulvo_stage, "bin"),
                             "/usr/local/bin", "/usr/bin", "/bin",
                             os.path.dirname(config.filecheck)]),
    "LANG": "C",
    "HOME": config.test_exec_root,
    # The seconds after which a test takes a run for hung (tests/CMakeLists.txt).
    "TULVO_TEST_GUARD": config.test_guard,
}
# The sanitizer build's settings reach the driver, the stand-ins and the
# test tools; the test format sends their reports to files of the test's own.
# PIN_WRITE=1 renews the pinned files (Inputs/words/pin.sh) instead of
# comparing with them. RUNCHECK_SKIP_LOG collects the cases the scripts
# skipped (runcheck.say_skipped).
for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH", "PIN_WRITE",
             "RUNCHECK_SKIP_LOG"):
    if name in os.environ:
        config.environment[name] = os.environ[name]

config.substitutions.append(("%tulvo", os.path.join(config.tulvo_stage, "bin", "tulvo")))
config.substitutions.append(("%stage", config.tulvo_stage))
config.substitutions.append(("%cmake", config.cmake))
config.substitutions.append(("%build", config.build_root))
config.substitutions.append(("%testtools", os.path.join(os.path.dirname(config.test_exec_root), "tools")))
config.substitutions.append(("%inputs", os.path.join(config.test_source_root, "Inputs")))
# The hang guard of a RUN line ("timeout %guard ..."): lit's shell expands
# no variables.
config.substitutions.append(("%guard", config.test_guard))

if shutil.which("gfortran"):
    config.available_features.add("gfortran")
if shutil.which("valgrind"):
    config.available_features.add("valgrind")
if config.sanitized:
    config.available_features.add("sanitize")
