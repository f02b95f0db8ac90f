// The signals that end a stand-in's run and the end it takes with its
// driver (signals.hpp; end_with_driver of toolkit.hpp). Whether the driver
// is gone is driver_tie.cpp's; the keeper that passes the signals on to
// the helper is in keeper.cpp.

#include "signals.hpp"

#include "driver_tie.hpp"
#include "run_files.hpp"
#include "toolkit.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace standin {

// A stand-in is one tool to the driver, as the real one is a single
// process, and its helpers belong to its job as the compiler's own
// programs belong to gfortran's: they stay in the stand-in's process group,
// so that they write to its terminal, stop and continue with its job, and
// get what the terminal sends the group. Every signal that ends a run
// (passed_signals, the driver's own) that reaches the stand-in is passed
// on to the helper by process id, and the stand-in then ends by the first
// of them once every helper is gone. A signal ignored
// when the stand-in started (a background job's interrupt) stays ignored,
// by the helpers too.
sigset_t routed_signals;
volatile sig_atomic_t keeper_pid = 0;
volatile sig_atomic_t signal_received = 0;

// A process of the run whose parent is gone ends with it: the stand-in
// when its driver dies, however it died (SIGKILL, a crash), and a keeper
// when its stand-in does. Each learns of it by this parent-death signal
// (a stand-in behind a wrapper from the watch of its driver), checked
// against the driver's or the parent's id, since the signal also comes
// when a thread of the parent ends, or from anyone at all.
bool parent_gone_ignored = false;

namespace {

// The tool's name and its driver's id, for the line that says the driver
// is gone.
std::string tool_name;
pid_t driver_id = 0;

// The routed signals are blocked while it runs (sa_mask), so the first one
// to come is the one recorded. A signal that ends the run also takes away
// an output being put in place, so that the rename that would put it there
// fails.
extern "C" void pass_on(int sig) {
  const int saved_errno = errno;
  if (sig != parent_gone || driver_gone()) {
    if (signal_received == 0)
      signal_received = sig;
    remove_part();
    if (keeper_pid > 0)
      ::kill(keeper_pid, sig);
  }
  errno = saved_errno;
}

} // namespace

// A signal that came while no helper ran ends the stand-in when it would
// otherwise end with a status: the run was cut short, whatever it wrote.
void end_if_signalled() {
  if (signal_received != 0)
    end_by_signal(signal_received);
}

void pass_signals_on() {
  static bool routed = false;
  if (routed)
    return;
  routed = true;
  struct sigaction sa {};
  sa.sa_handler = pass_on;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  for (int sig : passed_signals)
    sigaddset(&sa.sa_mask, sig);
  sigaddset(&sa.sa_mask, parent_gone);
  sigemptyset(&routed_signals);
  for (int sig : passed_signals) {
    struct sigaction inherited {};
    if (::sigaction(sig, nullptr, &inherited) == 0 &&
        inherited.sa_handler == SIG_IGN)
      continue;
    if (::sigaction(sig, &sa, nullptr) == 0)
      sigaddset(&routed_signals, sig);
  }
  // Taken whatever the stand-in inherited: only the parent's death acts.
  struct sigaction inherited {};
  if (::sigaction(parent_gone, &sa, &inherited) == 0) {
    sigaddset(&routed_signals, parent_gone);
    parent_gone_ignored = inherited.sa_handler == SIG_IGN;
  }
  // Made before the exit hook is registered, so they are still there
  // when it runs.
  live_temp_files();
  live_scratch_dir();
  std::atexit(end_if_signalled);
}

// Every helper has ended and been reaped by its keeper when this runs.
[[noreturn]] void end_by_signal(int sig) {
  remove_run_files();
  if (sig == parent_gone)
    report(tool_name, "stopped: its driver, process " +
                          std::to_string(driver_id) + ", is gone");
  ::signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void end_with_driver(std::string_view tool) {
  pass_signals_on();
  tool_name = tool;
  const driver_name driver = read_driver_name(std::getenv(kDriverNameVariable));
  driver_id = driver.pid;
  if (!tie_to_driver(driver, parent_gone))
    end_by_signal(parent_gone);
}

} // namespace standin
