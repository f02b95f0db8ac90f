// Exit-status decoding, the self-check comparison, the job table's
// bookkeeping, the outputs a failed run removes and the version strings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/files/tempfiles.h"
#include "driver/host/version.h"
#include "driver/run/orderly_exit.h"
#include "driver/tools/leftovers.h"
#include "driver/tools/runtool.h"
#include "driver/tools/spawn.h"
#include "driver/tools/waitstack.h"
#include "files/scratch_dirs.h"

namespace {

constexpr int killed_by(int sig, bool core = false) { return sig | (core ? 0x80 : 0); }
constexpr int exited_with(int code) { return code << 8; }

}  // namespace

TEST(DecodeWaitStatus, ExitCodesAndCrashes) {
  prog_name = "tulvo";
  struct {
    int status;
    int32_t result;
    const char *messages;
  } cases[] = {
      {0, 0, ""},
      {exited_with(3), 3, ""},
      {killed_by(SIGSEGV, true), 1,
       "tulvo: error #10105: prog: core dumped\n"
       "tulvo: error #10106: Fatal error in prog, terminated by segmentation violation\n"},
      {killed_by(SIGINT), 1, ""},
      {killed_by(SIGQUIT), 1, ""},
      {killed_by(SIGBUS), 1, "tulvo: error #10106: Fatal error in prog, terminated by bus error\n"},
      {killed_by(SIGPWR), 1,
       "tulvo: error #10106: Fatal error in prog, terminated by unknown signal(30)\n"},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(decode_wait_status("prog", c.status), c.result) << c.status;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages) << c.status;
  }
}

TEST(SignalName, NamedByMeaningOnThisSystem) {
  EXPECT_STREQ(signal_name(SIGUSR1), "user defined signal 1");
  EXPECT_STREQ(signal_name(SIGUSR2), "user defined signal 2");
  EXPECT_STREQ(signal_name(SIGSYS), "bad argument to system call");
  EXPECT_STREQ(signal_name(SIGCHLD), "child termination signal");
  EXPECT_STREQ(signal_name(SIGABRT), "IOT instruction");
  EXPECT_STREQ(signal_name(40), "unknown signal(40)");
}

TEST(MyWait, AChildThatIsGoneCountsAsFailed) {
  int status = 0;
  my_wait(1, &status);  // process 1 is never our child
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A failed or signalled run removes the output its step made or changed,
// and keeps one that the step never touched or that it finished.
TEST(OutputsDeathTest, WhatAFailedStepLeaves) {
  struct output_case {
    const char *name;
    bool earlier;   // a file of the user's is there before the step
    bool written;   // the step writes the output
    bool finished;  // the step succeeded (forget_output)
    int exit;       // how the run ends: a status, or 100 + signal for sigexit
    bool remains;
  };
  constexpr output_case cases[] = {
      {"made, then the run fails", false, true, false, 1, false},
      {"rewritten, then the run fails", true, true, false, 1, false},
      {"untouched, then the run fails", true, false, false, 1, true},
      {"made, then a termination", false, true, false, 100 + SIGTERM, false},
      {"untouched, then an interrupt", true, false, false, 100 + SIGINT, true},
      {"made by a step that finished", false, true, true, 1, true},
      {"made, then the run succeeds", false, true, false, 0, true},
  };
  for (const output_case &c : cases) {
    std::string out = scratch_dir() + "/prog";
    if (c.earlier) write_file(out, "the user's earlier program\n");
    auto step = [&] {
      note_output(out.c_str());
      if (c.written) write_file(out, "half a program, and more of it\n");
      if (c.finished) forget_output(out.c_str());
      if (c.exit >= 100) sigexit(c.exit - 100);
      driver_exit(c.exit);
    };
    const int status = c.exit >= 100 ? c.exit - 100 : c.exit;
    EXPECT_EXIT(step(), testing::ExitedWithCode(status), "") << c.name;
    EXPECT_EQ(exists(out), c.remains) << c.name;
  }
}

namespace {

// The driver's children now.
std::vector<pid_t> children_now() {
  std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/children");
  std::vector<pid_t> pids;
  for (pid_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// In a child, which becomes the reaper of its tools' orphans: a tool that
// fails leaving a process of its own session and a daemon (a session of
// its own) behind. The first is ended before the failure is reported, the
// second stays. A tool that succeeds has its leftover left alone. Exits
// with the number of the first check that failed, 0 when all held.
[[noreturn]] void leaves_behind(bool fails) {
  prog_name = "tulvo";
  // The tool ends once the daemon is in its own session.
  const std::string script =
      std::string("sleep 600 & setsid sleep 601 & ") +
      "while [ \"$(cut -d' ' -f6 /proc/$!/stat)\" = \"$(cut -d' ' -f6 /proc/$$/stat)\" ]; do :; "
      "done; exit " +
      (fails ? "3" : "0");
  char *argv[] = {const_cast<char *>("/bin/sh"), const_cast<char *>("-c"),
                  const_cast<char *>(script.c_str()), nullptr};
  const int32_t status = unix_spawn("/bin/sh", argv, nullptr, nullptr, no_slot);
  if (status != (fails ? 3 : 0)) _exit(1);
  const std::vector<pid_t> left = children_now();
  const size_t expected = fails ? 1 : 2;
  if (left.size() != expected) _exit(2);
  for (pid_t pid : left) {
    if (fails && getsid(pid) == getsid(0)) _exit(3);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  _exit(0);
}

}  // namespace

TEST(LeftoversDeathTest, AFailedToolsRunEndsWithItButADaemonStays) {
  EXPECT_EXIT((adopt_leftovers(), leaves_behind(true)), testing::ExitedWithCode(0), "");
  EXPECT_EXIT((adopt_leftovers(), leaves_behind(false)), testing::ExitedWithCode(0), "");
}

// An interrupt and a termination that come while the driver holds the
// signals back: the interrupt still decides the status.
TEST(SignalsDeathTest, HeldInterruptThenTerminationEndsAsAnInterrupt) {
  auto run = [] {
    set_signals();
    {
      signal_hold hold;
      kill(getpid(), SIGINT);
      kill(getpid(), SIGTERM);
    }
    handle_pending_signal();
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(SIGINT), "");
}

TEST(CompareOutput, DifferentFilesAreKept) {
  prog_name = "tulvo";
  std::string dir = scratch_dir();
  std::string a = dir + "/a", b = dir + "/b", c = dir + "/c";
  write_file(a, "one\n");
  write_file(b, "one\n");
  write_file(c, "two\n");
  v_free(rmv);  // an empty removal list, freeing what the tests before left on it
  v_add_member(rmv, a.c_str(), MT_FILE);
  v_add_member(rmv, c.c_str(), MT_FILE);
  EXPECT_EQ(compare_output(a.c_str(), b.c_str(), compare_kind::bytes), 0);
  EXPECT_EQ(rmv.cnt, 2);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_NE(compare_output(a.c_str(), c.c_str(), compare_kind::text), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Compare files '" + a + "' and '" + c +
                                                        "' are being kept"),
            std::string::npos);
  EXPECT_EQ(rmv.cnt, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(compare_output(a.c_str(), (dir + "/missing").c_str(), compare_kind::text), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "files being compared in the self check are missing"),
            std::string::npos);
  EXPECT_EQ(compare_output(nullptr, a.c_str(), compare_kind::text), 0);
  v_free(rmv);
}

TEST(CompareOutputDeathTest, UnknownKindEndsTheRun) {
  prog_name = "tulvo";
  std::string dir = scratch_dir();
  write_file(dir + "/a");
  EXPECT_EXIT(
      compare_output((dir + "/a").c_str(), (dir + "/a").c_str(), static_cast<compare_kind>(3)),
      testing::ExitedWithCode(1), "self check compare type not recognized");
}

TEST(WaitStack, SlotCountAndSlotSearch) {
  wait_stack_init(2);
  EXPECT_EQ(wait_stack_get_slot(), 0);
  wait_stack_reserve_slot(0);
  EXPECT_EQ(wait_stack_get_slot(), 1);
  wait_stack_reserve_slot(1);
  EXPECT_EQ(wait_stack_get_slot(), -1);
  wait_stack_free_slot(0);
  EXPECT_EQ(wait_stack_get_slot(), 0);
  for (int32_t ignored : {0, 32, 40, -1}) {
    wait_stack_init(ignored);  // keeps two slots, frees them
    wait_stack_reserve_slot(0);
    wait_stack_reserve_slot(1);
    EXPECT_EQ(wait_stack_get_slot(), -1) << ignored;
  }
  wait_stack_init(31);
  EXPECT_EQ(wait_stack_get_slot(), 0);
  EXPECT_EQ(wait_stack_do_wait(), -1);  // nothing active: no wait at all
}

TEST(WaitStack, NamesAreCopiesAndStayAfterRelease) {
  wait_stack_init(4);
  char name[] = "a.f90";
  wait_stack_reserve_slot(3);
  wait_stack_srcnam_set(3, name);
  wait_stack_objnam_set(3, "a.o");
  wait_stack_asmnam_set(3, nullptr);
  name[0] = 'b';
  wait_stack_free_slot(3);
  EXPECT_STREQ(wait_stack_srcnam(3), "a.f90");
  EXPECT_STREQ(wait_stack_objnam(3), "a.o");
  EXPECT_EQ(wait_stack_asmnam(3), nullptr);
}

TEST(WaitStackDeathTest, SlotOutOfRangeIsAnAssertion) {
  prog_name = "tulvo";
  struct {
    void (*call)();
    const char *line;
  } cases[] = {
      // clang-format off
      {[] { wait_stack_reserve_slot(32); }, "262"}, {[] { wait_stack_free_slot(-1); }, "206"},
      {[] { wait_stack_srcnam_set(32, "x"); }, "217"}, {[] { wait_stack_asmnam_set(32, "x"); }, "226"},
      {[] { wait_stack_asmalt_set(32, "x"); }, "235"}, {[] { wait_stack_objnam_set(32, "x"); }, "244"},
      {[] { wait_stack_finish_set(32, nullptr); }, "253"},
      // clang-format on
  };
  for (const auto &c : cases)
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(1),
                std::string("Assertion failed \\(shared/driver/hostutil, line ") + c.line + "\\)");
}

TEST(VersionStrings, Forms) {
  EXPECT_TRUE(std::regex_match(version_stamp_string(), std::regex("Version [0-9]+\\.[0-9]+ ")));
  EXPECT_TRUE(std::regex_match(version_minor_stamp_string(), std::regex("[0-9]{8}")));
  EXPECT_TRUE(std::regex_match(version_string(), std::regex("[1-9][0-9]{3}")));
  EXPECT_STREQ(version_check_string(), version_string());
  std::string protection = version_protection_string();
  ASSERT_FALSE(protection.empty());
  EXPECT_EQ(protection.back(), '\n');
  EXPECT_EQ(protection.find('\n'), protection.size() - 1);
}
