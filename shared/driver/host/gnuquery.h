// Questions to the installed GNU toolchain: each runs the program once, with
// its output captured in a temporary file and its messages in English, and
// reads the answer from what it printed. No answer is null.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "driver/base/argvects.h"

// Starts side by side, without waiting, the questions to GNU driver `gcc`
// the run will certainly ask: its libgcc directory and, with `install_dir`,
// its install directory. Each is then awaited where it is asked, not run again.
void start_gnu_driver_queries(const char *gcc, bool install_dir);

// Starts "ld -v" ahead of unix_get_link_version, which then awaits it.
void start_link_version_query(const char *ld);
// Starts the question behind get_library_string ahead of it, unless the list
// is known already.
void start_library_string_query(const char *gcc, int32_t word_size);

// The first line of "ld -v" from its version number on ("2.40", "2.17.50.0.6 20070731").
char *unix_get_link_version(const char *ld);
// The words after "collect2" on the link line that "gcc -###" prints.
char *unix_get_link_command(const char *gcc, const argvect &link_args);
// The directory of libgcc.
char *unix_get_gnu_libgcc_path(const char *gcc);
// The elements of a search list ("libraries: "), each without its leading
// "=" and blanks, as writable copies that live as long as the run.
std::vector<char *> search_list_elements(std::string_view list);
// GCC's library search list ("libraries: "), kept for the rest of the run.
// Word size 2 asks for 64-bit, 3 for 32-bit.
char *get_library_string(const char *gcc, int32_t word_size);
// The first library search directory that holds `file`.
char *unix_get_gnu_lib_path(const char *gcc, const char *file, int32_t word_size);
// GCC's install directory ("install: ").
char *unix_get_gnu_install_path(const char *gcc);
// The C++ header directory of GCC's configuration (its prefix joined in
// front when that names a directory).
char *unix_get_gnu_cxx_include_path(const char *gxx);
