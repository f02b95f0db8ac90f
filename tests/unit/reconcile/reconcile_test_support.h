// What the reconciliation tests share: a Linux x86-64 run read from a
// command line in a scratch directory, the reconciliation's own state back
// at its start, one step run with its messages captured, and cases that
// name the globals they check.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "diag/diag_internal.h"
#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/cmdline/cmdline.h"
#include "driver/files/tempfiles.h"
#include "driver/link/link_target.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/profile_ipo_checks.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/target/target_cfg.h"
#include "options/options_test_support.h"

using strings = std::vector<std::string>;
using step_fn = void (*)();

// A global as text, so that one case can check globals of any kind.
inline std::string as_text(int32_t v) { return std::to_string(v); }
inline std::string as_text(uint8_t v) { return std::to_string(v); }
inline std::string as_text(const char *v) { return v != nullptr ? v : "(null)"; }

struct expected_value {
  const char *name;
  std::function<std::string()> read;
  std::string want;
};
// IS(global, "value"): the global must read as that text after the step.
#define IS(global, value)                                                                          \
  expected_value {                                                                                 \
#global, [] { return as_text(global); }, value                                                 \
  }

// The reconciliation's own state as a run starts.
inline void reset_reconciliation_state() {
  align_array_to_cache_line = 1;
  optim_ftz_flag3 = 255;
  enable_rtc_flag = 0;
  user_set_opt_level = user_set_optim_inline_val = 0;
  user_set_ip_flag = user_set_ip_off_flag = user_set_intrins_flag = 0;
  explicit_ext_insts_specified = 0;
  drv_stdout = drv_stderr = nullptr;
  self_check_stdout_file = self_check_stderr_file = nullptr;
  driver_build_date = nullptr;
  cfe_wchartype_option = nullptr;
  dpi_file_name = spi_file_name = nullptr;
  numerical_version_str = nullptr;
  user_set_gnu_cpp_libs_flag = user_set_gcc_name_flag = user_set_gxx_name_flag = 0;
  save_temp_files_flag = 0;
}

class ReconcileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::TempDir() + "reconcile_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "/bin'").c_str()), 0);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    unsetenv("TULVOCFG");
    prog_name = "tulvo";
    bin_dir_ = dir_ + "/bin";
    driver_dir_name = bin_dir_.c_str();
    driver_warnings_level = 5;
    start_engine({});
    diag_output();
    diag_driver_output_file_string = nullptr;  // reports go to standard error
    diag_output_file_name = nullptr;
    free_global_vectors();
    init_globals();
    be_lang_target = 2;  // init_host's Fortran target
    link_setup_pfn = init_link_target;
    init_target(OS_TARGET_LINUX);
    init_options();
    reset_reconciliation_state();
  }
  void TearDown() override {
    EXPECT_EQ(chdir(testing::TempDir().c_str()), 0);
    EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  // Reads the words after the driver's name as the reader does; what the
  // reader prints goes to the returned text. The words stay alive: the
  // reader borrows them.
  std::string read(const strings &words) {
    words_ = words;
    words_.insert(words_.begin(), "tulvo");
    argv_.clear();
    for (std::string &w : words_) argv_.push_back(w.data());
    argv_.push_back(nullptr);
    testing::internal::CaptureStderr();
    const int status = read_command_line(static_cast<int>(words_.size()), argv_.data());
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(status & 0xff, 0) << printed;
    return printed;
  }

  // Runs the steps in order and returns what they printed.
  static std::string settle(std::initializer_list<step_fn> steps) {
    testing::internal::CaptureStderr();
    for (step_fn s : steps) s();
    return testing::internal::GetCapturedStderr();
  }

  static void expect_values(const std::vector<expected_value> &values, const std::string &tag) {
    for (const expected_value &v : values) EXPECT_EQ(v.read(), v.want) << tag << ": " << v.name;
  }

  static std::string join(const strings &words) {
    std::string out;
    for (const std::string &w : words) out += (out.empty() ? "" : " ") + w;
    return out;
  }

  std::string dir_;
  std::string bin_dir_;  // driver_dir_name for the test
  strings words_;
  std::vector<char *> argv_;
};

inline std::string warning(const char *id, const std::string &text) {
  return std::string("tulvo: warning #") + id + ": " + text + "\n";
}
inline std::string cmdline_warning(const char *id, const std::string &text) {
  return std::string("tulvo: command line warning #") + id + ": " + text + "\n";
}
