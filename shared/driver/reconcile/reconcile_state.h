// What the option reconciliation (reconcile.h) settles beside the option
// globals: set once by the steps of fix_options_and_globals; read by the
// word builders (fe_words, be_words, be_opt_words) and by the per-source
// steps.
#pragma once

#include <cstdint>

#include "driver/options/flag3.h"

// Cleared by run-time or bounds checking; read by the back-end
// optimisation words.
extern uint8_t align_array_to_cache_line;
// The run's default for flush-to-zero, tri_state::not_given when none
// (opt_level sets it).
extern flag3 optim_ftz_flag3;
// Run-time checking of a C-family language; a Fortran run never sets it.
extern uint8_t enable_rtc_flag;
// Which settings came from the user rather than from a default.
extern uint8_t user_set_opt_level;
extern uint8_t user_set_optim_inline_val;
extern uint8_t user_set_ip_flag;
extern uint8_t user_set_ip_off_flag;
extern uint8_t user_set_intrins_flag;
// The base instruction set was given (or must stay empty); opt_level sets it.
extern uint8_t explicit_ext_insts_specified;
// Where every preprocessor and compiler-proper run sends its standard
// output and standard error; null: inherited. The self-check rerun swaps
// them.
extern const char *drv_stdout;
extern const char *drv_stderr;
// The temporary files of a self-check run, on the removal list.
extern const char *self_check_stdout_file;
extern const char *self_check_stderr_file;
// The build date, eight digits (the preprocessor's macros, "--version").
extern const char *driver_build_date;
// The front end's option for the wide-character type, null unless
// "-fshort-wchar" chose the short one.
extern const char *cfe_wchartype_option;
