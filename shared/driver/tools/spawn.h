// Creating a child tool, waiting for it and turning its wait status into
// an exit status. No shell: the program runs by fork and exec with its
// arguments as a vector.
#pragma once

#include <sys/types.h>

#include <cstdint>

// The status a child ends with when its program cannot be started.
inline constexpr int32_t SPAWN_EXEC_FAILED = 100;

// What a child is to the driver: a tool; a query, whose answer is read in
// English (its locale variables overridden); or a probe, whose program may
// be missing: one that cannot be started ends the child with
// SPAWN_EXEC_FAILED without the C library's message.
enum class child_role : uint8_t { tool, english_query, probe };

// Runs `program` with `argv` (argv[0] included), standard output appended to
// `out` and standard error to `err` (null: inherited; err equal to out: the
// same file; the diagnostics file: through a pipe that the waits read and
// hand on through the engine, tool_output.h; a pipe that cannot be had
// reports msg::unable_to_open for the file and ends the run with status 1).
// With no_slot waits and returns the decoded status, the tool's text for the
// diagnostics file handed on before it, and what a failed tool left running
// ended before that (leftovers.h); otherwise records the child in that slot
// of the job table, whose reaping does the same, and returns 0. The child
// gets the tools' temporary directory as TMPDIR (tempfiles.h).
int32_t unix_spawn(const char *program, char *const *argv, const char *out, const char *err,
                   int32_t slot, child_role role = child_role::tool);

// Starts `program` as unix_spawn does, with its redirections as they are,
// and returns the child's id at once; my_wait collects it. A child still
// running at exit is ended there.
int32_t unix_spawn_started(const char *program, char *const *argv, const char *out, const char *err,
                           child_role role = child_role::tool);

// Waits for child `pid`, storing its wait status. A child that no longer
// exists gives the status of a run that failed with 1. Returns the pid.
int32_t my_wait(int32_t pid, int *status);

// Exit status of a reaped child: its exit code, or 1 after a signal, which
// is reported by name (and a core image by msg::core_dumped).
int32_t decode_wait_status(const char *program, int status);

// The name of signal s, as the message whose meaning it is on this system.
const char *signal_name(int s);
