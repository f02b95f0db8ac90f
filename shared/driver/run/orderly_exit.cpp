// The routing of the signals that end a run and the driver's answer to
// them, the list of running children that the exit ends, the outputs in
// the making, and driver_exit with its clean-up. The contract is
// orderly_exit.h; the recorder and the waits are signal_record.cpp's;
// spawn.cpp and waitstack.cpp note and reap the children.

#include "driver/run/orderly_exit.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "diag/diag.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/run/signal_record.h"
#include "driver/run/tool_output.h"

int32_t glob_pid = 0;
int32_t sigintpid_save = 0;

namespace {

// Every child started and not yet reaped: the job table's (at most 32) and
// one in the foreground.
constexpr int kMaxRunning = 64;
pid_t running[kMaxRunning];
int running_count = 0;

// A file of the user's that a step is writing (note_output), as it was
// before the step began.
struct output_in_making {
  std::string name;
  bool existed;
  struct stat before;
};
std::vector<output_in_making> outputs_in_making;

// A step changed a file when it made it, or replaced, truncated or wrote it.
// Only a regular file is ever a step's output to remove: a directory, a
// device, a FIFO or a symbolic link named as the output is the user's.
bool changed_since(const output_in_making &out) {
  struct stat now;
  if (lstat(out.name.c_str(), &now) != 0) return false;  // nothing to remove
  if (!S_ISREG(now.st_mode)) return false;
  if (!out.existed) return true;
  const struct stat &was = out.before;
  return now.st_dev != was.st_dev || now.st_ino != was.st_ino || now.st_size != was.st_size ||
         now.st_mtim.tv_sec != was.st_mtim.tv_sec || now.st_mtim.tv_nsec != was.st_mtim.tv_nsec;
}

// What a failed or cut-short step left is no whole output: it goes. A file
// the step never touched is the user's earlier one and stays.
void remove_unfinished_outputs() {
  for (const output_in_making &out : outputs_in_making)
    if (changed_since(out)) unlink(out.name.c_str());
  outputs_in_making.clear();
}

// Raised again once the exit clean-up has run, so that the parent sees the
// run ended by it.
int exit_signal = 0;
struct sigaction inherited_actions[std::size(kEndingSignals)]{};
struct sigaction inherited_file_size_action {};
bool exiting = false;

// Last of the exit processing: the signal, now at its default action.
void raise_exit_signal() {
  if (exit_signal == 0) return;
  std::fflush(nullptr);
  std::signal(exit_signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, exit_signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(exit_signal);
  _exit(128 + exit_signal);
}

// Reaps whichever of the children has ended: its pid, 0 while all still
// run, -1 with errno set by waitpid.
pid_t reap_ended(const pid_t *pids, int n, int *status) {
  for (int i = 0; i < n; i++) {
    pid_t got;
    do {
      got = waitpid(pids[i], status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != 0) return got;
  }
  return 0;
}

// Reaps one child during the exit, whatever signal arrives meanwhile.
void reap(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  forget_child(pid);
}

// A terminated child gets a moment to end by itself: a tool that runs
// helpers of its own passes the signal on and removes its files, which a
// kill at once would prevent. Each child that ends is reaped and its entry
// in `pids` set to 0, so that no later signal can reach a reused id. The
// tools' pipes are read meanwhile: a tool that reports as it ends must not
// be kept from ending by a full pipe.
void allow_to_end(pid_t *pids, int n) {
  using clock = std::chrono::steady_clock;
  const clock::time_point end = clock::now() + std::chrono::seconds(2);
  constexpr int kTickMs = 10;
  for (;;) {
    bool all_ended = true;
    for (int i = 0; i < n; i++) {
      if (pids[i] <= 0) continue;
      int status;
      const pid_t got = waitpid(pids[i], &status, WNOHANG);
      if (got == 0 || (got < 0 && errno == EINTR)) {
        all_ended = false;
        continue;
      }
      forget_child(pids[i]);
      pids[i] = 0;
    }
    if (all_ended || clock::now() >= end) return;
    wait_reading_tool_output(kTickMs);
  }
}

void end_children_at_exit() {
  exiting = true;
  end_running_children();
}

// The children have ended: what they wrote for the diagnostics file and
// was not yet handed on (a job cut short, or one ended and not yet reaped)
// is read from their pipes and is not lost with them.
[[noreturn]] void exit_with(int status) {
  hand_on_all_tool_output();
  DIAG_End();
  std::exit(status);
}

// On an interrupt the compiler proper is left to finish what it is writing;
// a second interrupt or another ending signal meanwhile cuts the wait short
// (the child is then ended with the others).
void wait_for_compiler_proper() {
  pid_t pid = glob_pid;
  int status = 0;
  if (wait_for_children(&pid, 1, &status) != pid) return;
  forget_child(pid);
  if (WIFSIGNALED(status) && WCOREDUMP(status)) error(msg::core_dumped, be_name);
}

}  // namespace

signal_hold::signal_hold() {
  sigset_t set = signals_taken(false);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

signal_hold::~signal_hold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void set_signals() {
  take_child_ends();  // an inherited "ignore" would reap our children
  for (size_t i = 0; i < std::size(kEndingSignals); i++) {
    const int sig = kEndingSignals[i];
    sigaction(sig, nullptr, &inherited_actions[i]);
    if (inherited_actions[i].sa_handler == SIG_IGN) continue;
    if (route_to_recorder(sig) == 0) continue;
    if (sig == SIGINT) warn(msg::cant_set_ctrlc_handler);
    if (sig == SIGTERM) warn(msg::cant_set_termination_handler);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &inherited_file_size_action);
  // Registered after the exit clean-up, so it runs before it: no child
  // outlives the driver, whichever way the driver ends.
  std::atexit(end_children_at_exit);
}

void restore_inherited_signals() {
  for (size_t i = 0; i < std::size(kEndingSignals); i++)
    sigaction(kEndingSignals[i], &inherited_actions[i], nullptr);
  sigaction(SIGXFSZ, &inherited_file_size_action, nullptr);
}

void set_exit_hooks() {
  set_run_exit_hook(driver_exit);
  DIAG_Set_Out_Of_Memory(out_of_memory);
  DIAG_Set_Write_Wait(wait_until_writable);
  // Registered before the exit clean-up, so it runs after it.
  std::atexit(raise_exit_signal);
}

void handle_pending_signal() {
  if (pending_signal() != 0 && !exiting) sigexit(pending_signal());
}

void note_child(pid_t pid, bool compiler_proper) {
  if (running_count == kMaxRunning) fatal(site::running_children_full);
  running[running_count++] = pid;
  glob_pid = pid;
  if (compiler_proper) sigintpid_save = pid;
}

void forget_child(pid_t pid) {
  if (pid <= 0) return;
  if (glob_pid == pid) glob_pid = 0;
  if (sigintpid_save == pid) sigintpid_save = 0;
  for (int i = 0; i < running_count; i++) {
    if (running[i] != pid) continue;
    running[i] = running[--running_count];
    return;
  }
}

pid_t wait_for_children(const pid_t *pids, int n, int *status) {
  // The tools' pipes are read while it waits. On the way out only a
  // further signal ends the wait early.
  pid_t got = 0;
  const wait_end end = wait_taking_signals(
      true, exiting ? later_signal : pending_signal,
      [&] { return (got = reap_ended(pids, n, status)) != 0; },
      [] { wait_reading_tool_output(-1); });
  if (end == wait_end::done) return got;
  handle_pending_signal();  // does not return unless on the way out
  errno = EINTR;
  return -1;
}

void end_running_children() {
  // A copy: reaping forgets each child from the list.
  pid_t pids[kMaxRunning];
  const int n = running_count;
  for (int i = 0; i < n; i++) pids[i] = running[i];
  end_children(pids, n);
}

bool is_noted_child(pid_t pid) {
  for (int i = 0; i < running_count; i++)
    if (running[i] == pid) return true;
  return false;
}

void end_children(pid_t *pids, int n) {
  // Termination first, whichever way the run ends: a child killed at once
  // would leave its own helpers running on, writing its outputs and
  // leaving their temporaries after the run has ended.
  for (int i = 0; i < n; i++) kill(pids[i], SIGTERM);
  allow_to_end(pids, n);
  for (int i = 0; i < n; i++)
    if (pids[i] > 0) kill(pids[i], SIGKILL);
  for (int i = 0; i < n; i++)
    if (pids[i] > 0) reap(pids[i]);
}

void note_output(const char *name) {
  if (name == nullptr) return;
  for (const output_in_making &out : outputs_in_making)
    if (out.name == name) return;
  output_in_making out{name, false, {}};
  out.existed = lstat(name, &out.before) == 0;
  outputs_in_making.push_back(out);
}

void forget_output(const char *name) {
  if (name == nullptr) return;
  std::erase_if(outputs_in_making,
                [name](const output_in_making &out) { return out.name == name; });
}

void remove_unfinished_output(const char *name) {
  if (name == nullptr) return;
  for (const output_in_making &out : outputs_in_making)
    if (out.name == name && changed_since(out)) unlink(name);
  forget_output(name);
}

void sigexit(int n) {
  exiting = true;
  std::fflush(nullptr);
  if (n == SIGINT && glob_pid > 0 && glob_pid == sigintpid_save) wait_for_compiler_proper();
  end_running_children();
  remove_unfinished_outputs();
  if (ending_of(n) == signal_end::by_signal) exit_signal = n;
  exit_with(n);
}

void driver_exit(int status) {
  handle_pending_signal();  // a signal that came first decides the status
  exiting = true;
  end_running_children();
  // A warning the user made an error fails the run like any error.
  if (status == 0 && DIAG_Promoted_Error_Count() > 0) status = 1;
  if (status != 0) remove_unfinished_outputs();
  exit_with(status);
}
