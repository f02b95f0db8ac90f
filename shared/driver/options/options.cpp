// The start of every run for the option layer: the reset of every option
// global by its kind, and the built-in defaults, several of them taken from
// the per-target defaults. The table's first-character index is made when
// options_table.cpp compiles.
#include <cctype>
#include <initializer_list>

#include "driver/base/drvmsg.h"
#include "driver/files/tempfiles.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"

namespace {

// Gives the option globals their starting values before the command line is read, and supplies
// small helpers that classify arguments and combine phase limits. Start-up runs in layers, each
// overwriting the one before: a reset by kind through the optglobs table, then the per-target
// defaults, then the constants. The 64-bit adjustments form a separate step that reads the
// architecture set by the constants, so it has to come after them. The helpers at the end keep no
// state of their own; the phase one reads the current limit but leaves storing the result to its
// caller.
void reset_option_globals() {
  for (int32_t i = 0; i < optglobs_max; i++) {
    void *g = optglobs[i].global;
    // The kind alone decides how many bytes are written through the untyped pointer, so it must
    // agree with the global's real type: TK_VAL on a one-byte flag would overwrite the three bytes
    // after it.
    switch (optglobs[i].kind) {
      case TK_FLAG: *static_cast<uint8_t *>(g) = 0; break;
      // Not given is a state of its own, which lets later code tell an absent option from an
      // explicit off.
      case TK_FLAG3: *static_cast<flag3 *>(g) = tri_state::not_given; break;
      case TK_VAL: *static_cast<int32_t *>(g) = 0; break;
      case TK_NAME:
      // Only the pointer is dropped; the text it named is not released.
      case TK_STRING: *static_cast<const char **>(g) = nullptr; break;
      case TK_VECTOR:  // re-targeting resets again: a list read so far is released
        v_free(*static_cast<argvect *>(g));
        break;
      default: break;
    }
  }
}

// Must run after the reset, which would otherwise wipe these values for every global listed in the
// table.
void set_target_defaults() {
  OPT_version_sign_flag = version_sign_default_flag;
  OPT_no_underscore_flag = no_underscore_default_flag;
  OPT_optim_ipo_ilobj_flag3 = ipo_ilobj_default_flag3;
  OPT_targ_processor_val = targ_processor_default_val;
  OPT_call_conv_val = call_conv_default_val;
  OPT_c_dialect_val = c_dialect_default_val;
  OPT_struct_packing_val = struct_packing_def_val;
  // Provisional for a 64-bit target, where init_arch_specific_options puts another assembler name
  // in its place.
  OPT_asm_name = asm_default_name;
  OPT_link_name = link_default_name;
  OPT_kelvane_sysconfig_name = kelvane_sysconfig_default_name;
  OPT_thread_collect_lib_name = thread_collect_lib_default_name;
  // Taken only while the save setting is not given; otherwise the flag keeps the value it already
  // has.
  if (OPT_save_temp_files_flag3 == tri_state::not_given)
    OPT_rm_objs_on_link_flag = rm_objs_on_link_default_flag;
  OPT_temp_dir_name = get_default_temp_dir();
}

// Settings whose "not given" must differ from 0 start at -1 (or -2); the
// reconciliation resolves them once the command line is read.
void set_constant_defaults() {
  OPT_stack_chk_val = 4096;
  // The limit starts at the link phase, and set_new_phase_limit then yields the lower of this and
  // each request.
  OPT_phaselim_val = phase::link;
  OPT_asm_config_val = asm_listing::verbose;
  OPT_drv_target_arch_val = word_size::bits_64;
  for (int32_t *v :
       {&OPT_par_report_val, &OPT_optim_ipo_jobs_val, &OPT_file_type_val, &OPT_convert_val})
    *v = 1;
  // These flags start on, replacing the zero that the reset gives to plain flags.
  for (uint8_t *f : {&OPT_pch_enabled_flag,
                     &OPT_pch_coexist_flag,
                     &OPT_use_mspp_call_conv_flag,
                     &OPT_gcc_extern_inline_flag,
                     &OPT_long_double_flag,
                     &OPT_pe_files_flag,
                     &OPT_use_ld_flag,
                     &OPT_global_hoist_flag,
                     &OPT_gnu_keywords_flag,
                     &OPT_operator_names_flag,
                     &OPT_multibyte_char_flag,
                     &OPT_debug_expr_source_pos_flag,
                     &OPT_eh_nirvana_flag,
                     &OPT_cfg_flag,
                     &OPT_sse_enabled_flag,
                     &OPT_diag_driver_id_numbers_flag,
                     &OPT_diag_id_numbers_flag,
                     &OPT_optim_class_analysis_flag,
                     &OPT_diag_driver_message_catalog_flag,
                     &OPT_diag_message_catalog_flag,
                     &OPT_portlib_flag})
    *f = 1;
  // Both start with a definite value, so a later test for not_given cannot tell the default from
  // an option on the command line.
  OPT_optim_ansi_flag3 = 1;
  OPT_optim_ipo_obj_flag3 = 0;
  for (int32_t *v : {&OPT_vec_verbose_val,
                     &OPT_cpp_fortran_src_val,
                     &OPT_optim_inl_limit_val,
                     &OPT_optim_inline_val,
                     &OPT_optim_hlo_val,
                     &OPT_diags_level_val,
                     &OPT_optim_inl_heur_val,
                     &OPT_stack_reserve_val,
                     &OPT_optim_unroll_val,
                     &OPT_trovek_from_rtn_val,
                     &OPT_trovek_to_rtn_val,
                     &OPT_trovek_from_obj_val,
                     &OPT_trovek_to_obj_val,
                     &OPT_par_threshold_val,
                     &OPT_error_limit_val,
                     &OPT_fpe_val,
                     &OPT_openmp_report_val,
                     &OPT_template_depth_val,
                     &OPT_context_limit_val,
                     &OPT_abi_version_num_val,
                     &OPT_mem_bandwidth_val,
                     &OPT_visualc_version_val,
                     &OPT_optim_par_schedule_size_val,
                     &OPT_optim_par_adjust_stack_val,
                     &OPT_malloc_options_val,
                     &OPT_optim_inl_factor_val,
                     &OPT_optim_inl_min_size_val,
                     &OPT_optim_inl_max_size_val,
                     &OPT_optim_inl_max_total_size_val,
                     &OPT_optim_inl_max_per_routine_val,
                     &OPT_optim_inl_max_per_compile_val,
                     &OPT_jump_table_entries_val,
                     &OPT_optim_hlo_pf_val,
                     &OPT_optim_block_factor_val,
                     &OPT_optim_pgo_hotness_val})
    *v = -1;
  // These four start at -2, so a test against -1 does not take them for unset.
  for (int32_t *v : {&OPT_trovek_num_opt_val, &OPT_trovek_num_rtn_val, &OPT_trovek_num_obj_val,
                     &OPT_trovek_num_case_val})
    *v = -2;
}

}  // namespace

void init_options() {
  // Checked before any global is touched; it looks at entry 1, not entry 0.
  if (options[1].name[0] == '\0') fatal(site::option_table_empty);
  reset_option_globals();
  set_target_defaults();
  set_constant_defaults();
}

void init_arch_specific_options() {
  // Any other word size keeps the assembler name and the settings that init_options left.
  if (OPT_drv_target_arch_val != word_size::bits_64) return;
  OPT_inline_asm_flag = 1;
  OPT_asm_name = asm_default_name_mr64x;
  OPT_use_cxx_lib_val = cxx_lib::gnu;
}

// Looks at no more than the first two characters: "12", "-3" and even "12abc" are numbers, "-O2"
// and a lone "-" are option-like, and the empty text is other_text, not none, which is kept for
// null.
int32_t arg_to_type(const char *text) {
  if (text == nullptr) return arg_class::none;
  // The unsigned cast is needed because isdigit is undefined for negative values other than EOF,
  // which a plain char above 127 can become.
  const unsigned char c0 = static_cast<unsigned char>(text[0]);
  if (std::isdigit(c0)) return arg_class::number;
  if (c0 == '-')
    return std::isdigit(static_cast<unsigned char>(text[1])) ? arg_class::number
                                                             : arg_class::option_like;
  return arg_class::other_text;
}

// Returns 1 when an argument of this class suits the option. "-O2", being option-like, suits
// option_or_none and text but neither none nor number.
int32_t option_type_matches_arg_type(accepted_arg type, int32_t cls) {
  switch (type) {
    case accepted_arg::none: return cls == arg_class::none ? 1 : 0;
    case accepted_arg::option_or_none:
      return cls == arg_class::none || cls == arg_class::option_like ? 1 : 0;
    case accepted_arg::number: return cls == arg_class::number ? 1 : 0;
    // Text takes whatever is present, numbers and option-like words included.
    case accepted_arg::text: return cls != arg_class::none ? 1 : 0;
  }
  // Reached only by a value outside the four enumerators.
  return 0;
}

// Returns the stricter of the current limit and the request without storing it. A current limit of
// 0 means none is set: current 3 with request 1 gives 1, current 1 with request 3 stays 1, and
// current 0 with request 3 gives 3.
uint32_t set_new_phase_limit(uint32_t requested) {
  const uint32_t current = static_cast<uint32_t>(OPT_phaselim_val);
  return current != 0 && current <= requested ? current : requested;
}
