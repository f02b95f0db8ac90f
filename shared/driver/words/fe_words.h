// The compiler proper's front-end words: predefined macros, include
// directories, the Fortran language and code options (fe_words.def), and the
// diagnostic settings. The compile step places them in the compiler proper's
// command; the back-end words are be_words.h.
#pragma once

#include "driver/base/argvects.h"
#include "driver/words/compile_unit.h"

// Appends the words of the compiler proper's Fortran front end (qvf) for the
// source of `unit`, whose directory is the first include directory. Reports
// remark msg::zephrel_env_var_not_set when "-zephrel" is given and ZEP_ROOT
// is not.
void add_all_qvf_fe_options(argvect &words, const compile_unit &unit);

// Appends, for each item of `list` in order, one word of `prefix` followed by
// the item.
void add_qvf_vector(argvect &words, const argvect &list, const char *prefix);

// Appends the diagnostic-control words of the compiler proper. The dump
// request goes only to the first run of the driver.
void add_be_diag_options(argvect &words);
