// Placeholders for services whose modules have not landed yet. Each is weak:
// the module that provides the real function replaces it at link time, and
// its placeholder is deleted here when it lands.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "driver/drvmsg.h"
#include "driver/drvutils.h"
#include "driver/hostdep.h"
#include "driver/startup.h"
#include "driver/tempfiles.h"

#define PENDING __attribute__((weak))

namespace {
// The arguments that follow a message number are not formatted, so error(5, name) prints "tulvo:
// error #5" while prog_name is null.
void report(const char *kind, int32_t msg) {
  std::fprintf(stderr, "%s: %s #%d\n", prog_name ? prog_name : "tulvo", kind, msg);
}
}  // namespace

PENDING void error(int32_t msg, ...) { report("error", msg); }
// Unlike error, this does not return: the run ends with status 1 after the line is printed.
PENDING void cmdline_error(int32_t msg, ...) {
  report("command line error", msg);
  driver_exit(1);
}
PENDING void warn(int32_t msg, ...) { report("warning", msg); }
PENDING void cmdline_warn(int32_t msg, ...) { report("command line warning", msg); }
PENDING void remark(int32_t msg, ...) { report("remark", msg); }
PENDING void cmdline_remark(int32_t msg, ...) { report("command line remark", msg); }
PENDING void message(int32_t msg, ...) { report("message", msg); }
PENDING void message_stdout(int32_t msg, ...) { report("message", msg); }
PENDING void fatal(int32_t msg, ...) {
  report("internal error", msg);
  driver_exit(1);
}
PENDING const char *clean_prog_name() { return prog_name; }
// The text is the same for every number, and it is duplicated because the return type promises a
// writable string, which a literal is not.
PENDING char *get_drv_text(int32_t) { return drv_strdup("message"); }
PENDING char *get_numeric_id(const char *) { return nullptr; }
PENDING char *get_mnemonic_id(const char *) { return nullptr; }

const char *driver_dir_name PENDING = nullptr;
PENDING void reopen_console_output_files() {}
PENDING char *host_prog_dir(const char *argv0) { return dirname(argv0); }
PENDING int32_t init_host() { return 2; }
PENDING void set_tool_dirs() {}
PENDING int is_linux_cxx_driver() { return 0; }
PENDING int dir_exists(const char *) { return 0; }
PENDING void set_signals() {}
PENDING void driver_exit(int status) {
  std::fflush(nullptr);
  std::exit(status);
}
PENDING void remove_files() {}

PENDING const char *version_string() { return "0000"; }
PENDING void prescan_all_options(int, char **) {}
PENDING int read_command_line(int, char **) { return 1; }
PENDING void host_print_version_banner(const char *) {}
