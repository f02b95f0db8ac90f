// The driver's message wrappers: every message the driver shows goes
// through one of these, named as msg::<mnemonic> and followed by its printf
// arguments, as in error(msg::unable_to_open, path). The arguments must fit
// the message's text (msg_args.h): a call whose arguments do not fit does
// not compile.
#pragma once

#include <cstdint>

#include "driver/base/error_sites.h"
#include "driver/base/msg_args.h"

// Set by the start-up (init_globals, the reader's "-w"); read by the
// command-line flavours, whose reports it gates.
extern int32_t driver_warnings_level;  // 5, or 1 after -w
// Set by main from its first argument; every report names it.
extern const char *prog_name;  // the driver's own name

// How cmdline_error and fatal end the run. The orderly exit of run/
// (driver_exit) is installed by main before anything can be reported; until
// then, and in programs that install none, the run ends by std::exit.
using run_exit_hook = void (*)(int status);
void set_run_exit_hook(run_exit_hook hook);
// Ends the run with `status` through the hook; for the base layer, which
// cannot call driver_exit itself.
[[noreturn]] void end_run(int status);

// The wrappers by message number, with nothing checked: the checked ones
// below call them, and so does a test tool that reads the number at run time.
namespace unchecked {
void error(int32_t msg, ...);
[[noreturn]] void cmdline_error(int32_t msg, ...);
void warn(int32_t msg, ...);
void cmdline_warn(int32_t msg, ...);
void remark(int32_t msg, ...);
void cmdline_remark(int32_t msg, ...);
void message(int32_t msg, ...);
void message_stdout(int32_t msg, ...);
[[noreturn]] void fatal(int32_t msg, ...);
}  // namespace unchecked

// A report at the wrapper's severity, through the diagnostics engine. The
// command-line warning is held back below warning level 5 and the
// command-line remark below 4 (compared unsigned). cmdline_error ends the
// run with status 1.
template <typename... A> void error(msg_for<A...> m, A... args) {
  unchecked::error(m.number, args...);
}
template <typename... A> [[noreturn]] void cmdline_error(msg_for<A...> m, A... args) {
  unchecked::cmdline_error(m.number, args...);
}
template <typename... A> void warn(msg_for<A...> m, A... args) {
  unchecked::warn(m.number, args...);
}
template <typename... A> void cmdline_warn(msg_for<A...> m, A... args) {
  unchecked::cmdline_warn(m.number, args...);
}
template <typename... A> void remark(msg_for<A...> m, A... args) {
  unchecked::remark(m.number, args...);
}
template <typename... A> void cmdline_remark(msg_for<A...> m, A... args) {
  unchecked::cmdline_remark(m.number, args...);
}

// The bare text and a line break, on standard error or standard output,
// whatever the engine's settings.
template <typename... A> void message(msg_for<A...> m, A... args) {
  unchecked::message(m.number, args...);
}
template <typename... A> void message_stdout(msg_for<A...> m, A... args) {
  unchecked::message_stdout(m.number, args...);
}

// A defect of the driver, at a named site (error_sites.h): "name: internal
// error: Assertion failed (module, line N)" on standard error, then the run
// ends with status 1; a defect met while ending ends it at once. With a text,
// a resource the driver could not get: "name: internal error: text  (module,
// line N)".
[[noreturn]] inline void fatal(error_site where) {
  unchecked::fatal(msg_for<const char *, int32_t>(msg::assert_msg_format).number, where.module,
                   where.line);
}
[[noreturn]] inline void fatal(error_site where, const char *text) {
  unchecked::fatal(msg_for<const char *, const char *, int32_t>(msg::fatal_msg_format).number, text,
                   where.module, where.line);
}

const char *clean_prog_name();
char *get_drv_text(msg::number m);
char *get_numeric_id(const char *mnemonic);
char *get_mnemonic_id(const char *text);
