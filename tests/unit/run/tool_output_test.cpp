// The tools' output bound for the diagnostics file: it reaches the file
// through the engine when the tool has ended, a job's before what its end
// reports, and standard error when the file takes no more, at exit too;
// no private file is left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "diag/diag_test_support.h"
#include "driver/base/drvmsg.h"
#include "driver/files/tempfiles.h"
#include "driver/run/orderly_exit.h"
#include "driver/run/tool_output.h"
#include "driver/tools/spawn.h"
#include "driver/tools/waitstack.h"
#include "files/scratch_dirs.h"

namespace {

void say_given_up(const char *file, int cause) {
  std::fprintf(stderr, "given up %s: %s\n", file, std::strerror(cause));
}

// A diagnostics file the tools write to through the engine: a plain file of
// the test's, or a device that refuses every write.
std::string start_tools_diag_file(bool full) {
  prog_name = "tulvo";
  DIAG_Set_Output_Failed(say_given_up);
  const std::string name = full ? std::string("/dev/full") : scratch_dir() + "/notes.diag";
  start_engine({.output = name.c_str()});
  set_tools_diag_file(name.c_str());
  return name;
}

void stop_tools_diag_file() {
  DIAG_End();
  set_tools_diag_file(nullptr);
  DIAG_Set_Output_Failed(nullptr);
}

// What the run's private directory holds for the tools' output.
std::vector<std::string> private_files_left() {
  std::string dir = temp_name("probe");
  dir.erase(dir.rfind('/'));
  std::vector<std::string> left;
  std::error_code ignored;
  for (const auto &entry : std::filesystem::directory_iterator(dir, ignored))
    if (entry.path().string().ends_with("diag")) left.push_back(entry.path().string());
  return left;
}

// A tool that says one line on standard output and one on standard error.
int32_t run_tool(const std::string &diag_file, const char *line, int32_t slot) {
  std::string script = std::string("echo '") + line + "'; echo '" + line + " (stderr)' >&2";
  const char *argv[] = {"sh", "-c", script.c_str(), nullptr};
  return unix_spawn("sh", const_cast<char *const *>(argv), diag_file.c_str(), diag_file.c_str(),
                    slot);
}

int32_t report_the_end(int32_t slot) {
  const std::string line = "job " + std::to_string(slot) + " ended\n";
  DIAG_Write_Text(line.data(), line.size());
  return 0;
}

}  // namespace

// A tool run in the foreground and two jobs in slots: each one's output is
// whole, in the order they end, a job's before what its end reports.
TEST(ToolOutput, HandedOnThroughTheEngineWhenEachToolEnds) {
  struct Case {
    const char *what;
    bool full;
    const char *head;  // on standard error first
  } cases[] = {
      {"a file that takes it", false, ""},
      {"a file that takes no more", true, "given up /dev/full: No space left on device\n"},
  };
  const std::string expected = "in front\nin front (stderr)\n"
                               "job 0\njob 0 (stderr)\njob 0 ended\n"
                               "job 1\njob 1 (stderr)\njob 1 ended\n";
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    const std::string name = start_tools_diag_file(c.full);
    EXPECT_EQ(run_tool(name, "in front", no_slot), 0) << c.what;
    wait_stack_init(3);  // a slot to spare: the lowest active one is reaped first
    for (int32_t slot : {0, 1}) {
      wait_stack_reserve_slot(slot);
      run_tool(name, ("job " + std::to_string(slot)).c_str(), slot);
      wait_stack_finish_set(slot, report_the_end);
    }
    EXPECT_EQ(wait_stack_do_wait(), 0) << c.what;
    EXPECT_EQ(wait_stack_do_wait(), 1) << c.what;
    const std::string file = c.full ? "" : read_file(name);
    stop_tools_diag_file();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(file, c.full ? "" : expected) << c.what;
    EXPECT_EQ(err, c.full ? c.head + expected : "") << c.what;
    EXPECT_EQ(private_files_left(), std::vector<std::string>{}) << c.what;
  }
}

// A job not yet reaped when the run ends (another job failed first) keeps
// what it wrote: the exit hands it on before the engine ends.
TEST(ToolOutputDeathTest, WhatAJobWroteIsHandedOnAtExit) {
  auto run = [] {
    const std::string name = start_tools_diag_file(true);
    wait_stack_init(2);
    wait_stack_reserve_slot(0);
    run_tool(name, "job 0", 0);
    siginfo_t ended{};
    waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT);  // ended, not reaped
    driver_exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0),
              "^given up /dev/full: No space left on device\njob 0\njob 0 \\(stderr\\)\n$");
}
