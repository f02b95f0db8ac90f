// The table of reconciliation steps in their fixed order, and
// fix_options_and_globals, which walks it. The steps are in reconcile_early,
// reconcile_late, opt_level, output_names and profile_ipo_checks; why the
// order holds is said beside the table.

#include "driver/reconcile/reconcile.h"

#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/output_guard.h"
#include "driver/reconcile/output_names.h"
#include "driver/reconcile/reconcile_early.h"
#include "driver/reconcile/reconcile_late.h"

namespace {

using step = void (*)();

// The steps in the order they must run: each sees what the earlier ones
// left. The optimisation level comes after everything that implies one, the
// output names after the "-o" name has moved to the phase's output, the
// output guard's checks around the naming, and the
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
    refuse_output_names_for_several_sources,
    refuse_empty_output_names,
    end_after_print_only_option,
    name_outputs,
    refuse_outputs_onto_inputs,
    refuse_planted_links,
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
