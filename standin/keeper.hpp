// The keeper: a fork of the stand-in that starts the helper, passes the
// signals on to it, ends what the helper leaves, and hands the helper's end
// back; it stands by while the stand-in places the helper's output
// (part_notes.hpp), and ends the helper's whole tree and removes the run's
// files when the stand-in dies without a word. The run that uses it is
// run.cpp; the signals themselves are signals.hpp's.
#pragma once

#include <sys/types.h>
#include <vector>

namespace standin {

// What the keeper starts: the command, its environment, and the file its
// standard error goes to (-1: the stand-in's own).
struct Launch {
  std::vector<char *> args;
  std::vector<char *> env;
  int error_fd = -1;
  // The socket pair over which the stand-in names the part it places the
  // helper's output from (placing_notes), both ends; -1 when no output is
  // placed.
  int notes_in = -1;
  int notes_out = -1;
};

// How a helper ended, as the keeper hands it back.
struct HelperEnd {
  int fork_errno = 0; // the helper could not be made
  int exec_errno = 0; // it could not run the program
  int status = 0;     // its wait status
};

// Whether the helper made an output that the stand-in now puts in place,
// the keeper standing by meanwhile: the same answer on both sides.
bool output_follows(const Launch &launch, const HelperEnd &end);

// Starts the keeper, which writes the helper's HelperEnd to end_fd; its id,
// or -1 with errno set (nothing reported). A signal that came before ends
// the stand-in instead; the keeper itself never returns.
pid_t start_keeper(const Launch &launch, int end_fd);

// Waits for the keeper to end and reaps it; false with errno set when it
// is lost (nothing reported).
bool wait_for_keeper(pid_t pid);

} // namespace standin
