// The facts GCC discovery finds about the installed GCC and the GNU driver's
// tree, apart from the discovery itself (gcc_discovery), so that the install
// layout and the link read them without including the code that finds them.
#pragma once

// Set by target_name_tools_and_ask_gcc and
// target_fix_options_and_globals_first; read by the link step (the
// GNU driver's location, GCC's library directory), the include options and
// the print-only options ("-dumpmachine" prints cxx_gcc_configuration).
extern const char *dev_usr_root_dir;            // "-dev-usr-root", when a directory
extern const char *dev_usr_bin_dir;             // its bin directory
extern const char *link_unix_gcc_lib_path;      // libgcc's directory, or the install directory
extern const char *cxx_gcc_version;             // GCC's version text, such as 4.1.2
extern const char *cxx_gcc_configuration;       // GCC's target alias, such as x86_64-linux-gnu
extern const char *cxx_gcc_prefix;              // what lies above lib/gcc/ALIAS/VERSION
extern const char *cxx_gcc_include_files_root;  // root of the GNU C++ headers
extern const char *target_root;                 // the spec "target_root"; also read by the IPO link
