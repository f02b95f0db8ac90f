// The driver's message wrappers: every message the driver shows goes
// through one of these, by catalogue number with printf arguments.
#pragma once

#include <cstdint>

// Set by the start-up (init_globals, the reader's "-w"); read by the
// command-line flavours, whose reports it gates.
extern int32_t driver_warnings_level;  // 5, or 1 after -w
// Set by main from its first argument; every report names it.
extern const char *prog_name;          // the driver's own name

// How cmdline_error and fatal end the run. The services' orderly exit
// (driver_exit) is installed by main before anything can be reported; until
// then, and in programs that install none, the run ends by std::exit.
using run_exit_hook = void (*)(int status);
void set_run_exit_hook(run_exit_hook hook);
// Ends the run with `status` through the hook; for the base layer, which
// cannot call driver_exit itself.
[[noreturn]] void end_run(int status);

void error(int32_t msg, ...);
[[noreturn]] void cmdline_error(int32_t msg, ...);
void warn(int32_t msg, ...);
void cmdline_warn(int32_t msg, ...);
void remark(int32_t msg, ...);
void cmdline_remark(int32_t msg, ...);
void message(int32_t msg, ...);
void message_stdout(int32_t msg, ...);
[[noreturn]] void fatal(int32_t msg, ...);

const char *clean_prog_name();
char *get_drv_text(int32_t msg);
char *get_numeric_id(const char *mnemonic);
char *get_mnemonic_id(const char *text);
