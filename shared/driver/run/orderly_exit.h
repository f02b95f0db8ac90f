// Signals, the children that are running, and the orderly exit. The
// handler of the signals that end a run only records the signal
// (signal_record.h); the driver acts
// on it in normal context, at its next wait, fork or exit, and in the loops
// that read and expand the command line, so that ending children, removing
// files and exiting never run inside a signal handler. The handler does not
// restart interrupted calls, so no blocking call outlasts the signal.
// Every child the driver starts is noted here until it is reaped, so that
// the exit can end whatever still runs; the spawn layer and the job table
// note and forget them. So is every file of the user's that a step is
// writing, so that a failed or cut-short run leaves no half of it.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdint>

// The child most recently started and not yet reaped, 0 when none.
extern int32_t glob_pid;
// The most recent child whose program path was be_name (the compiler proper).
extern int32_t sigintpid_save;

// Notes a child just started: glob_pid, and sigintpid_save when it runs the
// compiler proper. Call with the signals held.
void note_child(pid_t pid, bool compiler_proper);

// Clears every record of a reaped child: glob_pid, sigintpid_save and the
// list of running children.
void forget_child(pid_t pid);

// Waits until one of the `n` children ends and reaps it; acts on a signal
// recorded meanwhile. The signals that end a run and SIGCHLD are held back
// between its looks at the children and the record, and taken by the poll of
// the pipes of the tools' output for the diagnostics file, which are read as
// it comes (tool_output.h). Returns the pid, or -1 with errno set by waitpid; on the
// way out (sigexit) a further signal ends the wait with -1 and EINTR. The
// caller forgets the child it reaped and hands on its output.
pid_t wait_for_children(const pid_t *pids, int n, int *status);

// Takes a child's end as a wake-up of the waits (take_child_ends), routes
// the signals that end a run (util/ending_signals.def) to the recorder
// (signal_record.h), except those the driver was started with ignored, which
// stay ignored, and ignores SIGXFSZ: a write past the file-size limit then
// fails and is reported like any failed write, where the signal would end
// the run silently and leave its files behind.
void set_signals();

// In a child before exec: every signal set_signals changed as the driver
// found it.
void restore_inherited_signals();

// Makes the orderly exit the way the layers below run/ end the run:
// the message wrappers' exit hook (driver_exit), the diagnostics engine's
// out-of-memory hook (the driver's out-of-memory error) and its wait for a
// file that takes no more for now (wait_until_writable, which a signal
// ends). main calls it first.
void set_exit_hooks();

// Acts on a recorded signal (sigexit); returns at once when there is none or
// when the driver is already on its way out.
void handle_pending_signal();

// The driver's answer to signal n: waits for a running compiler proper on an
// interrupt (until it ends or a further signal comes), ends every other
// child, removes the outputs of the steps it cut short (note_output), closes
// the diagnostic output and exits with status n, or, where the signal's row
// says it ends by_signal, ends the exit processing by raising it again.
[[noreturn]] void sigexit(int n);

// Ends every running child (end_running_children), closes the diagnostic
// output and exits; with status 1 instead of 0 when a report was made an
// error by the user's error list (DIAG_Promoted_Error_Count). A nonzero
// status removes the outputs of the steps that failed (note_output).
[[noreturn]] void driver_exit(int status);

// Notes a file of the user's (an object, an executable) that a step is
// about to write, and forgets it once the step has succeeded. A run ended by
// a signal or with a nonzero status removes every file still noted that its
// step made or changed: what a failed or cut-short step left would pass for
// a whole output. A file the step never touched stays.
void note_output(const char *name);
void forget_output(const char *name);

// A step that failed: removes the noted file when the step made or changed
// it and it is a regular file, and forgets it.
void remove_unfinished_output(const char *name);

// Ends every child still running as a whole: SIGTERM, up to two seconds
// for each to pass it on to its helpers and end (the tools' pipes read
// meanwhile), then SIGKILL for those that have not; reaps them all. Every
// path that ends children uses it.
void end_running_children();

// Ends the `n` children of `pids` as end_running_children ends its own,
// setting each entry to 0 once reaped.
void end_children(pid_t *pids, int n);

// Whether `pid` is a child the driver started and has not yet reaped.
bool is_noted_child(pid_t pid);

// Holds the signals that end a run back for its lifetime; a signal that
// arrives meanwhile is delivered (and recorded) when the hold ends.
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
