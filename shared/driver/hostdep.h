// Host services: the driver's location and tool directories, the host
// processor, running child tools, temporary files, signals and exit.
#pragma once

#include <cstdint>

extern const char *driver_dir_name;

void reopen_console_output_files();
char *host_prog_dir(const char *argv0);
int32_t init_host();
void set_tool_dirs();
int is_linux_cxx_driver();
int dir_exists(const char *path);

void set_signals();
[[noreturn]] void driver_exit(int status);
