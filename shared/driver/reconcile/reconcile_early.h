// The first steps of the option reconciliation, in the order
// fix_options_and_globals runs them: early defaults, the implications of
// keyword options, conflicts that adjust a setting, up to the IPO level and
// the thread tools. Each settles what its name says, reads only what the
// steps before it left, and returns normally (none ends the run).
#pragma once

// Temporary files, GNU driver names, the visual C version.
void settle_early_defaults();
// GCC discovery, once the GNU driver names are settled.
void discover_gcc();
// What -align, -assume, -check and -show imply.
void settle_keyword_implications();
// Threaded reentrancy for OpenMP and -parallel when none was given.
void settle_reentrancy();
// The standard, what -warn implies (warning `warnstd_infers_std`),
// -recursive, the deprecated -Qansi forms (warning
// `current_over_deprecated`).
void settle_standard_and_warnings();
// "-MD file" among the preprocessor words names the dependency file.
void take_dependency_file_from_preprocessor_words();
// -diag-sv: the static-verification build and its fixed settings.
void settle_static_verification();
// -size-llp64 is refused with warning `option_not_supported`.
void drop_unsupported_data_model();
// The C library kind, and the reentrancy a Fortran run leaves to the
// compiler proper.
void settle_c_library_kind();
// -static against -shared; the debug target and the -debug level.
void settle_link_and_debug();
// Locals become automatic under OpenMP (warning
// `override_openmp_auto_auto_scalar` or `override_openmp_auto_save` where
// the user chose otherwise).
void settle_openmp_locals();
// The exception model and the no-throw default.
void settle_exception_model();
// "-warn all" without a -W level.
void settle_warning_level();
// Debug information and assembly output: -ftrapuv, -ql, the assembly route
// and its listing suffix.
void settle_debug_and_assembly();
// Checking and -traceback keep the frame pointer.
void settle_frame_pointer();
// The IPO level, and objects named on the link line that IPO must see.
void settle_ipo_level();
// Thread checking and sharable propagation need debug information
// (warnings `option_enables_debug`, `kelvane_asm_do_not_work`).
void settle_thread_tools();
