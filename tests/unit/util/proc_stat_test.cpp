// A process's id and start time as /proc/ID/stat gives them, and what a
// reader can tell when it cannot read them: a process gone, no descriptor
// free, or a /proc of another pid namespace than the reader's.
#include "util/proc_stat.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "util/limits_and_namespaces.h"

namespace {

const std::string kFields = " 1 1 1 0 -1 4194560 100 0 0 0 3 1 0 0 20 0 1 0 778899 8 1\n";

// The start time is field 22, counted after the name's last ')': a name may
// hold blanks and parentheses. A process that has ended has none.
TEST(ProcStat, TheStartTimeOfAStatFile) {
  EXPECT_EQ(start_time_in("42 (tulvo) S" + kFields), 778899u);
  EXPECT_EQ(start_time_in("42 (a) b (c) 1 2) S" + kFields), 778899u);
  EXPECT_EQ(start_time_in("42 (tulvo) Z" + kFields), 0u);
  EXPECT_EQ(start_time_in("42 (tulvo) S 1 1 1 0 -1 4194560 100 0 0 0 3 1 0 0 20 0 1 0 7788"), 0u);
  EXPECT_EQ(start_time_in("42 tulvo S" + kFields), 0u);
}

TEST(ProcStat, TheIdOfAStatFile) {
  EXPECT_EQ(id_in("42 (tulvo) S" + kFields), 42);
  EXPECT_EQ(id_in("42 (a b) S" + kFields), 42);
  EXPECT_EQ(id_in("(tulvo) S" + kFields), 0);
  EXPECT_EQ(id_in("x42 (tulvo) S" + kFields), 0);
  EXPECT_EQ(id_in("4294967296 (tulvo) S" + kFields), 0);
  EXPECT_EQ(id_in(""), 0);
}

// A process that lives has its start time; one reaped has no stat file,
// which the reader tells from one it could not open.
TEST(ProcStat, ALivingProcessAndAGoneOne) {
  if (!proc_is_own()) GTEST_SKIP() << "/proc is another pid namespace's here";
  unsigned long long own = 0;
  EXPECT_EQ(read_start_time("/proc/self/stat", own), 0);
  EXPECT_EQ(own, own_start_time());
  const pid_t child = fork();
  if (child == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(child, 0);
  const std::string path = "/proc/" + std::to_string(child) + "/stat";
  unsigned long long start = 0;
  EXPECT_EQ(read_start_time(path.c_str(), start), 0);
  EXPECT_NE(start, 0u);
  kill(child, SIGKILL);
  status_of(child);
  EXPECT_EQ(read_start_time(path.c_str(), start), ENOENT);
  EXPECT_EQ(start, 0u);
}

// With no descriptor free, the reader says so; it does not take the
// process for gone.
TEST(ProcStat, NoDescriptorFree) {
  EXPECT_EXIT(
      {
        take_descriptors();
        unsigned long long start = 1;
        const int failed = read_start_time("/proc/self/stat", start);
        std::_Exit(failed == EMFILE && start == 0 && own_start_time() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// In a pid namespace that shares its parent's /proc, /proc/self is the
// process under its parent's id: its own start time stands there, but no
// /proc/ID/stat by its own ids is its, so it has no start time to give.
TEST(ProcStat, AProcOfAnotherNamespace) {
  if (!pid_namespaces_allowed()) GTEST_SKIP() << "no pid namespace may be made here";
  const int status = in_new_pid_namespace([] {
    unsigned long long start = 0;
    if (getpid() != 1 || read_start_time("/proc/self/stat", start) != 0 || start == 0) return 2;
    return own_start_time() == 0 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
