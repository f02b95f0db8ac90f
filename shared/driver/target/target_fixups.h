// The target layer's small queries and fix-ups: the questions whose answer
// depends on the operating system the driver compiles for. The two that the
// option layer asks are in options/target_values.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

void target_add_be_fnsplit_options(argvect &be_options);
void target_add_be_str_pool_options(argvect &be_options);
void target_prevent_certain_option_combinations();
// Moves the "-o" name to the output the phase limit stops at.
void target_fix_output_options_for_phase();
char *make_diag_file_name(const char *source);
char *make_link_map_name(const char *source);
char *make_link_exe_name(const char *source);
void target_verbose_echo(const char *text);
void target_fix_linux_cxx_options_and_globals();
int32_t target_fix_options_and_globals_last();
[[noreturn]] void target_error_output_multiple_sources(const char *option_text);
