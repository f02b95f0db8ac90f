// The driver's message wrappers: every message the driver shows goes
// through one of these, by catalogue number with printf arguments.
#pragma once

#include <cstdint>

extern int32_t driver_warnings_level;  // 5, or 1 after -w
extern const char *prog_name;          // the driver's own name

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
