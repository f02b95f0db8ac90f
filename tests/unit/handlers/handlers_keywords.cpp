// The keyword options: the shared lookup and list splitting, and what each
// keyword handler sets and keeps for the later stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/strings_paths.h"
#include "driver/options/optargs.h"
#include "handlers/handlers_support.h"

namespace {

using Strings = std::vector<std::string>;

// These tests run keyword options such as -check and -warn and compare the globals their handlers
// leave behind. The lookup and the list splitter are tested directly first, and then the handlers
// through run, which returns the messages printed, or run_exits for refused arguments. Option
// state is global and lists grow from one run to the next, so the table tests call SetUp before
// each row. A run of calls without SetUp in between is there to test that very accumulation.
class Keywords : public HandlerTest {};

// --- lookup and splitting --------------------------------------------------

TEST_F(Keywords, LookupTakesUnambiguousPrefixesCaseBlindAfterDashRewrite) {
  const int32_t check = entry_index("check");
  struct {
    const char *text;
    check_kw expected;
    // The lookup edits the caller's text in place: "-" becomes "_", while letter case and length
    // stay as typed.
    const char *rewritten;
  } cases[] = {
      {"bou", check_kw::bounds, "bou"},
      {"BOUNDS", check_kw::bounds, "BOUNDS"},
      {"Arg-Temp", check_kw::arg_temp_created, "Arg_Temp"},
      {"args", check_kw::args, "args"},  // exact, although "arg" would be ambiguous
      {"noarg-temp-created", check_kw::noarg_temp_created, "noarg_temp_created"},
      {"uninit", check_kw::uninitialized, "uninit"},
      // Named by no keyword as written, but by one with the separators left out.
      {"no-bounds", check_kw::nobounds, "no_bounds"},
      {"NO_OUTPUT_CONV", check_kw::nooutput_conversion, "NO_OUTPUT_CONV"},
      {"outputconversion", check_kw::output_conversion, "outputconversion"},
  };
  for (const auto &c : cases) {
    // A string of its own gives the lookup a buffer it may write to; the literals in the table may
    // not be changed.
    std::string text = c.text;
    EXPECT_EQ(optargs_lookup(text.data(), optargs_check_args, optargs_check_numargs, check),
              static_cast<int32_t>(c.expected))
        << c.text;
    EXPECT_EQ(text, c.rewritten);
  }
  // A "." of a keyword is a separator too; a whole text wins over a longer
  // keyword on the second walk as on the first.
  for (const char *sse41 : {"SSE4_1", "sse4-1", "SSE41"}) {
    std::string text = sse41;
    EXPECT_EQ(optargs_lookup(text.data(), optargs_arch_args, optargs_arch_numargs, check),
              static_cast<int32_t>(arch_kw::SSE4_1))
        << sse41;
  }
  std::string sse3 = "sse3";
  EXPECT_EQ(optargs_lookup(sse3.data(), optargs_arch_args, optargs_arch_numargs, check),
            static_cast<int32_t>(arch_kw::SSE3));
  // The single-keyword tables skip their null slots.
  std::string chopped = "CH";
  // The result is the slot's own index, empty slots counted, and the same 4 that -rounding-mode
  // stores for "ch" in the levels test below.
  EXPECT_EQ(optargs_lookup(chopped.data(), optim_fpu_rc_arg, optim_fpu_rc_numarg, check), 4);
}

// The option's index serves to name it in the message. The patterns are anchored at both ends, so
// exactly one line may be printed.
TEST_F(Keywords, AmbiguousAndUnknownKeywordsEndTheRun) {
  const int32_t check = entry_index("check");
  // "no" begins nobounds and noarg_temp_created among others, so no single keyword can be picked.
  // The copy is needed because the lookup writes into its text.
  EXPECT_EXIT(optargs_lookup(drv_strdup("no"), optargs_check_args, optargs_check_numargs, check),
              testing::ExitedWithCode(1),
              "^tulvo: command line error: argument 'no' for option '-check' is ambiguous\n$");
  // The message shows the text after the rewrite, so "x-y" is reported as "x_y".
  EXPECT_EXIT(optargs_lookup(drv_strdup("x-y"), optargs_check_args, optargs_check_numargs, check),
              testing::ExitedWithCode(1),
              "^tulvo: command line error: Unrecognized keyword 'x_y' for option '-check'\n$");
  // The second walk finds ambiguity the same way, and names the text as typed.
  EXPECT_EXIT(optargs_lookup(drv_strdup("no-"), optargs_check_args, optargs_check_numargs, check),
              testing::ExitedWithCode(1),
              "^tulvo: command line error: argument 'no_' for option '-check' is ambiguous\n$");
  // Without its separator this is "nox", which begins no keyword, so the second walk ends in an
  // unknown keyword and not an ambiguous one.
  EXPECT_EXIT(optargs_lookup(drv_strdup("no_x"), optargs_check_args, optargs_check_numargs, check),
              testing::ExitedWithCode(1),
              "^tulvo: command line error: Unrecognized keyword 'no_x' for option '-check'\n$");
}

// An escaped comma does not split, and its backslash stays in the item, so "a\,b" is one item of
// four characters. A list of commas alone gives no items, the same as an empty one.
TEST_F(Keywords, ListsSplitAtUnescapedCommasAndDropEmptyItems) {
  struct {
    const char *list;
    Strings items;
  } cases[] = {
      {"a,b", {"a", "b"}}, {"a\\,b", {"a\\,b"}}, {",a,,b,", {"a", "b"}}, {"", {}}, {",", {}},
  };
  for (const auto &c : cases) {
    argvect v;
    v_init(v);
    optargs_split_list(c.list, v);
    EXPECT_EQ(items_of(v), c.items) << c.list;
    v_free(v);
  }
}

// --- list handlers ---------------------------------------------------------

struct flag_is {
  // Points at the global itself, so the value is read when the check runs, after the handler has
  // finished.
  const uint8_t *flag;
  int expected;
  // The global's name as FLAG spells it out, so that a failure says which flag was wrong.
  const char *what;
};

// One run of an option and the state it should leave. A null arg and an empty one are different
// calls: the first passes no argument at all.
struct list_case {
  const char *name;
  const char *arg;
  // The list the option adds to, or null when the row makes no claim about a list, as for
  // -prof-use.
  const argvect *vec;
  // The complete list expected, in order, so an extra item fails the row just as a missing one
  // does.
  Strings items;
  std::vector<flag_is> flags;
};

// Checks only what the row names. A flag left out of a row may have changed without a failure
// here.
void check_case(const list_case &c) {
  if (c.vec) {
    EXPECT_EQ(items_of(*c.vec), c.items) << "-" << c.name << " " << (c.arg ? c.arg : "");
  }
  for (const flag_is &f : c.flags)
    EXPECT_EQ(*f.flag, f.expected)
        << "-" << c.name << " " << (c.arg ? c.arg : "") << ": " << f.what;
}

// The # operator turns the global's name into the text used in failure messages, so name and
// pointer cannot drift apart.
#define FLAG(g, v)                                                                                 \
  flag_is { &g, v, #g }

TEST_F(Keywords, ListOptionsSetTheirFlagsAndKeepTheItems) {
  // Setting a flag and keeping an item are separate effects. For -warn "errors,stderrors,nounused"
  // all three change flags, but only "nounused" stays in the list. An item can also bring another
  // with it: -fpscomp "general,nolibs" leaves "ldio_spacing" ahead of "general" and does not keep
  // "nolibs". Expected items therefore cannot be read off the argument alone.
  const list_case cases[] = {
      // clang-format off
      {"check", "", &OPT_check_vector, {"all"},
       {FLAG(OPT_check_flag, 1), FLAG(OPT_check_all_flag, 1), FLAG(OPT_rtc_var_init_flag, 1)}},
      {"check", "bou,NOFORMAT", &OPT_check_vector, {"bou", "NOFORMAT"},
       {FLAG(OPT_check_bounds_flag, 1), FLAG(OPT_check_format_flag, 0)}},
      {"check", "all,none", &OPT_check_vector, {"all", "none"},
       {FLAG(OPT_check_all_flag, 1), FLAG(OPT_check_none_flag, 1), FLAG(OPT_check_bounds_flag, 0),
        FLAG(OPT_check_uninit_flag, 0), FLAG(OPT_rtc_var_init_flag, 0)}},
      {"warn", "errors,stderrors,nounused", &OPT_warn_vector, {"nounused"},
       {FLAG(OPT_warn_flag, 1), FLAG(OPT_warn_errors_flag, 1), FLAG(OPT_warn_stderrors_flag, 1),
        FLAG(OPT_warn_unused_flag, 0)}},
      {"warn", "", &OPT_warn_vector, {"all"}, {FLAG(OPT_warn_all_flag3, 1)}},
      {"assume", "source-include,2underscores", &OPT_assume_vector, {"source_include", "2underscores"},
       {FLAG(OPT_assume_flag, 1), FLAG(OPT_assume_source_include_flag3, 1)}},
      {"assume", "NOUNDERSCORE,writeable-strings", &OPT_assume_vector, {"NOUNDERSCORE"},
       {FLAG(OPT_assume_underscore_flag, 0), FLAG(OPT_writable_strings_flag, 1)}},
      // no-underscore means nounderscore; the vector keeps it as typed after
      // the rewrite.
      {"assume", "underscore,no-underscore", &OPT_assume_vector, {"underscore", "no_underscore"},
       {FLAG(OPT_assume_underscore_flag, 0)}},
      {"assume", "no2underscores", &OPT_assume_vector, {"no2underscores"}, {FLAG(OPT_assume_flag, 1)}},
      {"align", nullptr, &OPT_align_vector, {"all"}, {FLAG(OPT_align_flag, 1), FLAG(OPT_align_all_flag, 1)}},
      {"align", "rec8,sequence,none", &OPT_align_vector, {"rec8", "sequence", "none"},
       {FLAG(OPT_align_rec8byte_flag, 0), FLAG(OPT_align_none_flag, 1), FLAG(OPT_align_sequence_flag, 1)}},
      {"fpscomp", "general,nolibs", &OPT_fpscomp_vector, {"ldio_spacing", "general"},
       {FLAG(OPT_fpscomp_flag, 1), FLAG(OPT_fpscomp_general_flag, 1), FLAG(OPT_fpscomp_ldio_spacing_flag, 1),
        FLAG(OPT_portlib_flag, 0)}},
      {"nofpscomp", nullptr, &OPT_fpscomp_vector, {"none"}, {FLAG(OPT_portlib_flag, 0)}},
      {"show", "code,nomap", &OPT_show_vector, {"nomap"},
       {FLAG(OPT_show_flag, 1), FLAG(OPT_show_code_flag, 1), FLAG(OPT_show_map_flag, 0)}},
      {"ccdefault", "list,none", &OPT_ccdefault_vector, {"list", "none"},
       {FLAG(OPT_ccdefault_list_flag, 0), FLAG(OPT_ccdefault_none_flag, 1)}},
      {"gen-interfaces", "nosource", &OPT_gen_interfaces_vector, {},
       {FLAG(OPT_gen_interfaces_flag, 1), FLAG(OPT_gen_interfaces_nosrc_flag, 1)}},
      {"nogen-interfaces", nullptr, &OPT_gen_interfaces_vector, {}, {FLAG(OPT_gen_interfaces_flag, 0)}},
      {"minstruction", "nomovbe", &OPT_instruction_vector, {"nomovbe"},
       {FLAG(OPT_instruction_flag3, 1), FLAG(OPT_instruction_movbe_flag3, 0)}},
      {"prof-use", "weighted,nomerge", nullptr, {},
       {FLAG(OPT_optim_pgo_weighted_flag, 1), FLAG(OPT_optim_pgo_merge_flag3, 0)}},
      {"allow", "nocardo-comments", &OPT_allow_vector, {"nocardo_comments"},
       {FLAG(OPT_allow_flag, 1), FLAG(OPT_allow_cardo_comments_flag3, 0)}},
      {"dump", "a\\,b,,c", &OPT_dump_vector, {"a\\,b", "c"}, {FLAG(OPT_dump_flag, 1)}},
      {"convert", "big_endian", &OPT_convert_vector, {"big_endian"}, {FLAG(OPT_convert_flag, 1)}},
      {"fp-reorder", nullptr, &OPT_assume_vector, {"noaccuracy_sensitive"}, {FLAG(OPT_assume_flag, 1)}},
      // clang-format on
  };
  for (const list_case &c : cases) {
    // gtest calls SetUp once per test, not per row. Without this call the second -check row would
    // still find "all" from the first one in its list.
    SetUp();
    // An empty result means that the handler accepted the argument without printing a warning.
    EXPECT_EQ(run(c.name, c.arg), "") << c.name;
    check_case(c);
  }
}

TEST_F(Keywords, ShortFormsActAsTheirKeyword) {
  // A short form stores the full keyword it stands for, not its own spelling: -CB leaves "bounds"
  // in the list of -check. For -Zp the number picks the keyword, so "2" gives "rec2byte", and an
  // empty argument gives "rec16byte", the same as "16". Some forms, such as -e95, set a flag and
  // add nothing to the list.
  const list_case cases[] = {
      // clang-format off
      {"CB", nullptr, &OPT_check_vector, {"bounds"}, {FLAG(OPT_check_flag, 1), FLAG(OPT_check_bounds_flag, 1)}},
      {"CA", nullptr, &OPT_check_vector, {"pointer"}, {FLAG(OPT_check_pointer_flag, 1)}},
      {"CU", nullptr, &OPT_check_vector, {"uninit"},
       {FLAG(OPT_check_uninit_flag, 1), FLAG(OPT_rtc_var_init_flag, 1)}},
      {"C", nullptr, &OPT_check_vector, {"all"}, {FLAG(OPT_check_all_flag, 1)}},
      {"u", nullptr, &OPT_warn_vector, {"declarations"},
       {FLAG(OPT_warn_flag, 1), FLAG(OPT_warn_declarations_flag, 1)}},
      {"e95", nullptr, &OPT_warn_vector, {}, {FLAG(OPT_warn_stderrors_flag, 1)}},
      {"nus", nullptr, &OPT_assume_vector, {"nounderscore"}, {FLAG(OPT_assume_underscore_flag, 0)}},
      {"nbs", nullptr, &OPT_assume_vector, {"nobscc"}, {FLAG(OPT_assume_flag, 1)}},
      {"common-args", nullptr, &OPT_assume_vector, {"dummy_aliases"}, {FLAG(OPT_assume_dummy_aliases_flag, 1)}},
      {"Zp", "", &OPT_align_vector, {"rec16byte"}, {FLAG(OPT_align_rec16byte_flag, 1)}},
      {"Zp", "2", &OPT_align_vector, {"rec2byte"}, {FLAG(OPT_align_rec2byte_flag, 1)}},
      {"Zp", "16", &OPT_align_vector, {"rec16byte"}, {FLAG(OPT_align_rec16byte_flag, 1)}},
      {"nopad", nullptr, &OPT_align_vector, {"norecords"}, {FLAG(OPT_align_records_flag, 0)}},
      {"nomixed-str-len-arg", nullptr, &OPT_iface_vector, {},
       {FLAG(OPT_iface_flag, 1), FLAG(OPT_iface_mixed_str_len_arg_flag3, 0)}},
      // clang-format on
  };
  for (const list_case &c : cases) {
    // As in the test above, each row needs empty lists, since several rows share the list of
    // -check, -assume or -align.
    SetUp();
    EXPECT_EQ(run(c.name, c.arg), "") << c.name;
    check_case(c);
  }
  SetUp();
  // -e03 is checked by its value, which the table's rows of lists and byte flags do not describe.
  run("e03", nullptr);
  EXPECT_EQ(OPT_stand_val, 4);
}

// SetUp is deliberately not called between these runs. The second -check adds to the list, while
// -nocheck throws away both items and leaves "none" alone.
TEST_F(Keywords, ListsAccumulateAndNoFormsReplaceTheList) {
  run("check", "bounds");
  run("check", "shape");
  EXPECT_EQ(items_of(OPT_check_vector), (Strings{"bounds", "shape"}));
  run("nocheck", nullptr);
  EXPECT_EQ(items_of(OPT_check_vector), Strings{"none"});
  EXPECT_EQ(OPT_check_bounds_flag, 1);  // the flags stay as the keywords left them
  EXPECT_EQ(OPT_check_flag, 1);
}

TEST_F(Keywords, NoneLeavesWhatItDoesNotName) {
  // Set directly and not through a handler, so that any change can come only from "none".
  OPT_check_format_flag = 1;
  run("check", "none");
  EXPECT_EQ(OPT_check_format_flag, 1);
  EXPECT_EQ(OPT_check_all_flag, 0);
}

// For options that end in one number, the row gives the value left once the whole argument is
// handled. A later keyword can override an earlier one: -debug-parameters "none,all" ends at 1.
// Others leave the level alone: "noparallel" after "extended" still gives 2.
TEST_F(Keywords, LevelsAndSingleKeywords) {
  struct {
    const char *name;
    const char *arg;
    const int32_t *global;
    int32_t expected;
  } cases[] = {
      {"debug", "extended,noparallel", &OPT_debug_arg_val, 2},
      {"debug", "minimal", &OPT_debug_arg_val, 3},
      {"debug", "", &OPT_debug_arg_val, 2},
      {"debug-parameters", "", &OPT_debug_param_val, 2},
      {"nodebug-parameters", "", &OPT_debug_param_val, 3},
      {"debug-parameters", "none,all", &OPT_debug_param_val, 1},
      {"watch", "", &OPT_verbosity_val, 2},
      {"watch", "nocmd,source", &OPT_verbosity_val, 0},
      {"names", "", &OPT_source_casemap_val, 1},
      {"names", "UP", &OPT_source_casemap_val, 2},
      {"reentrancy", "", &OPT_reentrancy_val, 3},
      {"rounding-mode", "ch", &OPT_optim_fpu_rc_val, 4},
      {"prof-use", "", &OPT_optim_pgo_phase_val, 5},
  };
  for (const auto &c : cases) {
    // Starts each row from clean values, so that a level left by the row before cannot pass for
    // this row's result.
    SetUp();
    run(c.name, c.arg);
    EXPECT_EQ(*c.global, c.expected) << "-" << c.name << " " << c.arg;
  }
  SetUp();
  run("watch", "nocmd,source");
  // "source" after "nocmd" turns on the file name but leaves the verbosity at 0, and -nowatch then
  // clears the file name as well.
  EXPECT_EQ(OPT_show_filename_flag, 1);
  run("nowatch", "");
  EXPECT_EQ(OPT_show_filename_flag, 0);
  EXPECT_EQ(OPT_verbosity_val, 0);
}

// After "none,all" the level is 2 again, the same as "extended" gives, but "all" does not bring
// back the four detail flags that "none" cleared. The level alone therefore does not tell whether
// they are set. The list keeps the keywords of both runs.
TEST_F(Keywords, DebugNoneClearsTheExtendedFlagsForGood) {
  run("debug", "extended");
  run("debug", "none,all");
  EXPECT_EQ(OPT_debug_arg_val, 2);
  EXPECT_EQ(OPT_debug_semantic_stepping_flag, 0);
  EXPECT_EQ(OPT_debug_variable_locations_flag, 0);
  EXPECT_EQ(OPT_emit_column_numbers_flag, 0);
  EXPECT_EQ(OPT_debug_inline_debug_info_flag, 0);
  EXPECT_EQ(items_of(OPT_debug_arg_vector), (Strings{"extended", "none", "all"}));
}

TEST_F(Keywords, DebugPartialWarnsAndGoesOn) {
  // An unsupported keyword here costs a warning and not the run: the level becomes 2, as for
  // -debug with an empty argument.
  EXPECT_EQ(run("debug", "partial"),
            cmdline_warning("10166", "option '-debug:partial' not supported; reverting to -debug"));
  EXPECT_EQ(OPT_debug_arg_val, 2);
}

TEST_F(Keywords, RefusedKeywordsEndTheRunWithTheirText) {
  run_exits("check", "flawed_veltra", "Unrecognized keyword 'flawed_veltra' for option '-check'");
  // The first item is valid, and the message names only the item that was refused, in the letter
  // case it was typed in.
  run_exits("warn", "all,FileOpt", "Unrecognized keyword 'FileOpt' for option '-warn'");
  run_exits("rounding-mode", "nearest",
            "Unrecognized keyword 'nearest' for option '-rounding-mode'");
  run_exits("Zp", "3", "Unrecognized keyword '3' for option '-Zp'");
  // The whole argument has to match, so a valid number followed by other characters is refused and
  // not read as 16.
  run_exits("Zp", "16x", "Unrecognized keyword '16x' for option '-Zp'");
  run_exits("check", "no", "argument 'no' for option '-check' is ambiguous");
  // An empty text begins every keyword, hence "ambiguous". An empty argument to -check or -warn is
  // different: it stands for "all".
  run_exits("allow", "", "argument '' for option '-allow' is ambiguous");
  // -convert keeps its keyword in a vector like the list options, yet takes just one, so a comma
  // is refused before either part is reported as unknown.
  run_exits("convert", "a,b", "list type argument not allowed for '-convert'");
}

}  // namespace
