// The early prescan: the settings taken from the command line and its
// response files before any option is matched.
#include <gtest/gtest.h>

#include "options/options_test_support.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/cmdline/prescan.h"
#include "driver/options/options.h"

namespace {

using strings = std::vector<std::string>;

// Each test builds a command line, lets prescan_all_options turn it into global OPT_ settings, and
// then reads those settings. They outlive a single call, so a test that runs the prescan several
// times calls init_options in between unless it wants the earlier values to carry over.
class Prescan : public testing::Test {
 protected:
  void SetUp() override { start_linux_run(); }

  // Runs the prescan over the words after the driver's name; returns what
  // it printed.
  static std::string prescan(std::vector<std::string> words) {
    words.insert(words.begin(), "tulvo");
    std::vector<char *> argv;
    // The pointers are taken only after the insert above, which may move the strings. The words
    // die on return, so a setting read afterwards must not point into them.
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStderr();
    prescan_all_options(static_cast<int>(words.size()), argv.data());
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(Prescan, DriverDiagnosticLists) {
  // Disabled and enabled numbers share one list in command-line order, marked "D:" or "E:", and a
  // comma splits one word into several items. "-diag-enable=x" takes its list from the next word,
  // so "all" is recorded and "x" is not.
  prescan({"-wd10006,10010", "-diag-disable", "10011", "-diag-enable=x", "all"});
  EXPECT_EQ(items_of(OPT_diag_driver_enable_disable_vector),
            (strings{"D:10006", "D:10010", "D:10011", "E:all"}));

  init_options();
  prescan({"-diag-error", "10006", "-diag-warning", "ignoring_unknown_option1", "-we10010"});
  // Only the 10010 of the later "-we" is in the error list, not the 10006 given before it.
  EXPECT_EQ(items_of(OPT_diag_driver_error_vector), (strings{"10010"}));
  EXPECT_EQ(items_of(OPT_diag_driver_warning_vector), (strings{"ignoring_unknown_option1"}));

  init_options();
  prescan({"-diag-error-limit", "5", "-diag-remark"});  // a prefix test; the last takes no list
  EXPECT_EQ(items_of(OPT_diag_driver_error_vector), (strings{"5"}));
  EXPECT_EQ(OPT_diag_driver_remark_vector.cnt, 0);
}

TEST_F(Prescan, EarlySwitches) {
  prescan({"-w", "-no-use-ld", "-V", "-arch", "i386", "-kolvet-openmp-profile",
           "-no-diag-id-numbers", "-diag-verbose-", "-diag-message-catalog"});
  EXPECT_EQ(driver_warnings_level, 1);
  EXPECT_EQ(OPT_use_ld_flag, 0);
  EXPECT_EQ(OPT_version_sign_flag, 1);
  EXPECT_EQ(OPT_drv_target_arch_val, 3);
  EXPECT_EQ(OPT_openmp_val, 5);
  EXPECT_EQ(OPT_diag_driver_id_numbers_flag, 0);
  EXPECT_EQ(OPT_diag_driver_verbose_flag, 1);
  EXPECT_EQ(OPT_diag_driver_message_catalog_flag, 1);

  // No init_options here: "-nologo" has to turn the version flag from 1 to 0, and "-Qm64" the
  // architecture from 3 to 2.
  prescan({"-nologo", "-Qm64", "-arch"});  // "-arch" last changes nothing
  EXPECT_EQ(OPT_version_sign_flag, 0);
  EXPECT_EQ(OPT_drv_target_arch_val, 2);
  // The later word wins, so "-arch x86_64" replaces the 32-bit choice of "-m32".
  prescan({"-m32", "-arch", "x86_64", "-use-ld"});
  EXPECT_EQ(OPT_drv_target_arch_val, 2);
  EXPECT_EQ(OPT_use_ld_flag, 1);
  driver_warnings_level = 5;
}

TEST_F(Prescan, DiagnosticOutputFileName) {
  // A name without a suffix gets ".diag", and one like "log.txt" is kept. A name with a source
  // suffix, such as "x.f", gives way to the first input, here "a.f". The word after "-o" is not
  // taken for an input, but the one after "-Xlinker" is.
  const struct {
    std::vector<std::string> words;
    const char *name;
  } cases[] = {
      {{"-diag-file", "src/a.f90", "b.f"}, "src/a.diag"},
      {{"-diag-file=notes"}, "notes.diag"},
      {{"-diag-file=log.txt", "a.f"}, "log.txt"},
      {{"-diag-file=x.f", "a.f"}, "a.diag"},
      {{"-Xlinker", "extra.o", "a.f", "-diag-file"}, "extra.diag"},
      {{"-o", "out.o", "a.f", "-diag-file"}, "a.diag"},
      {{"-diag-file:report"}, "report.diag"},
      // Never one of the user's inputs, even with no source to name it.
      {{"-diag-file=x.f"}, "x.diag"},
  };
  for (const auto &c : cases) {
    init_options();
    EXPECT_EQ(prescan(c.words), "");
    ASSERT_NE(OPT_diag_driver_output_file_string, nullptr);
    EXPECT_STREQ(OPT_diag_driver_output_file_string, c.name) << c.words[0];
    EXPECT_EQ(OPT_diag_driver_output_file_type_val, 1);
  }
  init_options();
  // The second option replaces both the name and the type, which is 1 for a fresh file and 2 for
  // appending.
  EXPECT_EQ(
      prescan({"-diag-file=a", "-diag-file-append=b"}),
      "tulvo: command line warning #10287: the previously set diagnostic file output option is "
      "being overridden by '-diag-file-append=b'\n");
  EXPECT_STREQ(OPT_diag_driver_output_file_string, "b.diag");
  EXPECT_EQ(OPT_diag_driver_output_file_type_val, 2);
}

TEST_F(Prescan, ReadsTopLevelResponseFiles) {
  const std::string rsp = testing::TempDir() + "prescan_" + std::to_string(getpid()) + ".rsp";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // prescan opens the file. Binary mode keeps the CR LF ends as written.
  std::ofstream(rsp, std::ios::binary) << "-w\r\n-wd10006\r\n";
  prescan({"@" + rsp});
  std::remove(rsp.c_str());
  EXPECT_EQ(driver_warnings_level, 1);  // the carriage return is no part of the word
  EXPECT_EQ(items_of(OPT_diag_driver_enable_disable_vector), (strings{"D:10006"}));
  driver_warnings_level = 5;
}

}  // namespace
