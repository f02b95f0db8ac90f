// The signals that end a stand-in's run, and its tie to the driver that
// started it: which signals are passed on to the helper running now, what
// a signal that came does when the run would end, and when the driver's
// death ends the stand-in. The helper's side of it (the keeper that takes
// the passed signals) is in keeper.hpp, the files a signal removes in
// run_files.hpp.
#pragma once

#include <csignal>
#include <sys/types.h>

namespace standin {

// The signals that end a run (interrupt, termination, hang-up, quit,
// broken pipe), passed on to the helper by process id.
constexpr int passed_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// A process of the run learns that its parent is gone by this signal, as
// its parent-death signal.
constexpr int parent_gone = SIGUSR1;

// The variable in which the driver names itself to the stand-ins it runs.
constexpr char driver_variable[] = "__MORVA_COMPILER_DRIVER_PID";

// The passed signals that reach the handler (those not ignored when the
// stand-in started), and parent_gone.
extern sigset_t routed_signals;
// The keeper of the helper running now, to pass signals to; 0 when none.
extern volatile sig_atomic_t keeper_pid;
// The first routed signal that came; 0 when none.
extern volatile sig_atomic_t signal_received;
// Whether parent_gone was ignored when the stand-in started: its helpers
// get it so.
extern bool parent_gone_ignored;

// The driver's id as the variable's value gives it (null: unset); 0 when
// the variable is unset, empty or names no process id, as for a stand-in
// run by hand.
pid_t driver_named(const char *value);

// Whether the driver the stand-in was tied to (0: none) is gone, its parent
// now being another process: a parent-death signal acts only then, since
// it also comes when a thread of the parent ends, or from anyone at all.
constexpr bool driver_gone(pid_t driver, pid_t parent) {
  return driver != 0 && parent != driver;
}

// Takes the routed signals, once: each that comes is recorded, takes away
// an output being put in place and is passed on to the keeper. Registers
// the exit hook that ends a run cut short by one (end_if_signalled).
void pass_signals_on();

// Ends the stand-in by `sig` once its run's files are removed; every helper
// has ended and been reaped when this runs. Does not return.
[[noreturn]] void end_by_signal(int sig);

// Ends the stand-in by the signal that came, when one came; returns
// otherwise.
void end_if_signalled();

} // namespace standin
