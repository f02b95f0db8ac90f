// What the word tests share: the start of a run whose options file,
// environment and messages are the test's own, the reading of its options
// before src/a.f90, and the words of one compile of src/a.f90 into a.o.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "diag/diag_internal.h"
#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "driver/words/be_words.h"
#include "driver/words/compile_unit.h"
#include "driver/words/fe_words.h"
#include "options/options_test_support.h"

// No options file, none of the variables that add words, the messages on
// standard error, and the process-wide state at its reset.
inline void start_words_test_run() {
  for (const char *var : {"TULVOCFG", "TEST_CONFIG_DIR", "FPATH", "INCLUDE", "ZEP_ROOT"})
    unsetenv(var);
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

// Reads the option words as the driver would, then src/a.f90; returns what
// the reader returns. The words stay alive: the reader borrows them.
inline int read_before_source(const std::vector<std::string> &options) {
  static std::vector<std::string> words;
  static std::vector<char *> argv;
  words = options;
  words.insert(words.begin(), "tulvo");
  words.push_back("src/a.f90");
  argv.clear();
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return read_command_line(static_cast<int>(words.size()), argv.data());
}

// The front-end, diagnostic and back-end words of one compile of src/a.f90
// into a.o, in order.
inline std::vector<std::string> words_of_one_compile() {
  argvect v;
  v_init(v);
  const char *asm_name = "unset";
  const compile_unit unit = compile_of("src/a.f90", MT_FORTRAN_90_SOURCE, "a.o", &asm_name);
  add_all_qvf_fe_options(v, unit);
  add_be_diag_options(v);
  add_be_options(v, unit);
  std::vector<std::string> out = items_of(v);
  v_free(v);
  return out;
}
