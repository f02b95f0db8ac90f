// The assembler step and probe run for real: the command in its order, an
// object made by the installed as, and the probe's answer from scripted
// assemblers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/options/target_values.h"
#include "driver/run/run_settings.h"
#include "driver/target/assembler.h"
#include "driver/target/cfg_store.h"
#include "driver/target/install_layout.h"
#include "files/scratch_dirs.h"
#include "options/options_test_support.h"

namespace {

// A missing file reads as an empty text, the same as a file with nothing in it, so a caller cannot
// tell the two apart.
std::string text_of(const std::string &path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AssemblerRun : public testing::Test {
 protected:
  std::string dir;
  // The code under test takes its settings from globals, so they are put in a known state before
  // each test. Working inside the scratch directory lets the tests pass bare names such as in.s
  // and out.o.
  void SetUp() override {
    init_globals();
    start_linux_run();
    drv_trace_level = echo_level::silent;
    stdin_asm_source_flag = 0;
    dir = scratch_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }

  // The command do_unix_asm echoes at the dry-run level.
  static std::string dry_run_command() {
    // At this level the command is echoed but not run: the caller makes no in.s, and the status
    // must still be 0. The level goes back to silent before the text is returned.
    drv_trace_level = echo_level::dry_run;
    testing::internal::CaptureStderr();
    EXPECT_EQ(do_unix_asm("in.s", "out.o", 1), 0);
    drv_trace_level = echo_level::silent;
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(AssemblerRun, CommandReadsOutputWordSizeUserOptionsSource) {
  OPT_asm_name = "as";
  v_add_member(asmuv, "--gdwarf-5", MT_OPTION);
  EXPECT_EQ(dry_run_command(), "as  \\\n    -o \\\n    out.o \\\n    --gdwarf-5 \\\n    in.s\n\n");
  // Two changes show in one echo: the 32-bit size puts -32 ahead of the user's options, and the
  // standard-input flag leaves out the source name although in.s is still passed.
  OPT_drv_target_arch_val = word_size::bits_32;
  stdin_asm_source_flag = 1;
  EXPECT_EQ(dry_run_command(), "as  \\\n    -o \\\n    out.o \\\n    -32 \\\n    --gdwarf-5\n\n");
}

TEST_F(AssemblerRun, InstalledAssemblerMakesTheObject) {
  OPT_asm_name = "as";
  write_file(dir + "/in.s", ".text\n.globl f\nf:\n  ret\n");
  EXPECT_EQ(do_unix_asm("in.s", "out.o", 1), 0);
  EXPECT_TRUE(file_exists("out.o"));
  // Asks the real assembler, so this holds only where the installed one is not old enough to need
  // the workaround.
  EXPECT_EQ(target_is_gas_workaround_required(), 0);
  write_file(dir + "/bad.s", "not an instruction\n");
  // The assembler's complaint about bad.s is captured and dropped, to keep it out of the test's
  // own output; only the status counts.
  testing::internal::CaptureStderr();
  EXPECT_NE(do_unix_asm("bad.s", "bad.o", 1), 0);
  testing::internal::GetCapturedStderr();
}

TEST_F(AssemblerRun, ProbeReadsTheFirstLineOfAScriptedAssembler) {
  // The answer is 1 only for an old version on a complete first line from a program that ends with
  // status 0. The same 2.11.93 gives 0 once the script exits with 1 or leaves out the line end.
  struct Case {
    const char *script;
    int32_t needed;
  } cases[] = {
      {"echo 'GNU assembler 2.11.93'", 1},
      {"echo 'GNU assembler 2.12.90.0.1 20020307'", 0},
      {"echo 'GNU assembler 2.11.93'; exit 1", 0},
      {"printf 'GNU assembler 2.11.93'", 0},  // no line end
      {"true", 0},
  };
  std::string as = dir + "/fake-as";
  OPT_asm_name = drv_strdup(as.c_str());
  drv_trace_level = echo_level::dry_run;  // the probe runs, unechoed, at any level
  for (const Case &c : cases) {
    write_file(as, (std::string("#!/bin/sh\n") + c.script + "\n").c_str(), 0755);
    testing::internal::CaptureStderr();
    EXPECT_EQ(target_is_gas_workaround_required(), c.needed) << c.script;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.script;
  }
  EXPECT_EQ(drv_trace_level, echo_level::dry_run);
}

// Each run of the script adds a line to the log, so a log of exactly "run" and a line end proves
// that two starts and one question ran it once.
TEST_F(AssemblerRun, StartedProbeGivesTheSameAnswerOnceAndItsMessagesWhenAsked) {
  struct Case {
    const char *script;
    int32_t needed;
    const char *said;  // on standard error
  } cases[] = {
      {"echo 'GNU assembler 2.11.93'", 1, ""},
      {"echo 'GNU assembler 2.12.90.0.1 20020307'", 0, ""},
      {"echo 'GNU assembler 2.11.93'; exit 1", 0, ""},
      {"echo 'GNU assembler 2.11.93'; echo 'as: note' >&2", 1, "as: note\n"},
  };
  std::string as = dir + "/fake-as";
  OPT_asm_name = drv_strdup(as.c_str());
  const std::string log = dir + "/log";
  for (const Case &c : cases) {
    // Emptied for each case, or the runs of earlier cases would be counted too.
    write_file(log);
    write_file(as, (std::string("#!/bin/sh\necho run >> ") + log + "\n" + c.script + "\n").c_str(),
               0755);
    testing::internal::CaptureStderr();
    start_gas_version_probe();
    start_gas_version_probe();  // started already: nothing more runs
    // Taken before the answer is asked for: a started probe must hold back what the assembler
    // says, as with "as: note", until the question comes.
    const std::string said_early = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_EQ(target_is_gas_workaround_required(), c.needed) << c.script;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << c.script;
    EXPECT_EQ(said_early, "") << c.script;
    EXPECT_EQ(text_of(log), "run\n") << c.script;
  }
}

// An assembler that cannot be found or started means no workaround, and
// the probe says nothing, whether it runs when asked or was started ahead.
TEST_F(AssemblerRun, ProbeOfAnAssemblerThatCannotRunIsSilent) {
  // Were this file run, its line would make the answer 1; mode 0644 keeps it from being run, so 0
  // is expected.
  write_file(dir + "/not-executable", "#!/bin/sh\necho 'GNU assembler 2.11.93'\n", 0644);
  const std::string missing = dir + "/missing", not_executable = dir + "/not-executable";
  const char *programs[] = {missing.c_str(), not_executable.c_str(), "tulvo-test-no-such-as"};
  for (const char *program : programs) {
    OPT_asm_name = program;
    for (bool ahead : {false, true}) {
      testing::internal::CaptureStderr();
      if (ahead) start_gas_version_probe();
      EXPECT_EQ(target_is_gas_workaround_required(), 0) << program << " ahead " << ahead;
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << program << " ahead " << ahead;
    }
  }
}

// The Windows target runs none of its tools through PATH: an assembler named
// without a directory is not run, one named with it is.
TEST_F(AssemblerRun, WindowsTargetProbeRunsOnlyAnAssemblerWithItsDirectory) {
  const std::string log = dir + "/log";
  write_file(
      dir + "/ml",
      (std::string("#!/bin/sh\necho run >> ") + log + "\necho 'GNU assembler 2.11.93'\n").c_str(),
      0755);
  // The scratch directory comes first in PATH, so a search there would find ml and log a run. The
  // empty log of the first case therefore shows that no search took place.
  scoped_env path("PATH", (dir + ":/usr/bin:/bin").c_str());
  os_target = OS_TARGET_WIN32;
  struct Case {
    std::string program;
    int32_t needed;
    const char *log;
  } cases[] = {{"ml", 0, ""}, {dir + "/ml", 1, "run\n"}};
  for (const Case &c : cases) {
    write_file(log);
    OPT_asm_name = c.program.c_str();
    testing::internal::CaptureStderr();
    EXPECT_EQ(target_is_gas_workaround_required(), c.needed) << c.program;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.program;
    EXPECT_EQ(text_of(log), c.log) << c.program;
  }
  // SetUp does not set this global by name, so the test puts it back itself.
  os_target = OS_TARGET_LINUX;
}

}  // namespace
