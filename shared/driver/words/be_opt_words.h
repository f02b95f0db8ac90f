// The back-end optimisation words of one full compile: floating-point
// control, interprocedural optimisation, processor and instruction sets,
// inlining, alignment, reports, OpenMP, thread checking and the loop
// optimiser. One-to-one words are rows of be_opt_words.def. add_be_options
// (be_words.h) places them among the other back-end words.
#pragma once

#include "driver/base/argvects.h"
#include "driver/words/compile_unit.h"

// Appends the optimisation words. Reports warning
// msg::opt1kwd1_no_effect_without_opt2kwd2 when a MOVBE choice is given
// without the low-power processor set. An inlining level outside 0 to 2 is
// an internal error (msg::assert_msg_format, status 1); the reconciliation
// never leaves one.
void add_be_optimization_options(argvect &words, const compile_unit &unit);

// Appends "-mGLOB_debug_format=GLOB_DEBUG_FORMAT_" and the target's debug
// format, when the target names one.
void add_debug_format_word(argvect &words);
