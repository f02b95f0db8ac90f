// The signal recorder and the waits that take the signals: the contract is
// signal_record.h; orderly_exit.cpp routes the signals and acts on them.

#include "driver/run/signal_record.h"

#include <cerrno>
#include <ctime>

namespace {

volatile sig_atomic_t first_signal = 0;
volatile sig_atomic_t latest_signal = 0;
sigset_t routed = [] {
  sigset_t set;
  sigemptyset(&set);
  return set;
}();

// The only code that runs asynchronously, with the handler below.
extern "C" void record_signal(int n) {
  if (first_signal == 0)
    first_signal = n;
  else
    latest_signal = n;
}

// Only breaks a wait: the wait reaps.
extern "C" void wake_for_child_end(int) {}

// The mask `before` with the signals of `set` unblocked.
sigset_t without(sigset_t before, const sigset_t &set) {
  for (int sig = 1; sig < NSIG; sig++)
    if (sigismember(&set, sig) == 1) sigdelset(&before, sig);
  return before;
}

}  // namespace

int route_to_recorder(int sig) {
  struct sigaction sa {};
  sa.sa_handler = record_signal;
  // The other ending signals wait while the recorder runs. Two that come
  // while the driver holds them back are then recorded lowest number
  // first, as the kernel delivers them; else it starts both handlers at
  // once and the later one runs first, so that a termination that came
  // after an interrupt would be taken for the first signal.
  sigemptyset(&sa.sa_mask);
  for (int ending : kEndingSignals) sigaddset(&sa.sa_mask, ending);
  // No restart: a call blocked while no wait runs (an open, a read, a write
  // to a full pipe) returns EINTR, so the driver goes on to a point that
  // acts on the signal instead of staying blocked.
  sa.sa_flags = 0;
  const int done = sigaction(sig, &sa, nullptr);
  if (done == 0) sigaddset(&routed, sig);
  return done;
}

const sigset_t &routed_signals() { return routed; }

sigset_t signals_taken(bool child_end) {
  sigset_t set = routed;
  if (child_end) sigaddset(&set, SIGCHLD);
  return set;
}

int pending_signal() { return first_signal; }

int later_signal() { return latest_signal; }

void note_signal(int n) { record_signal(n); }

void take_child_ends() {
  static bool installed = false;
  if (installed) return;
  struct sigaction sa {};
  sa.sa_handler = wake_for_child_end;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  installed = sigaction(SIGCHLD, &sa, nullptr) == 0;
}

int poll_taking_signals(pollfd *fds, nfds_t count, int timeout_ms, bool child_end) {
  if (child_end) take_child_ends();
  sigset_t before;
  sigprocmask(SIG_SETMASK, nullptr, &before);
  const sigset_t during = without(before, signals_taken(child_end));
  const timespec limit = {timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
  const int got = ppoll(fds, count, timeout_ms < 0 ? nullptr : &limit, &during);
  return got < 0 && errno == EINTR ? 0 : got;
}

bool wait_until_writable(int fd) {
  bool polled = false;
  auto poll_once = [&] {
    pollfd out{fd, POLLOUT, 0};
    poll_taking_signals(&out, 1, -1, false);
    polled = true;
  };
  return wait_taking_signals(
             false, pending_signal, [&] { return polled; }, poll_once) == wait_end::done;
}
