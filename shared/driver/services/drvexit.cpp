#include "driver/services/drvexit.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "diag/diag.h"
#include "driver/base/drvmsg.h"
#include "driver/services/hostdep.h"
#include "driver/services/spawn.h"
#include "driver/services/waitstack.h"

namespace {

volatile sig_atomic_t recorded_signal = 0;
bool exiting = false;

// The only code that runs asynchronously: it keeps the first signal.
extern "C" void record_signal(int n) {
  if (recorded_signal == 0) recorded_signal = n;
}

int route(int sig, void (*action)(int)) {
  struct sigaction sa{};
  sa.sa_handler = action;
  sigemptyset(&sa.sa_mask);
  // Restarted system calls keep stdio intact; the waits take the signals
  // themselves (wait_for_children).
  sa.sa_flags = SA_RESTART;
  return sigaction(sig, &sa, nullptr);
}

sigset_t interrupt_and_termination() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// Reaps one child during the exit, whatever signal arrives meanwhile.
void reap(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  forget_child(pid);
  wait_stack_forget(pid);
}

void end_children_at_exit() {
  exiting = true;
  end_running_children(false);
}

[[noreturn]] void exit_with(int status) {
  DIAG_End();
  std::exit(status);
}

// On an interrupt the compiler proper is left to finish what it is writing.
void wait_for_compiler_proper() {
  pid_t pid = glob_pid;
  int status = 0;
  my_wait(pid, &status);
  wait_stack_forget(pid);
  if (WIFSIGNALED(status) && WCOREDUMP(status)) error(msg::core_dumped, be_name);
}

}  // namespace

signal_hold::signal_hold() {
  sigset_t set = interrupt_and_termination();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

signal_hold::~signal_hold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void set_signals() {
  std::signal(SIGCHLD, SIG_DFL);  // an inherited "ignore" would reap our children
  if (route(SIGINT, record_signal) != 0) warn(msg::cant_set_ctrlc_handler);
  if (route(SIGTERM, record_signal) != 0) warn(msg::cant_set_termination_handler);
  // Registered after the exit clean-up, so it runs before it: no child
  // outlives the driver, whichever way the driver ends.
  std::atexit(end_children_at_exit);
}

int pending_signal() { return recorded_signal; }

void note_signal(int n) { record_signal(n); }

void handle_pending_signal() {
  if (recorded_signal != 0 && !exiting) sigexit(recorded_signal);
}

void end_running_children(bool terminate_first) {
  pid_t pids[WAIT_STACK_SLOTS + 1];
  int32_t n = wait_stack_running_pids(pids);
  if (glob_pid > 0) {
    bool listed = false;
    for (int32_t i = 0; i < n; i++) listed = listed || pids[i] == glob_pid;
    if (!listed) pids[n++] = glob_pid;
  }
  if (terminate_first)
    for (int32_t i = 0; i < n; i++) kill(pids[i], SIGTERM);
  for (int32_t i = 0; i < n; i++) kill(pids[i], SIGKILL);
  for (int32_t i = 0; i < n; i++) reap(pids[i]);
}

void sigexit(int n) {
  exiting = true;
  std::fflush(nullptr);
  if (n == SIGINT && glob_pid > 0 && glob_pid == sigintpid_save) wait_for_compiler_proper();
  end_running_children(true);
  exit_with(n);
}

void driver_exit(int status) {
  handle_pending_signal();  // a signal that came first decides the status
  exiting = true;
  end_running_children(false);
  exit_with(status);
}
