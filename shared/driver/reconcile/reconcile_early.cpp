// The bodies of the early reconciliation steps, one function each, from the
// early defaults to the thread tools. reconcile.cpp orders them; the GCC
// discovery that discover_gcc runs is target/gcc_discovery.

#include "driver/reconcile/reconcile_early.h"

#include <cstring>

#include "driver/base/argvects.h"
#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/cmdline/cmdline.h"
#include "driver/files/tempfiles.h"
#include "driver/handlers/read_diag.h"
#include "driver/link/tool_queries.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/profile_ipo_checks.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/target/gcc_discovery.h"

namespace {

// The C++ library set the user typed ("-cxxlib", "-cxxlib-gcc"); the x86-64
// default of the same set leaves no option text.
bool user_chose_gnu_cxx_libs() {
  return OPT_use_cxx_lib_val == cxx_lib::gnu && OPT_use_cxx_lib_string != nullptr;
}

// Removes `count` items from position `at` on, keeping the order and the
// closing null pointer.
void remove_items(argvect &v, int32_t at, int32_t count) {
  for (int32_t j = at; j + count < v.cnt; j++) {
    v.items[j] = v.items[j + count];
    v.types[j] = v.types[j + count];
    v.links[j] = v.links[j + count];
  }
  v.cnt -= count;
  v.items[v.cnt] = nullptr;
}

}  // namespace

void settle_early_defaults() {
  if (user_chose_gnu_cxx_libs()) user_set_gnu_cpp_libs_flag = 1;
  if (OPT_save_all_temp_files_flag) save_temp_files_flag = 1;
  if (OPT_save_temp_files_flag3 != tri_state::not_given)
    OPT_rm_objs_on_link_flag = OPT_save_temp_files_flag3 == 0 ? 1 : 0;
  if (OPT_visualc_version_val == -1) OPT_visualc_version_val = 6;
  if (OPT_use_gcc_name == nullptr)
    OPT_use_gcc_name = gcc_default_name;
  else
    user_set_gcc_name_flag = 1;
  if (OPT_use_gxx_name == nullptr)
    OPT_use_gxx_name = gxx_default_name;
  else
    user_set_gxx_name_flag = 1;
}

// The compiler proper's tool questions start beside gcc's, once the tools
// are named.
void discover_gcc() {
  const char *gnu_driver = target_name_tools_and_ask_gcc();
  start_compile_tool_queries(link_runs_whole_program());
  target_fix_options_and_globals_first(gnu_driver);
}

void settle_keyword_implications() {
  if (OPT_align_flag && OPT_align_records_flag) OPT_optim_pad_flag3 = 1;
  if (OPT_assume_flag) {
    if (OPT_assume_dummy_aliases_flag) OPT_common_args_flag = 1;
    if (OPT_assume_underscore_flag) OPT_no_underscore_flag = 0;
  }
  if (OPT_check_flag && OPT_check_bounds_flag) OPT_bounds_check_flag = 1;
  if (OPT_show_code_flag) {
    OPT_asm_config_flag = 1;
    OPT_asm_config_val |= asm_listing::code;
  }
}

void settle_reentrancy() {
  if (OPT_reentrancy_val == reentrancy::not_given &&
      (openmp_mode::enabled(OPT_openmp_val) || OPT_optim_parallel_flag3 == 1))
    OPT_reentrancy_val = reentrancy::threaded;
}

void settle_standard_and_warnings() {
  if (OPT_stand_val > 0) OPT_non_f90_error_flag = 1;
  if (OPT_warn_flag) {
    if (OPT_warn_declarations_flag) OPT_implicit_none_flag = 1;
    if (OPT_warn_nostand_flag) OPT_no_f90_warnings_flag = 1;
    if (OPT_warn_stderrors_flag) {
      if (OPT_stand_val <= standard::none) {
        cmdline_warn(msg::warnstd_infers_std);
        OPT_stand_val = standard::f03;
        OPT_no_f90_warnings_flag = 0;
      }
      OPT_optim_ansi_flag3 = 1;
    }
  }
  if (OPT_recursive_flag3 == 1) OPT_local_alloc_val = local_alloc::automatic;
  // The deprecated spelling changes nothing: the current one already holds.
  if (OPT_optim_ansi_d_flag3 != tri_state::not_given)
    warn(msg::current_over_deprecated, "-", "ansi_alias", "-", "Qansi");
}

void take_dependency_file_from_preprocessor_words() {
  // By position: a user's word that only looks like the pair elsewhere in
  // the list stays where it is.
  for (int32_t i = 0; i + 1 < ppfeuv.cnt;) {
    const char *next = ppfeuv.items[i + 1];
    if (std::strcmp(ppfeuv.items[i], "-MD") != 0 || next[0] == '-') {
      i++;
      continue;
    }
    OPT_makefile_deps_file_name = next;
    OPT_makefile_deps_compile_flag = 1;
    remove_items(ppfeuv, i, 2);
  }
}

void settle_static_verification() {
  if (!OPT_sv_launch_flag) return;
  if (sv_error_flag) OPT_sv_error_flag = 1;
  OPT_optim_ipo_phase_val = ipo_phase::sv_launch;
  OPT_debug_info_flag = 1;
  OPT_optim_ipo_level_val = 1;
  OPT_optim_intrins_flag3 = 0;
  OPT_optim_inline_val = 0;
  ipo_used_with_link_flag = 0;
  OPT_optim_spacetime_val = opt_level::unset;  // the level is derived again
  be_name = sv_name;
}

void drop_unsupported_data_model() {
  if (OPT_ilp_size_val != ilp_size::llp64) return;
  warn(msg::option_not_supported, "size-llp64");
  OPT_ilp_size_val = 0;
}

void settle_c_library_kind() {
  OPT_libc_type_val = libc_type::static_multithread;
  if (OPT_optim_parallel_flag3 != 1 && !openmp_mode::enabled(OPT_openmp_val) &&
      is_fortran_driver() && OPT_reentrancy_val == reentrancy::not_given)
    OPT_reentrancy_val = reentrancy::fortran_default;
}

void settle_link_and_debug() {
  if (OPT_static_flag && OPT_shared_object_flag) OPT_static_flag = 0;
  if (OPT_debug_target_val > 0) OPT_debug_info_flag = 1;
  if (OPT_debug_info_flag == 1 && OPT_debug_target_val == 0)
    OPT_debug_target_val = debug_target::all;
  if (OPT_debug_arg_val == debug_level::full) OPT_debug_info_flag = 1;
  if (OPT_debug_arg_val == debug_level::minimal) OPT_linenum_info_flag = 1;
}

void settle_openmp_locals() {
  if (!openmp_mode::enabled(OPT_openmp_val)) return;
  switch (OPT_local_alloc_val) {
    case local_alloc::not_given:
    case local_alloc::noautomatic: OPT_local_alloc_val = local_alloc::automatic; break;
    case local_alloc::auto_scalar: warn(msg::override_openmp_auto_auto_scalar); break;
    case local_alloc::save: warn(msg::override_openmp_auto_save); break;
    default: break;
  }
}

void settle_exception_model() {
  if (OPT_cxxeh_model_val == 0) OPT_cxxeh_model_val = cxxeh_model::c_only;
  if (OPT_c_def_nothrow_flag3 == tri_state::not_given)
    OPT_c_def_nothrow_flag3 = c_def_nothrow_default_flag3;
}

void settle_warning_level() {
  if (OPT_warn_all_flag3 == 1 && OPT_diags_level_val < 0) OPT_diags_level_val = 4;
}

void settle_debug_and_assembly() {
  if (OPT_trapuv_flag) OPT_debug_info_flag = 1;
  if (OPT_optim_lprof_flag || (OPT_debug_info_flag && debug_implies_use_asm_flag))
    OPT_use_asm_flag = 1;
  if (OPT_optim_lprof_flag) OPT_debug_info_flag = 1;
  if (OPT_asm_output_val == output_kind::none && OPT_asm_config_flag)
    OPT_asm_output_val = output_kind::empty;
  if ((OPT_asm_config_val & asm_listing::code) != 0) {
    asm_ext = ".cod";
    asm_ext_ndot = "cod";
  }
}

void settle_frame_pointer() {
  if (OPT_check_flag || OPT_bounds_check_flag || OPT_rtc_var_init_flag) {
    OPT_optim_omit_fptr_flag3 = 0;
    align_array_to_cache_line = 0;
  }
  if (OPT_traceback_flag) OPT_optim_omit_fptr_flag3 = 0;
}

// The level follows ipo_settles_on alone, which the tools' questions read
// before the reconciliation (link_runs_whole_program): a setting that
// changes it changes the rule there, not here.
void settle_ipo_level() {
  const bool on = ipo_settles_on();
  // IPO that only the missing sources turn on warns of no file to take.
  if (number_of_sources == 0 && OPT_optim_ipo_level_val == 0 && OPT_optim_ipo_off_flag != 1)
    ipo_used_with_link_flag = 0;
  if (!on || OPT_optim_ipo_off_flag == 1) OPT_optim_ipo_level_val = 0;
  if (!on) return;
  if (OPT_optim_ipo_level_val == 0) OPT_optim_ipo_level_val = 1;
  for (int32_t i = 0; i < objlibuv.cnt; i++)
    if (named_as_object(objlibuv.items[i])) objlibuv.types[i] = MT_OBJECT;
}

void settle_thread_tools() {
  if (thread_tool::checks_threads(OPT_thread_tool_val) && OPT_debug_info_flag != 1) {
    OPT_debug_info_flag = 1;
    warn(msg::option_enables_debug, "thread checking compilation");
  }
  if (OPT_komp_propagation_flag && ipo_on() && OPT_debug_info_flag != 1) {
    OPT_debug_info_flag = 1;
    warn(msg::option_enables_debug, "sharable propagation");
  }
  if (OPT_phaselim_val == phase::assembly && thread_tool::checks_threads(OPT_thread_tool_val))
    warn(msg::kelvane_asm_do_not_work, "-", "-");
}
