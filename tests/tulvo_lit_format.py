# The test format of the lit suites: each test gets its own empty TMPDIR,
# so a test can see which temporary files a run leaves behind.
import os
import shutil

import lit.formats


class StagedDriverTest(lit.formats.ShTest):
    def execute(self, test, lit_config):
        tmp = test.getExecPath() + ".tmpdir"
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(tmp)
        test.config.environment["TMPDIR"] = tmp
        return super().execute(test, lit_config)
