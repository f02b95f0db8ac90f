// The target steps that have not landed yet: the store of installation
// facts and the install layout. Each is a placeholder (pending.cpp) until its
// module lands.
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// Gives the store of installation facts the option table.
void cfg_init(const option_rec *table, int32_t count);
// The install root, the include and library directories and the predefined
// macros.
void init_target_dirs_and_defines();

// GCC discovery: finds the installed GCC and settles what the link and the
// C++ headers take from it; may end the run.
void target_fix_options_and_globals_first();  // owner: T1 (4.104)
// The installed GCC's version as a number from 320 to 430.
int32_t get_gcc_version_value();  // owner: T1 (4.104)
// The installed GCC's target alias, what "-dumpmachine" prints.
extern const char *cxx_gcc_configuration;  // owner: T1 (4.104)
