// Start-up services of the option and target layers that main calls in order.
#pragma once

#include <cstdint>

void init_target(int32_t os_target);
// Builds the option index, resets every option global and sets the defaults.
// The re-targeting option calls both again for the Windows target.
void init_options();
// The defaults that depend on the target word size the prescan chose.
void init_arch_specific_options();
void prescan_all_options(int argc, char **argv);
int read_command_line(int argc, char **argv);
