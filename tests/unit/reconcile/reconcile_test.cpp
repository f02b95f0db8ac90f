// The reconciliation steps, each from the reset of a Linux x86-64 run with
// the option globals as the reader leaves them: one table of cases, each the
// words read, the steps run, the globals they must leave and the messages
// they must print.
#include "reconcile/reconcile_test_support.h"

#include "driver/reconcile/opt_level.h"
#include "driver/reconcile/reconcile.h"
#include "driver/reconcile/reconcile_early.h"
#include "driver/reconcile/reconcile_late.h"
#include "driver/run/tool_output.h"

namespace {

// Drives the reconciliation steps singly, in small groups and as a whole, and compares the globals
// and messages they leave with written expectations. Most tests follow one path: SetUp() resets
// the shared globals, read() fills them from command words, the steps run, and the results are
// compared as text. Some tests skip the reader and fill a global or a word list directly, to reach
// a state that one step depends on. Conflicts that end the run are checked in child processes, so
// the globals of the test program outlive them.
struct step_case {
  strings words;
  // Run in the order listed. The "-E" row needs this: it settles the optimisation level first and
  // then the late defaults. The whole-run table leaves the list empty and names its one function
  // in the loop instead.
  std::vector<step_fn> steps;
  // Numbers and strings are both written as text, and a string global that holds null is written
  // "(null)".
  std::vector<expected_value> values;
  // When steps print several messages they are joined in printing order: "-tessiv -S" expects
  // warning 10165 followed directly by 10167.
  std::string messages;
};

const std::vector<step_case> &step_cases() {
  // Out-of-range numbers are pulled to the nearest accepted end with a warning that names both
  // values. "-gcc-version=300" becomes 320 with ABI version 2, 500 becomes 430 with ABI version 3,
  // and 430 passes silently. An inline level of -3 becomes 0 in the same way.
  static const std::vector<step_case> cases = {
      // clang-format off
      // Early defaults.
      {{"a.f90"}, {settle_early_defaults},
       {IS(user_set_gnu_cpp_libs_flag, "0"), IS(OPT_use_cxx_lib_val, "4"), IS(OPT_visualc_version_val, "6"),
        IS(OPT_use_gcc_name, "gcc"), IS(user_set_gcc_name_flag, "0"), IS(OPT_use_gxx_name, "g++"),
        IS(user_set_gxx_name_flag, "0")},
       ""},
      {{"-cxxlib-gcc", "a.f90"}, {settle_early_defaults}, {IS(user_set_gnu_cpp_libs_flag, "1")}, ""},
      {{"-cxxlib=/opt/gcc", "a.f90"}, {settle_early_defaults}, {IS(user_set_gnu_cpp_libs_flag, "1")}, ""},
      // Bare "-cxxlib" asks for the C++ run-time, not for the library set.
      {{"-cxxlib", "a.f90"}, {settle_early_defaults},
       {IS(user_set_gnu_cpp_libs_flag, "0"), IS(OPT_fortran_use_cxx_flag, "1")}, ""},
      {{"-gcc-name=/opt/bin/gcc", "a.f90"}, {settle_early_defaults},
       {IS(OPT_use_gcc_name, "/opt/bin/gcc"), IS(user_set_gcc_name_flag, "1"), IS(user_set_gxx_name_flag, "0")}, ""},
      {{"-save-temps", "a.f90"}, {settle_early_defaults}, {IS(OPT_rm_objs_on_link_flag, "0")}, ""},
      {{"-no-save-temps", "a.f90"}, {settle_early_defaults}, {IS(OPT_rm_objs_on_link_flag, "1")}, ""},
      // Keyword implications.
      {{"-assume", "dummy_aliases", "a.f90"}, {settle_keyword_implications}, {IS(OPT_common_args_flag, "1")}, ""},
      {{"-CB", "a.f90"}, {settle_keyword_implications}, {IS(OPT_bounds_check_flag, "1")}, ""},
      // Reentrancy and the C library kind.
      {{"-openmp", "a.f90"}, {settle_reentrancy, settle_c_library_kind},
       {IS(OPT_reentrancy_val, "3"), IS(OPT_libc_type_val, "3")}, ""},
      {{"a.f90"}, {settle_reentrancy, settle_c_library_kind},
       {IS(OPT_reentrancy_val, "-1"), IS(OPT_libc_type_val, "3")}, ""},
      // The standard and -warn.
      {{"-warn", "stderrors", "a.f90"}, {settle_standard_and_warnings},
       {IS(OPT_stand_val, "4"), IS(OPT_non_f90_error_flag, "0"), IS(OPT_optim_ansi_flag3, "1")},
       cmdline_warning("10249", "-warn stderrors sets -std")},
      {{"-std95", "-warn", "stderrors", "-no-ansi-alias", "a.f90"}, {settle_standard_and_warnings},
       {IS(OPT_stand_val, "3"), IS(OPT_non_f90_error_flag, "1"), IS(OPT_optim_ansi_flag3, "1")}, ""},
      {{"-recursive", "a.f90"}, {settle_standard_and_warnings}, {IS(OPT_local_alloc_val, "2")}, ""},
      // Static verification.
      {{"-diag-sv", "a.f90"}, {settle_static_verification},
       {IS(OPT_optim_ipo_phase_val, "2"), IS(OPT_debug_info_flag, "1"), IS(OPT_optim_ipo_level_val, "1"),
        IS(OPT_optim_inline_val, "0"), IS(OPT_optim_spacetime_val, "0")},
       ""},
      // Linking and debugging.
      {{"-static", "-shared", "a.f90"}, {settle_link_and_debug}, {IS(OPT_static_flag, "0")}, ""},
      {{"-g", "a.f90"}, {settle_link_and_debug}, {IS(OPT_debug_info_flag, "1"), IS(OPT_debug_target_val, "1")}, ""},
      {{"-debug", "minimal", "a.f90"}, {settle_link_and_debug}, {IS(OPT_linenum_info_flag, "1")}, ""},
      // Locals under OpenMP.
      {{"-openmp", "-noautomatic", "a.f90"}, {settle_openmp_locals}, {IS(OPT_local_alloc_val, "2")}, ""},
      {{"-openmp", "-save", "a.f90"}, {settle_openmp_locals}, {IS(OPT_local_alloc_val, "4")},
       warning("10247", "explicit static allocation of locals specified, overriding OpenMP*'s implicit auto "
                        "allocation")},
      {{"-openmp", "-auto-scalar", "a.f90"}, {settle_openmp_locals}, {IS(OPT_local_alloc_val, "3")},
       warning("10246", "explicit auto scalar allocation of locals specified, overriding OpenMP*'s implicit "
                        "auto allocation")},
      // Debug information, the assembly route, the frame pointer.
      {{"-ftrapuv", "a.f90"}, {settle_debug_and_assembly}, {IS(OPT_debug_info_flag, "1")}, ""},
      {{"-ql", "a.f90"}, {settle_debug_and_assembly},
       {IS(OPT_debug_info_flag, "1"), IS(OPT_use_asm_flag, "1")}, ""},
      {{"-traceback", "a.f90"}, {settle_frame_pointer},
       {IS(OPT_optim_omit_fptr_flag3, "0"), IS(align_array_to_cache_line, "1")}, ""},
      {{"-check", "bounds", "a.f90"}, {settle_frame_pointer},
       {IS(OPT_optim_omit_fptr_flag3, "0"), IS(align_array_to_cache_line, "0")}, ""},
      // The IPO level.
      {{"a.o"}, {settle_ipo_level}, {IS(OPT_optim_ipo_level_val, "1"), IS(ipo_used_with_link_flag, "0")}, ""},
      {{"-no-ipo", "a.o"}, {settle_ipo_level}, {IS(OPT_optim_ipo_level_val, "0")}, ""},
      {{"-ipo-", "-ipo-c", "a.f90"}, {settle_ipo_level}, {IS(OPT_optim_ipo_level_val, "1")}, ""},
      {{"a.f90"}, {settle_ipo_level}, {IS(OPT_optim_ipo_level_val, "0")}, ""},
      // Thread tools.
      {{"-tessiv", "-S", "a.f90"}, {settle_thread_tools}, {IS(OPT_debug_info_flag, "1")},
       warning("10165", "thread checking compilation enables debug information") +
           warning("10167", "combination of -tessiv -S is invalid; results will not be usable by Morva(R) Tessiv")},
      // GCC compatibility.
      {{"-gcc-version=300", "a.f90"}, {settle_gcc_compatibility},
       {IS(OPT_gcc_version_val, "320"), IS(OPT_abi_version_val, "2")},
       warning("10126", "invalid value '300' for '-gcc-version'; assuming '320'")},
      {{"-gcc-version=500", "a.f90"}, {settle_gcc_compatibility},
       {IS(OPT_gcc_version_val, "430"), IS(OPT_abi_version_val, "3")},
       warning("10126", "invalid value '500' for '-gcc-version'; assuming '430'")},
      {{"-gcc-version=430", "a.f90"}, {settle_gcc_compatibility}, {IS(OPT_gcc_version_val, "430")}, ""},
      {{"a.f90"}, {settle_gcc_compatibility},
       {IS(OPT_gcc_version_val, "320"), IS(OPT_abi_version_val, "2"), IS(OPT_gcc_mode_flag3, "1"),
        IS(cfe_wchartype_option, "(null)")},
       ""},
      {{"-fshort-wchar", "a.f90"}, {settle_gcc_compatibility},
       {IS(cfe_wchartype_define, "short unsigned int"), IS(cfe_wchartype_option, "-_W4")}, ""},
      // Markers.
      {{"-ip", "a.f90"}, {settle_ip_and_intrinsic_markers}, {IS(user_set_ip_flag, "1"), IS(user_set_ip_off_flag, "0")},
       ""},
      {{"-no-ip", "a.f90"}, {settle_ip_and_intrinsic_markers}, {IS(user_set_ip_flag, "0"), IS(user_set_ip_off_flag, "1")},
       ""},
      // Sharable propagation without IPO.
      {{"-komp-sharable-propagation", "a.f90"}, {drop_sharable_propagation_without_ipo},
       {IS(OPT_komp_propagation_flag, "0")},
       cmdline_warning("10134", "'-komp-sharable-propagation' has no effect without '-ipo' specified")},
      // Inlining levels.
      {{"-inline-level=-3", "a.f90"}, {settle_inline_level_range}, {IS(OPT_optim_inline_val, "0")},
       warning("10126", "invalid value '-3' for '-inline-level'; assuming '0'")},
      {{"-Ob-7", "a.f90"}, {settle_inline_level_range}, {IS(OPT_optim_inline_val, "0")},
       warning("10126", "invalid value '-7' for '-inline-level'; assuming '0'")},
      {{"-inline-level=2", "a.f90"}, {settle_inline_level_range}, {IS(OPT_optim_inline_val, "2")}, ""},
      {{"-finline-functions", "a.f90"}, {settle_gcc_style_inlining}, {IS(OPT_optim_inline_val, "2")}, ""},
      {{"-fno-inline-functions", "a.f90"}, {settle_gcc_style_inlining}, {IS(OPT_optim_inline_val, "1")}, ""},
      {{"-finline", "a.f90"}, {settle_gcc_style_inlining}, {IS(OPT_optim_inline_val, "1")}, ""},
      {{"-fno-inline", "-inline-level=2", "a.f90"}, {settle_gcc_style_inlining}, {IS(OPT_optim_inline_val, "0")}, ""},
      {{"a.f90"}, {settle_gcc_style_inlining}, {IS(OPT_optim_inline_val, "-1")}, ""},
      // Late defaults.
      {{"-E", "a.f90"}, {settle_optimization_level, settle_late_defaults}, {IS(OPT_cpp_fortran_src_val, "2"), IS(OPT_optim_interproc_flag3, "1")},
       ""},
      {{"-fpie", "-opt-report-file=r.txt", "a.f90"}, {settle_final_settings},
       {IS(OPT_pic_flag3, "1"), IS(OPT_opt_report_flag, "1"), IS(OPT_opt_report_sondar_flag, "1")}, ""},
      // clang-format on
  };
  return cases;
}

// A row may run a step without those that precede it in a whole run, so its expected values are
// what that step leaves, not the final settings. With "-diag-sv", for example, the level is still
// 0 here because the optimisation-level step has not run.
TEST_F(ReconcileTest, EachStepSettlesWhatItNames) {
  for (const step_case &c : step_cases()) {
    SetUp();
    const std::string tag = join(c.words);
    const std::string read_messages = read(c.words);
    // Capture starts after read() has returned, which keeps the reader's messages out of the
    // comparison. GoogleTest also allows one capture of standard error at a time.
    testing::internal::CaptureStderr();
    for (step_fn s : c.steps) s();
    // Ends the capture as well as returning the text; without it the next row could not start its
    // own.
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, c.messages) << tag << " (the reader printed: " << read_messages << ")";
    expect_values(c.values, tag);
  }
}

// The "-MD name" pair among the preprocessor words names the dependency file
// and leaves the words by its position; "-MD" before another option stays.
TEST_F(ReconcileTest, DependencyFileTakenFromPreprocessorWords) {
  struct md_case {
    strings ppfe_words;
    // The words that must remain, in their original order.
    strings left;
    const char *file;
  };
  // In the third row both "-MD" pairs leave the list and the later one wins, giving "b.d". In the
  // fourth, the first "deps.d" stays although it has the same text as the name taken, so removal
  // cannot go by text. A final "-MD" has no name after it and stays.
  const md_case cases[] = {
      {{"-MD", "deps.d", "-C"}, {"-C"}, "deps.d"},
      {{"-MD", "-MF"}, {"-MD", "-MF"}, "(null)"},
      {{"-X", "-MD", "a.d", "-MD", "b.d"}, {"-X"}, "b.d"},
      {{"deps.d", "-MD", "deps.d"}, {"deps.d"}, "deps.d"},
      {{"-MD"}, {"-MD"}, "(null)"},
  };
  for (const md_case &c : cases) {
    SetUp();
    // The words go straight into the preprocessor list without passing through read(). The
    // pointers come from strings in the table, which outlives the checks below.
    for (const std::string &w : c.ppfe_words) v_add_member(ppfeuv, w.c_str(), MT_OPTION);
    take_dependency_file_from_preprocessor_words();
    EXPECT_EQ(items_of(ppfeuv), c.left) << join(c.ppfe_words);
    EXPECT_EQ(as_text(OPT_makefile_deps_file_name), c.file) << join(c.ppfe_words);
    // The flag must follow the name: 0 while there is no file, 1 once one is taken. The conversion
    // to std::string makes this a comparison of text rather than of addresses.
    EXPECT_EQ(OPT_makefile_deps_compile_flag, std::string(c.file) == "(null)" ? 0 : 1)
        << join(c.ppfe_words);
  }
}

// The build stamp gives the date when it begins with exactly eight digits.
TEST_F(ReconcileTest, BuildDateHasEightDigits) {
  settle({settle_build_date});
  // Stops the test on null, because building a std::string from a null pointer is undefined.
  ASSERT_NE(driver_build_date, nullptr);
  EXPECT_EQ(std::string(driver_build_date).size(), 8u);
  // npos means that no character other than a digit was found.
  EXPECT_EQ(std::string(driver_build_date).find_first_not_of("0123456789"), std::string::npos);
}

// A self-check run sends the tools' output to two temporaries removed at
// exit; a driver diagnostic file takes their place while the engine holds
// it open (the tools' output then reaches it through the engine), and one
// the engine could not open leaves them.
TEST_F(ReconcileTest, ToolOutputRedirection) {
  // Set by hand, with no words read and no diagnostic engine started, so the step has nothing but
  // the temporaries to choose.
  OPT_self_check_flag = 1;
  settle({redirect_tool_output});
  ASSERT_NE(drv_stderr, nullptr);
  // Compares pointers, not text: the output name must be the very string held in
  // self_check_stderr_file.
  EXPECT_EQ(drv_stderr, self_check_stderr_file);
  EXPECT_EQ(drv_stdout, self_check_stdout_file);
  EXPECT_TRUE(std::string(drv_stderr).ends_with("stderr"));
  EXPECT_TRUE(std::string(drv_stdout).ends_with("stdout"));
  // Checks the order too, with the error file before the output file, and that the removal list
  // holds nothing else.
  EXPECT_EQ(items_of(rmv), (strings{self_check_stderr_file, self_check_stdout_file}));

  // Starts the second situation from a reset state, so the self-check flag has to be set again.
  SetUp();
  OPT_self_check_flag = 1;
  OPT_diag_driver_output_file_string = "diag.txt";
  // The engine must be started before the redirection, since the choice depends on whether it
  // holds the file open. Setting the option string alone does not show that.
  start_engine({.output = "diag.txt"});
  settle({redirect_tool_output});
  EXPECT_EQ(as_text(drv_stdout), "diag.txt");
  EXPECT_EQ(as_text(drv_stderr), "diag.txt");
  EXPECT_TRUE(is_tools_diag_file("diag.txt"));
  // Ends the engine so that the file it holds does not carry over into the third situation.
  DIAG_End();

  SetUp();
  OPT_self_check_flag = 1;
  OPT_diag_driver_output_file_string = "no/such/dir/diag.txt";
  // The directory does not exist, so the open fails. Whatever the engine prints about that is
  // captured and dropped, as this test is about the redirection that follows.
  testing::internal::CaptureStderr();
  start_engine({.output = "no/such/dir/diag.txt"});
  testing::internal::GetCapturedStderr();
  settle({redirect_tool_output});
  // The option string still names a file here, so falling back to the temporaries shows that the
  // name by itself is not enough.
  EXPECT_EQ(drv_stderr, self_check_stderr_file);
  EXPECT_EQ(drv_stdout, self_check_stdout_file);
  EXPECT_FALSE(is_tools_diag_file("no/such/dir/diag.txt"));
}

// Objects the reader filed under another kind become objects for IPO; a
// linker word that ends in ".o" stays what it is.
TEST_F(ReconcileTest, IpoSeesEveryObjectOnTheLinkLine) {
  read({"-ipo", "a.f90", "-Wl,x.o"});
  // Added after the reader has finished, with the type MT_FILE, so that the IPO step is what has
  // to change it to MT_OBJECT.
  v_add_member(objlibuv, "lib.o", MT_FILE);
  settle({settle_ipo_level});
  // Entries are found by text because the list may hold others from the reader. items and types
  // run in parallel, so one index gives a word and its kind.
  for (int32_t i = 0; i < objlibuv.cnt; i++) {
    const std::string item = objlibuv.items[i];
    if (item == "lib.o") {
      EXPECT_EQ(objlibuv.types[i], MT_OBJECT);
    }
    if (item.starts_with("-Wl,")) {
      EXPECT_NE(objlibuv.types[i], MT_OBJECT);
    }
  }
}

// The conflicts that end the run, each with status 1 and its message.
TEST_F(ReconcileTest, ConflictsEndTheRun) {
  struct conflict_case {
    strings words;
    // A pattern searched for in the child's standard error, not a whole line. That is why the
    // literal stars in the OpenMP message are escaped.
    const char *message;
  };
  const conflict_case cases[] = {
      {{"-fp-model", "fast", "-fp-model", "except", "a.f90"},
       "command line error: -fp-model fast and -fp-model except are conflicting options"},
      {{"-fp-model", "except", "a.f90"},
       "command line error: -fp-model except conflicts with the default -fp-model fast option"},
      {{"-mp", "-fp-model", "strict", "a.f90"},
       "command line error: use of '-fp-model <arg>' option along with a floating point precision option not "
       "supported"},
      {{"-komp-sharable-info", "a.f90"},
       "error #10179: all -komp\\* options require a Kolvet OpenMP\\* enabling"},
  };
  for (const conflict_case &c : cases) {
    SetUp();
    read(c.words);
    // The call exits in a child process, so the loop goes on to the next conflict in the parent.
    EXPECT_EXIT(reject_conflicting_options(), testing::ExitedWithCode(1), c.message)
        << join(c.words);
  }
  // The counterpart of the second conflict: "-fp-model except" fails against the default fast
  // model, but is accepted without a message once "precise" is given as well.
  for (const strings &accepted :
       {strings{"-fp-model", "precise", "-fp-model", "except", "a.f90"}, strings{"a.f90"}}) {
    SetUp();
    read(accepted);
    EXPECT_EQ(settle({reject_conflicting_options}), "") << join(accepted);
  }
}

}  // namespace

namespace {

// The whole reconciliation in its order: what a plain compile, a link and a
// debug compile leave for the steps after it.
TEST_F(ReconcileTest, WholeReconciliationInOrder) {
  // Shows how the steps combine. "-c a.f90 -o b.o" must give the object name "b.o" and the
  // diagnostics name "b.diag", while the executable name stays at its default "a.out". In the last
  // row the standard's warning comes before the inline level's, so a change in the order of the
  // steps would show up in the messages.
  const step_case cases[] = {
      // clang-format off
      {{"-c", "a.f90"}, {},
       {IS(OPT_optim_spacetime_val, "4"), IS(OPT_libc_type_val, "3"), IS(OPT_optim_interproc_flag3, "1"),
        IS(link_with_morva_support_library_flag, "1"), IS(OPT_optim_ipo_level_val, "0"),
        IS(OPT_obj_output_name, "(null)"), IS(OPT_exe_output_name, "a.out")},
       ""},
      {{"-c", "a.f90", "-o", "b.o"}, {}, {IS(OPT_obj_output_name, "b.o"), IS(OPT_exe_output_name, "a.out"), IS(OPT_diag_file_name, "b.diag")}, ""},
      {{"-g", "-S", "a.f90", "-traceback"}, {},
       {IS(OPT_optim_spacetime_val, "1"), IS(OPT_debug_info_flag, "1"), IS(OPT_optim_str_pool_val, "1"),
        IS(OPT_optim_omit_fptr_flag3, "0"), IS(user_set_opt_level, "1")},
       ""},
      {{"-warn", "stderrors", "-inline-level=-3", "-c", "a.f90"}, {},
       {IS(OPT_stand_val, "4"), IS(OPT_optim_inline_val, "0"), IS(user_set_optim_inline_val, "1")},
       cmdline_warning("10249", "-warn stderrors sets -std") +
           warning("10126", "invalid value '-3' for '-inline-level'; assuming '0'")},
      // clang-format on
  };
  for (const step_case &c : cases) {
    SetUp();
    const std::string tag = join(c.words);
    read(c.words);
    // The single call replaces the step list of the other table, so c.steps is not read here.
    EXPECT_EQ(settle({fix_options_and_globals}), c.messages) << tag;
    expect_values(c.values, tag);
  }
}

}  // namespace
