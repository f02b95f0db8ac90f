// The optimisation level and its per-level defaults, from the option
// globals as the reader leaves them: one table of cases, each the words
// read, the globals the step must leave and the warnings it must print.
#include "reconcile/reconcile_test_support.h"

#include "driver/reconcile/reconcile_early.h"

namespace {

// Runs the optimisation-level step over sets of command words and compares what it leaves with
// texts written in a table. For a table row, read() turns the words into option globals, settle()
// runs the step and returns what it printed, and expect_values() compares the globals the row
// names. The globals are shared by all rows, so SetUp() has to come before read(), and read()
// before settle(). The second test checks the range of the level instead, after the static
// verification step has run.
struct level_case {
  strings words;
  // Globals a row does not name go unchecked, and an empty list, as for "-vec", leaves the message
  // as the one thing tested.
  std::vector<expected_value> values;
  // Compared for full equality, so "" demands that the step prints nothing.
  std::string messages;
};

// The levels in the rows are stored values, not the digits of the option: "-O0" must leave 1 and
// "-O2" must leave 4, the same as giving no level. "-g" alone leaves 1 but still sets
// user_set_opt_level to 1, while "-g" with "-O2" leaves 4.
const std::vector<level_case> &level_cases() {
  // Built once, on the first call, before a row's words are read. An entry can therefore work only
  // if IS reaches its global later, when expect_values() runs.
  static const std::vector<level_case> cases = {
      // clang-format off
      {{"a.f90"},
       {IS(OPT_optim_spacetime_val, "4"), IS(user_set_opt_level, "0"), IS(OPT_optim_inline_val, "2"),
        IS(user_set_optim_inline_val, "0"), IS(OPT_optim_hlo_val, "2"), IS(OPT_optim_unroll_val, "-1"),
        IS(OPT_optim_global_flag3, "1"), IS(OPT_optim_intrins_flag3, "1"), IS(OPT_optim_str_pool_val, "3"),
        IS(OPT_optim_spacetimejr_val, "2"), IS(OPT_optim_omit_fptr_flag3, "1"), IS(OPT_optim_ext_insts_val, "8"),
        IS(explicit_ext_insts_specified, "0")},
       ""},
      {{"-g", "a.f90"},
       {IS(OPT_optim_spacetime_val, "1"), IS(user_set_opt_level, "1"), IS(OPT_optim_inline_val, "0"),
        IS(user_set_optim_inline_val, "1"), IS(OPT_optim_str_pool_val, "1"), IS(OPT_vec_verbose_val, "-1"),
        IS(OPT_par_report_val, "-1"), IS(OPT_optim_global_flag3, "0"), IS(OPT_optim_fpimprove_flag3, "1"),
        IS(OPT_merge_consts_flag3, "0"), IS(OPT_optim_omit_fptr_flag3, "0")},
       ""},
      {{"-g", "-O2", "a.f90"}, {IS(OPT_optim_spacetime_val, "4"), IS(user_set_opt_level, "1")}, ""},
      {{"-ip", "a.f90"},
       {IS(OPT_optim_spacetime_val, "4"), IS(user_set_opt_level, "0"), IS(OPT_optim_global_flag3, "1"),
        IS(OPT_optim_interproc_flag3, "1")},
       ""},
      {{"-Os", "a.f90"},
       {IS(OPT_optim_spacetime_val, "4"), IS(OPT_optim_spacetimejr_val, "1"), IS(OPT_optim_unroll_val, "0")}, ""},
      {{"-O0", "-ip", "a.f90"},
       {IS(OPT_optim_spacetime_val, "1"), IS(OPT_optim_interproc_flag3, "1"), IS(OPT_optim_global_flag3, "0")}, ""},
      {{"-O3", "-xT", "-opt-prefetch", "a.f90"}, {IS(OPT_optim_hlo_pf_val, "2"), IS(OPT_optim_hlo_val, "3")}, ""},
      // Without those extensions the value stays as the reader left it.
      {{"-O3", "-opt-prefetch", "a.f90"}, {IS(OPT_optim_hlo_pf_val, "-1"), IS(OPT_optim_hlo_pf_flag3, "1")}, ""},
      {{"-O2", "-no-opt-prefetch", "a.f90"}, {IS(OPT_optim_hlo_pf_val, "0")}, ""},
      {{"-O3", "a.f90"}, {IS(OPT_optim_hlo_pf_val, "-1")}, ""},
      {{"-O2", "-tessiv", "a.f90"}, {IS(OPT_optim_spacetime_val, "1"), IS(user_set_opt_level, "1")},
       warning("10164", "thread checking compilation disables optimization")},
      {{"-tessiv", "a.f90"}, {IS(OPT_optim_spacetime_val, "1")},
       warning("10164", "thread checking compilation disables optimization")},
      {{"-ql", "-O3", "a.f90"}, {IS(OPT_optim_spacetime_val, "1")},
       warning("10170", "compilation for line profiling disables optimization")},
      {{"-fp-model", "precise", "a.f90"}, {IS(optim_ftz_flag3, "0"), IS(OPT_optim_ftz_flag3, "0")}, ""},
      {{"-fp-model", "precise", "-ftz", "a.f90"}, {IS(OPT_optim_ftz_flag3, "1")}, ""},
      {{"-mp", "a.f90"}, {IS(OPT_optim_fpimprove_val, "-1"), IS(OPT_fp_speculation_val, "2")}, ""},
      {{"-mp", "-no-prec-div", "a.f90"}, {IS(OPT_optim_fpimprove_val, "-9")}, ""},
      {{"-fpe0", "-O2", "a.f90"}, {IS(OPT_fp_speculation_val, "3")}, ""},
      {{"-fpe0", "-O0", "a.f90"}, {IS(OPT_fp_speculation_val, "2")}, ""},
      {{"-S", "-O2", "a.f90"}, {IS(OPT_optim_str_pool_val, "1")}, ""},
      {{"-fomit-frame-pointer", "-O0", "a.f90"}, {IS(OPT_optim_omit_fptr_flag3, "0")},
       warning("10181", "disabling optimization; frame pointer omission ignored")},
      {{"-openmp-lib", "compat", "a.f90"}, {IS(OPT_openmp_lib_ver_val, "2")},
       warning("10288", "usage of the '-openmp-lib' option requires an OpenMP* enabling option; ignoring")},
      {{"-openmp", "-openmp-lib", "compat", "a.f90"}, {}, ""},
      {{"-vec", "a.f90"}, {}, warning("10193", "-vec is default; use -x and -ax to configure vectorization")},
      {{"-inline-level=1", "-O0", "a.f90"}, {IS(OPT_optim_inline_val, "1"), IS(user_set_optim_inline_val, "1")}, ""},
      {{"-inline-level=2", "a.f90"}, {IS(OPT_optim_global_flag3, "1"), IS(OPT_optim_interproc_flag3, "1")}, ""},
      {{"-ip-no-inlining", "a.f90"}, {IS(OPT_optim_inline_val, "1"), IS(user_set_optim_inline_val, "1")}, ""},
      {{"-unroll", "a.f90"}, {IS(OPT_optim_unroll_val, "-1")}, ""},
      // clang-format on
  };
  return cases;
}

TEST_F(ReconcileTest, OptimisationLevelAndDefaults) {
  for (const level_case &c : level_cases()) {
    SetUp();
    const std::string tag = join(c.words);
    // The reader's own messages are kept apart: they appear in the failure text but take no part
    // in the comparison with the row.
    const std::string read_messages = read(c.words);
    // A mismatch here does not stop the test, so the values of this row and the rows after it are
    // still checked.
    EXPECT_EQ(settle({settle_optimization_level}), c.messages)
        << tag << " (reader: " << read_messages << ")";
    expect_values(c.values, tag);
  }
}

// Every level reads back as one of the four values the later steps compare.
TEST_F(ReconcileTest, LevelIsAlwaysOneOfFour) {
  // The element type is spelled out because the loop deduces one initializer list type from these
  // elements, which bare braces would not give it.
  for (const strings &words :
       {strings{"-O1", "a.f90"}, strings{"-O4", "a.f90"}, strings{"-fast", "a.f90"},
        strings{"-O", "a.f90"}, strings{"-diag-sv", "-O3", "a.f90"}}) {
    SetUp();
    read(words);
    // The order matters for "-diag-sv": static verification by itself leaves 0 in the level, as
    // the step table in reconcile_test.cpp expects, and the level step must then turn that into
    // one of the four values.
    settle({settle_static_verification, settle_optimization_level});
    const int32_t level = OPT_optim_spacetime_val;
    // EXPECT_TRUE would report just "false", so the words and the level are added to the message.
    EXPECT_TRUE(level == opt_level::O0 || level == opt_level::O1 || level == opt_level::O2 ||
                level == opt_level::O3)
        << join(words) << ": " << level;
  }
}

}  // namespace
