// Signals and the orderly exit. The interrupt and termination handler only
// records the signal; the driver acts on it in normal context, at its next
// wait, fork or exit, so that ending children, removing files and exiting
// never run inside a signal handler.
#pragma once

#include <csignal>

// Sets SIGCHLD to its default and routes SIGINT and SIGTERM to the recorder.
void set_signals();

// The number of a recorded signal not yet acted on, or 0.
int pending_signal();

// Records signal n as the handler does; for a signal that a wait took
// while it was held back.
void note_signal(int n);

// Acts on a recorded signal (sigexit); returns at once when there is none or
// when the driver is already on its way out.
void handle_pending_signal();

// The driver's answer to signal n: waits for a running compiler proper on an
// interrupt, ends every other child, closes the diagnostic output and exits
// with status n.
[[noreturn]] void sigexit(int n);

// Ends every running child, closes the diagnostic output and exits.
[[noreturn]] void driver_exit(int status);

// Sends the recorded child and every child of the job table SIGTERM (when
// asked) and SIGKILL, and reaps them.
void end_running_children(bool terminate_first);

// Holds SIGINT and SIGTERM back for its lifetime; a signal that arrives
// meanwhile is delivered (and recorded) when the hold ends.
class signal_hold {
 public:
  signal_hold();
  ~signal_hold();
  signal_hold(const signal_hold &) = delete;
  signal_hold &operator=(const signal_hold &) = delete;
  const sigset_t &previous_mask() const { return previous_; }

 private:
  sigset_t previous_;
};
