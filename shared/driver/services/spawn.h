// Creating a child tool, waiting for it and turning its wait status into
// an exit status. No shell: the program runs by fork and exec with its
// arguments as a vector.
#pragma once

#include <sys/types.h>

#include <cstdint>

// The status a child ends with when its program cannot be started.
inline constexpr int32_t SPAWN_EXEC_FAILED = 100;

// Runs `program` with `argv` (argv[0] included), standard output appended to
// `out` and standard error to `err` (null: inherited; err equal to out: the
// same file). With no_slot waits and returns the decoded status; otherwise
// records the child in that slot of the job table and returns 0. With
// `english_messages` the child runs with its locale variables overridden.
int32_t unix_spawn(const char *program, char *const *argv, const char *out, const char *err,
                   int32_t slot, bool english_messages = false);

// Starts `program` as unix_spawn does and returns the child's id at once;
// my_wait collects it. A child still running at exit is ended there.
int32_t unix_spawn_started(const char *program, char *const *argv, const char *out,
                           const char *err, bool english_messages = false);

// Waits for child `pid`, storing its wait status. A child that no longer
// exists gives the status of a run that failed with 1. Returns the pid.
int32_t my_wait(int32_t pid, int *status);

// Exit status of a reaped child: its exit code, or 1 after a signal, which
// is reported by name (and a core image by msg::core_dumped).
int32_t decode_wait_status(const char *program, int status);

// The name of signal s, as the message whose meaning it is on this system.
const char *signal_name(int s);
