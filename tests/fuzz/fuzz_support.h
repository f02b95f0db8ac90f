// What the fuzz targets share: a private working directory, reports written
// into it, and a run's end turned into an exception, so that one input that
// ends the driver does not end the fuzzing.
#pragma once

#include <fcntl.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "diag/diag.h"
#include "diag/diag_internal.h"
#include "driver/base/drvmsg.h"

// An internal error of the driver (unchecked::fatal, through which every
// fatal report goes) is a fault to find, not an end of the run: the targets
// link with --wrap for its symbol, and calls from the driver's other files
// come here.
extern "C" [[noreturn]] void __wrap__ZN9unchecked5fatalEiz(int32_t msg, ...) {
  std::fprintf(stderr, "internal error of the driver: message %d\n", msg);
  std::abort();
}

// Thrown by the run-exit hook in place of the driver's exit.
struct run_ended {
  int status;
};

[[noreturn]] inline void throw_run_ended(int status) { throw run_ended{status}; }

// A directory of this process's own under TMPDIR; removed when the fuzzer
// exits.
inline const std::string &fuzz_dir() {
  // Never destroyed: the removal at exit still reads it.
  static const std::string &dir = *new std::string([] {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/tulvo-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(fuzz_dir(), ignored);
    });
    return pattern;
  }());
  return dir;
}

// Runs `attempt`, which starts its state afresh, as one run of the driver.
// A run that ends leaves what its unwound frames held, as the driver's exit
// leaves it to the process, so it is first run with leak checking off; a run
// that does not end is run again with leak checking on.
template <typename F> void run_leak_checked(F attempt) {
  bool ended = false;
  __lsan_disable();
  try {
    attempt();
  } catch (const run_ended &) {
    ended = true;
  }
  __lsan_enable();
  if (!ended) attempt();
}

// The private directory as the working directory for its lifetime, so that
// relative names stay inside it while the fuzzer's own (its corpus and crash
// inputs) keep their meaning between inputs.
class in_fuzz_dir {
 public:
  in_fuzz_dir() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (previous_ < 0 || chdir(fuzz_dir().c_str()) != 0) std::abort();
  }
  ~in_fuzz_dir() {
    if (fchdir(previous_) != 0) std::abort();
    close(previous_);
  }
  in_fuzz_dir(const in_fuzz_dir &) = delete;
  in_fuzz_dir &operator=(const in_fuzz_dir &) = delete;

 private:
  int previous_;
};

// Writes `text` to `name` in the private directory.
inline void put_file(const std::string &name, const std::string &text) {
  FILE *fp = std::fopen((fuzz_dir() + "/" + name).c_str(), "wb");
  if (fp == nullptr) std::abort();
  std::fwrite(text.data(), 1, text.size(), fp);
  std::fclose(fp);
}

// Starts the engine afresh with the default settings and the diagnostic
// output in the private directory (truncated at each start), and routes
// every end of a run to run_ended.
inline void start_fuzz_messages() {
  static const std::string output = fuzz_dir() + "/diag.out";
  set_run_exit_hook(throw_run_ended);
  prog_name = "tulvo";
  driver_warnings_level = 5;
  DIAG_End();
  diag_driver_enable_disable_string = nullptr;
  diag_driver_error_string = nullptr;
  diag_driver_warning_string = nullptr;
  diag_driver_remark_string = nullptr;
  diag_driver_use_numbers_int = 1;
  diag_driver_verbose_int = 0;
  diag_driver_message_catalog_int = 0;
  diag_driver_prog_name = nullptr;
  diag_driver_output_file_string = output.c_str();
  diag_driver_output_file_append_int = 0;
  DIAG_Init();
}
