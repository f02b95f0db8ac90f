// The optimisation-level step: the per-level defaults (level_rows) and the
// settlement that fixes the level and fills what the user left unset.
// reconcile.cpp runs it among its steps; the back-end words that read the
// result are words/be_opt_words.

#include "driver/reconcile/opt_level.h"

#include <initializer_list>

#include "driver/base/drvmsg.h"
#include "driver/options/options.h"
#include "driver/options/target_values.h"
#include "driver/reconcile/reconcile_state.h"

flag3 optim_global_flag3 = tri_state::not_given;
flag3 optim_intrins_flag3 = tri_state::not_given;
flag3 optim_interproc_flag3 = tri_state::not_given;
flag3 optim_fp_port_flag3 = tri_state::not_given;
flag3 optim_fpimprove_flag3 = tri_state::not_given;
flag3 optim_omit_fptr_flag3 = tri_state::not_given;
flag3 optim_pkg_funcs_flag3 = tri_state::not_given;
int32_t optim_str_pool_val = 0;
int32_t optim_spacetimejr_val = 0;
// Here and for the loop level -1 means no value yet, because 0 is a real level, the one in the O0
// row.
int32_t optim_inline_val = -1;
int32_t optim_hlo_val = -1;

namespace {

// The defaults that depend on the level alone. Global optimisation,
// rounding of assignments, string pooling, the size/speed sub-level, the
// inlining and loop-optimisation levels; the others depend on more than the
// level (level_defaults_for).
struct level_row {
  int32_t level;
  flag3 global;
  // A not_given in a row is copied as it is, so a setting the user left unset stays not given at
  // that level.
  flag3 fp_port;
  int32_t str_pool;
  int32_t spacetimejr;
  int32_t inline_level;
  int32_t hlo;
};

constexpr level_row level_rows[] = {
    {opt_level::O0, 0, 1, str_pool::plain, 0, 0, 0},
    {opt_level::O1, 1, tri_state::not_given, str_pool::read_only, 1, 2, 0},
    {opt_level::O2, 1, tri_state::not_given, str_pool::read_only, 2, 2, 2},
    {opt_level::O3, 1, tri_state::not_given, str_pool::read_only, 2, 2,
     2},  // loop level 3 with an instruction set
};

// The lookup in derive_level_defaults has no error path: a level without a row would silently keep
// earlier values, and with two rows the later one would win. This check stops the build in both
// cases.
constexpr bool rows_cover_each_level_once() {
  for (int32_t level : {opt_level::O0, opt_level::O1, opt_level::O2, opt_level::O3}) {
    int n = 0;
    for (const level_row &r : level_rows) n += r.level == level ? 1 : 0;
    if (n != 1) return false;
  }
  return true;
}
static_assert(rows_cover_each_level_once(),
              "each optimisation level has exactly one row of defaults");

bool is_64bit_windows() {
  return OPT_drv_target_arch_val == word_size::bits_64 && os_target == OS_TARGET_WIN32;
}

void reset_level_defaults() {
  optim_global_flag3 = optim_intrins_flag3 = optim_interproc_flag3 = tri_state::not_given;
  optim_fp_port_flag3 = optim_fpimprove_flag3 = optim_omit_fptr_flag3 = optim_pkg_funcs_flag3 =
      tri_state::not_given;
  optim_str_pool_val = 0;
  optim_spacetimejr_val = 0;
  optim_inline_val = -1;
}

// Options that only make sense with the optimiser on switch it on.
bool global_optimisation_implied() {
  // The inline and loop levels are compared with "> 0" so that neither -1 (unset) nor an explicit
  // 0 switches the optimiser on.
  return OPT_optim_intrins_flag3 == 1 || OPT_optim_inline_val > 0 ||
         OPT_optim_interproc_flag3 == 1 || OPT_optim_ipo_level_val != 0 ||
         OPT_optim_vectorize_flag3 == 1 || OPT_optim_acs_insts_val != 0 ||
         OPT_optim_ext_insts_val != 0 || OPT_optim_hlo_val > 0;
}

// The level from the options that give or imply one, and whether the user
// chose it.
void fix_level() {
  int32_t &level = OPT_optim_spacetime_val;
  // An explicit O0 is left alone, but an unset level passes. With no level and an inline level of
  // 1, the global flag becomes 1, the level below becomes O2, and user_set_opt_level ends as 0
  // because the level was only implied.
  if (level != opt_level::O0 && global_optimisation_implied()) OPT_optim_global_flag3 = 1;
  if (OPT_optim_inline_val > 0 || OPT_optim_interproc_flag3 == 1 || OPT_optim_ipo_level_val != 0)
    OPT_optim_interproc_flag3 = 1;
  // An unset inline level of -1 also becomes 1 here, so fill_unset_settings later treats it as
  // chosen by the user. It comes after the implied-optimisation test, which therefore does not see
  // this 1.
  if (OPT_optim_ip_noinl_flag && OPT_optim_inline_val != 0) OPT_optim_inline_val = 1;

  bool defaulted = false;
  if (level == opt_level::unset &&
      (OPT_optim_global_flag3 == 1 || OPT_optim_spacetimejr_val != 0)) {
    level = opt_level::O2;
    defaulted = true;
  }
  // Thread checking overrides any level, including the O2 just implied; the warning is left out
  // when the level is O0 already.
  if (thread_tool::checks_threads(OPT_thread_tool_val) || OPT_kelvane_pname_flag == 1) {
    if (level != opt_level::O0) {
      level = opt_level::O0;
      warn(msg::option_disables_optimization, "thread checking compilation");
    }
    user_set_opt_level = defaulted ? 0 : 1;
  } else if (level == opt_level::unset) {
    // Debugging without a level asks for unoptimised code.
    if (OPT_debug_info_flag) {
      level = opt_level::O0;
      user_set_opt_level = 1;
    } else {
      level = opt_level::O2;
    }
  } else {
    user_set_opt_level = defaulted ? 0 : 1;
  }
}

// Gives a run without an instruction set SSE2 as its base. A 64-bit target gets it even when the
// set was cleared; on other targets a cleared set stays empty and counts as explicit. A fast run
// whose own set did not fail is left untouched. The result must be ready before
// derive_level_defaults, which reads it for the O3 loop level.
void settle_instruction_set() {
  explicit_ext_insts_specified = OPT_optim_ext_insts_val != 0 ? 1 : 0;
  if (OPT_optim_ext_insts_val != 0 || (OPT_optim_fast_flag && !OPT_optim_fast_ext_inst_failed_flag))
    return;
  if (OPT_drv_target_arch_val == word_size::bits_64 || OPT_optim_ext_insts_clear_flag == 0)
    OPT_optim_ext_insts_val = isa_bit::sse2;
  else
    explicit_ext_insts_specified = 1;  // the set stays empty on purpose
}

// Needs the level fixed, so that a run already at O0 gets no warning, and must come before the
// defaults are derived, so that they are those of O0.
void disable_optimisation_for_line_profiling() {
  if (!OPT_optim_lprof_flag || OPT_optim_spacetime_val == opt_level::O0) return;
  OPT_optim_spacetime_val = opt_level::O0;
  warn(msg::lprof_disables_optimization);
}

void derive_level_defaults() {
  const int32_t level = OPT_optim_spacetime_val;
  const bool at_O0 = level == opt_level::O0;
  for (const level_row &r : level_rows) {
    if (r.level != level) continue;
    optim_global_flag3 = r.global;
    optim_fp_port_flag3 = r.fp_port;
    optim_str_pool_val = r.str_pool;
    optim_spacetimejr_val = r.spacetimejr;
    optim_inline_val = r.inline_level;
    optim_hlo_val = r.hlo;
  }
  // O3 with the SSE2 filled in above gets loop level 3; with an empty set it keeps the 2 of its
  // row.
  if (level == opt_level::O3 && OPT_optim_ext_insts_val != 0) optim_hlo_val = 3;
  optim_intrins_flag3 = 1;
  optim_interproc_flag3 = 1;
  // Is 1 only at O0 with neither floating-point model value given; a higher level or a model value
  // makes it 0.
  optim_fpimprove_flag3 =
      at_O0 && OPT_fp_model_safety_val == 0 && OPT_fp_model_eval_val == 0 ? 1 : 0;
  // At O0 the frame pointer is omitted by default only on 64-bit Windows; from O1 up it is omitted
  // on every target.
  optim_omit_fptr_flag3 = at_O0 ? (is_64bit_windows() ? 1 : 0) : 1;
  optim_pkg_funcs_flag3 = at_O0 ? 0 : optim_pkg_funcs_flag3_true;
}

void settle_floating_point() {
  if (OPT_optim_fpimprove_flag3 == tri_state::not_given)
    OPT_optim_fpimprove_flag3 = optim_fpimprove_flag3;
  // Sets the whole mask first, then the division and square-root options adjust their own bits. In
  // the other order this assignment would undo them: with the improvement flag 1 and the division
  // flag 0, the result is every bit but prec_div.
  if (OPT_optim_fpimprove_flag3 == 1) OPT_optim_fpimprove_val = fp_improve::every_bit;
  if (OPT_optim_fdiv_prec_flag3 == 1) OPT_optim_fpimprove_val |= fp_improve::prec_div;
  if (OPT_optim_fdiv_prec_flag3 == 0) OPT_optim_fpimprove_val &= ~fp_improve::prec_div;
  if (OPT_optim_prec_sqrt_flag3 == 1) OPT_optim_fpimprove_val |= fp_improve::prec_sqrt;
  if (OPT_optim_prec_sqrt_flag3 == 0) OPT_optim_fpimprove_val &= ~fp_improve::prec_sqrt;
  // An explicit speculation mode is kept. Otherwise the improvement flag is asked first, then
  // OPT_fpe_val; if neither applies, the mode stays not given.
  if (OPT_fp_speculation_val == fp_speculation::not_given) {
    if (OPT_optim_fpimprove_flag3 == 1)
      OPT_fp_speculation_val = fp_speculation::safe;
    else if (OPT_fpe_val == 0)
      OPT_fp_speculation_val = fp_speculation::strict;
  }
  // Only sets the default; fill_unset_settings copies it where the user gave no flush-to-zero
  // option, so an explicit one still wins.
  if (OPT_fp_model_safety_val == fp_safety::precise || OPT_fp_model_safety_val == fp_safety::strict)
    optim_ftz_flag3 = 0;
}

void fill_unset_settings() {
  const bool at_O0 = OPT_optim_spacetime_val == opt_level::O0;
  // Must precede the inline test below: the 0 stored here is no longer -1, so it counts as the
  // user's choice and the level's default does not replace it.
  if (OPT_optim_prof_flag) OPT_optim_inline_val = 0;  // -p, -pg
  if (OPT_optim_fp_port_flag3 == tri_state::not_given)
    OPT_optim_fp_port_flag3 = optim_fp_port_flag3;
  if (OPT_optim_global_flag3 == tri_state::not_given) OPT_optim_global_flag3 = optim_global_flag3;
  if (OPT_optim_intrins_flag3 == tri_state::not_given) OPT_optim_intrins_flag3 = 1;
  if (OPT_optim_omit_fptr_flag3 == tri_state::not_given)
    OPT_optim_omit_fptr_flag3 = optim_omit_fptr_flag3;
  if (OPT_optim_pkg_funcs_flag3 == tri_state::not_given)
    OPT_optim_pkg_funcs_flag3 = optim_pkg_funcs_flag3;
  if (at_O0 && OPT_merge_consts_flag3 == tri_state::not_given) OPT_merge_consts_flag3 = 0;
  if (optim_ftz_flag3 != tri_state::not_given && OPT_optim_ftz_flag3 == tri_state::not_given)
    OPT_optim_ftz_flag3 = optim_ftz_flag3;
  // For this setting and the size/speed sub-level, 0 is the mark for unset. The O0 row also has 0
  // as its sub-level, so that one can remain 0, which settle_back_end_settings tests.
  if (OPT_optim_str_pool_val == 0) OPT_optim_str_pool_val = optim_str_pool_val;
  if (OPT_optim_spacetimejr_val == 0) OPT_optim_spacetimejr_val = optim_spacetimejr_val;
  if (OPT_optim_inline_val == -1) {
    OPT_optim_inline_val = optim_inline_val;
    user_set_optim_inline_val = at_O0 ? 1 : 0;  // "-O0" means no inlining
  } else {
    user_set_optim_inline_val = 1;
  }
  // Reads the sub-level just filled in. An unset count of -1 becomes 0 at sub-level 1, while -2
  // passes by and turns into -1 on the next line; swapping the two lines would make it 0 as well.
  if (OPT_optim_unroll_val == -1 && OPT_optim_spacetimejr_val == 1) OPT_optim_unroll_val = 0;
  if (OPT_optim_unroll_val == -2) OPT_optim_unroll_val = -1;  // -unroll without a count
  if (OPT_optim_hlo_val == -1) OPT_optim_hlo_val = optim_hlo_val;
  if (OPT_optim_inline_val > 0 && !user_set_optim_inline_val) OPT_optim_interproc_flag3 = 1;
}

// Only O3 with at least one of the three listed extensions counts as wide. A request then gives 2,
// and an explicit refusal gives 0 in any case. With no option a narrow run gets -1; a request in a
// narrow run, or no option in a wide one, leaves the value as it was.
void settle_prefetch() {
  constexpr int32_t prefetch_extensions = isa_bit::ssse3 | isa_bit::sse41 | isa_bit::sse42;
  const bool wide = OPT_optim_spacetime_val == opt_level::O3 &&
                    (OPT_optim_ext_insts_val & prefetch_extensions) != 0;
  if (OPT_optim_hlo_pf_flag3 == 1 && wide) OPT_optim_hlo_pf_val = 2;
  if (OPT_optim_hlo_pf_flag3 == 0) OPT_optim_hlo_pf_val = 0;
  if (OPT_optim_hlo_pf_flag3 == tri_state::not_given && !wide) OPT_optim_hlo_pf_val = -1;
}

void warn_vectoriser_default() {
  // The march bit in either instruction-set value is enough to silence the warning.
  if (OPT_optim_vectorize_flag3 == 1 &&
      ((OPT_optim_acs_insts_val | OPT_optim_ext_insts_val) & isa_bit::march) == 0)
    warn(msg::vectorization_enabled_by_default, "-", "-", "-");
}

void settle_back_end_settings() {
  if (OPT_phaselim_val < phase::back_end) return;
  if (OPT_optim_str_pool_val != str_pool::plain &&
      (OPT_use_asm_flag || OPT_phaselim_val == phase::assembly))
    OPT_optim_str_pool_val = str_pool::plain;
  // Both flags hold their defaults by now. Outside 64-bit Windows O0 defaults to no omission, so
  // there the warning needs an explicit request; from O1 up, switching global optimisation off is
  // enough to cause it.
  if (OPT_optim_global_flag3 == 0 && OPT_optim_omit_fptr_flag3 == 1 && !is_64bit_windows()) {
    OPT_optim_omit_fptr_flag3 = 0;
    warn(msg::disabling_opts_ignoring_frame_ptr_opt);
  }
  // Keeps the two sets disjoint: a bit in both stays only in OPT_optim_ext_insts_val.
  OPT_optim_acs_insts_val &= ~OPT_optim_ext_insts_val;
  if (OPT_optim_spacetimejr_val == 0) {  // -O0 without -Os: no reports of passes that do not run
    OPT_vec_verbose_val = -1;
    OPT_par_report_val = -1;
  }
  if (OPT_openmp_lib_ver_val != 0 && OPT_openmp_val != openmp_mode::openmp &&
      OPT_openmp_val != openmp_mode::profile && OPT_openmp_stub_flag == 0)
    warn(msg::openmp_lib_requires_openmp, "-", "");
}

}  // namespace

// The order matters, as each step reads what the earlier ones settled: the level and instruction
// set feed the defaults, the defaults fill the unset settings, and the last steps judge the filled
// values.
void settle_optimization_level() {
  reset_level_defaults();
  fix_level();
  settle_instruction_set();
  disable_optimisation_for_line_profiling();
  derive_level_defaults();
  settle_floating_point();
  fill_unset_settings();
  settle_prefetch();
  warn_vectoriser_default();
  settle_back_end_settings();
}

// The global flag outranks the level, so O3 with global optimisation off gives 0. Call it after
// the settlement: an unset level would come out as 2.
int32_t opt_level_number() {
  if (OPT_optim_global_flag3 == 0) return 0;
  switch (OPT_optim_spacetime_val) {
    case opt_level::O3: return 3;
    case opt_level::O1: return 1;
    case opt_level::O0: return 0;
    default: return 2;
  }
}
