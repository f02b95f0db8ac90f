// The optimisation level of the run and what follows from it: the level is
// fixed from the options that give or imply one, a set of per-level
// defaults is derived, every optimisation setting the user left unset takes
// its default, and the few rules that matter only when the back end runs
// are applied. One step of the reconciliation (reconcile.h).
#pragma once

#include <cstdint>

#include "driver/options/options.h"

// Fixes OPT_optim_spacetime_val to opt_level::O0, O1, O2 or O3 and fills the
// unset optimisation settings; sets user_set_opt_level,
// user_set_optim_inline_val and explicit_ext_insts_specified. Reports the
// warnings of its rules (optimisation disabled by an option or by line
// profiling, frame-pointer omission ignored, the vectoriser default,
// -openmp-lib without OpenMP); never ends the run.
void settle_optimization_level();

// The settled level as the compiler proper's words spell it: 0 without
// global optimisation, else 0 to 3 for opt_level::O0 to O3.
int32_t opt_level_number();

// The per-level defaults, reset and derived by settle_optimization_level;
// optim_interproc_flag3 is read again by the late defaults of the
// reconciliation.
extern flag3 optim_global_flag3;
extern flag3 optim_intrins_flag3;
extern flag3 optim_interproc_flag3;
extern flag3 optim_fp_port_flag3;
extern flag3 optim_fpimprove_flag3;
extern flag3 optim_omit_fptr_flag3;
extern flag3 optim_pkg_funcs_flag3;
extern int32_t optim_str_pool_val;
extern int32_t optim_spacetimejr_val;
extern int32_t optim_inline_val;
extern int32_t optim_hlo_val;
