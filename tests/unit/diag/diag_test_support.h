// Starting the diagnostics engine afresh for one test case and reading back
// what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "diag/diag.h"
#include "diag/diag_internal.h"
#include "driver/base/drvmsg.h"
#include "driver/run/orderly_exit.h"

struct diag_settings {
  const char *enable = nullptr;
  const char *error = nullptr;
  const char *warning = nullptr;
  const char *remark = nullptr;
  int numbers = 1;
  int verbose = 0;
  int catalogue = 0;
  const char *prog_name = nullptr;
  const char *output = nullptr;  // null: a fresh file read back by diag_output()
  int append = 0;
};

inline std::string diag_test_file(const char *name) {
  return testing::TempDir() + "diag_" + std::to_string(getpid()) + "_" + name;
}

// Removes this process's test files when the test program ends.
inline struct diag_test_files_remover {
  ~diag_test_files_remover() {
    if (std::system(("rm -rf " + diag_test_file("*")).c_str()) != 0) return;
  }
} diag_test_files_remover_instance;

inline std::string read_file(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Ends any earlier start-up and starts the engine with these settings.
inline void start_engine(const diag_settings &s) {
  static std::string output;
  DIAG_End();
  diag_output_file_name = nullptr;
  diag_prog_name = nullptr;
  output = s.output ? s.output : diag_test_file("out");
  diag_driver_enable_disable_string = s.enable;
  diag_driver_error_string = s.error;
  diag_driver_warning_string = s.warning;
  diag_driver_remark_string = s.remark;
  diag_driver_use_numbers_int = s.numbers;
  diag_driver_verbose_int = s.verbose;
  diag_driver_message_catalog_int = s.catalogue;
  diag_driver_prog_name = s.prog_name;
  diag_driver_output_file_string = output.c_str();
  diag_driver_output_file_append_int = s.append;
  DIAG_Init();
}

// Closes the output file and returns what the engine wrote to it.
inline std::string diag_output() {
  std::string path = diag_output_file_name;
  DIAG_End();
  return read_file(path);
}

// The driver's messages as a run starts them: the exit hooks, its name, the
// default warning level and lists, and the lines on standard error.
inline void start_driver_messages() {
  set_exit_hooks();
  prog_name = "tulvo";
  driver_warnings_level = 5;
  start_engine({});
  diag_output();
}

inline void report(uint32_t severity_word, const char *name, int32_t msg, ...) {
  va_list args;
  va_start(args, msg);
  DIAG_Message_Vargs(severity_word, name, -1, -1, nullptr, msg, args);
  va_end(args);
}
