// The early prescan (prescan_all_options): the few
// settings that must hold before any option is matched, taken from the
// command line and its top-level response files.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// Takes the early settings from the command line and its top-level response
// files (not from the options file).
void prescan_all_options(int argc, char **argv);

// The text after a word's leading "-", or null for a word without one.
const char *strip_option_specifier(const char *word);

// What target_arch_option gives for "arch", whose next word names the
// word size.
inline constexpr int32_t ARCH_NAMED_BY_NEXT_WORD = 4;

// Predicates on an option's text (after the "-").
int32_t use_ld_option(const char *text);         // 1 "use-ld", 2 "no-use-ld"
int32_t version_option(const char *text);        // 2 "V" or "logo", 1 "nologo"
int32_t target_arch_option(const char *text);    // a word_size, or ARCH_NAMED_BY_NEXT_WORD
int32_t target_arch_argument(const char *word);  // word_size::bits_64 "x86_64", bits_32 "i386"
int32_t kolvet_openmp_option(const char *text);  // 1 plain, 2 with profiling
int32_t diagnostic_option(const char *text);     // row of the diagnostic table, or 0

// Names the driver's diagnostic output file from the option's argument and
// the prescan's sources (objects and compiler sources but standard input).
void init_diag_file_output_file(const argvect &sources, const char *arg);
