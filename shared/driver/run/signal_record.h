// The record of the signals that end a run, and the waits that take them.
// The handler only records a signal; the driver acts on it in normal context
// (orderly_exit.h). A wait takes the signals by ppoll with them unblocked,
// so a caller that holds them back while it looks at the record loses none
// between its look and the wait: one that came meanwhile ends the wait at
// once. The waits for the children and for the tools' pipes, and the
// diagnostics engine's wait for a file that takes no more for now, are all
// of this one kind (wait_taking_signals).
#pragma once

#include <poll.h>

#include <cerrno>
#include <csignal>

// The signals that end a run (kEndingSignals, one row each with how it
// ends): each is routed to the recorder unless the driver was started with
// it ignored, as a background job or a supervised one is.
#include "util/ending_signals.h"

// Routes signal `sig` to the recorder; returns sigaction's result. An
// interrupted call is not restarted, so no blocking call outlasts the signal.
int route_to_recorder(int sig);

// The signals routed to the recorder: a blocked signal stays pending even
// while it is ignored, so a wait must never take one the driver ignores.
const sigset_t &routed_signals();
// The signals a wait takes: those routed, with SIGCHLD when `child_end`. A
// caller holds them back while it looks at the record and the children.
sigset_t signals_taken(bool child_end);

// The number of a recorded signal, or 0: the first one, which decides how
// the run ends.
int pending_signal();
// The latest signal recorded after the first, or 0; only it ends the waits
// of the exit.
int later_signal();
// Records signal n as the handler does.
void note_signal(int n);

// A child's end (SIGCHLD) wakes the waits that take it; an interrupted call
// elsewhere is restarted. Sets it once; later calls do nothing.
void take_child_ends();

// poll over `fds` for up to `timeout_ms` (-1: without end) with the routed
// signals unblocked, and with `child_end` a child's end too. Returns poll's
// count, 0 when a signal ended the wait, -1 with errno set when poll fails.
int poll_taking_signals(pollfd *fds, nfds_t count, int timeout_ms, bool child_end);

// Waits until descriptor `fd` takes more: the diagnostics engine's wait for
// a file written without blocking. Returns false, at once or when one comes,
// once a signal is recorded: the run is ending, and what the file has not
// taken is dropped with it rather than keep the driver from its end.
bool wait_until_writable(int fd);

// How a wait_taking_signals ended: what it waited for came, or a signal.
enum class wait_end { done, signal };

// The hold, look and wait of every wait that takes the signals: holds back
// the signals taken (signals_taken(child_end)) and, until `signalled()`
// gives a signal's number or `done()` says what the caller waits for has
// come, calls `wait_once()`, which waits with them taken
// (poll_taking_signals), so that none comes between a look and the wait
// unseen. The mask is then as it was, errno as the looks left it.
template <typename Done, typename WaitOnce>
wait_end wait_taking_signals(bool child_end, int (*signalled)(), Done done, WaitOnce wait_once) {
  const sigset_t held = signals_taken(child_end);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &held, &before);
  wait_end end = wait_end::signal;
  while (signalled() == 0) {
    if (done()) {
      end = wait_end::done;
      break;
    }
    wait_once();
  }
  const int saved = errno;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = saved;
  return end;
}
