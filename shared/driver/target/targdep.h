// The target layer's small queries and fix-ups: the questions whose answer
// depends on the operating system the driver compiles for.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// The directory item (null when none) and library item that "-lm" becomes.
void target_get_morva_libm_option(const char **dir_item, const char **lib_item);
void target_add_be_fnsplit_options(argvect &be_options);
void target_add_be_str_pool_options(argvect &be_options);
void target_prevent_certain_option_combinations();
// 1 when the file is a library whatever its suffix (an archive on the
// Windows target), else 0.
int32_t target_is_library_file(const char *path);
// Moves the "-o" name to the output the phase limit stops at.
void target_fix_output_options_for_phase();
char *make_diag_file_name(const char *source);
char *make_link_map_name(const char *source);
char *make_link_exe_name(const char *source);
void target_verbose_echo(const char *text);
void target_fix_linux_cxx_options_and_globals();
int32_t target_fix_options_and_globals_last();
[[noreturn]] void target_error_output_multiple_sources(const char *option_text);
