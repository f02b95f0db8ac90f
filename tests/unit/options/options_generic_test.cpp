// The generic handlers and the diagnostic-control handlers, run on their
// own table entries as the reader runs them.
#include <gtest/gtest.h>

#include "driver/base/globals.h"
#include "driver/handlers/read_diag.h"
#include "driver/handlers/read_generic.h"
#include "handlers/handlers_support.h"

namespace {

using Generic = HandlerTest;
using strings = std::vector<std::string>;

// What each generic handler reads from its entry: the kinds of its two
// targets (-1: not read) and whether its value must not be 0.
struct handler_needs {
  option_handler handler;
  int64_t target_kind;
  int64_t target2_kind;
  bool needs_value;
};

// A negative wanted kind passes whatever the entry holds, null target included. Otherwise the
// target must be non-null and its kind must fit.
bool kind_ok(int64_t wanted, int64_t kind, const void *target) {
  if (wanted < 0) return true;
  // The widening goes one way: a handler listed with TK_FLAG may be given a TK_FLAG3 target, but
  // one listed with TK_FLAG3 falls through to the exact comparison and refuses a plain TK_FLAG.
  if (wanted == TK_FLAG) return (kind == TK_FLAG || kind == TK_FLAG3) && target != nullptr;
  return kind == wanted && target != nullptr;
}

// Walks the real option table, so a new entry is covered as soon as its handler has a row here. An
// entry whose handler has no row passes unchecked.
TEST(GenericEntries, EveryEntryGivesItsHandlerWhatItReads) {
  const handler_needs needs[] = {
      {Read_Flag, TK_FLAG, -1, false},
      {Read_Enum_Option, TK_STRING, TK_VAL, true},
      {Read_Par_Schedule, TK_STRING, TK_VAL, true},
      {Read_Val, TK_VAL, -1, false},
      {Read_Inline_Val, TK_VAL, TK_FLAG3, false},
      {Read_Prefetch_Val, TK_VAL, TK_FLAG3, false},
      {Read_Error_Limit, TK_VAL, TK_FLAG3, false},
      {Read_Heap_Arrays, TK_VAL, TK_FLAG3, false},
      {Read_Mult_Proc_Val, TK_VAL, -1, false},
      {Read_Trovek_Val, TK_VAL, -1, false},
      {Read_Jump_Tables, TK_VAL, -1, false},
      {Read_IPO_Val, TK_VAL, TK_STRING, false},
      {Read_Name, TK_NAME, -1, false},
      {Read_Name_Flag, TK_NAME, TK_FLAG, false},
      {Read_Self_Check, TK_NAME, TK_FLAG, false},
      {Read_Toggle, TK_FLAG, -1, false},
      {Read_Inline_Flag, TK_VAL, TK_FLAG3, false},
      {Read_Prefetch_Flag, TK_VAL, TK_FLAG3, false},
      {Read_Spacetime, -1, -1, true},
      {Read_IPO_Phase, -1, -1, true},
      {Read_Gnu_Debug, -1, -1, true},
      {Read_Phase, -1, -1, true},
      {Read_Preproc_Phase, -1, -1, true},
  };
  // Entry 0 and the last entry are left out. Index 0 means "no entry" in options_index, and the
  // last one is where the index of the character 0 points.
  for (int32_t i = 1; i < options_max - 1; i++) {
    const option_rec &e = options[i];
    for (const handler_needs &n : needs) {
      if (e.handler != n.handler) continue;
      // A handler that wants a name in its first target may also be given a TK_STRING one. The
      // second target has no such exception.
      const bool name_kind_ok = n.target_kind == TK_NAME && e.target_kind == TK_STRING && e.target;
      EXPECT_TRUE(kind_ok(n.target_kind, e.target_kind, e.target) || name_kind_ok)
          << i << " " << e.name;
      EXPECT_TRUE(kind_ok(n.target2_kind, e.target2_kind, e.target2)) << i << " " << e.name;
      if (n.needs_value) {
        EXPECT_NE(e.value, 0) << i << " " << e.name;
      }
    }
  }
}

// State carries over from one run call to the next within a test, so each expected warning depends
// on the calls above it.
TEST_F(Generic, EnumerationsWarnWhenAChoiceChanges) {
  EXPECT_EQ(run("O2", nullptr), "");
  // The old choice in the warning comes from the stored spelling, kept without its dash: "O2" is
  // printed as '-O2'.
  EXPECT_EQ(run("O3", nullptr), cmdline_warning("10120", "overriding '-O2' with '-O3'"));
  EXPECT_EQ(OPT_optim_spacetime_val, 5);
  EXPECT_STREQ(OPT_optim_spacetime_string, "O3");
  EXPECT_EQ(run("O", nullptr), cmdline_warning("10120", "overriding '-O3' with '-O'"));
  // Going from '-O' to '-O2' changes the spelling but prints nothing, so the warning hangs on the
  // stored level and not on the text.
  EXPECT_EQ(run("O2", nullptr), "");  // the same level again

  EXPECT_EQ(run("mtune", "i686", nullptr, "i686"), "");
  EXPECT_EQ(run("mtune", "i686", nullptr, "i686"), "");
  // For this option the stored string is the name and the keyword run together, "mtune" + "i686",
  // which is why the warning below reads '-mtunei686'.
  EXPECT_STREQ(OPT_targ_processor_string, "mtunei686");
  EXPECT_EQ(run("mtune", "i386", nullptr, "i386"),
            cmdline_warning("10121", "overriding '-mtunei686' with '-mtunei386'"));
}

TEST_F(Generic, TuningUndoesAnImpliedInstructionSet) {
  // The globals are set directly, so the starting state does not depend on a -march entry being
  // read first.
  processor_set_flag = 0;
  OPT_optim_ext_insts_val = 1;
  OPT_optim_ext_insts_string = "marchi686";
  // Tuning for "generic" must leave the instruction set and processor_set_flag as they were.
  EXPECT_EQ(run("mtune", "generic", nullptr, "generic"), "");
  EXPECT_EQ(OPT_optim_ext_insts_val, 1);
  EXPECT_EQ(processor_set_flag, 0);
  // Both messages come from one call, and joining the expected texts also fixes their order: first
  // the tuning overridden, then the instruction set disabled.
  EXPECT_EQ(run("mtune", "i586", nullptr, "i586"),
            cmdline_warning("10121", "overriding '-mtunegeneric' with '-mtunei586'") +
                cmdline_warning("10125", "'-mtunei586' disables '-marchi686'"));
  // The value, its string and the flag must change together. A string left behind would name a
  // choice that is no longer in force.
  EXPECT_EQ(OPT_optim_ext_insts_val, 0);
  EXPECT_EQ(OPT_optim_ext_insts_string, nullptr);
  EXPECT_EQ(processor_set_flag, 1);
}

// Both orders of -ipo-c and -ipo-S end in phase 3, and only the message tells them apart: "has no
// effect" when the later option loses, "overriding" when it wins.
TEST_F(Generic, SmallerIpoPhaseAndProfileMergeStay) {
  run("ipo-S", nullptr);
  EXPECT_EQ(run("ipo-c", nullptr),
            cmdline_warning("10133", "'-ipo-c' has no effect; '-ipo-S' specified"));
  EXPECT_EQ(OPT_optim_ipo_phase_val, 3);
  // Without this reset the -ipo-S above would still be in force, and the opposite order could not
  // be tried.
  init_options();
  run("ipo-c", nullptr);
  EXPECT_EQ(run("ipo-S", nullptr), cmdline_warning("10120", "overriding '-ipo-c' with '-ipo-S'"));
  EXPECT_EQ(OPT_optim_ipo_phase_val, 3);

  // Merging, stored as 4, holds against a later -prof-gen in the same way as -ipo-S holds against
  // -ipo-c.
  run("prof-merge", nullptr);
  EXPECT_EQ(run("prof-gen", nullptr, Read_Pgopti),
            cmdline_warning("10133", "'-prof-gen' has no effect; '-prof-merge' specified"));
  EXPECT_EQ(OPT_optim_pgo_phase_val, 4);
  init_options();
  run("prof-gen", "srcpos", nullptr, "srcpos");
  // Unlike -mtune, which stores its keyword too, this leaves "srcpos" out, so the next warning
  // says '-prof-gen'.
  EXPECT_STREQ(OPT_optim_pgo_phase_string, "prof-gen");  // the name without its keyword
  EXPECT_EQ(run("no-prof-gen", nullptr),
            cmdline_warning("10120", "overriding '-prof-gen' with '-no-prof-gen'"));
  EXPECT_EQ(OPT_optim_pgo_phase_val, 0);
}

// The rows run on the state the earlier ones left. The row "4" for -cardo finds 3 stored and must
// end with 1, which shows that the assumed value is really written. Trailing text is judged per
// option: "2x" makes -cardo fall back to 1, while "12x" for -diag-length keeps 12 and only reports
// the 'x'.
TEST_F(Generic, ValueParse) {
  int32_t *const cardo = &OPT_cpp_fortran_src_val;
  int32_t *const length = &OPT_diag_length_val;
  int32_t *const threshold = &OPT_par_threshold_val;
  const struct {
    const char *name;
    const char *arg;
    int32_t *target;
    int32_t stored;
    // A null id asks for no output at all, so a row without a warning also fails if something is
    // printed.
    const char *id;  // of the warning, null for none
    const char *warning;
  } cases[] = {
      {"cardo", "", cardo, 1, nullptr, ""},
      {"cardo", "2", cardo, 2, nullptr, ""},
      {"cardo", "0x3", cardo, 3, nullptr, ""},
      {"cardo", "4", cardo, 1, "10126", "invalid value '4' for '-cardo'; assuming '1'"},
      {"cardo", "2x", cardo, 1, "10127", "invalid value 'x' for '-cardo'; assuming '1'"},
      {"diag-length", "12x", length, 12, "10119",
       "extra text 'x' ignored in option '-diag-length'"},
      {"diag-length", "-3", length, -3, nullptr, ""},
      {"par-threshold", "", threshold, 100, nullptr, ""},
      {"par-threshold", "101", threshold, 100, "10126",
       "invalid value '101' for '-par-threshold'; assuming '100'"},
      // Numbers are read in 64 bits: one beyond 32 bits is out of range.
      {"par-threshold", "4294967396", threshold, 100, "10127",
       "invalid value '4294967396' for '-par-threshold'; assuming '100'"},
      {"diag-length", "99999999999", length, 0, nullptr, ""},
  };
  // The row 4294967396 is 2^32 + 100. Cut to 32 bits it would become 100, a value in range, and be
  // taken silently, so its warning is what proves the wide read.
  for (const auto &c : cases) {
    // The option is run before the target is read, and the name and argument are added to each
    // failure since the rows share these two checks.
    const std::string printed = run(c.name, c.arg);
    EXPECT_EQ(*c.target, c.stored) << c.name << " " << c.arg;
    EXPECT_EQ(printed, c.id ? cmdline_warning(c.id, c.warning) : "") << c.name << " " << c.arg;
  }
}

// The same entry may store different codes with and without an argument: -par-schedule-static
// alone gives 8, and with a size gives 6 plus the size.
TEST_F(Generic, ValueVariants) {
  run("par-schedule-static", "");
  EXPECT_EQ(OPT_optim_par_schedule_val, 8);
  run("par-schedule-static", "4");
  EXPECT_EQ(OPT_optim_par_schedule_val, 6);
  EXPECT_EQ(OPT_optim_par_schedule_size_val, 4);

  run("extend-source", "");
  EXPECT_EQ(OPT_extend_source_val, 3);
  run("extend-source", "80");
  EXPECT_EQ(OPT_extend_source_val, 2);
  // A refused number is ignored here, not replaced by an assumed one, so the 2 stored for "80"
  // must survive.
  EXPECT_EQ(run("extend-source", "100"),
            cmdline_warning("10128", "invalid value '100' for '-extend-source'; ignoring"));
  EXPECT_EQ(OPT_extend_source_val, 2);

  // Asking for jobs also raises the IPO level to 1 and notes that it was seen, so the one option
  // sets three globals.
  run("ipo-jobs", "4");
  EXPECT_EQ(OPT_optim_ipo_jobs_val, 4);
  EXPECT_EQ(OPT_optim_ipo_level_val, 1);
  EXPECT_EQ(options_ipo_mo_val_seen, 1);

  run("multiple-processes", "");
  EXPECT_EQ(OPT_multiple_processes_val, 2);
  run("num-case", "all");
  // "all" is stored as -1, which differs from the start value -2, so it can be told from an option
  // never given.
  EXPECT_EQ(OPT_trovek_num_case_val, -1);
}

// A limit is a number and a flag3 that is 0, 1 or 255, where 255 means not set. The number and the
// flag must be read as a pair.
TEST_F(Generic, InliningLimitsAsTriStatePairs) {
  // One option name has two handlers, and the third argument says which is meant. The form without
  // a number warns but still sets the flag to 1.
  EXPECT_EQ(run("inline-max-size", nullptr, Read_Inline_Flag),
            cmdline_warning("10160", "integer argument required for option '-inline-max-size'"));
  EXPECT_EQ(OPT_optim_inl_max_size_flag3, 1);
  run("no-inline-max-size", nullptr);
  EXPECT_EQ(OPT_optim_inl_max_size_flag3, 0);
  EXPECT_EQ(OPT_optim_inl_max_size_val, -1);
  run("inline-max-size", "50", Read_Inline_Val);
  EXPECT_EQ(OPT_optim_inl_max_size_val, 50);
  // Giving a number returns the flag from 0 to 255, so an earlier -no-inline-max-size no longer
  // counts.
  EXPECT_EQ(OPT_optim_inl_max_size_flag3, 255);
}

TEST_F(Generic, NamesAndOutputs) {
  // Backslashes become slashes before the name is stored. The trailing slash then marks a
  // directory, code 3, against 2 for a file and 1 for an empty argument, which leaves the name
  // null.
  run("o", "dir\\out/");
  EXPECT_STREQ(OPT_exe_output_name, "dir/out/");
  EXPECT_EQ(OPT_exe_output_val, 3);
  EXPECT_EQ(run("o", "b"), cmdline_warning("10122", "overriding '-odir/out/' with '-ob'"));
  EXPECT_EQ(OPT_exe_output_val, 2);
  run("o", "");
  EXPECT_EQ(OPT_exe_output_name, nullptr);
  EXPECT_EQ(OPT_exe_output_val, 1);

  // The leading '=' is part of how the argument was joined and must not reach the stored list.
  run("dyncom", "=a,b");
  EXPECT_STREQ(OPT_dynamic_common_string, "a,b");
  run("module", "mods");
  EXPECT_STREQ(OPT_module_name, "mods");
  EXPECT_EQ(OPT_module_flag, 1);

  run("i_show_filename", "");
  EXPECT_EQ(OPT_show_filename_flag, 1);
  // The leading '-' of the argument switches the flag off, and only the 'x' after it is extra
  // text. The warning does not keep the flag from being cleared.
  EXPECT_EQ(run("i_show_filename", "-x"),
            cmdline_warning("10118", "extra text ignored after '-i_show_filename-'"));
  EXPECT_EQ(OPT_show_filename_flag, 0);
}

TEST_F(Generic, PhaseOptions) {
  run("c", nullptr);
  EXPECT_EQ(OPT_phaselim_val, 12);
  run("S", nullptr);
  EXPECT_EQ(OPT_phaselim_val, 11);
  // A later -c asks for 12, but the limit only goes down, so the 11 from -S stays.
  run("c", nullptr);
  EXPECT_EQ(OPT_phaselim_val, 11);

  init_options();
  // The limit ends at 3 although -P was read first, and the line directive flag is still 1 after
  // both options.
  run("P", nullptr);
  run("E", nullptr);
  EXPECT_EQ(OPT_phaselim_val, 3);
  EXPECT_EQ(OPT_strip_line_dir_flag, 1);
}

TEST_F(Generic, ReportingOnly) {
  EXPECT_EQ(run("march", "veltraii", nullptr, "veltraii"),
            cmdline_warning("10151", "option '-marchveltraii' not supported"));
  // The expected text is written out whole, so the program name, the message number and the line
  // end are all fixed here.
  EXPECT_EQ(
      run("opt-jump-tables", "huge", Read_Bad_Arg),
      "tulvo: warning #10293: argument 'huge' is not supported for option '-opt-jump-tables'\n");
}

// Each run_exits call expects the run to end with its message. The refused -QO3 and -QO2 must
// leave no level behind, or the later -QO1 would itself meet the "one option allowed" rule.
TEST_F(Generic, QoLevelRules) {
  run_exits("QO", "3", "-QO3 requires -Qcfg<filename>");
  OPT_cfg_seen_flag = 1;
  run_exits("QO", "2", "-Qcfg cannot be used with -QO2");
  OPT_cfg_seen_flag = 0;
  run("QO", "1");
  run_exits("QO", "2", "-QO1 and -QO2 seen; one -QO<n> option allowed");
  // Levels are compared as numbers, so 0x1 equals the 1 already stored.
  EXPECT_EQ(run("QO", "0x1"), "");  // the same level, however written
}

TEST_F(Generic, DiagnosticControlLists) {
  run("diag-enable", "sv2");
  EXPECT_EQ(OPT_sv_launch_flag, 1);
  EXPECT_EQ(OPT_sv_level_val, 2);
  run("diag-enable", "sv-include");
  EXPECT_EQ(OPT_sv_include_flag, 1);
  // In this list the escaped comma keeps a\,b one item, backslash included, and the empty item
  // between the two commas is dropped.
  run("diag-disable", "sv,warn,12010,a\\,b,,10006");
  EXPECT_EQ(OPT_sv_launch_flag, 0);
  EXPECT_EQ(sv_error_flag, 1);
  // Both numbers stay in the general list below, but only 12010 is also put in this one.
  EXPECT_EQ(items_of(OPT_sv_diags_ctrl_vector), (strings{"12010"}));
  // The E: and D: prefixes keep enabling and disabling apart in one vector, which holds the items
  // in command line order across options.
  EXPECT_EQ(items_of(OPT_diag_enable_disable_vector),
            (strings{"E:sv2", "E:sv-include", "D:sv", "D:warn", "D:12010", "D:a\\,b", "D:10006"}));

  // A message has one severity at a time and the last option wins: 1234 leaves the error list when
  // -diag-warning names it.
  run("diag-error", "1234,10006");
  run("diag-warning", "1234");
  EXPECT_EQ(items_of(OPT_diag_error_vector), (strings{"10006"}));
  EXPECT_EQ(items_of(OPT_diag_warning_vector), (strings{"1234"}));
  run("diag-error", "ignoring_unknown_option1");  // the same message by mnemonic
  EXPECT_EQ(items_of(OPT_diag_error_vector), (strings{"10006"}));
  // The mnemonic must remove the entry stored as the number 10006, yet the new list keeps the
  // spelling the user gave.
  run("diag-remark", "ignoring_unknown_option1");
  EXPECT_EQ(items_of(OPT_diag_error_vector), (strings{}));
  EXPECT_EQ(items_of(OPT_diag_remark_vector), (strings{"ignoring_unknown_option1"}));
}

TEST_F(Generic, CompilerDiagnosticFile) {
  run("diag-file", "a");
  EXPECT_EQ(run("diag-file", "b"),
            cmdline_warning("10122", "overriding '-diag-filea' with '-diag-fileb'"));
  EXPECT_EQ(OPT_diag_file_val, 2);
  // The trailing backslash has to be turned into a slash first for the name to count as a
  // directory, code 3. The codes match those of -o.
  run("diag-file", "out\\");
  EXPECT_STREQ(OPT_diag_file_name, "out/");
  EXPECT_EQ(OPT_diag_file_val, 3);
  // The append form writes to the same name and code as -diag-file, so an empty argument clears
  // the directory stored before.
  run("diag-file-append", "");
  EXPECT_EQ(OPT_diag_file_name, nullptr);
  EXPECT_EQ(OPT_diag_file_val, 1);
}

}  // namespace
