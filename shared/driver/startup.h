// Start-up services of the option and target layers that main calls in order.
#pragma once

#include <cstdint>

void init_target(int32_t os_target);
void init_options();
void prescan_all_options(int argc, char **argv);
int read_command_line(int argc, char **argv);
