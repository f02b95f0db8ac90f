// The "-I" words of include directories: one directory, one that exists,
// and each directory of a ":" list. The options reader, the install layout
// and the system include words (words/include_words.h) build with them.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Appends "-I" and the directory as one option word; nothing for a null or
// empty directory. The system flag marks a system include directory; the
// words this driver writes do not differ by it.
void add_sys_include_fe_option(argvect &v, const char *dir, int32_t system_dir);
// The same, only when the directory exists.
void add_sys_include_if_exists(argvect &v, const char *dir, int32_t system_dir);
// The same for each non-empty element of a ":"-separated list, in order.
void add_path_include_option(argvect &v, const char *dirs, int32_t system_dir);
