// What follows the user's inputs on a Linux link line: the library search
// directories, the default libraries of a Fortran program with the static
// or dynamic switch each needs (library_tables), and the end files. Beside
// them, the queries that find files and directories of the GNU installation
// for the link, and the tracing tool's library directory.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Appends the directories, default libraries and end files. Ends the run
// with status 1 after error `incompatible_switches_fatal` for
// "-openmp-link dynamic" with "-static", and after the GNU driver errors of
// gnu_driver_path.
void add_unix_link_def_libs(argvect &cmd);

// "-L" and ZEP_LIB_DIR for "-zephrel"; remark `zephrel_env_var_not_set`
// when it is not set.
void add_zephrel_lib_dir(argvect &cmd);

// Appends GCC's library directories that exist and are not yet in `v`
// (each after "-L" when `with_prefix` is 1); returns 1 when one of them was
// appended, else 0. A GCC_EXEC_PREFIX directory comes first and does not
// count.
int32_t get_gnu_library_search_paths(argvect &v, uint8_t with_prefix);

// The path of the start or end file `name`: in the GNU installation's
// library directories when they hold it, else in `default_dir`.
const char *get_gnu_library_location(const char *default_dir, const char *name);

// Splits a ":"-separated list and appends "-L" and each non-empty field.
void add_library_dir_list(argvect &cmd, const char *dirs);
