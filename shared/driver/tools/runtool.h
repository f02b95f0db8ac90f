// Running a child tool: the echo of its command by the echo level, the file
// of its words when it reads them from one (tool_files.h), and the run
// itself (through the spawn layer).
#pragma once

#include <cstdint>

#include "driver/tools/tool_files.h"  // the argument-file modes callsys takes

// Echoes and runs by the service copies of the run settings (run_settings.h).

// Runs the tool argv[0] (named `command` in the echo) and waits; returns its
// exit status, or 0 without running at the dry-run echo levels. A word that
// holds a line break from the environment is refused (error
// env_var_line_break, which ends the run; tool_files.h): in an argument
// file at every level, elsewhere when the tool runs.
int32_t callsys(const char *command, char *const *argv, const char *out, const char *err,
                int32_t mode);
// The same; with a slot other than no_slot the child runs in that job slot and
// the call returns 0 at once.
int32_t callsys_nowait(const char *command, char *const *argv, const char *out, const char *err,
                       int32_t mode, int32_t slot);

// How the self-check comparison compares two files; another value is
// error unknown_compare_type, which ends the run.
enum class compare_kind : int32_t {
  text = 1,   // "diff -c", which shows the differing lines
  bytes = 2,  // "cmp"
};
// The self-check comparison of `a` and `b`. Nonzero when the files differ
// (both are then kept) or one is missing.
int32_t compare_output(const char *a, const char *b, compare_kind kind);
