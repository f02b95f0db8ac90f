// The target steps that have not landed yet: the store of installation
// facts, the install layout, its default include options and the C library
// tables. Each is a placeholder (pending.cpp) until its
// module lands.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"
#include "driver/options/options.h"

// Gives the store of installation facts the option table.
void cfg_init(const option_rec *table, int32_t count);
// The install root, the include and library directories and the predefined
// macros.
void init_target_dirs_and_defines();

// The default include options that follow the user's own: appends them to
// `out`, then the items of `list`.
void target_add_cfe_def_include_dir_opts(argvect &list, argvect &out);  // owner: T1 (4.102)

// The preprocessor words of each C library kind, by OPT_libc_type_val (0 to
// 8); null where a kind has none.
inline constexpr int32_t LIBC_TYPE_COUNT = 9;
extern const char *libc_type_cfe_defs[LIBC_TYPE_COUNT];  // owner: T2 (4.124)
