// The include words that cardo's command and the compiler proper's words
// share: the trace collector's include directory and the system include
// directories. Each tool's builder places them among its own include words
// (preprocess.cpp, fe_words.cpp); one "-I" word of a directory is
// base/include_dir_words.h.
#pragma once

#include <cstdint>

#include "driver/base/argvects.h"

// With "-zephrel", appends the "-I" word of the trace collector's include
// directory under ZEP_ROOT; nothing otherwise. Reports remark
// msg::zephrel_env_var_not_set, and appends nothing, when ZEP_ROOT is unset
// or empty.
void add_trace_collector_include_word(argvect &words);

// Appends the system include words: the "-isystem" ones, then the default
// directories that exist (the include list of INCLUDE when the install
// names no include directory), handed to the target, which puts its own
// install directories first. With -nostdinc only the "-isystem" ones. The
// system flag is handed to the include-option builders. Reports nothing.
void add_system_include_words(argvect &words, int32_t system_dir);
