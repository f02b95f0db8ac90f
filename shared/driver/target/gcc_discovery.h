// GCC discovery: which GNU driver to ask and where it lives, GCC's install
// directory with its version, target alias and prefix, the directory of
// libgcc, the root of the GNU C++ headers and the C++ library set; besides,
// the target keys of the store of installation facts and the dependency-output variables.
// The questions themselves are host/gnuquery; the install layout it
// refines is install_layout; the facts it finds are in gcc_facts.
#pragma once

#include <cstdint>

// The GNU driver's name: g++ where C++ is compiled, unless only the C
// driver's name was given; gcc otherwise, unless only the C++ driver's name
// was given.
const char *choose_gnu_driver_name();

// Where GNU driver `name` is run from: under the "-cxxlib=" directory, else
// under a non-empty GCCROOT, else under the "-dev-usr-root" directory, each
// in its bin; else the bare name, found through PATH. A program missing
// where the first applicable choice puts it reports bad_gcc_name_root_switch,
// bad_gcc_name_root_env or bad_dev_usr_bin_dir and ends the run with status 1.
const char *locate_gnu_driver(const char *name);

// Applies the "-dev-usr-root" tree, the word size and the specs of the store,
// names the tools (under GCC_EXEC_PREFIX when set), locates the GNU driver
// and starts its questions without waiting. Returns the GNU driver's path
// for target_fix_options_and_globals_first; ends the run as
// locate_gnu_driver does.
const char *target_name_tools_and_ask_gcc();

// Finds the installed GCC from the answers of `gnu_driver` (the path
// target_name_tools_and_ask_gcc returned) and fixes the values that follow
// from it. Ends
// the run with status 1 when GCC's install directory or its pieces cannot be
// found (driver_dir_is_NULL), when the C++ headers of a C++ library set the
// user chose are missing (cxxlib_gcc_not_supported for a GCC below 3.0,
// else driver_dir_is_NULL), or when a GNU driver is missing where it is
// looked for. Missing headers of the default set warn twice and fall back to
// the compiler's own set. Returns 0.
int32_t target_fix_options_and_globals_first(const char *gnu_driver);

// GCC's version as major*100 + minor*10 + patch, held between 320 and 430;
// gcc_version_def_val without a version text.
int32_t get_gcc_version_value();
