// The steps of the optimisation table (be_opt_words.def) and the value
// tables they index: the words that need more than a test and a word.
// word_rows.cpp walks the rows; add_be_options (be_words.cpp) places them.

#include "driver/words/be_opt_words.h"

#include <cstdio>

#include "driver/base/drvmsg.h"
#include "driver/base/globals.h"
#include "driver/base/strings_paths.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/reconcile_state.h"
#include "driver/target/target_fixups.h"
#include "driver/words/word_rows.h"
#include "driver/words/word_tables.h"

namespace {

// Value tables of the optimisation words, by setting; entry 0 unused.
constexpr const char *targ_processor_be_opts[] = {nullptr, "MA32_NONE", "PX", "P4", "P5", "PA",
                                                  "PW",    "E3",        "E3", "E3", "E3"};
// Indexed by be_debug_format, so the order must follow the target's format numbers: 2 gives
// "DWARF20". add_debug_format_word tests for 0 first and never looks up the null entry.
constexpr const char *debug_format_be_opts[] = {nullptr,     "STI",  "DWARF20", "STAB", "STABPLUS",
                                                "STABDWARF", "COFF", "CV5",     "CV7",  "CV8"};
constexpr const char *align_functions_num_string[] = {nullptr, "2", "2", "16"};
constexpr const char *align_stack_num_string[] = {nullptr, "0", "1", "2"};
// The strings are the numbers the back end expects, not the setting's own numbers: setting 2 sends
// "-1" and setting 4 sends "0". A new setting needs its entry at the matching index.
constexpr const char *region_strategy_num_string[] = {nullptr, "1", "-1", "3", "0", "2"};
// The order follows the par_schedule settings, so setting 1 sends "38" and setting 2 sends "35".
// Inserting an entry in the middle would shift the schedules after it.
constexpr const char *par_schedule_num_string[] = {nullptr, "38", "35", "36", "43",
                                                   "37",    "33", "41", "34", "44"};
constexpr const char *streaming_stores_num_string[] = {nullptr, "3", "0", "4"};

// Instruction-set bits of OPT_optim_ext_insts_val the words test.
constexpr int32_t newer_sets = 0x7e8;     // choose the newest processor model
// This bit lies outside newer_sets (0x7e8), so the two tests in machine_model_processor are
// independent and their order decides when both match.
constexpr int32_t sse3_set = 0x10;        // choose the one before it
// This bit is also part of newer_sets and advanced_sets, so choosing this set passes those tests
// as well.
constexpr int32_t low_power_set = 0x200;  // "SSE3_MIREL", with MOVBE
constexpr int32_t advanced_sets = 0x7a0;  // open the advanced optimisations

// The longest result of the two formats in use, "0x" with eight digits, takes 11 bytes with its
// end mark, so 16 are enough. A longer format needs a larger buffer. The cast makes a negative
// value print as its bit pattern: -1 becomes 0xffffffff.
void add_hex_word(argvect &words, const char *prefix, const char *format, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  v_add_option(words, concat(prefix, text));
}

bool at_O0() { return OPT_optim_spacetime_val == opt_level::O0; }

// ---- Steps of the optimisation table (be_opt_words.def) ------------------

// The target's string-pool and function-splitting words (target_fixups).
void add_str_pool_words(argvect &words, const compile_unit &) {
  // The unit goes unused here and in many steps below; the parameter stays because a table row
  // calls its step through one common signature.
  target_add_be_str_pool_options(words);
}
void add_fnsplit_words(argvect &words, const compile_unit &) {
  target_add_be_fnsplit_options(words);
}

// The x87 control word: its eighth digit is rounding * 4 + precision.
void add_fp_control_words(argvect &words, const compile_unit &) {
  const int32_t pc = OPT_optim_fpu_pc_val, rc = OPT_optim_fpu_rc_val;
  // With neither precision nor rounding given, the back end keeps its own control word.
  if (pc == 0 && rc == 0) return;
  // Fast float-to-int conversion given alone needs no control word, so the mask is skipped and the
  // word at the end is the one sent. With a precision given as well, both words go.
  if (pc != 0 || rc != fpu_rounding::fast_int) {
    // A rounding choice without a precision must still fill the precision part of the digit, so
    // the default precision stands in for it.
    const int32_t precision_val = pc != 0 ? pc : optim_fpu_pc_default_val;
    const int32_t precision = precision_val == fpu_precision::bits_32   ? 0
                              : precision_val == fpu_precision::bits_64 ? 2
                                                                        : 3;
    const int32_t rounding = rc == fpu_rounding::chop ? 3 : 0;
    char mask[] = "0xffff137f";
    // Index 7 counts the "0x", so it is the '3' of the pattern that gets replaced. Chopping with
    // 64-bit precision gives 3 * 4 + 2 = 14, digit 'e', hence 0xffff1e7f. The largest value is 3 *
    // 4 + 3 = 15, which still lies inside the digit string.
    mask[7] = "0123456789abcdef"[rounding * 4 + precision];
    v_add_option(words, concat("-mP1OPT_fpsetmask_arg=", mask));
  }
  if (rc == fpu_rounding::fast_int) v_add_option(words, "-mP3OPT_fast_float_to_int");
}

void add_interprocedural_words(argvect &words, const compile_unit &) {
  // The flag has three states; both "off" and "not given" end here, and no other word of this step
  // goes without the activating one.
  if (OPT_optim_interproc_flag3 != 1) return;
  v_add_option(words, "-mIPOPT_activate");
  // -1 means that no heuristics were chosen; 0 is a real choice and is sent.
  if (OPT_optim_inl_heur_val != -1)
    add_number_word(words, "-mIPOPT_ninl_heuristics=", OPT_optim_inl_heur_val);
  // Turning the feature off by option outranks the level: the compile then runs the minimal form,
  // and the "lite" word is not considered.
  if (user_set_ip_off_flag)
    v_add_option(words, "-mIPOPT_minimal_ip");
  else if (user_set_ip_flag == 0 && !at_O0())
    v_add_option(words, "-mIPOPT_lite");  // on only because of the level
}

// The instruction set chooses the processor model unless an option did.
int32_t machine_model_processor() {
  int32_t processor = OPT_targ_processor_val;
  if (!processor_set_flag) {
    // The second test overrides the first, so a value with both kinds of bits, such as 0x210, ends
    // as i686. With none of these bits set, the processor setting passes through unchanged.
    if (OPT_optim_ext_insts_val & newer_sets) processor = tune::veltra4;
    if (OPT_optim_ext_insts_val & sse3_set) processor = tune::i686;
  }
  return processor;
}

// A 64-bit target has one fixed model and never reaches the table, so neither the processor option
// nor the instruction set changes its word.
void add_machine_model_word(argvect &words, const compile_unit &) {
  if (OPT_drv_target_arch_val == word_size::bits_64)
    v_add_option(words, "-mGLOB_machine_model=GLOB_MACHINE_MODEL_VREL2");
  else
    v_add_option(words, concat("-mGLOB_machine_model=GLOB_MACHINE_MODEL_",
                               entry_of(targ_processor_be_opts, machine_model_processor(),
                                        site::opt_word_entry_out_of_range)));
}

void add_nonstandard_lib_word(argvect &words, const compile_unit &) {
  // An explicit "off" is needed here: intrinsics left at "not given" do not count as a nonstandard
  // library.
  if (OPT_optim_intrins_flag3 == 0 || OPT_freestanding_flag)
    v_add_option(words, "-mGLOB_nonstandard_lib");
}

void add_errno_and_intrinsic_words(argvect &words, const compile_unit &) {
  // An explicit choice settles the matter either way. Without one, errno is maintained when the
  // spacetimejr setting is 0 or the level is O0.
  if (OPT_maintain_errno_flag3 == 1 || (OPT_maintain_errno_flag3 == tri_state::not_given &&
                                        (OPT_optim_spacetimejr_val == 0 || at_O0())))
    v_add_option(words, "-mGLOB_maintain_errno");
  // At O0 intrinsics stay calls unless the user asked for them. The flag alone is not enough,
  // since it can be 1 without the user having set it.
  if (at_O0() && !(OPT_optim_intrins_flag3 == 1 && user_set_intrins_flag))
    v_add_option(words, "-mGLOB_noinline_intrinsics");
}

// MOVBE means something only with the low-power processor set.
void add_movbe_word(argvect &words, const compile_unit &) {
  if (OPT_instruction_movbe_flag3 == tri_state::not_given) return;
  if (OPT_optim_ext_insts_val & low_power_set) {
    // Allowing MOVBE on the low-power set sends no word; only the refusal is passed on.
    if (OPT_instruction_movbe_flag3 == 0) v_add_option(words, "-mCG_bnl_movbe=F");
    return;
  }
  // Without the low-power set the choice has no effect, so the user is warned and no word is
  // added. The arguments spell the option as typed, "movbe" or "nomovbe", and the instruction set
  // it needs.
  warn(msg::opt1kwd1_no_effect_without_opt2kwd2, "-", "instruction", " ",
       OPT_instruction_movbe_flag3 == 1 ? "movbe" : "nomovbe", "-", "x", "", "SSE3_MIREL");
}

void add_thunk_word(argvect &words, const compile_unit &) {
  if (OPT_drv_target_arch_val == word_size::bits_32 && (OPT_optim_ext_insts_val & low_power_set))
    v_add_option(words, "-mCG_use_thunk_for_picb=TRUE");
}

void add_precision_mask_word(argvect &words, const compile_unit &) {
  // 0 means that no improvement was chosen. The format pads to eight digits, so 5 is sent as
  // 0x00000005.
  if (OPT_optim_fpimprove_val != 0)
    add_hex_word(words, "-mGLOB_precision_mask=", "0x%8.8x", OPT_optim_fpimprove_val);
}

// An IPO compile names the instruction set only when the user chose one.
void add_instruction_set_words(argvect &words, const compile_unit &unit) {
  if (explicit_ext_insts_specified != 1 && unit.ipo != ipo_run::none) return;
  if (OPT_sse_enabled_flag == 1)
    add_hex_word(words, "-mGLOB_extended_instructions=", "0x%x", OPT_optim_ext_insts_val);
  // "Not given" counts as on here; just an explicit "off" holds the word back. The test does not
  // depend on the SSE one above, so this word can go without the instruction-set word.
  if (OPT_optim_advanced_flag3 != 0 && (OPT_optim_ext_insts_val & advanced_sets))
    v_add_option(words, "-mGLOB_advanced_optim=TRUE");
}

void add_specialized_instruction_words(argvect &words, const compile_unit &) {
  if (OPT_optim_acs_insts_val == 0) return;
  add_hex_word(words, "-mGLOB_specialized_instructions=", "0x%x", OPT_optim_acs_insts_val);
  // The activating word is withheld at O0, though the instruction list itself is still sent.
  if (!at_O0()) v_add_option(words, "-mIPOPT_auto_cpu_activate");
}

void add_aliasing_words(argvect &words, const compile_unit &) {
  // Unless the ANSI rules are switched on, arguments are taken to conflict with each other and
  // with globals. The common-arguments option asks for the same caution even when those rules are
  // on.
  if (OPT_optim_ansi_flag3 != 1 || OPT_common_args_flag) {
    v_add_option(words, "-mP2OPT_arguments_conflict");
    v_add_option(words, "-mP2OPT_argument_global_conflict");
    v_add_option(words, "-mP2OPT_subs_out_of_bound=TRUE");
  }
  if (OPT_optim_ansi_flag3 == 1) {
    // The TRUE form was already sent above when the common-arguments option is set, so FALSE must
    // be held back or it would contradict that word.
    if (!OPT_common_args_flag) v_add_option(words, "-mP2OPT_subs_out_of_bound=FALSE");
    v_add_option(words, "-mGLOB_ansi_alias");
  } else if (OPT_optim_ansi_flag3 == 0) {
    // With the flag not given, neither form of the ANSI alias word goes, and the three cautious
    // words above stand alone.
    v_add_option(words, "-mGLOB_ansi_alias=FALSE");
  }
}

void add_call_count_words(argvect &words, const compile_unit &) {
  if (!OPT_optim_prof_flag) return;
  v_add_option(words, "-mP3OPT_call_mcount");
  // Later steps may send this same word again; the value is 0 each time, so a repeat changes
  // nothing.
  if (OPT_optim_interproc_flag3 == 1) v_add_option(words, "-mIPOPT_args_in_regs=0");
}

// Each inlining limit: given, it goes as typed; turned off ("-...-"), no
// word; not given, only a default of 0 or more.
void add_inline_limit_words(argvect &words, const compile_unit &) {
  // The rows hold references, so they read the settings as they stand at the time of the call, and
  // a new limit needs one more row here.
  const struct {
    const flag3 &given;
    const int32_t &value;
    const char *word;
  } limits[] = {
      // clang-format off
      {OPT_optim_inl_factor_flag3, OPT_optim_inl_factor_val, "-mIPOPT_ninl_factor="},
      {OPT_optim_inl_min_size_flag3, OPT_optim_inl_min_size_val, "-mIPOPT_ninl_min_stats="},
      {OPT_optim_inl_max_size_flag3, OPT_optim_inl_max_size_val, "-mIPOPT_ninl_max_stats="},
      {OPT_optim_inl_max_total_size_flag3, OPT_optim_inl_max_total_size_val, "-mIPOPT_ninl_max_total_stats="},
      {OPT_optim_inl_max_per_routine_flag3, OPT_optim_inl_max_per_routine_val, "-mIPOPT_ninl_max_routine_count="},
      {OPT_optim_inl_max_per_compile_flag3, OPT_optim_inl_max_per_compile_val, "-mIPOPT_ninl_max_compile_count="},
      // clang-format on
  };
  // A flag of 0 marks a number that was given, and it is sent whatever its sign. A flag of 1 sends
  // nothing. When not given, a value of -1 is dropped while 0 or 600 is sent.
  for (const auto &limit : limits)
    if (limit.given == 0 || (limit.given == tri_state::not_given && limit.value >= 0))
      add_number_word(words, limit.word, limit.value);
}

void add_inline_level_word(argvect &words, const compile_unit &) {
  // The check comes before the user test, so a bad level stops the driver even when its word would
  // not have been sent.
  if (OPT_optim_inline_val < 0 || OPT_optim_inline_val > 2) fatal(site::inline_level_out_of_range);
  if (user_set_optim_inline_val == 1)
    add_number_word(words, "-mIPOPT_ninl_user_level=", OPT_optim_inline_val);
}

void add_inline_call_words(argvect &words, const compile_unit &) {
  // The cases from here on test different settings and may overlap: a 64-bit compile at O0 with
  // interprocedural optimisation gets this word twice, with the same value.
  if (OPT_optim_interproc_flag3 == 1 && at_O0()) v_add_option(words, "-mIPOPT_args_in_regs=0");
  if (OPT_optim_ip_nopinl_flag) v_add_option(words, "-mIPOPT_disable_pinline");
  // Specialised instruction sets without interprocedural optimisation also need frames left
  // unaligned, which the other cases do not ask for.
  if (OPT_optim_acs_insts_val != 0 && OPT_optim_interproc_flag3 != 1) {
    v_add_option(words, "-mIPOPT_args_in_regs=0");
    v_add_option(words, "-mIPOPT_align_frames=FALSE");
  }
  if (OPT_drv_target_arch_val == word_size::bits_64) {
    v_add_option(words, "-mIPOPT_args_in_regs=0");
    v_add_option(words, "-mPGOPTI_value_profile_use=T");
  }
  if (OPT_komp_propagation_flag) v_add_option(words, "-mIPOPT_komp_sharable_propagation");
}

void add_opt_report_switch_words(argvect &words, const compile_unit &) {
  // The two detail switches below count for nothing unless the report itself was asked for.
  if (!OPT_opt_report_flag) return;
  v_add_option(words, "-mGLOB_opt_report=TRUE");
  if (OPT_opt_report_sondar_flag) v_add_option(words, "-mGLOB_opt_report_for_sondar");
  if (OPT_opt_report_header_flag) v_add_option(words, "-mGLOB_opt_report_header");
}

// The report file is the compile's: each IPO group run names its own.
void add_opt_report_file_word(argvect &words, const compile_unit &unit) {
  if (unit.report_file != nullptr)
    v_add_option(words, concat("-mGLOB_opt_report_file=", unit.report_file));
}

void add_distributed_openmp_words(argvect &words, const compile_unit &) {
  if (!distributed_openmp()) return;
  // The thread checker sends its own word for the distributed case in add_thread_check_words, so
  // this one gives way to it.
  if (!thread_tool::checks_threads(OPT_thread_tool_val))
    v_add_option(words, "-mPAROPT_openmp_dvsm");
  if (OPT_komp_sharable_sections_flag == 1) {
    v_add_option(words, "-mPAROPT_sharable_sections=TRUE");
    v_add_option(words, "-mP2OPT_sharable_sections=TRUE");
  }
}

void add_thread_check_words(argvect &words, const compile_unit &) {
  // A project name option outranks the thread tool setting: the return below means that none of
  // the tool's own words are added.
  if (OPT_kelvane_pname_flag == 1) {
    v_add_option(words, "-mPAROPT_kelvane");
    if (OPT_kelvane_pname_string != nullptr)
      v_add_option(words, concat("-mPAROPT_kelvane_prj=", OPT_kelvane_pname_string));
    if (distributed_openmp()) v_add_option(words, "-mPAROPT_kelvane_dvsm");
    return;
  }
  const int32_t tool = OPT_thread_tool_val;
  if (tool == 0 || tool == thread_tool::zephrel) return;
  v_add_option(words, "-mPAROPT_kelvane");
  v_add_option(words, "-mPAROPT_kelvane_use_rva");
  // The default and tci checks send 0 here and the remaining tools 1. A tool added to the settings
  // would fall into the second group.
  v_add_option(words, tool == thread_tool::checking_default || tool == thread_tool::checking_tci
                          ? "-mPAROPT_kelvane_after_paropt=0"
                          : "-mPAROPT_kelvane_after_paropt=1");
  // This tool takes its configuration name and stops, so it gets none of the call, data or
  // distributed words that follow.
  if (tool == thread_tool::ombrel) {
    v_add_option(words, concat("-mPAROPT_kelvane_sysconfig=", OPT_kelvane_sysconfig_name));
    return;
  }
  // The api check is the one that turns off both the calls and the data; the other tools that get
  // this far turn both on.
  v_add_option(words, tool == thread_tool::checking_api ? "-mPAROPT_kelvane_kddc_calls=0"
                                                        : "-mPAROPT_kelvane_kddc_calls=1");
  v_add_option(words, tool == thread_tool::checking_api ? "-mPAROPT_kelvane_gen_tcdata=0"
                                                        : "-mPAROPT_kelvane_gen_tcdata=1");
  if (thread_tool::checks_threads(OPT_thread_tool_val) && distributed_openmp())
    v_add_option(words, "-mPAROPT_kelvane_dvsm");
}

void add_jump_table_word(argvect &words, const compile_unit &) {
  // The two named modes outrank an entry count, which is looked at last. A negative count means
  // none was given, while 0 is sent as a limit.
  if (OPT_jump_tables_val == jump_tables::never)
    v_add_option(words, "-mP2OPT_il0_lower_switch_to_if=TRUE");
  else if (OPT_jump_tables_val == jump_tables::large)
    v_add_option(words, "-mP2OPT_il0_switch_max_jump_table_entries=65536");
  else if (OPT_jump_table_entries_val >= 0)
    add_number_word(words,
                    "-mP2OPT_il0_switch_max_jump_table_entries=", OPT_jump_table_entries_val);
}

// The level goes by number only when the user set one.
void add_opt_level_word(argvect &words, const compile_unit &) {
  if (user_set_opt_level) add_number_word(words, "-mGLOB_opt_level=", opt_level_number());
}

void add_hlo_level_words(argvect &words, const compile_unit &unit) {
  if (OPT_optim_hlo_val <= 0) return;
  // An IPO run with no level from the user leaves the number out, yet still gets the plain word
  // below that turns the optimiser on.
  if (user_set_opt_level || unit.ipo == ipo_run::none)
    add_number_word(words, "-mP2OPT_hlo_level=", OPT_optim_hlo_val);
  v_add_option(words, "-mP2OPT_hlo");
}

void add_prefetch_words(argvect &words, const compile_unit &) {
  // Negative means not given. 0 is a choice of its own and sends two words: the level 0 and the
  // switch that turns prefetching off.
  if (OPT_optim_hlo_pf_val < 0) return;
  add_number_word(words, "-mP2OPT_hlo_prefetch_level=", OPT_optim_hlo_pf_val);
  if (OPT_optim_hlo_pf_val == 0) v_add_option(words, "-mP2OPT_hlo_prefetch=FALSE");
}

void add_no_alias_words(argvect &words, const compile_unit &) {
  // The narrower option is tested first, so when both are set the word about references across
  // calls is not sent.
  if (OPT_optim_noaliasfn_flag3 == 1) {
    v_add_option(words, "-mP2OPT_no_alias_in_function");
  } else if (OPT_optim_noalias_flag3 == 1) {
    v_add_option(words, "-mP2OPT_no_alias_in_function");
    v_add_option(words, "-mP2OPT_no_call_ref_alias");
  }
}

// A report that names source lines needs the line numbers.
void add_line_number_words(argvect &words) {
  // This step and the debug words may both name the debug format, and both take it from
  // be_debug_format, so the two cannot disagree.
  v_add_option(words, "-mP3OPT_debug_linenum_only");
  add_debug_format_word(words);
}

void add_par_report_words(argvect &words, const compile_unit &) {
  if (OPT_par_report_val < 0) return;
  add_number_word(words, "-mPAROPT_par_report=", OPT_par_report_val);
  // Level 0 and 1 reports go without line numbers; from level 2 on they are requested too.
  if (OPT_par_report_val >= 2) add_line_number_words(words);
}

void add_unroll_words(argvect &words, const compile_unit &) {
  // -1 means not given, and 0 switches unrolling off. Another value becomes the largest factor: 4
  // sends "-mP2OPT_lur_max_unroll_factor=4".
  if (OPT_optim_unroll_val == -1) return;
  if (OPT_optim_unroll_val == 0) {
    v_add_option(words, "-mP2OPT_lur=FALSE");
    v_add_option(words, "-mP2OPT_hlo_loop_unroll=FALSE");
    v_add_option(words, "-mP2OPT_unroll_amount_ceiling=0");
  } else {
    add_number_word(words, "-mP2OPT_lur_max_unroll_factor=", OPT_optim_unroll_val);
  }
}

// The run-time schedule and the chunkless static one take no chunk size.
void add_par_schedule_words(argvect &words, const compile_unit &) {
  if (OPT_optim_par_schedule_val == 0) return;
  v_add_option(words, concat("-mP2OPT_hpo_schedule=",
                             entry_of(par_schedule_num_string, OPT_optim_par_schedule_val,
                                      site::opt_word_entry_out_of_range)));
  if (OPT_optim_par_schedule_val == par_schedule::runtime ||
      OPT_optim_par_schedule_val == par_schedule::static_without_chunk)
    return;
  // A schedule that takes a chunk must name one, so a size that was not given (-1) is sent as 1.
  add_number_word(words, "-mP2OPT_hpo_chunk=",
                  OPT_optim_par_schedule_size_val == -1 ? 1 : OPT_optim_par_schedule_size_val);
}

void add_vectorizer_words(argvect &words, const compile_unit &) {
  // Only an explicit "off" stops here; "not given" goes on and may still get the report and guard
  // words.
  if (OPT_optim_vectorize_flag3 == 0) {
    v_add_option(words, "-mP2OPT_vectorize=FALSE");
    return;
  }
  if (OPT_vec_verbose_val >= 0) {
    add_number_word(words, "-mP2OPT_vec_verbose=", OPT_vec_verbose_val);
    // When debug information is on, add_debug_words already asks for line numbers, and the "line
    // numbers only" word would conflict with it.
    if (OPT_vec_verbose_val > 2 && OPT_debug_info_flag == 0) add_line_number_words(words);
  }
  if (OPT_optim_vec_guard_write_flag == 1) v_add_option(words, "-mP2OPT_hpo_vec_write_guard");
}

// The .def file is read twice to build two tables. In this first reading the OPTIM_ macros expand
// to nothing, so just the LOOP_ rows land in loop_rows.
#define OPTIM_WORD(test, setting, value, word)
#define OPTIM_NUMBER(test, setting, value, word, number)
#define OPTIM_TEXT(word, text)
#define OPTIM_ENTRY(test, setting, value, word, table)
#define OPTIM_STEP(fn)
#define LOOP_WORD(test, setting, value, word) WORD_ROW_PLAIN(test, setting, value, word),
#define LOOP_NUMBER(test, setting, value, word, number)                                            \
  WORD_ROW_NUMBER(test, setting, value, word, number),
#define LOOP_ENTRY(test, setting, value, word, table)                                              \
  WORD_ROW_ENTRY(test, setting, value, word, table),
#define LOOP_STEP(fn) WORD_ROW_STEP(fn),
constexpr word_row loop_rows[] = {
#include "driver/words/be_opt_words.def"
};
static_assert(rows_give_back_end_words(loop_rows), "every loop-optimiser row gives back-end words");

// Without global optimisation the loop optimiser gets no words at all.
void add_loop_optimizer_words(argvect &words, const compile_unit &unit) {
  // The test is for an explicit "off", so a compile that says nothing about global optimisation
  // still gets the loop rows. It stands between the two tables because it walks the first and can
  // be a step of the second.
  if (OPT_optim_global_flag3 != 0) add_word_rows(words, loop_rows, unit);
}

// The second reading swaps the roles: OPTIM_ rows count and LOOP_ rows vanish. The names get new
// bodies here, so they must no longer be defined after the first include. A new kind of row needs
// a macro in both sets.
#define OPTIM_WORD(test, setting, value, word) WORD_ROW_PLAIN(test, setting, value, word),
#define OPTIM_NUMBER(test, setting, value, word, number)                                           \
  WORD_ROW_NUMBER(test, setting, value, word, number),
#define OPTIM_TEXT(word, text) WORD_ROW_TEXT(word, text),
#define OPTIM_ENTRY(test, setting, value, word, table)                                             \
  WORD_ROW_ENTRY(test, setting, value, word, table),
#define OPTIM_STEP(fn) WORD_ROW_STEP(fn),
#define LOOP_WORD(test, setting, value, word)
#define LOOP_NUMBER(test, setting, value, word, number)
#define LOOP_ENTRY(test, setting, value, word, table)
#define LOOP_STEP(fn)
// A step named in the .def file must be defined above this point, since its row takes the function
// by name.
constexpr word_row optimization_rows[] = {
#include "driver/words/be_opt_words.def"
};
static_assert(rows_give_back_end_words(optimization_rows),
              "every optimisation row gives back-end words");

}  // namespace

void add_be_optimization_options(argvect &words, const compile_unit &unit) {
  add_word_rows(words, optimization_rows, unit);
}

void add_debug_format_word(argvect &words) {
  // 0 means that the target names no format, and no word goes. Otherwise the name completes the
  // word: 2 gives GLOB_DEBUG_FORMAT_DWARF20.
  if (be_debug_format != 0)
    v_add_option(words, concat("-mGLOB_debug_format=GLOB_DEBUG_FORMAT_",
                               entry_of(debug_format_be_opts, be_debug_format,
                                        site::be_word_entry_out_of_range)));
}
