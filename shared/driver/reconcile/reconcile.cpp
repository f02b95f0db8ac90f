// The table of reconciliation steps in their fixed order, and
// fix_options_and_globals, which walks it. The steps are in reconcile_early,
// reconcile_late, opt_level, output_names and profile_ipo_checks; why the
// order holds is said beside the table.

#include "driver/reconcile/reconcile.h"

#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/reconcile_early.h"
#include "driver/reconcile/reconcile_late.h"

uint8_t align_array_to_cache_line = 1;
flag3 optim_ftz_flag3 = tri_state::not_given;
uint8_t enable_rtc_flag = 0;
uint8_t user_set_opt_level = 0;
uint8_t user_set_optim_inline_val = 0;
uint8_t user_set_ip_flag = 0;
uint8_t user_set_ip_off_flag = 0;
uint8_t user_set_intrins_flag = 0;
uint8_t explicit_ext_insts_specified = 0;
uint8_t saved_use_asm_flag = 0;
const char *drv_stdout = nullptr;
const char *drv_stderr = nullptr;
const char *self_check_stdout_file = nullptr;
const char *self_check_stderr_file = nullptr;
const char *driver_build_date = nullptr;
const char *cfe_wchartype_option = nullptr;

namespace {

using step = void (*)();

// The steps in the order they must run: each sees what the earlier ones
// left. The optimisation level comes after everything that implies one, the
// output names after the "-o" name has moved to the phase's output, and the
// conflicts that end the run after the print-only options are answered.
constexpr step steps[] = {
    settle_early_defaults,
    discover_gcc,
    settle_keyword_implications,
    settle_reentrancy,
    settle_standard_and_warnings,
    take_dependency_file_from_preprocessor_words,
    settle_static_verification,
    drop_unsupported_data_model,
    settle_c_library_kind,
    settle_link_and_debug,
    settle_openmp_locals,
    settle_exception_model,
    settle_warning_level,
    settle_debug_and_assembly,
    settle_frame_pointer,
    settle_ipo_level,
    settle_thread_tools,
    settle_build_date,
    settle_gcc_compatibility,
    settle_ip_and_intrinsic_markers,
    settle_tracing_configuration,
    drop_sharable_propagation_without_ipo,
    redirect_tool_output,
    settle_profile_data_order,
    settle_inline_level_range,
    settle_gcc_style_inlining,
    settle_optimization_level,
    settle_profile_ipo_and_phase_outputs,
    name_outputs,
    settle_late_defaults,
    reject_conflicting_options,
    settle_final_settings,
    settle_bisection_range,
    settle_target_last,
};

}  // namespace

void fix_options_and_globals() {
  for (step s : steps) s();
}
