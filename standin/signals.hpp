// The signals that end a stand-in's run: which signals are passed on to
// the helper running now, what a signal that came does when the run would
// end, and how the driver's death ends the stand-in (whether the driver is
// gone is driver_tie.hpp's). The helper's side of it (the keeper that
// takes the passed signals) is in keeper.hpp, the files a signal removes
// in run_files.hpp.
#pragma once

#include "util/ending_signals.h"

#include <csignal>

namespace standin {

// The signals that end a run, the driver's (util/ending_signals.def),
// passed on to the helper by process id.
inline constexpr auto &passed_signals = kEndingSignals;

// A process of the run learns that its parent is gone by this signal, as
// its parent-death signal; a stand-in learns so of its driver
// (driver_tie.hpp).
constexpr int parent_gone = SIGUSR1;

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

// Takes the routed signals, once: each that comes is recorded, takes away
// an output being put in place and is passed on to the keeper. Registers
// the exit hook that ends a run cut short by one (end_if_signalled).
void pass_signals_on();

// Ends the stand-in by `sig` once its run's files are removed; every helper
// has ended and been reaped when this runs. One that ends by parent_gone
// says first, in one line, that its driver is gone. Does not return.
[[noreturn]] void end_by_signal(int sig);

// Ends the stand-in by the signal that came, when one came; returns
// otherwise.
void end_if_signalled();

} // namespace standin
