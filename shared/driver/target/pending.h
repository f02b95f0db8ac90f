// The target steps that have not landed yet: the store of installation
// facts, the install layout and GCC discovery, and the few pipeline values
// the link and assembler steps read. Each is a placeholder (pending.cpp)
// until its module lands.
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// Gives the store of installation facts the option table.
void cfg_init(const option_rec *table, int32_t count);
// The install root, the include and library directories and the predefined
// macros.
void init_target_dirs_and_defines();

// The expanded text of the spec `name`, or null when it has none.
char *cfg_get_spec_value(const char *name);  // owner: T1 (4.103)

extern const char *link_unix_morva_lib_path;  // owner: T1 (4.102)
extern const char *link_unix_gcc_lib_path;    // owner: T1 (4.104)
extern const char *dev_usr_root_dir;          // owner: T1 (4.104)
extern const char *dev_usr_bin_dir;           // owner: T1 (4.104)
extern const char *target_root;               // owner: T1 (4.104)

// The assembly source is read from standard input.
extern int stdin_asm_source_flag;  // owner: P2 (5.102)
// The IPO compile's source list and section-order fragment files.
extern const char *ipo_source_file_list;  // owner: 5.140 (IPO compilation)
extern const char *ipo_link_script_file;  // owner: 5.140 (IPO compilation)
