// The signals that end a run are one table: the driver routes to its
// recorder exactly the signals of its rows, and each ends the run as its
// row says, by its number as the status or by the signal itself. Each case
// runs in a process of its own (a death test), which alone routes the
// signals; it starts them at their default actions, whatever the test
// program inherited.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "driver/run/orderly_exit.h"
#include "driver/run/signal_record.h"
#include "util/ending_signals.h"

namespace {

// The driver's start-up of its signals, as main makes it.
void route_as_the_driver_does() {
  for (int sig : kEndingSignals) std::signal(sig, SIG_DFL);
  set_exit_hooks();
  set_signals();
}

// Exits with 0 when the signals routed are the table's, no more, no fewer.
[[noreturn]] void check_routing() {
  route_as_the_driver_does();
  for (int sig = 1; sig < NSIG; sig++)
    if ((sigismember(&routed_signals(), sig) == 1) != is_ending_signal(sig)) std::_Exit(1);
  std::_Exit(0);
}

// The signal comes; the driver acts on it at its next look.
[[noreturn]] void signal_and_act(int sig) {
  route_as_the_driver_does();
  raise(sig);
  handle_pending_signal();
  std::_Exit(100);  // the signal was not acted on
}

}  // namespace

TEST(EndingSignalsDeathTest, TheRoutedSignalsAreTheTablesRows) {
  EXPECT_EXIT(check_routing(), testing::ExitedWithCode(0), "");
}

TEST(EndingSignalsDeathTest, EveryRoutedSignalEndsTheRunAsItsRowSays) {
  for (const ending_signal &row : kEndingSignalRows) {
    const std::string what = std::string("signal ") + std::to_string(row.signal);
    if (row.end == signal_end::by_signal)
      EXPECT_EXIT(signal_and_act(row.signal), testing::KilledBySignal(row.signal), "") << what;
    else
      EXPECT_EXIT(signal_and_act(row.signal), testing::ExitedWithCode(row.signal), "") << what;
  }
}
