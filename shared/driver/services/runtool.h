// Running a child tool: the echo of its command by the echo level, the
// argument file, and the run itself (through the spawn layer).
#pragma once

#include <cstddef>
#include <cstdint>

// Echoes and runs by the service copies of the run settings (run_settings.h).

// Argument-file modes: arguments on the command line, in a file as they
// are, or in a file quoted where needed and limited in length. The last is
// for the tools that read "@file" in GNU syntax (ld, gcc, as): arguments on
// the command line, unless the command would pass the kernel's limits for
// an exec; then, at the levels that run it, in a response file of the run
// (response_file.h), kept under -K as an argument file is, and the command
// is echoed as it runs, "TOOL @FILE".
enum argfile_mode : int32_t {
  ARGS_ON_COMMAND_LINE = 0,
  ARGS_IN_FILE = 1,
  ARGS_IN_FILE_QUOTED = 2,
  ARGS_IN_RESPONSE_FILE_WHEN_LONG = 3,
};

// An argument this long or longer cannot go into a quoted argument file.
inline constexpr size_t ARGFILE_ARG_LIMIT = 4096;

// Runs the tool argv[0] (named `command` in the echo) and waits; returns its
// exit status, or 0 without running at the dry-run echo levels.
int32_t callsys(const char *command, char *const *argv, const char *out, const char *err,
                int32_t mode);
// The same; with a slot other than no_slot the child runs in that job slot and
// the call returns 0 at once.
int32_t callsys_nowait(const char *command, char *const *argv, const char *out, const char *err,
                       int32_t mode, int32_t slot);

// A new copy of `text`, in double quotes when it holds a blank.
char *quote_string_arg_if_necessary(const char *text);

// How the self-check comparison compares two files; another value is
// error unknown_compare_type, which ends the run.
enum class compare_kind : int32_t {
  text = 1,   // "diff -c", which shows the differing lines
  bytes = 2,  // "cmp"
};
// The self-check comparison of `a` and `b`. Nonzero when the files differ
// (both are then kept) or one is missing.
int32_t compare_output(const char *a, const char *b, compare_kind kind);
