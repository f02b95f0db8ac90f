// The one wait of the driver: a signal or a child's end that came while
// the caller held it back, between its look and the wait, ends the wait at
// once; a signal recorded ends the wait for a file that takes no more. Each
// case runs in a process of its own (a death test), which alone routes the
// signal and changes its mask.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "driver/run/signal_record.h"
#include "test_guard.h"

namespace {

// Blocks `sig`, makes it pending by `make`, then waits; exits with 0 when
// the wait ended at once with the signal taken, 1 when it did not.
template <typename Make> [[noreturn]] void wait_after(int sig, bool child_end, Make make) {
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, nullptr);
  make();
  // A wait that misses the sign runs into the guard.
  const auto deadline = std::chrono::duration_cast<std::chrono::milliseconds>(test_guard());
  const auto start = std::chrono::steady_clock::now();
  const int got = poll_taking_signals(nullptr, 0, static_cast<int>(deadline.count()), child_end);
  const auto took = std::chrono::steady_clock::now() - start;
  std::_Exit(got == 0 && took < deadline ? 0 : 1);
}

}  // namespace

TEST(SignalRecordDeathTest, ASignalHeldBackBeforeTheWaitEndsIt) {
  auto run = [] {
    if (route_to_recorder(SIGTERM) != 0) std::_Exit(2);
    wait_after(SIGTERM, false, [] { raise(SIGTERM); });
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(SignalRecordDeathTest, AChildsEndHeldBackBeforeTheWaitEndsIt) {
  auto run = [] {
    wait_after(SIGCHLD, true, [] {
      const pid_t child = fork();
      if (child == 0) std::_Exit(0);
      siginfo_t ended{};
      waitid(P_PID, child, &ended, WEXITED | WNOWAIT);  // ended, not reaped
    });
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(SignalRecordDeathTest, TheRecordedSignalIsTheFirstAndEndsTheWaitForAFile) {
  auto run = [] {
    if (route_to_recorder(SIGINT) != 0 || route_to_recorder(SIGTERM) != 0) std::_Exit(2);
    raise(SIGINT);
    raise(SIGTERM);
    int ends[2];
    if (pipe(ends) != 0) std::_Exit(2);
    // The pipe takes more, but the run is ending: no wait.
    const bool go_on = wait_until_writable(ends[1]);
    std::_Exit(!go_on && pending_signal() == SIGINT && later_signal() == SIGTERM ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}
