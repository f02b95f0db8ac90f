// The later steps of the option reconciliation, in the order
// fix_options_and_globals runs them: from the build date to the inlining
// that GCC-style options ask for, then, after the optimisation level and
// the output names, the late defaults and the conflicts that end the run.
#pragma once

// The eight-digit build date, from the build stamp or else today's date.
void settle_build_date();
// The GNU compatibility modes, the wide-character type and the GCC version
// (warning `invalid_value_int1_for_option2_assuming_int3` outside 320 to
// 430), and the ABI version that follows.
void settle_gcc_compatibility();
// Whether the user asked for interprocedural optimisation or intrinsics.
void settle_ip_and_intrinsic_markers();
// The tracing tool's configuration file.
void settle_tracing_configuration();
// -komp-sharable-propagation without IPO is dropped (warning
// `option1_no_effect_without_option2`).
void drop_sharable_propagation_without_ipo();
// Where the tools' output goes: the self-check files, or the driver's
// diagnostic file when the engine could open it.
void redirect_tool_output();
// -prof-gen=globdata orders the data.
void settle_profile_data_order();
// An inlining level outside 0 to 2 becomes 0 (warning
// `invalid_value_int1_for_option2_assuming_int3`).
void settle_inline_level_range();
// -finline, -fno-inline and -finline-functions choose the inlining level.
void settle_gcc_style_inlining();
// The target's combination check, the profile and IPO checks, and the
// "-o" name moved to the output the phase limit stops at.
void settle_profile_ipo_and_phase_outputs();
// The late defaults: interprocedural optimisation, the support library,
// preprocessing of every Fortran source for -E and -P.
void settle_late_defaults();
// -fp-model against the precision options and -fp-except (the
// floating-point conflict errors) and the -komp options without Kolvet
// OpenMP (error `komp_opt_requires_kolvet_opt`); each ends the run with
// status 1.
void reject_conflicting_options();
// What -fpie and the report options imply, and the self-check compiler.
void settle_final_settings();
// The open upper end of an object bisection range.
void settle_bisection_range();
// The target's C++ link mode.
void settle_target_last();
