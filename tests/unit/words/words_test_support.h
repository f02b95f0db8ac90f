// What the word tests share: the start of a run whose options file,
// environment and messages are the test's own.
#pragma once

#include <cstdlib>

#include "diag/diag_internal.h"
#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"

// No options file, none of the variables that add words, the messages on
// standard error, and the process-wide state at its reset.
inline void start_words_test_run() {
  for (const char *var : {"TULVOCFG", "TEST_CONFIG_DIR", "FPATH", "INCLUDE", "ZEP_ROOT"}) unsetenv(var);
  prog_name = "tulvo";
  driver_dir_name = "/nonexistent/bin";  // no options file
  driver_warnings_level = 5;
  start_engine({});
  diag_output();
  diag_driver_output_file_string = nullptr;
  diag_output_file_name = nullptr;
  free_global_vectors();
  init_globals();
}
